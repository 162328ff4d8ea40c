// What the play log prints: a kill with the experience the root's reward brought, the level it
// raised printed after the kill, the player's death and its respawn, and nothing for others; a
// foe's skills once each, and what a skill spawned near the player once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/world/fixeditems/FixedItemDoor.h"
#include "Host/play/ClickSource.h"
#include "Host/play/PlayEventLog.h"
#include "Host/play/PlaySession.h"
#include "HostRunSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Fixed ids so printed lines can be matched by number: 0x4002 prints as 16386 and 0x4003 as 16387,
// the numbers the expected lines below carry.
constexpr std::uint32_t kPlayer = 0x31;
constexpr std::uint32_t kMonster = 0x4002;
constexpr std::uint32_t kBystander = 0x4003;

// Each test gets a fresh object world with a player, a monster and a bystander, and a log attached
// to the player that writes into a temporary file the test reads back.
class PlayEventLogTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the machine comes first and the file is open
    // before the log is given it.
    PlayEventLogTest() : out(std::tmpfile()), log(out) {
        InitializeObjects();
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        player = objects.CreateObjectFromFile<Player>("Records/Players/TestHero.dbr", kPlayer);
        player->InitialUpdate();
        monster = objects.CreateObjectFromFile<Character>("Records/Characters/Brute.dbr", kMonster);
        monster->ReceiveExperience(60);  // worth 120 to its killer under the test settings
        objects.CreateObject<Character>(kBystander);
        // The main player is set before the log attaches to the same id.
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kPlayer);
        log.Attach(kPlayer);
    }
    // Objects are shut down before the output file is closed.
    ~PlayEventLogTest() override {
        ShutdownObjects();
        std::fclose(out);
    }

    // Deaths reach the log only through this event; the attacker id decides whether the log counts
    // it as the player's kill.
    void Die(std::uint32_t victim, std::uint32_t attacker) {
        GameEvent_CreatureDeath event;
        event.objectId = victim;
        event.attackerId = attacker;
        SendGameEvent(event, "CreatureDeath");
    }
    // Each call returns everything written so far, not just what is new: the second read in the
    // respawn test still finds the death line printed before the first read.
    std::string Printed() { return WrittenTo(out); }
    // A spot of the test field, made at the first call, along x (z fixed) or along z.
    WorldCoords At(float x, float z = 10.0f) {
        // The region is made once and reused, so every spot of a test lies in the same 200 by 200
        // field.
        if (!field)
            field = World::Get().AddRegion(
                std::make_unique<Region>("Field", Vec3(), Vec3(200, 50, 200)));
        return WorldCoords(field, Coords::FromOrigin(Vec3(x, 0, z)));
    }
    // Counts overlapping hits too, since the search resumes one character after each hit: "aa" is
    // found twice in "aaa".
    static std::size_t Count(const std::string& printed, const std::string& line) {
        std::size_t n = 0;
        for (std::size_t i = printed.find(line); i != std::string::npos;
             i = printed.find(line, i + 1))
            ++n;
        return n;
    }

    TestMachine tm;
    std::FILE* out;
    PlayEventLog log;  // built before the root, as the host does
    Player* player = nullptr;
    Character* monster = nullptr;
    Region* field = nullptr;
};

// The damage is registered before the death so the kill goes to the player; the checks then
// compare offsets in the printed text so the level and skill-point lines are proven to follow the
// kill line.
TEST_F(PlayEventLogTest, AKillShowsItsExperienceAndTheLevelItRaisedFollows) {
    gGameEngine->RegisterDamage(kMonster, kPlayer, 50.0f);
    Die(kMonster, kPlayer);
    ASSERT_GT(player->GetCharLevel(), 1u);
    const std::string printed = Printed();
    const std::size_t kill = printed.find("you killed Brute 16386 (+120 experience)");
    const std::size_t level = printed.find("you reached level 2");
    const std::size_t points = printed.find("skill points to spend:");
    ASSERT_NE(kill, std::string::npos) << printed;
    ASSERT_NE(level, std::string::npos) << printed;
    ASSERT_NE(points, std::string::npos) << printed;
    EXPECT_LT(kill, level) << printed;
    EXPECT_EQ(log.GetKills(), 1);
    EXPECT_LT(kill, points) << printed;
}

// The life state steps through Dead, Respawning and Alive with one Observe each; the respawn line
// must be absent while respawning and present once after Alive, and the extra Observe proves it is
// not repeated.
TEST_F(PlayEventLogTest, ThePlayersDeathAndRespawnAreShownAndOthersDeathsPlainly) {
    Die(kBystander, kMonster);
    Die(kPlayer, kMonster);
    player->SetLifeState(Character_LifeState::Dead);
    log.Observe();
    player->SetLifeState(Character_LifeState::Respawning);
    log.Observe();
    EXPECT_EQ(Printed().find("respawned"), std::string::npos);
    player->SetLifeState(Character_LifeState::Alive);
    log.Observe();
    log.Observe();
    const std::string printed = Printed();
    EXPECT_NE(printed.find("16387 was killed by Brute 16386\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("you died, killed by Brute 16386"), std::string::npos) << printed;
    EXPECT_EQ(log.GetDeaths(), 1);
    EXPECT_EQ(log.GetKills(), 0);  // the bystander was not the player's kill
    // Once, on the frame the player stood up again.
    const std::size_t respawn = printed.find("you respawned at (");
    ASSERT_NE(respawn, std::string::npos) << printed;
    // "you " is four characters and "respawned" nine, so searching from offset 14 skips the match
    // already found and finds only a second one.
    EXPECT_EQ(printed.find("respawned", respawn + 14), std::string::npos) << printed;
}

// The loss of 30 is taken after the death event, yet the expected death line carries it, so that
// line is only complete after the Observe that follows.
TEST_F(PlayEventLogTest, ThePlayersDeathShowsTheExperienceItsPenaltyTookAfterIt) {
    player->ReceiveExperience(50);
    // As the player's own dying does: the death is told, then the penalty taken.
    Die(kPlayer, kMonster);
    player->GetExperienceLevelControl().LoseExperience(30);
    log.Observe();
    const std::string printed = Printed();
    EXPECT_NE(printed.find("you died, killed by Brute 16386 (-30 experience)\n"), std::string::npos)
        << printed;
}

// The log itself saw no death here; the summary's count of one comes from the player's statistics.
TEST_F(PlayEventLogTest, TheSummaryCountsTheDeathsTheStatisticsCount) {
    player->GetPlayStats().IncrementDeaths();  // one a loaded character brought along
    const ClickSource clicks({}, {});
    PrintPlaySummary(out, 0, player, clicks, 0.0);
    EXPECT_NE(Printed().find("kills 0, deaths 1,"), std::string::npos) << Printed();
}

// The door stands at z 10; of the two moves across it, only the first, from 12 to 9 while alive,
// is counted: the move back across while dead and respawning, and the jump from 11 to 7.5, are
// not.
TEST_F(PlayEventLogTest, OnlyAWalkPastADoorIsAWalkThroughIt) {
    auto at = [this](float z) { return At(10, z); };
    auto* door = Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItemDoor>(
        "Records/Fixed/Door.dbr");
    ASSERT_NE(door, nullptr);
    World::Get().AddEntity(door, at(10), true);
    door->InitialUpdate();
    const auto put = [&](float z, Character_LifeState state) {
        World::Get().RemoveEntity(player);
        World::Get().AddEntity(player, at(z), true);
        player->SetLifeState(state);
        log.Observe();
    };
    put(12, Character_LifeState::Alive);
    put(9, Character_LifeState::Alive);  // through
    put(8, Character_LifeState::Dead);
    put(11, Character_LifeState::Respawning);  // brought back in front of it
    put(11, Character_LifeState::Alive);
    put(7.5f, Character_LifeState::Alive);  // sent behind it in one frame

    EXPECT_EQ(Count(Printed(), "you walked through"), 1u) << Printed();
}

// The pebble at 12 exists before the fresh log's first Observe and must not be announced; only the
// one dropped between its two Observes is.
TEST_F(PlayEventLogTest, OnlyLootThatFallsWhileThePlayerIsThereIsSaidToFall) {
    World::Get().AddEntity(player, At(10), true);
    const auto drop = [&](float x) {
        Item* item =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<Item>("Records/Items/Pebble.dbr");
        World::Get().AddEntity(item, At(x), true);
    };
    drop(12);  // lying there before this player's log begins
    std::FILE* seen = std::tmpfile();
    {
        PlayEventLog fresh(seen);
        fresh.Attach(kPlayer);
        fresh.Observe();
        drop(14);
        fresh.Observe();
    }
    const std::string printed = WrittenTo(seen);
    std::fclose(seen);
    EXPECT_EQ(Count(printed, "loot falls"), 1u) << printed;
}

// Trace of the expected three: a target set is noticed once (1), the repeat Observe adds nothing,
// clearing then setting again is a new fight (2), a dead monster with a target gives nothing, and
// alive again with that target still set counts as a new fight (3).
TEST_F(PlayEventLogTest, AMonsterTakingThePlayerOnIsNoticedOncePerFight) {
    World::Get().AddEntity(player, At(10), true);
    World::Get().AddEntity(monster, At(14), true);
    const WorldVec3 there = player->GetPosition();

    log.Observe();
    monster->SetCurrentAttackTarget(kPlayer, there, 0);
    log.Observe();
    log.Observe();
    monster->SetCurrentAttackTarget(0, WorldVec3(), -1);
    log.Observe();
    monster->SetCurrentAttackTarget(kPlayer, there, 0);
    log.Observe();
    // A corpse's last target is no fight.
    monster->SetLifeState(Character_LifeState::Dead);
    log.Observe();
    monster->SetLifeState(Character_LifeState::Alive);
    log.Observe();

    const std::string printed = Printed();
    EXPECT_EQ(Count(printed, "Brute 16386 joins the fight"), 3u) << printed;
}

TEST_F(PlayEventLogTest, AFoesSkillsAndWhatSkillsSpawnAreShownOnceEach) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    World::Get().AddEntity(player, At(10), true);
    World::Get().AddEntity(monster, At(14), true);
    // A summons of the monster's, a wall of no one's, and one far off.
    Character* pet = objects.CreateObject<Character>(0x0C000001);
    Character* wall = objects.CreateObject<Character>(0x0C000002);
    Character* far = objects.CreateObject<Character>(0x0C000003);
    test::SetMasterId(*pet, kMonster);
    // The pet lies 2 from the player with the monster as master, the wall 2 away with no master,
    // and the far one 80 away; the checks expect the pet and the wall each reported once and
    // nothing for the far one.
    for (auto [spawned, x] :
         {std::pair{pet, 12.0f}, std::pair{wall, 8.0f}, std::pair{far, 90.0f}}) {
        spawned->SetOwnedByClient(true);
        World::Get().AddEntity(spawned, At(x), true);
    }
    monster->SetCurrentAttackTarget(kPlayer, player->GetPosition(), 0);
    monster->GetPlayStats().SkillUsed("Records/Skills/Howl.dbr");
    log.Observe();
    // Howl is used again after the first Observe and Quake for the first time, yet each skill is
    // expected only once, and the third Observe adds nothing.
    monster->GetPlayStats().SkillUsed("Records/Skills/Howl.dbr");
    monster->GetPlayStats().SkillUsed("Records/Skills/Quake.dbr");
    log.Observe();
    log.Observe();

    const std::string printed = Printed();
    const auto count = [&](const std::string& line) { return Count(printed, line); };
    EXPECT_EQ(count("Brute 16386 uses Howl"), 1u) << printed;
    EXPECT_EQ(count("Brute 16386 uses Quake"), 1u) << printed;
    EXPECT_EQ(count("201326593 comes to Brute 16386's side"), 1u) << printed;
    EXPECT_EQ(count("201326594 rises"), 1u) << printed;
    EXPECT_EQ(count("201326595"), 0u) << printed;
}

}  // namespace
}  // namespace GAME::test
