// Teleports: a client's player, asking the server at a travel stone, moves on its own machine,
// the server and a third machine, each with its own kind of activity, at the same frame on all;
// the server's own teleport keeps the screen dark to a whole second of loading; the server hands
// the host's view over to the destination, or back when the teleport is cleared half-way; a
// destination outside the world and the confirmation dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <typeinfo>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/net/NetworkEntityList.h"
#include "Engine/world/World.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameConstants.h"
#include "Game/core/activities/TeleportActivity.h"
#include "Game/core/activities/TeleportConfirmActivity.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/world/strategic/StrategicMovementKinds.h"
#include "players/PlayersTestSupport.h"
#include "support/NetTestGame.h"
#include "support/TypeOf.h"

namespace GAME::test {
namespace {

// Every Update in these tests advances this many milliseconds. The ask-wait frame count below is
// derived from it.
constexpr int kTeleportFrameMs = 100;

// T0 is loaded and T1 is not, so any teleport into T1, 1000 further along x, has to load it.
void AddRegions() {
    for (int i = 0; i < 2; ++i) {
        auto region = std::make_unique<Region>("T" + std::to_string(i), Vec3(1000.0f * i, 0, 0),
                                               Vec3(100, 100, 100));
        region->SetLoaded(i == 0);
        World::Get().AddRegion(std::move(region));
    }
}

// Only activity ids 1 to 63 are scanned. Teleports are returned in id order.
std::vector<TeleportActivity*> Teleports() {
    std::vector<TeleportActivity*> found;
    for (std::uint32_t id = 1; id < 64; ++id)
        if (auto* teleport =
                dynamic_cast<TeleportActivity*>(ActivityManager::Get()->GetActivity(id)))
            found.push_back(teleport);
    return found;
}

class TeleportOverNetwork : public ::testing::Test {
protected:
    TeleportOverNetwork() : game(2) {
        // host counts the machines in the order StartEach runs them, so the first machine's main
        // player is IdOf(0), the next IdOf(1), and so on.
        int host = 0;
        game.StartEach([&] {
            AddRegions();
            // Each machine creates all three players under the same ids, so later checks can
            // compare one player by id across machines.
            for (int owner = 0; owner <= 2; ++owner) {
                Player* player = MakePlayer(IdOf(owner), L"P" + std::to_wstring(owner), 4);
                World::Get().AddEntity(player, WorldCoords(World::Get().GetRegion("T0"), Coords()),
                                       true);
            }
            gGameEngine->GetPlayerManagerClient()->SetMainPlayer(IdOf(host));
            // A travel stone where the players stand and its pair at the destination, which
            // every player has found.
            PlaceStone(kHere, 1, "T0", Vec3());
            PlaceStone(kThere, 2, "T1", Vec3(50, 10, 60));
            for (int owner = 0; owner <= 2; ++owner)
                Singleton<ObjectManager>::Get()
                    .GetObject<Player>(IdOf(owner))
                    ->AddTeleportUID(UniqueId(2, 0, 0, 1));
            ++host;
        });
        // Client machine k registers player k with the server. The server's answer arrives only
        // after the Pump below.
        for (int client = 1; client <= 2; ++client)
            ON_MACHINE(game.Client(client - 1)) {
                auto* player = Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(client));
                gGameEngine->GetNetworkInterface()->CtoS_AddNewPlayer(InfoOf(*player));
            }
        game.Pump();
        // The server's player list reaches every machine's cache.
        Frames(13);
    }
    ~TeleportOverNetwork() override { game.OnEach(ShutdownObjects); }
    // Each frame runs one Update on every machine.
    void Frames(int count) {
        game.RunFrames(count, kTeleportFrameMs,
                       [](TestMachine&, int) { gGameEngine->Update(kTeleportFrameMs); });
    }
    static std::uint32_t IdOf(int host) { return PlayerId(host, 0x400 + host); }
    static void PlaceStone(std::uint32_t id, std::uint32_t uid, const char* region,
                           const Vec3& at) {
        auto* stone =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<StrategicMovementTeleportShrine>(
                "Records/Fixed/TeleportShrine.dbr", id);
        ASSERT_NE(stone, nullptr);
        stone->SetUniqueId(UniqueId(uid, 0, 0, 1));
        World::Get().AddEntity(
            stone, WorldCoords(World::Get().GetRegion(region), Coords::FromOrigin(at)), true);
    }
    // The client's ask, the server's decision, and each machine's activity.
    void AskFromClient() {
        ON_MACHINE(game.Client(0)) {
            gGameEngine->InitiatePlayerTeleport(1050, 10, 60);
            ActivityManager::Get()->Update(0);
            EXPECT_TRUE(Teleports().empty());
        }
        game.Pump();
    }

    static constexpr std::uint32_t kHere = 0x0B000001;
    static constexpr std::uint32_t kThere = 0x0B000002;
    NetTestGame game;
};

TEST_F(TeleportOverNetwork, ClientPlayerArrivesOnEveryMachineAtTheSameFrame) {
    // Nothing moves on the asking machine before the server decided: then every machine has
    // its kind of the activity from the same point on.
    AskFromClient();
    // Update(0) lets activities the server's word installed take effect without time passing.
    // Results come back in machine order: server, client 0, client 1.
    const auto kinds = game.OnEach([] {
        ActivityManager::Get()->Update(0);
        const std::vector<TeleportActivity*> teleports = Teleports();
        return teleports.size() == 1 ? std::string(test::TypeOf(teleports[0]).name()) : "none";
    });
    EXPECT_EQ(kinds[0], typeid(TeleportNonLocalServerActivity).name());
    EXPECT_EQ(kinds[1], typeid(TeleportLocalClientActivity).name());
    EXPECT_EQ(kinds[2], typeid(TeleportNonLocalClientActivity).name());

    // Only client 0, the teleporting player's own machine, is watched for the dark screen.
    bool darkSeen = false;
    // The loop is bounded at 200 frames and ends once no machine holds a teleport.
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        darkSeen = darkSeen ||
                   OnMachine(game.Client(0), [] { return !gGameEngine->IsRenderingEnabled(); });
        // The same place, in the world, with the same guard, on every machine every frame.
        const auto seen = game.OnEach([] {
            auto* player = Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1));
            return std::tuple(player->IsInWorld(), player->IsInvincible(),
                              player->GetCoords().GetPosition().GetWorldPosition().x);
        });
        EXPECT_EQ(seen[1], seen[0]) << frame;
        EXPECT_EQ(seen[2], seen[0]) << frame;
        const auto left = game.OnEach([] { return Teleports().size(); });
        if (left[0] + left[1] + left[2] == 0)
            break;
    }
    EXPECT_TRUE(darkSeen);
    for (TestMachine* tm : game.Machines())
        ON_MACHINE(*tm) {
            EXPECT_TRUE(Teleports().empty());
            auto* player = Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1));
            ASSERT_NE(player, nullptr);
            EXPECT_TRUE(player->IsInWorld());
            EXPECT_EQ(player->GetCoords().GetRegion(), World::Get().GetRegion("T1"));
            EXPECT_EQ(player->GetCoords().GetPosition().GetWorldPosition(), Vec3(1050, 10, 60));
            EXPECT_FALSE(player->IsTeleporting());
            EXPECT_FALSE(gEngine->IsTeleportMode());
            EXPECT_TRUE(gGameEngine->IsRenderingEnabled());
            EXPECT_FALSE(gGameEngine->NeedsSleep());
            EXPECT_FALSE(gGameEngine->IsMouseLocked());
        }
    // The machines that load: the teleporting player's and the server; the third one only
    // waits for the server's word.
    for (TestMachine* tm : {&game.Server(), &game.Client(0)})
        OnMachine(*tm, [&] { EXPECT_TRUE(World::Get().GetRegion("T1")->IsLevelLoaded()); });
    OnMachine(game.Client(1), [&] { EXPECT_FALSE(World::Get().GetRegion("T1")->IsLevelLoaded()); });
}

// A second confirmation answered yes while the player travels asks the server nothing.
TEST_F(TeleportOverNetwork, AClientAsksNothingWhileItsPlayerTravels) {
    AskFromClient();
    Frames(2);
    ON_MACHINE(game.Client(0)) {
        ASSERT_TRUE(Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1))->IsTeleporting());
        // The player is already teleporting, so this second yes must send nothing. Any ask that
        // reached the server would be refused and logged.
        gGameEngine->InitiatePlayerTeleport(1050, 10, 60);
    }
    game.Pump();
    EXPECT_EQ(game.Server().CountLog("refused StartTeleport"), 0);
}

// Yes twice before the server's word came: one ask. An ask the server drops (no stone leads
// there) blocks no later one once the wait for its word is over.
TEST_F(TeleportOverNetwork, AClientAsksOnceUntilTheServersWordOrItsWaitIsOver) {
    // Runs two frames, then reads whether client 0's player is teleporting.
    const auto travelling = [&] {
        Frames(2);
        return OnMachine(game.Client(0), [&] {
            return Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1))->IsTeleporting();
        });
    };
    ON_MACHINE(game.Client(0)) {
        // The first ask, to z 90, has no stone and is refused. The valid second ask is held back
        // because the first still awaits word, so nothing travels.
        gGameEngine->InitiatePlayerTeleport(1050, 10, 90);
        gGameEngine->InitiatePlayerTeleport(1050, 10, 60);
    }
    game.Pump();
    EXPECT_FALSE(travelling());
    EXPECT_EQ(game.Server().CountLog("refused StartTeleport"), 1);
    // This lets the ask wait run out, after which a new ask may go.
    Frames(kTeleportAskWaitMs / kTeleportFrameMs);
    ON_MACHINE(game.Client(0)) {
        // Only the first of this pair is sent. The refusal count staying at 1 shows it was
        // accepted and the second never arrived.
        gGameEngine->InitiatePlayerTeleport(1050, 10, 60);
        gGameEngine->InitiatePlayerTeleport(1050, 10, 60);
    }
    game.Pump();
    EXPECT_TRUE(travelling());
    EXPECT_EQ(game.Server().CountLog("refused StartTeleport"), 1);
}

TEST_F(TeleportOverNetwork, TheServerHandsTheHostsViewOverAndBackAtTheDestination) {
    // kGone is a player that exists only on the server, put into the host's view (entry 1) beside
    // player 1.
    constexpr std::uint32_t kGone = 0x9001;
    ON_MACHINE(game.Server()) {
        Singleton<ObjectManager>::Get().CreateObject<Player>(kGone);
        FrustumEntry& view = Singleton<NetworkEntityList>::Get().GetEntry(1);
        view.frustum.region = World::Get().GetRegion("T0");
        view.entities = {{IdOf(1), 1}, {kGone, 1}};
    }
    AskFromClient();
    bool heldAway = false, doneSeen = false;
    for (int frame = 0; frame < 200; ++frame) {
        Frames(1);
        ON_MACHINE(game.Server()) {
            const FrustumEntry* view = Singleton<NetworkEntityList>::Get().FindEntry(1);
            // The view entry vanishing marks the hand-over. kGone is destroyed once, at that
            // moment, so the view given back must drop it.
            if (!view && !heldAway) {
                heldAway = true;
                ObjectManager& objects = Singleton<ObjectManager>::Get();
                objects.DestroyObject(objects.GetObject(kGone));
            }
            // A loader done loading is found no more: a next move gets the reports.
            for (TeleportActivity* teleport : Teleports())
                if (teleport->GetLoader() && teleport->GetLoader()->IsDone()) {
                    doneSeen = true;
                    EXPECT_EQ(gGameEngine->FindNRLoader(IdOf(1)), nullptr);
                }
        }
        // Only the server's count ends the loop.
        if (game.OnEach([] { return Teleports().size(); })[0] == 0)
            break;
    }
    EXPECT_TRUE(heldAway);
    EXPECT_TRUE(doneSeen);
    ON_MACHINE(game.Server()) {
        const FrustumEntry* view = Singleton<NetworkEntityList>::Get().FindEntry(1);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->frustum.GetRegion(), World::Get().GetRegion("T1"));
        EXPECT_TRUE(view->entities.contains(IdOf(1)));
        EXPECT_FALSE(view->entities.contains(kGone));
    }
}

// Clearing every activity on the server half-way must restore entry 1 to T0 with its one entity.
TEST_F(TeleportOverNetwork, ATeleportClearedHalfWayGivesTheHostsViewBack) {
    ON_MACHINE(game.Server()) {
        FrustumEntry& view = Singleton<NetworkEntityList>::Get().GetEntry(1);
        view.frustum.region = World::Get().GetRegion("T0");
        view.entities = {{IdOf(1), 1}};
    }
    AskFromClient();
    bool heldAway = false;
    // Stops at the first frame where the server has handed the view away.
    for (int frame = 0; frame < 100 && !heldAway; ++frame) {
        Frames(1);
        heldAway = OnMachine(game.Server(), [] {
            return Singleton<NetworkEntityList>::Get().FindEntry(1) == nullptr;
        });
    }
    ASSERT_TRUE(heldAway);
    ON_MACHINE(game.Server()) {
        ActivityManager::Get()->Clear();
        const FrustumEntry* view = Singleton<NetworkEntityList>::Get().FindEntry(1);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->frustum.GetRegion(), World::Get().GetRegion("T0"));
        EXPECT_EQ(view->entities.size(), 1u);
    }
}

class SingleTeleport : public ::testing::Test {
protected:
    // machine is built before this body runs, so objects and regions are set up on it.
    SingleTeleport() {
        InitializeObjects();
        AddRegions();
        player = MakePlayer(kPlayer, L"Solo", 4);
        World::Get().AddEntity(player, WorldCoords(World::Get().GetRegion("T0"), Coords()), true);
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kPlayer);
    }
    ~SingleTeleport() override { ShutdownObjects(); }

    static constexpr std::uint32_t kPlayer = PlayerId(0, 0x500);
    TestMachine machine;
    Player* player = nullptr;
};

TEST_F(SingleTeleport, DestinationOutsideTheWorldSetsNothing) {
    // 5000 lies outside both regions: the destination stays invalid, the loader is never
    // registered and no sleep is asked for.
    TeleportLocalServerActivity activity;
    activity.SetDestination(5000, 0, 0, kPlayer);
    EXPECT_FALSE(activity.GetDestination().IsValid());
    EXPECT_FALSE(activity.GetLoader()->IsRegistered());
    EXPECT_EQ(gGameEngine->FindNRLoader(kPlayer), nullptr);
    EXPECT_FALSE(gGameEngine->NeedsSleep());
}

TEST_F(SingleTeleport, TeleportToNoPlaceEndsWherePlayerStands) {
    // Twenty seconds of updates let the teleport finish. The player must end in T0, no longer
    // invincible, with rendering back on.
    gGameEngine->InitiatePlayerTeleport(5000, 0, 0);
    for (int ms = 0; ms <= 20000; ms += kTeleportFrameMs)
        gGameEngine->Update(kTeleportFrameMs);
    EXPECT_TRUE(Teleports().empty());
    EXPECT_FALSE(player->IsInvincible());
    EXPECT_TRUE(gGameEngine->IsRenderingEnabled());
    EXPECT_EQ(player->GetCoords().GetPosition().GetRegion(), World::Get().GetRegion("T0"));
}

TEST_F(SingleTeleport, OwnTeleportLeavesTheDarkAtAWholeSecond) {
    gGameEngine->InitiatePlayerTeleport(1020, 5, 30);
    ActivityManager::Get()->Update(0);
    ASSERT_EQ(Teleports().size(), 1u);
    TeleportActivity* teleport = Teleports()[0];
    EXPECT_TRUE(gGameEngine->NeedsSleep());
    int darkMs = 0;
    bool dissolved = false;
    // darkMs counts 100 ms for each frame spent in state 2. The 10000 bound stops a teleport that
    // never ends.
    while (!Teleports().empty() && darkMs < 10000) {
        if (teleport->GetState() == 2)
            darkMs += kTeleportFrameMs;
        gGameEngine->Update(kTeleportFrameMs);
        // Dissolving only has to be seen on some frame, not at the end.
        dissolved = dissolved || player->GetMeshInstance().IsDissolving();
    }
    // Loaded within the first frame of the dark, yet dark for one whole second.
    EXPECT_EQ(darkMs, TeleportActivity::kLoadingCycleMs);
    EXPECT_EQ(player->GetCoords().GetPosition().GetWorldPosition(), Vec3(1020, 5, 30));
    EXPECT_FALSE(player->IsTeleporting());
    EXPECT_FALSE(gGameEngine->NeedsSleep());
    EXPECT_TRUE(dissolved);
}

// Two confirmations answered yes: the second, while the first journey runs, starts none.
TEST_F(SingleTeleport, ASecondYesWhileUnderWayStartsNoSecondTeleport) {
    gGameEngine->InitiatePlayerTeleport(1020, 5, 30);
    // This advances the first teleport one frame, so the second ask arrives while it runs.
    ActivityManager::Get()->Update(kTeleportFrameMs);
    gGameEngine->InitiatePlayerTeleport(1040, 5, 30);
    std::size_t most = 0;
    for (int ms = 0; ms <= 20000; ms += kTeleportFrameMs) {
        gGameEngine->Update(kTeleportFrameMs);
        most = std::max(most, Teleports().size());
    }
    EXPECT_EQ(most, 1u);
    EXPECT_EQ(player->GetCoords().GetPosition().GetWorldPosition(), Vec3(1020, 5, 30));
    // Once it has ended the player may travel again.
    gGameEngine->InitiatePlayerTeleport(1040, 5, 30);
    ActivityManager::Get()->Update(0);
    EXPECT_EQ(Teleports().size(), 1u);
}

// A client whose server reports done 1500 ms into the dark: dark until 2000 ms.
TEST_F(SingleTeleport, LateServerWordKeepsAClientDarkToTheNextWholeSecond) {
    // As a network client, the local teleport waits for the server's word, which the test injects
    // by hand.
    gGameEngine->SetAsNetworkClient();
    // Where the player stood is its path position until the arrival resets its movement.
    ASSERT_EQ(player->GetPathPosition().GetRegion(), World::Get().GetRegion("T0"));
    gGameEngine->InitiatePlayerTeleport(1020, 5, 30);
    ActivityManager::Get()->Update(0);
    ASSERT_EQ(Teleports().size(), 1u);
    TeleportActivity* teleport = Teleports()[0];
    EXPECT_NE(dynamic_cast<TeleportLocalClientActivity*>(teleport), nullptr);
    int darkMs = 0;
    while (teleport->GetState() < 3 && darkMs < 10000) {
        if (teleport->GetState() == 2) {
            darkMs += kTeleportFrameMs;
            // darkMs rises in steps of 100, so it hits 1500 exactly once. Done arriving then still
            // leaves the dark running to 2 × kLoadingCycleMs.
            if (darkMs == 1500)
                gGameEngine->StoC_HandleNRLoaderStateChangeInbound(kPlayer, NRLoaderState_Done);
        }
        gGameEngine->Update(kTeleportFrameMs);
    }
    EXPECT_EQ(darkMs, 2 * TeleportActivity::kLoadingCycleMs);
    EXPECT_EQ(player->GetCoords().GetPosition().GetWorldPosition(), Vec3(1020, 5, 30));
    EXPECT_EQ(player->GetPathPosition(), player->GetCoords().GetPosition());
}

TEST_F(SingleTeleport, ConfirmationStartsATeleportOnlyOnYes) {
    const WorldVec3 where(World::Get().GetRegion("T1"), Vec3(20.7f, 0, 30.2f));
    // Answer 0 first, then 1. The first Update shows the dialog, the second ends the confirmation
    // after the response, and the third lets a yes install the teleport.
    for (int answer : {0, 1}) {
        auto* confirm = new TeleportConfirmActivity();
        confirm->Set("tagTeleportAsk", where);
        ActivityManager::Get()->InstallActivity(confirm);
        const std::uint32_t id = confirm->GetId();
        ActivityManager::Get()->Update(kTeleportFrameMs);
        ASSERT_FALSE(gGameEngine->GetDialogManager().GetDialogs().empty());
        EXPECT_EQ(gGameEngine->GetDialogManager().GetDialogs().back().tag, "tagTeleportAsk");
        EXPECT_TRUE(ActivityManager::Get()->IsActivityActive(id));
        gGameEngine->GetDialogManager().AddResponse(kDialogPartyTeleport, answer);
        ActivityManager::Get()->Update(kTeleportFrameMs);
        EXPECT_FALSE(ActivityManager::Get()->IsActivityActive(id));
        ActivityManager::Get()->Update(kTeleportFrameMs);
        EXPECT_EQ(Teleports().size(), static_cast<std::size_t>(answer));
    }
    ASSERT_EQ(Teleports().size(), 1u);
    // (20.7, 0, 30.2) in T1 becomes (1020, 0, 30): 1020.7 and 30.2 lose their fractions.
    EXPECT_EQ(Teleports()[0]->GetDestination().GetWorldPosition(), Vec3(1020, 0, 30));
}

}  // namespace
}  // namespace GAME::test
