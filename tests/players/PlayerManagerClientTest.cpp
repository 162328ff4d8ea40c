/*
 * Tests how the client-side player manager keeps its cache of player records, and how it works
 * with the server-side manager in a single-player game where both run on the same machine. Each
 * test builds a fresh fixture. The tests then check the following: setting the main player,
 * looking players up by id, host or name, the level summary, heartbeat merging and the 900 ms send
 * interval, removal by host, and banning by name.
 */
#include <gtest/gtest.h>

#include "Engine/sys/GameInfo.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/core/players/PlayerInfo.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "PlayersTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// A single-player game: the calls between the two managers run locally.
class PlayerManagerClientTest : public ::testing::Test {
protected:
    // Both managers are reached through the global engine and dereferenced without a null check,
    // because a single-player game has both of them.
    PlayerManagerClient& Client() { return *gGameEngine->GetPlayerManagerClient(); }
    PlayerManagerServer& Server() { return *gGameEngine->GetPlayerManagerServer(); }
    // Another player as the server admits it (and sends the list to the cache).
    Player* Join(std::uint32_t id, const std::wstring& name, std::uint32_t level) {
        Player* player = MakePlayer(id, name, level);
        // Handing the player to the server is all it takes to put that player in the client's
        // cache as well.
        Server().HandleNewPlayer(InfoOf(*player));
        return player;
    }

    // Members are initialised in declaration order, so the test machine and the running game exist
    // before the local player is made below.
    TestMachine tm;
    RunningGame game;
    // The local player's id uses host 0.
    std::uint32_t local = PlayerId(0, 0x10);
    Player* localPlayer = MakePlayer(local, L"Local", 3);
};

// A single `SetMainPlayer` call registers the id with the client, the server, the engine's player
// id and the `GameInfo` player count.
TEST_F(PlayerManagerClientTest, MainPlayerEntersBothLists) {
    Client().SetMainPlayer(local);
    EXPECT_EQ(Client().GetMainPlayer(), local);
    EXPECT_EQ(gGameEngine->GetPlayerId(), local);
    EXPECT_EQ(Client().GetAllPlayersInGame(), std::vector<std::uint32_t>{local});
    EXPECT_TRUE(Client().IsPlayerInList(local));
    EXPECT_EQ(Server().GetPlayers(), std::vector<std::uint32_t>{local});
    EXPECT_EQ(Singleton<GameInfo>::Get().GetNumPlayers(), 1);

    // Setting it again adds nothing.
    Client().SetMainPlayer(local);
    EXPECT_EQ(Client().GetAllPlayersInGame().size(), 1u);
    EXPECT_EQ(Server().GetNumberOfPlayers(), 1);
}

// An unknown id gets a default from every query. The name is "ErrorName", the level and class are
// empty strings, and the record has a zero `playerId`. A host id with no player maps to 0.
TEST_F(PlayerManagerClientTest, QueriesAnswerFromTheCacheWithDefaults) {
    Client().SetMainPlayer(local);
    Join(PlayerId(2, 1), L"Ariadne", 12);
    EXPECT_EQ(Client().GetPlayerInfoCache().size(), 2u);
    EXPECT_EQ(Client().GetPlayerName(PlayerId(2, 1)), L"Ariadne");
    // Levels come back as wide strings, so level 12 reads as L"12".
    EXPECT_EQ(Client().GetPlayerLevel(PlayerId(2, 1)), L"12");
    EXPECT_EQ(Client().GetPlayerClass(PlayerId(2, 1)), "tagCClass02");
    EXPECT_EQ(Client().GetPlayerIdFromHostId(2), PlayerId(2, 1));
    EXPECT_EQ(Client().GetPlayerIdFromHostId(5), 0u);

    EXPECT_EQ(Client().GetPlayerName(0x777), L"ErrorName");
    EXPECT_EQ(Client().GetPlayerLevel(0x777), L"");
    EXPECT_EQ(Client().GetPlayerClass(0x777), "");
    EXPECT_EQ(Client().GetPlayerInfo(0x777).playerId, 0u);
    EXPECT_FALSE(Client().IsPlayerInGame(0x777));
}

// Name lookup ignores case and strips one pair of surrounding quotes, but it still needs the whole
// name. L"\"aRi\"" becomes "aRi", which matches "ari" and not "Ariadne".
TEST_F(PlayerManagerClientTest, FindsPlayersByNameIgnoringCaseAndQuotes) {
    Client().SetMainPlayer(local);
    Join(PlayerId(1, 1), L"Ariadne", 1);
    Join(PlayerId(3, 1), L"ari", 1);
    EXPECT_EQ(Client().GetPlayerWithName(L"ARIADNE"), PlayerId(1, 1));
    EXPECT_EQ(Client().GetPlayerWithName(L"\"aRi\""), PlayerId(3, 1));
    // Stripping the quotes from this input leaves an empty name, and an empty name matches no one.
    EXPECT_EQ(Client().GetPlayerWithName(L"\"\""), 0u);
    // This input has an unbalanced quote and finds no player.
    EXPECT_EQ(Client().GetPlayerWithName(L"\"a"), 0u);
    EXPECT_EQ(Client().GetPlayerWithName(L"Nobody"), 0u);
}

// Called with no players, `GetPlayerInfo` resets the counters it fills. The stale 9 comes back as
// 0.
TEST_F(PlayerManagerClientTest, LevelSummaryRoundsTheAverageHalfUp) {
    PlayerInfo info;
    info.numPlayers = 9;
    Client().GetPlayerInfo(info);
    EXPECT_EQ(info.numPlayers, 0u);
    EXPECT_EQ(info.averageLevel, 0u);

    Client().SetMainPlayer(local);  // level 3
    Join(PlayerId(1, 1), L"B", 4);
    Join(PlayerId(2, 1), L"C", 8);
    Client().GetPlayerInfo(info);
    EXPECT_EQ(info.numPlayers, 3u);
    EXPECT_EQ(info.minLevel, 3u);
    EXPECT_EQ(info.maxLevel, 8u);
    // The levels are 3, 4 and 8. Their sum is 15, and 15 / 3 is exactly 5.
    EXPECT_EQ(info.averageLevel, 5u);  // 15 / 3
    EXPECT_EQ(info.gameDifficulty, 0u);

    // Adding level 7 makes the sum 22 over 4 players, which gives 5.5. The summary reports 6, so
    // halves round up.
    Join(PlayerId(4, 1), L"D", 7);  // 22 / 4 = 5.5 rounds up
    Client().GetPlayerInfo(info);
    EXPECT_EQ(info.averageLevel, 6u);
}

// A heartbeat list is merged into the cache by id. The entry for the local player is ignored, so
// its level stays 3. Another cached player takes the new level and position but keeps its name. An
// id not in the cache is not added.
TEST_F(PlayerManagerClientTest, HeartbeatsOverwriteOthersButNeverTheLocalPlayer) {
    Client().SetMainPlayer(local);
    Join(PlayerId(1, 1), L"Other", 4);
    PlayerNetHeartbeatInfo mine, theirs, stranger;
    mine.playerId = local;
    mine.level = 50;
    theirs.playerId = PlayerId(1, 1);
    theirs.level = 40;
    theirs.position.local = {7, 0, 7};
    stranger.playerId = PlayerId(9, 9);
    Client().HandlePlayerHeartbeatInbound({mine, theirs, stranger});
    EXPECT_EQ(Client().GetPlayerInfo(local).level, 3);
    EXPECT_EQ(Client().GetPlayerInfo(PlayerId(1, 1)).level, 40);
    EXPECT_EQ(Client().GetPlayerInfo(PlayerId(1, 1)).playerName, L"Other");
    EXPECT_EQ(Client().GetPlayerLocation(PlayerId(1, 1)).local, Vec3(7, 0, 7));
    EXPECT_FALSE(Client().IsPlayerInList(PlayerId(9, 9)));
}

// The own heartbeat is sent once more than 900 ms have built up. After 900 ms the server still
// holds level 3, and one more millisecond (901 in total) sends level 9.
TEST_F(PlayerManagerClientTest, OwnHeartbeatGoesToTheServerAfterMoreThan900Ms) {
    Client().SetMainPlayer(local);
    test::SetCharLevel(*localPlayer, 9);
    Client().Update(900);
    EXPECT_EQ(Server().GetPlayerRecords()[0].level, 3);
    // The local record in the cache follows the player every frame.
    EXPECT_EQ(Client().GetPlayerInfo(local).level, 9);
    Client().Update(1);
    EXPECT_EQ(Server().GetPlayerRecords()[0].level, 9);
}

// `RemovePlayerFromGame` takes a host id. It drops every player on that host, here both (2, 1) and
// (2, 2), and keeps the remaining records in their order.
TEST_F(PlayerManagerClientTest, LeavingHostTakesItsPlayersFromTheCache) {
    Client().SetMainPlayer(local);
    Join(PlayerId(2, 1), L"A", 1);
    Join(PlayerId(2, 2), L"B", 1);
    Join(PlayerId(3, 1), L"C", 1);
    Client().RemovePlayerFromGame(2);
    EXPECT_EQ(Client().GetAllPlayersInGame(), (std::vector<std::uint32_t>{local, PlayerId(3, 1)}));
    ASSERT_EQ(Client().GetPlayerInfoCache().size(), 2u);
    EXPECT_EQ(Client().GetPlayerInfoCache()[1].playerName, L"C");
}

// When a host with two players leaves, the server posts one notification, and that notification
// names only the last of the two players.
TEST_F(PlayerManagerClientTest, ServerNamesOnlyTheLastPlayerOfALeavingHost) {
    LocalizationManager::Instance().SetText("tagMessageGameLeave", L"%s left the game");
    Client().SetMainPlayer(local);
    Join(PlayerId(2, 1), L"First", 1);
    Join(PlayerId(2, 2), L"Second", 1);
    const std::size_t before = gGameEngine->GetUINotifications().size();
    Server().RemovePlayerFromGame(2);
    EXPECT_EQ(Server().GetPlayers(), std::vector<std::uint32_t>{local});
    const auto& notes = gGameEngine->GetUINotifications();
    ASSERT_GT(notes.size(), before);
    EXPECT_EQ(notes.back().texts, std::vector<std::wstring>{L"Second left the game"});

    // Gone already (a dropped host is taken off again when its connection closes): no one left.
    const std::size_t announced = notes.size();
    // Removing a host that is already gone, or one that never joined, posts no notification.
    Server().RemovePlayerFromGame(2);
    Server().RemovePlayerFromGame(7);
    EXPECT_EQ(gGameEngine->GetUINotifications().size(), announced);
}

// Banning by name matches case-sensitively, unlike `GetPlayerWithName`. "Twin" bans hosts 2 and 3
// but not host 4, whose player is "twin". Both the wide-string and narrow-string overloads ban.
TEST_F(PlayerManagerClientTest, BanningANameDropsEveryHostThatUsesIt) {
    Client().SetMainPlayer(local);
    Join(PlayerId(2, 1), L"Twin", 1);
    Join(PlayerId(3, 1), L"Twin", 1);
    Join(PlayerId(4, 1), L"twin", 1);
    Client().BanPlayer(std::wstring(L"Twin"));
    EXPECT_EQ(tm.CountLog("Banning Host 2 (Twin)"), 1);
    EXPECT_EQ(tm.CountLog("Banning Host 3 (Twin)"), 1);
    EXPECT_EQ(tm.CountLog("Banning Host 4"), 0);
    Client().BanPlayer(std::string("twin"));
    EXPECT_EQ(tm.CountLog("Banning Host 4 (twin)"), 1);
}

TEST_F(PlayerManagerClientTest, ABanAnsweredAfterThePlayerLeftDoesNothing) {
    LocalizationManager::Instance().SetText("tagMessageBan", L"%s is banned");
    Client().SetMainPlayer(local);
    Join(PlayerId(2, 1), L"Ariadne", 1);
    Join(PlayerId(3, 1), L"Brontes", 1);
    // This first call, with `true`, logs no "Banning Host" line either.
    gGameEngine->BanPlayer(PlayerId(3, 1), true);
    gGameEngine->RemovePlayerFromGame(3);
    const std::size_t notes = gGameEngine->GetUINotifications().size();
    // The player's host has already been removed by now, so the call changes nothing: no
    // notification and no log line.
    gGameEngine->BanPlayer(PlayerId(3, 1), false);
    EXPECT_EQ(gGameEngine->GetUINotifications().size(), notes);
    EXPECT_EQ(tm.CountLog("Banning Host"), 0);
    // One still here is banned and announced.
    gGameEngine->BanPlayer(PlayerId(2, 1), false);
    EXPECT_EQ(tm.CountLog("Banning Host 2 (Ariadne)"), 1);
    ASSERT_EQ(gGameEngine->GetUINotifications().size(), notes + 1);
    EXPECT_EQ(gGameEngine->GetUINotifications().back().texts,
              std::vector<std::wstring>{L"Ariadne is banned"});
}

// The dump writes a "Player List:" header, one name and level line for each player checked here,
// and two separator lines for these two cached players.
TEST_F(PlayerManagerClientTest, DumpListsEveryCachedPlayer) {
    Client().SetMainPlayer(local);
    Join(PlayerId(1, 1), L"Daphne", 6);
    gGameEngine->GetPlayerManagerClient()->DumpPlayersToConsole();
    EXPECT_EQ(tm.CountLog("Player List:"), 1);
    EXPECT_EQ(tm.CountLog("Name:    Daphne"), 1);
    EXPECT_EQ(tm.CountLog("Level:   6"), 1);
    EXPECT_EQ(tm.CountLog("==================================="), 2);
}

// `Clear` resets the main player to 0 and empties both the player list and the info cache.
TEST_F(PlayerManagerClientTest, ClearForgetsTheMainPlayer) {
    Client().SetMainPlayer(local);
    Client().Clear();
    EXPECT_EQ(Client().GetMainPlayer(), 0u);
    EXPECT_TRUE(Client().GetAllPlayersInGame().empty());
    EXPECT_TRUE(Client().GetPlayerInfoCache().empty());
}

}  // namespace
}  // namespace GAME::test
