// The root's view of the main player and the tracked music targets follows the characters' own
// life state and teleporting flag, not merely whether their objects exist.
#include <gtest/gtest.h>

#include "Engine/media/sound/Jukebox.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Each test starts from whatever the GameRootTest fixture leaves in the global root, ObjectManager
// and Jukebox singletons.
class RootLifeState : public GameRootTest {};

// With no main player named, the root reports no living player and a waiting game; naming object 9
// and ending loading turns both around.
TEST_F(RootLifeState, PlayerAliveAndWaitingFollowTheMainPlayersStates) {
    GameEngine& root = *gGameEngine;
    EXPECT_FALSE(root.IsPlayerAlive());
    EXPECT_TRUE(root.IsGameWaiting());
    auto* player = Singleton<ObjectManager>::Get().CreateObject<Player>(9);
    ASSERT_NE(player, nullptr);
    root.GetPlayerManagerClient()->SetMainPlayer(9);
    root.SetGameLoading(false);
    EXPECT_TRUE(root.IsPlayerAlive());
    EXPECT_FALSE(root.IsGameWaiting());

    // Teleporting alone makes the game wait although the player stays alive.
    player->SetTeleporting(true);
    EXPECT_TRUE(root.IsGameWaiting());
    player->SetTeleporting(false);
    // Dying and Respawning both count as not alive, and Dying also makes the game wait.
    player->SetLifeState(Character_LifeState::Dying);
    EXPECT_FALSE(root.IsPlayerAlive());
    EXPECT_TRUE(root.IsGameWaiting());
    player->SetLifeState(Character_LifeState::Respawning);
    EXPECT_FALSE(root.IsPlayerAlive());
}

// The player object exists throughout, so only its life state can change the jukebox's answer, and
// each check follows a root Update of 10.
TEST_F(RootLifeState, MusicTracksTheDeathOfAPlayerThatStillExists) {
    GameEngine& root = *gGameEngine;
    auto* player = Singleton<ObjectManager>::Get().CreateObject<Player>(12);
    ASSERT_NE(player, nullptr);
    Jukebox& jukebox = Singleton<Jukebox>::Get();
    jukebox.SetTrackedPlayer(12);
    root.Update(10);
    EXPECT_FALSE(jukebox.IsTrackedPlayerDead());
    player->SetLifeState(Character_LifeState::Dead);
    root.Update(10);
    EXPECT_TRUE(jukebox.IsTrackedPlayerDead());
}

}  // namespace
}  // namespace GAME::test
