// A server is a player of its own game: what its own player asks of the server (heartbeats,
// bonuses, market requests) runs on the server itself, and what the server answers its clients
// reaches its own player as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/net/transport/LoopbackTransport.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/items/market/MarketClient.h"
#include "Game/quests/DialogManager.h"
#include "PlayersTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

constexpr std::uint32_t kMerchant = 0x00000021;

// A server and two clients over the loopback, with a sharing record that hands the earner the
// whole gold of a bonus and his party near the event half of it.
class ServerOwnPlayerTest : public ::testing::Test {
protected:
    ServerOwnPlayerTest() { game.StartEach(); }
    ~ServerOwnPlayerTest() override { game.OnEach(ShutdownObjects); }

    static std::uint32_t IdOf(int host) { return PlayerId(host, 0x100 + host); }

    void Join(int host, std::uint32_t level, float x) {
        JoinPlayer(game, host, IdOf(host), level, {x, 0, 0});
    }
    void JoinAll() {
        Join(0, 5, 0.0f);
        Join(1, 7, 110.0f);
        Join(2, 9, 300.0f);
    }
    // The host's own player goes up to a level and walks to x.
    void Move(int host, std::uint32_t level, float x) {
        ON_MACHINE(game.Host(host)) {
            Player* player = Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(host));
            test::SetCharLevel(*player, level);
            WorldCoords coords;
            coords.coords.origin = Vec3(x, 0, 0);
            player->SetCoords(coords);
        }
    }
    void RunSeconds(int seconds) {
        game.RunFrames(seconds * 10, 100, [](TestMachine&, int) { gGameEngine->Update(100); });
    }

    // The server notes that the client's player used up a pile of `gold` there.
    std::uint32_t Owe(int host, std::uint32_t gold) {
        const std::uint32_t pile = 0x4000 + ++earned;
        ON_MACHINE(game.Server()) {
            gGameEngine->GetInboundNetworkInterface()->NoteGoldOwed(pile, IdOf(host), gold);
        }
        return pile;
    }
    void Claim(int host, float x, std::uint32_t source, std::uint32_t gold) {
        ON_MACHINE(game.Host(host)) {
            Bonus bonus;
            bonus.gold = gold;
            bonus.sourceId = source;
            gGameEngine->HandleBonusToServerOutbound(bonus, WorldVec3(nullptr, Vec3(x, 0, 0)),
                                                     IdOf(host));
        }
        game.Pump();
    }
    // Gold the host's own player earned at x, sent to the server. A client's pays only as a
    // pile its player used up on the server, for what the server's copy of it held.
    void Earn(int host, float x, std::uint32_t gold) {
        Claim(host, x, host != 0 ? Owe(host, gold) : 0x4000 + ++earned, gold);
    }
    std::uint32_t MoneyOf(int host) {
        return OnMachine(game.Host(host), [&] {
            return Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(host))->GetMoney();
        });
    }
    bool Logged(TestMachine& tm, const std::string& text) {
        for (const LogLine& line : tm.Log())
            if (line.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    NetTestGame game{2, TestMachine::TestDataDir() + "/Records/Players/NearbyGold"};
    std::uint32_t earned = 0;
};

TEST_F(ServerOwnPlayerTest, TheServersOwnHeartbeatReachesItsListAndEveryClient) {
    JoinAll();
    Move(0, 20, 100.0f);
    RunSeconds(7);

    ON_MACHINE(game.Server()) {
        const PlayerNetBasicInfo& own =
            gGameEngine->GetPlayerManagerServer()->GetPlayerRecords().front();
        EXPECT_EQ(own.playerId, IdOf(0));
        EXPECT_EQ(own.level, 20);
        EXPECT_EQ(own.position.local.x, 100.0f);
    }
    for (int client = 0; client < 2; ++client)
        ON_MACHINE(game.Client(client)) {
            const PlayerNetBasicInfo seen =
                gGameEngine->GetPlayerManagerClient()->GetPlayerInfo(IdOf(0));
            EXPECT_EQ(seen.level, 20) << "client " << client;
            EXPECT_EQ(seen.position.local.x, 100.0f) << "client " << client;
        }
}

TEST_F(ServerOwnPlayerTest, BonusesAreSharedOnTheServerFromWhereItsPlayerReallyIs) {
    JoinAll();
    ON_MACHINE(game.Server()) {
        for (int host : {0, 1, 2})
            gGameEngine->GetInboundNetworkInterface()->AddPlayerToParty(IdOf(host),
                                                                        static_cast<int>(IdOf(0)));
    }
    Move(0, 20, 100.0f);
    RunSeconds(2);

    // The server's own player earns: it takes the whole bonus, client 1 (10 away) half of it,
    // client 2 (200 away) nothing; all three are in one party.
    Earn(0, 100.0f, 50);
    EXPECT_EQ(MoneyOf(0), 50u);
    EXPECT_EQ(MoneyOf(1), 25u);
    EXPECT_EQ(MoneyOf(2), 0u);

    // Client 1 earns next to where the server's player stands now, far from where it joined.
    Earn(1, 105.0f, 30);
    EXPECT_EQ(MoneyOf(0), 65u);
    EXPECT_EQ(MoneyOf(1), 55u);
    EXPECT_EQ(MoneyOf(2), 0u);
}

// A hostile client's heartbeat cannot bring its player near the bonuses of others: the server
// shares them by where its own copy of that player stands.
TEST_F(ServerOwnPlayerTest, AHostileHeartbeatCannotPlaceItsPlayerAtOthersBonuses) {
    JoinAll();
    ON_MACHINE(game.Server()) {
        MakePlayer(IdOf(2), L"Player2", 9, {300.0f, 0, 0});
    }
    ON_MACHINE(game.Client(1)) {
        PlayerNetHeartbeatInfo lie;
        Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(2))->GetPlayerNetHeartbeatInfo(lie);
        lie.position = WorldVec3(nullptr, Vec3(110.0f, 0, 0));
        gGameEngine->GetNetworkInterface()->CtoS_SinglePlayerHeartbeat(lie);
    }
    game.Pump();
    Earn(1, 110.0f, 30);
    EXPECT_EQ(MoneyOf(1), 30u);
    EXPECT_EQ(MoneyOf(2), 0u);
}

TEST_F(ServerOwnPlayerTest, MarketRequestsOfTheServersPlayerRunOnTheServerAndAnswersReachIt) {
    JoinAll();
    for (TestMachine* tm : game.Machines())
        ON_MACHINE(*tm) {
            Singleton<ObjectManager>::Get().CreateObject("Entity", kMerchant);
            gGameEngine->CreateMarketClient(kMerchant);
            tm->ClearLog();
        }

    ON_MACHINE(game.Server()) {
        GameEngineNetworkInterface& net = *gGameEngine->GetNetworkInterface();
        net.C2S_MarketUpdateRequest(kMerchant);
        net.C2S_MarketPurchaseRequest(kMerchant, 1, 2, 3, IdOf(0));
        auto* services =
            static_cast<GameEngineServerServicesModule*>(gGameEngine->GetServerServices());
        EXPECT_EQ(services->GetMarketCount(), 1u);
    }
    // The requests ran on the server (the market has no stock yet: the purchase is denied) and
    // only its answer went out, one to each client.
    EXPECT_EQ(game.Network().PendingTotal(), 2u);
    game.Pump();
    ON_MACHINE(game.Server()) {
        const auto& dialogs = gGameEngine->GetDialogManager().GetDialogs();
        ASSERT_FALSE(dialogs.empty());
        EXPECT_EQ(dialogs.back().tag, "tagMarketError03");
    }

    // The server market's answer is for every machine's market client, the server's included.
    ON_MACHINE(game.Server()) {
        gGameEngine->GetNetworkInterface()->S2C_MarketUpdate(kMerchant, "Records/Markets/None.dbr",
                                                             1, 9, {});
    }
    game.Pump();
    game.OnEach([&] {
        EXPECT_EQ(gGameEngine->GetClientServices()->FindMarketClient(kMerchant)->GetStockSeed(),
                  9u);
    });
}

// A client that never claims its piles is paid the oldest past a share; each pays once.
TEST_F(ServerOwnPlayerTest, UnclaimedPilesArePaidPastAShareAndEachOnlyOnce) {
    JoinAll();
    std::vector<std::uint32_t> piles;
    for (int i = 0; i < 40; ++i)
        piles.push_back(Owe(1, 10));
    game.Pump();
    EXPECT_GT(MoneyOf(1), 0u);
    EXPECT_LT(MoneyOf(1), 400u);
    for (std::uint32_t pile : piles)
        Claim(1, 110.0f, pile, 10);
    EXPECT_EQ(MoneyOf(1), 400u);
}

// The next client in a leaver's place is paid none of its piles and has its own quest share.
TEST_F(ServerOwnPlayerTest, TheNextClientInALeaversPlaceInheritsNothing) {
    JoinAll();
    const std::uint32_t me = IdOf(1);
    const std::uint32_t pile = Owe(1, 10);
    ON_MACHINE(game.Client(0)) {
        for (int i = 0; i < 16; ++i)
            gGameEngine->GetNetworkInterface()->HandleQuestMessagePacket(me, false, {3, 0, me, me},
                                                                         0);
    }
    game.Pump();
    OnMachine(game.Server(), [&] { gGameEngine->RemovePlayerFromGame(1); });
    ON_MACHINE(game.Client(0)) {
        GameEngineNetworkInterface& net = *gGameEngine->GetNetworkInterface();
        net.CtoS_AddNewPlayer(InfoOf(*Singleton<ObjectManager>::Get().GetObject<Player>(me)));
        net.HandleQuestMessagePacket(me, false, {3, 0, me, me}, 0);
    }
    Claim(1, 110.0f, pile, 10);
    EXPECT_EQ(MoneyOf(1), 0u);
    EXPECT_EQ(game.Server().CountLog("refused HandleQuestMessagePacket"), 0);
}

}  // namespace
}  // namespace GAME::test
