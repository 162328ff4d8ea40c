// The personal portals of a single-player game: opened, replaced after a question, closed, and
// the root's answers about them.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/media/sound/AmbianceManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "players/PlayersTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using Portals = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // {portal, owner}

// Copies the engine's list as {portal, owner} in list order, so comparisons depend on order: a
// replaced portal's successor goes last, as in {{11, 2}, {12, 1}}.
Portals Known() {
    Portals known;
    for (const GameEngine::TeleportInfo& info : gGameEngine->GetTeleportInfoList())
        known.emplace_back(info.portal, info.owner);
    return known;
}

class PortalsTest : public ::testing::Test {
protected:
    // tm is a member, so it exists before InitializeObjects runs here and after ShutdownObjects
    // runs in the destructor.
    PortalsTest() {
        InitializeObjects();
        // The later checks read the region's act 2 and title, and the player stands inside its 100
        // by 50 by 100 box.
        vale = World::Get().AddRegion(std::make_unique<Region>("Vale", Vec3(), Vec3(100, 50, 100)));
        vale->SetAct(2);
        vale->SetCinematicText("tagValeTitle");
    }
    ~PortalsTest() override { ShutdownObjects(); }

    Player* MainPlayer() {
        Player* player = MakePlayer(kMain, L"Ann", 3);
        player->SetCoords(WorldCoords(vale, Coords::FromOrigin(Vec3(10, 0, 20))));
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kMain);
        // The frame's ambiance follows the player; the portal takes the title of its region.
        Singleton<AmbianceManager>::Get().SetTargetPosition(player->GetCoords().GetPosition());
        return player;
    }
    // Counts only dialogs with both the replacement party and the portal tag; each match adds 1.
    int PortalQuestions() {
        int count = 0;
        for (const DialogManager::Dialog& dialog : gGameEngine->GetDialogManager().GetDialogs())
            count +=
                dialog.party == kDialogPartyPortalReplacement && dialog.tag == "tagPortalDialog";
        return count;
    }

    static constexpr std::uint32_t kMain = 0x0F000021;
    TestMachine tm;
    Region* vale = nullptr;
};

TEST_F(PortalsTest, TheNetHookKeepsOnePortalPerOwnerAndIgnoresAKnownId) {
    GameEngine& root = *gGameEngine;
    struct Step {
        const char* what;
        bool destroy;
        std::uint32_t owner, portal;  // the id destroyed is `portal`
        Portals after;
    };
    // Step three reuses id 10 for owner 3 and changes nothing. Step four gives owner 1 a new id
    // 12, which drops 10 and goes to the end. The last two steps remove 11 by its own id and then
    // 12 by its owner's id.
    const Step steps[] = {
        {"first portal", false, 1, 10, {{10, 1}}},
        {"another owner's", false, 2, 11, {{10, 1}, {11, 2}}},
        {"a known id, even for another owner", false, 3, 10, {{10, 1}, {11, 2}}},
        {"a second of owner 1 replaces its first", false, 1, 12, {{11, 2}, {12, 1}}},
        {"closed by its portal id", true, 0, 11, {{12, 1}}},
        {"closed by its owner's id", true, 0, 1, {}},
    };
    for (const Step& step : steps) {
        if (step.destroy)
            root.DestroyFixedItemTeleport(step.portal);
        else
            root.CreateFixedItemTeleport(WorldCoords(), step.owner, step.portal, "tagHere", 0);
        // step.what names the failing step.
        EXPECT_EQ(Known(), step.after) << step.what;
    }
}

TEST_F(PortalsTest, TheMainPlayersPortalOpensAtOnceAndIsReplacedOnlyAfterAYes) {
    GameEngine& root = *gGameEngine;
    // The argument-less form acts for the main player, and none is set yet.
    root.CreateFixedItemTeleport();  // no main player: nothing
    EXPECT_TRUE(Known().empty());
    MainPlayer();
    root.CreateFixedItemTeleport();
    ASSERT_EQ(Known().size(), 1u);
    const std::uint32_t first = Known()[0].first;
    const GameEngine::TeleportInfo* info = root.GetTeleportInfo(first);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->owner, kMain);
    EXPECT_EQ(info->where.region, vale);
    EXPECT_EQ(info->text, "tagValeTitle");
    EXPECT_TRUE(root.MainPlayerHasPersonalTeleport());
    EXPECT_EQ(root.GetMainPlayersPersonalPortalZone(), 2);
    // An id that is not in the list does not validate.
    EXPECT_FALSE(root.ValidateArtifactPortal(first + 1000));

    // A second press asks first, and only once while the question is open.
    root.CreateFixedItemTeleport();
    root.CreateFixedItemTeleport();
    EXPECT_EQ(PortalQuestions(), 1);
    EXPECT_EQ(Known(), (Portals{{first, kMain}}));
    // Answering 1 to the replacement question and running one update makes the portal take a new
    // id, so the old one no longer validates.
    root.GetDialogManager().AddResponse(kDialogPartyPortalReplacement, 1);
    root.Update(10);
    ASSERT_EQ(Known().size(), 1u);
    EXPECT_NE(Known()[0].first, first);
    EXPECT_FALSE(root.ValidateArtifactPortal(first));

    // Closed; a portal outside every region of the world names no act.
    root.DestroyFixedItemTeleport(kMain);
    EXPECT_FALSE(root.MainPlayerHasPersonalTeleport());
    Region elsewhere("Elsewhere");
    elsewhere.SetAct(3);
    // The region lives only on the stack and was never added to World; the portal is destroyed
    // before the region goes out of scope.
    root.CreateFixedItemTeleport(WorldCoords(&elsewhere, Coords()), kMain, 77, "", 0);
    EXPECT_EQ(root.GetMainPlayersPersonalPortalZone(), 0);
    root.DestroyFixedItemTeleport(77);
}

TEST_F(PortalsTest, TheEndGamePortalUsedTwiceAsksOnce) {
    // The record exists only in memory and names the end-game portal class, so it can be created
    // as a FixedItem.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/EndPortal.dbr", R"({"Class": "FixedItemTyphonPortal"})"));
    auto* portal = Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItem>(
        "Records/Test/EndPortal.dbr");
    ASSERT_NE(portal, nullptr);
    MainPlayer();
    portal->RequestToUse(kMain);
    portal->RequestToUse(kMain);
    int asked = 0;
    for (const DialogManager::Dialog& dialog : gGameEngine->GetDialogManager().GetDialogs())
        asked += dialog.party == kDialogPartyEndGamePortal;
    EXPECT_EQ(asked, 1);
}

TEST_F(PortalsTest, TryJumpMovesTheMainPlayerToAnEntityOrSaysWhyNot) {
    GameEngine& root = *gGameEngine;
    Player* target = MakePlayer(0x0F000031, L"Bo", 2);
    target->SetCoords(WorldCoords(vale, Coords::FromOrigin(Vec3(40, 0, 30))));
    // With no main player set, the jump only logs.
    root.TryJump(0x0F000031);
    EXPECT_EQ(tm.CountLog("Player is null!"), 1);
    // The id is not loaded, and the log prints it in decimal: 0x777 is 1911.
    root.TryJump(0x777);
    EXPECT_EQ(tm.CountLog("Entity: 1911 is not loaded."), 1);
    Player* player = MainPlayer();
    root.TryJump(0x0F000031);
    // With a main player set, the jump moves it to the target's local position (40, 0, 30).
    EXPECT_EQ(player->GetCoords().GetPosition().local, Vec3(40, 0, 30));
}

}  // namespace
}  // namespace GAME::test
