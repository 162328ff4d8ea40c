// Clicks reach the player's controller as a person's would: the object under the cursor becomes
// the combat enemy or ally, and clicking a foe once a second wears it down with the player's
// default attack.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/Team.h"
#include "Host/HostApp.h"
#include "Host/play/PlayEventLog.h"
#include "Host/play/PlayerClicks.h"
#include "Host/play/drivers/ClickDriver.h"
#include "HostRunSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Every test starts from the same state: a TestMachine on the sample data, objects initialized,
// the sample level loaded, the main player placed in Meadow, and that player's ControllerPlayer
// looked up.
class PlayerClicksTest : public ::testing::Test {
protected:
    // `tm` is declared first, so the machine exists before InitializeObjects runs. The player and
    // controller can only be found after the level loads. Only the first test asserts that the
    // controller is non-null.
    PlayerClicksTest() : tm(TestMachine::SampleDataDir()) {
        InitializeObjects();
        gGameEngine->SetGameLoading(false);
        EXPECT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
        player = MainPlayerInMeadow();
        controller = FindController<ControllerPlayer>(*player);
    }
    // Teardown runs in the reverse order of setup: the level is unloaded while the objects still
    // exist, then the objects are shut down.
    ~PlayerClicksTest() override {
        World::Get().UnloadLevel();
        ShutdownObjects();
    }

    // Spawns a sample hero of the given team at (x, z) in Meadow. The 500.0f is the starting life
    // that the wearing-down test compares against.
    static Character* Make(std::uint32_t major, float x, float z) {
        return SampleHeroInMeadow(major, x, z, 500.0f);
    }
    // Builds a click aimed at the character: its object id as the target, the Meadow region, and
    // its local position.
    HostClick On(const Character& character) const {
        return {0, character.GetObjectId(), "Meadow", character.GetPosition().local, 0};
    }

    TestMachine tm;
    Player* player = nullptr;
    ControllerPlayer* controller = nullptr;
};

// The team decides the role. A Monster click sets the enemy and clears the ally, a Human click
// does the reverse, and a ground click clears both.
TEST_F(PlayerClicksTest, TheObjectUnderTheCursorIsTheCombatEnemyOrAlly) {
    ASSERT_NE(controller, nullptr);
    Character* foe = Make(Team::Monster, 40.0f, 5.0f);
    Character* friendly = Make(Team::Human, 22.0f, 5.0f);
    EXPECT_TRUE(DeliverClick(*player, On(*foe)));
    EXPECT_EQ(controller->GetCombatEnemy(), foe->GetObjectId());
    EXPECT_EQ(controller->GetCombatAlly(), 0u);
    EXPECT_TRUE(DeliverClick(*player, On(*friendly)));
    EXPECT_EQ(controller->GetCombatEnemy(), 0u);
    EXPECT_EQ(controller->GetCombatAlly(), friendly->GetObjectId());
    // Target 0 is a click on bare ground at (30, 0, 5), with no object under the cursor.
    EXPECT_TRUE(DeliverClick(*player, {0, 0, "Meadow", Vec3(30.0f, 0.0f, 5.0f), 0}));
    EXPECT_EQ(controller->GetCombatEnemy(), 0u);
    EXPECT_EQ(controller->GetCombatAlly(), 0u);
    // A click into a region the level lacks goes nowhere.
    EXPECT_FALSE(DeliverClick(*player, {0, 0, "Atlantis", Vec3(), 0}));
}

// The driver chooses its own target each time, and every click it makes must name the foe. 300
// frames of 33 ms is about 9.9 s of game time, enough to walk to the foe and hit it.
TEST_F(PlayerClicksTest, ClickingAFoeEverySecondWearsItDown) {
    Character* foe = Make(Team::Monster, 30.0f, 5.0f);
    ClickDriver driver;
    for (int frame = 1; frame <= 300; ++frame) {
        if (auto click = driver.Next(*player, frame, gEngine->GetGameTime())) {
            EXPECT_EQ(click->target, foe->GetObjectId());
            DeliverClick(*player, *click);
        }
        RunFrame(33);
    }
    // Ending within 3 m of the foe shows the clicks moved the player. Life below the 500 the foe
    // started with shows they struck it.
    EXPECT_LT(player->GetPosition().DistanceTo(foe->GetPosition()), 3.0f);
    EXPECT_LT(foe->GetCurrentLife(), 500.0f);
}

// The player is moved 10 m along z from its spawn point, then has its life set to 0 of 200. Frames
// then run until it is alive again, up to a cap of 600.
TEST_F(PlayerClicksTest, ThePlayersDeathAndRespawnRunThroughTheHostFrame) {
    std::FILE* out = std::tmpfile();
    {
        PlayEventLog log(out);
        log.Attach(player->GetObjectId());
        const WorldVec3 spawn = player->GetPosition();
        WorldCoords away = player->GetCoords();
        away.coords.origin.z += 10.0f;
        World::Get().SetCoords(player, away);
        test::SetLife(*player, 0.0f, 200.0f);
        int frame = 0;
        // The first ten frames never end the loop. A player still reported alive right after its
        // life is zeroed therefore cannot pass for one that has risen.
        for (; frame < 600 && !(frame > 10 && player->IsAlive()); ++frame) {
            RunFrame(33);
            log.Observe();
        }
        EXPECT_TRUE(player->IsAlive()) << "still " << player->GetLifeStateAsText();
        // The player started 10 m away, so ending within 1 m of the recorded spawn shows it was
        // carried back.
        EXPECT_LT(player->GetPosition().DistanceTo(spawn), 1.0f);
    }
    // The log lives in the inner block and is gone by the time its file is read.
    const std::string printed = WrittenTo(out);
    std::fclose(out);
    const std::size_t died = printed.find("you died");
    const std::size_t back = printed.find("you respawned at (");
    ASSERT_NE(died, std::string::npos) << printed;
    ASSERT_NE(back, std::string::npos) << printed;
    EXPECT_LT(died, back);
}

// Play runs until the first kill or 900 frames (about 29.7 s). Then every placed entity that still
// exists must have run its initial update, and exactly one kill must be logged.
TEST_F(PlayerClicksTest, ALevelPlacedMonsterComesToLifeAndFallsToTheScriptedClicks) {
    std::FILE* out = std::tmpfile();
    PlayEventLog log(out);
    log.Attach(player->GetObjectId());
    // Into the cave, among the creatures the level placed.
    WorldCoords cave = World::Get().GetSpawnPoints()[1].coords;
    // The second spawn point must lie in the Cave region, where the level's creatures are placed.
    ASSERT_EQ(cave.region->GetName(), "Cave");
    World::Get().SetCoords(player, cave);
    // The movement manager is reset after the teleport so the player moves on from its new
    // coordinates.
    player->ResetMovementManager();
    ClickDriver driver;
    for (int frame = 1; frame <= 900 && log.GetKills() == 0; ++frame) {
        if (auto click = driver.Next(*player, frame, gEngine->GetGameTime()))
            DeliverClick(*player, *click);
        RunFrame(33);
        log.Observe();
    }
    for (std::uint32_t id : World::Get().GetPlacedEntityIds()) {
        const auto* entity = Singleton<ObjectManager>::Get().GetObject<Entity>(id);
        if (entity) {
            EXPECT_TRUE(entity->HasDoneInitialUpdate()) << entity->GetObjectName();
        }
    }
    EXPECT_EQ(log.GetKills(), 1);
    std::fclose(out);
}

}  // namespace
}  // namespace GAME::test
