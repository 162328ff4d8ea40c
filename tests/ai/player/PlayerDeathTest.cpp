// A dead player comes back through the respawn activity: the controller starts it, waits for it
// to complete and for the configured death delay, then respawns the player, who stands idle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/player/PlayerControllerTestSupport.h"
#include "support/CharacterSetUp.h"

namespace GAME::test {
namespace {

// 2.5 s is longer than the activity takes to complete (a second of fade and one of loading) and
// shorter than it lives; 6 s outlives the activity, which is deleted once complete.
class PlayerDeath : public ::testing::TestWithParam<int> {};

TEST_P(PlayerDeath, TheRespawnWaitsForTheActivityAndTheDeathDelayThenTheHeroIdles) {
    const int delayMs = GetParam();
    PlayerControllerRoot root;
    root.Write("Records/Controllers/Player/PlayerController.dbr",
               R"({"Class": "ControllerPlayer", "controllerDeathDelay": )" +
                   std::to_string(delayMs / 1000.0) + "}");
    TestMachine tm(root.Root());
    PlayerScene scene;
    ASSERT_TRUE(scene.Start());
    ControllerPlayer& controller = *scene.controller;
    EXPECT_EQ(controller.GetDeathDelay(), delayMs);

    test::SetLife(*scene.hero, 0.0f, 200.0f);
    std::vector<std::string> states;
    int startedAt = -1;
    int respawnedAt = -1;
    for (int frame = 0; frame < 1000; ++frame) {
        scene.Frame(true);
        const std::string state = StateOf(controller);
        if (states.empty() || states.back() != state)
            states.push_back(state);
        if (startedAt < 0 && controller.GetRespawnActivity() != 0)
            startedAt = frame;
        if (respawnedAt < 0 && state == "Respawning")
            respawnedAt = frame;
        if (state == "Idle")
            break;
    }
    // "Dying" ignores the death that follows it.
    const std::vector<std::string> expected = {"Dying", "Respawning", "Idle"};
    EXPECT_EQ(states, expected);
    ASSERT_GE(startedAt, 0);
    // The delay runs from the frame that started the respawn activity, that frame included.
    EXPECT_GE((respawnedAt - startedAt + 1) * PlayerScene::kFrameMs, delayMs);
    EXPECT_TRUE(scene.hero->IsAlive());
    EXPECT_EQ(controller.GetRespawnActivity(), 0u);
    ShutdownObjects();
}

INSTANTIATE_TEST_SUITE_P(Delays, PlayerDeath, ::testing::Values(2500, 6000));

// A travel question answered yes after the hero fell: the corpse must not set out, nor the hero,
// once back at his respawn point, be carried off by it.
TEST(PlayerDeathTravel, AYesAfterTheFallMovesNoCorpse) {
    PlayerControllerRoot root;
    TestMachine tm(root.Root());
    PlayerScene scene;
    ASSERT_TRUE(scene.Start());
    const WorldVec3 fell = scene.hero->GetPosition();
    const Vec3 away = fell.GetWorldPosition() + Vec3(8.0f, 0.0f, 0.0f);
    test::SetLife(*scene.hero, 0.0f, 200.0f);
    bool asked = false;
    for (int frame = 0; frame < 1000; ++frame) {
        scene.Frame(true);
        if (!asked && scene.hero->GetLifeState() == Character_LifeState::Dead) {
            gGameEngine->InitiatePlayerTeleport(static_cast<int>(away.x), static_cast<int>(away.y),
                                                static_cast<int>(away.z));
            asked = true;
        }
        if (asked && frame > 300)
            break;
    }
    ASSERT_TRUE(asked);
    EXPECT_TRUE(scene.hero->IsAlive());
    const Vec3 at = scene.hero->GetPosition().GetWorldPosition();
    const Vec3 back = scene.hero->GetClosestRespawnPoint().GetPosition().GetWorldPosition();
    EXPECT_NEAR(at.x, back.x, 0.5f);
    EXPECT_NEAR(at.z, back.z, 0.5f);
    ShutdownObjects();
}

}  // namespace
}  // namespace GAME::test
