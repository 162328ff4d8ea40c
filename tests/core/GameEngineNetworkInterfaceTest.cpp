/*
 * Tests for GameEngineNetworkInterface in two set-ups. NetTestGame runs one server and one client,
 * each with its own root; calls made on one machine travel as packets, and after a Pump or
 * FromClient the other machine is checked, mostly through the refusal lines the server logs with
 * CountLog. Those tests cover which client requests the server turns down (gold, entity creation,
 * balance level, quest commands, party moves, market requests for non-merchants) and show that a
 * refused request leaves every object unchanged. The SinglePlayer tests call the same interface on
 * a single root, where each call takes effect before it returns. A last test checks that copying
 * an outbound interface copies its packet buffers.
 */
#include "Game/core/net/GameEngineNetworkInterface.h"

#include <gtest/gtest.h>

#include <memory>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/Player.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineNetworkInterfacePackets.h"
#include "Game/core/net/GameEngineOutboundInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/core/players/PlayerReport.h"
#include "Game/items/market/MarketClient.h"
#include "Game/items/market/MarketServer.h"
#include "Game/items/market/TradeManager.h"
#include "Game/quests/actions/EntityActions.h"
#include "Game/quests/actions/FixedItemActions.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "support/FromProperties.h"
#include "support/GameRootTest.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

// The server's log prints ids in decimal, so kClientPlayer 0x10000001 appears as 268435457 in a
// refusal line checked below.
constexpr std::uint32_t kClientPlayer = 0x10000001;  // host 1
constexpr std::uint32_t kOtherPlayer = 0x20000001;   // host 2

// A server and one client, each with its root in its network mode.
class TwoMachines : public ::testing::Test {
protected:
    // StartEach brings up every machine before the test body runs. TearDown then shuts objects
    // down on each machine, so objects made in one test are gone before the next one starts.
    void SetUp() override { game.StartEach(); }
    void TearDown() override { game.OnEach(ShutdownObjects); }
    Player* MakePlayer(std::uint32_t id) {
        // CreateObject returns the base type and the cast is not checked, so this relies on the
        // "Player" class name producing a Player.
        return static_cast<Player*>(Singleton<ObjectManager>::Get().CreateObject("Player", id));
    }
    // A locked chest on every machine, then the unlock of a quest's copy on `quest`; whether the
    // action is still waiting to fire there.
    bool UnlockFromQuestOn(TestMachine& quest, std::uint32_t chest) {
        std::string record = "Records/Fixed/LockedChest.dbr";
        // The chest is created on every machine under the same id, so a lock change made on the
        // server has a local copy to reach on each client.
        game.OnEach([&] {
            Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItem>(record, chest);
        });
        bool pending = false;
        // Only the quest machine builds and fires the action. The spawn event carries the record
        // name the action was built with and the chest's id, and it is sent before Fire so the
        // action knows which object to unlock.
        ON_MACHINE(quest) {
            auto unlock = test::FromStrings<Action_UnlockFixedItem>({{"fixedItem", record}});
            GameEvent_FixedItemSpawn spawn;
            spawn.objectName = record;
            spawn.itemId = chest;
            SendGameEvent(spawn, "FixedItemSpawn");
            unlock->Fire(0, false);
            // This is read before Pump, so it tells whether Fire left the action waiting on this
            // machine, not what happened once the other machines caught up.
            pending = unlock->IsPendingFire();
        }
        // Pump delivers the packets queued inside the block, so the caller can check every
        // machine's chest straight after this returns.
        game.Pump();
        return pending;
    }
    // One client, the only one the tests address, as index 0.
    NetTestGame game{1};
};

TEST_F(TwoMachines, AMessageFromTheClientIsShownOnTheServer) {
    // The server checks follow with no Pump in between, so FromClient delivers what the client
    // sends before it returns.
    game.FromClient(0, [&](auto& net) { net.DisplayWMessageRemote(7, true, L"Hello"); });
    ON_MACHINE(game.Server()) {
        const auto& notifications = gGameEngine->GetUINotifications();
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(notifications[0].type, 6);
        // Signed by its sender, who has no player yet.
        EXPECT_EQ(notifications[0].texts, (std::vector<std::wstring>{L"?: Hello"}));
    }
    // Showing a message remotely leaves the sender's own notification list empty.
    OnMachine(game.Client(0), [&] { EXPECT_TRUE(gGameEngine->GetUINotifications().empty()); });
}

TEST_F(TwoMachines, ChatFromTheClientReachesTheServerWithItsChannel) {
    // The trailing list is passed but not checked; only the sender, the text and channel 3 must
    // arrive unchanged.
    game.FromClient(0, [&](auto& net) { net.HandleChatMessage(L"Ann", L"hi all", 3, {1, 2}); });
    ON_MACHINE(game.Server()) {
        ASSERT_EQ(gGameEngine->GetChatMessages().size(), 1u);
        EXPECT_EQ(gGameEngine->GetChatMessages()[0].from, L"Ann");
        EXPECT_EQ(gGameEngine->GetChatMessages()[0].text, L"hi all");
        EXPECT_EQ(gGameEngine->GetChatMessages()[0].channel, 3);
    }
}

TEST_F(TwoMachines, ChatFromAHostWithoutAPlayerCannotTakeAListedNameByRunningPastIt) {
    // A name of exactly the maximum length is registered on the server for another host's player,
    // and the client then chats under that name plus one character. If the server cut an over-long
    // sender name down to the limit, the message would show the listed name, and the loop rules
    // that out for every message.
    const std::wstring listed(kMaxPlayerNameLength, L'a');
    ON_MACHINE(game.Server()) {
        PlayerNetBasicInfo info;
        info.playerId = kOtherPlayer;
        info.playerName = listed;
        gGameEngine->GetPlayerManagerServer()->HandleNewPlayer(info);
    }
    game.FromClient(0, [&](auto& net) { net.HandleChatMessage(listed + L"b", L"hi", 0, {}); });
    ON_MACHINE(game.Server()) {
        for (const auto& message : gGameEngine->GetChatMessages())
            EXPECT_NE(message.from, listed);
    }
}

TEST_F(TwoMachines, MarketTradeAndQuestRequestsReachTheServersInboundWithTheirArguments) {
    ON_MACHINE(game.Server()) {
        // Object 8 exists on the server but is a plain Entity, so market requests that name it
        // have no merchant behind them.
        Singleton<ObjectManager>::Get().CreateObject("Entity", 8);  // no merchant
    }
    ON_MACHINE(game.Client(0)) {
        GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
        // All four calls are made on the client before a single Pump, and each one is matched
        // below by its own refusal line on the server.
        network->C2S_MarketPurchaseRequest(8, 3, 77, 2, kClientPlayer);
        network->TradeSetGoldAmount(kClientPlayer, kOtherPlayer, 250);
        network->HandleQuestMessagePacket(kClientPlayer, true, {4, 5, 6}, 0);
        // Host 1 sends a sell-back in the name of kOtherPlayer, whose id belongs to host 2.
        network->C2S_MarketSellBack(8, 3, 77, 2, kOtherPlayer);  // another player's sale
    }
    game.Pump();
    TestMachine& server = game.Server();
    // Object 8 is no merchant: the request is refused before any market is made.
    EXPECT_EQ(server.CountLog("refused C2S_MarketPurchaseRequest from host 1 (object 8)"), 1);
    // No trade is open between the two (the server knows neither player): the step goes nowhere.
    EXPECT_EQ(server.CountLog("refused TradeSetGoldPacket from host 1"), 1);
    // A condition set is the server's to send.
    EXPECT_EQ(server.CountLog("refused HandleQuestMessagePacket from host 1 (object 268435457)"),
              1);
    EXPECT_EQ(server.CountLog("refused C2S_MarketSellBack from host 1"), 1);
    EXPECT_EQ(game.Client(0).CountLog("is not available yet"), 0);
}

TEST_F(TwoMachines, AClientsMarketRequestMakesNoMarketForAnObjectThatIsNoMerchant) {
    OnMachine(game.Server(), [&] { Singleton<ObjectManager>::Get().CreateObject("Entity", 8); });
    ON_MACHINE(game.Client(0)) {
        GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
        // Three requests reach the server: an update and a purchase for the non-merchant 8, and an
        // update for 0x7777, which exists on no machine. None of them may create a market.
        network->C2S_MarketUpdateRequest(8);
        network->C2S_MarketPurchaseRequest(8, 1, 2, 3, kClientPlayer);
        network->C2S_MarketUpdateRequest(0x7777);  // no such merchant
        // A client keeps no server markets of its own.
        gGameEngine->GetInboundNetworkInterface()->C2S_MarketUpdateRequest(9);
        EXPECT_EQ(gGameEngine->GetServerServices()->GetMarketServer(9), nullptr);
    }
    game.Pump();
    ON_MACHINE(game.Server()) {
        auto* markets =
            static_cast<GameEngineServerServicesModule*>(gGameEngine->GetServerServices());
        // Zero markets after all three requests: neither the plain Entity nor the missing id got
        // one.
        EXPECT_EQ(markets->GetMarketCount(), 0u);
        EXPECT_EQ(game.Server().CountLog("refused C2S_MarketUpdateRequest from host 1 (object 8)"),
                  1);
        // 0x7777 is logged in decimal as 30583. Its line differs from object 8's refusal, and no
        // handling line for market 30583 may follow it.
        EXPECT_EQ(game.Server().CountLog("no merchant 30583 for a market request"), 1);
        EXPECT_EQ(game.Server().CountLog("C2S_MarketUpdateRequest (market 30583)"), 0);
    }
    // The client's direct inbound call left no handling line on the client either.
    EXPECT_EQ(game.Client(0).CountLog("C2S_MarketUpdateRequest (market 9)"), 0);
}

TEST_F(TwoMachines, TheServerCreatesAnEntityOnTheClientWithItsId) {
    // Every machine gets its own Vale, so the coordinates the server sends name a region that also
    // exists on the client.
    game.OnEach([] { World::Get().AddRegion(std::make_unique<Region>("Vale")); });
    ON_MACHINE(game.Server()) {
        WorldCoords where(World::Get().GetRegion("Vale"), Coords::FromOrigin(Vec3(3, 0, 4)));
        // The server supplies the id 777, and the client must create the entity under that same id
        // rather than choose one.
        gGameEngine->GetNetworkInterface()->CreateEntity(where, "Records/Test/AnEntity.dbr", 777);
    }
    game.Pump();
    ON_MACHINE(game.Client(0)) {
        Entity* entity = Singleton<ObjectManager>::Get().GetObject<Entity>(777);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetCoords().coords.origin, Vec3(3, 0, 4));
    }
}

TEST_F(TwoMachines, TheServerSetsTheClientsBalanceLevel) {
    // The level reaches the client, while the server's own level stays at its starting 0. The call
    // only sends the level; it does not set it on the machine that makes it.
    OnMachine(game.Server(), [&] { gGameEngine->GetNetworkInterface()->GameBalanceUpdate(13); });
    game.Pump();
    OnMachine(game.Client(0), [&] { EXPECT_EQ(gGameEngine->GetBalanceDifficulty(), 13u); });
    OnMachine(game.Server(), [&] { EXPECT_EQ(gGameEngine->GetBalanceDifficulty(), 0u); });
}

TEST_F(TwoMachines, TheServersModuleGivesItsBalanceLevelToTheClientsAndItself) {
    ON_MACHINE(game.Server()) {
        // The 6 comes from the balance module's own rule for difficulty 1 after these two updates.
        // What matters is that the client ends up with the server's value rather than working out
        // one of its own.
        gGameEngine->SetGameDifficulty(1);
        gGameEngine->Update(10);
        gGameEngine->Update(10);
        EXPECT_EQ(gGameEngine->GetBalanceDifficulty(), 6u);
    }
    game.Pump();
    OnMachine(game.Client(0), [&] { EXPECT_EQ(gGameEngine->GetBalanceDifficulty(), 6u); });
}

TEST_F(TwoMachines, GoldAClientGivesItsOwnPlayerOutsideATradeIsRefused) {
    // OnMachine returns the lambda's result, so the server's player pointer can be held and
    // checked from outside that machine.
    Player* onServer = OnMachine(game.Server(), [&] { return MakePlayer(kClientPlayer); });
    ASSERT_NE(onServer, nullptr);
    // A client giving gold to its own player is refused like any other gift made outside a trade,
    // so the money stays 0.
    game.FromClient(0, [&](auto& net) { net.GiveGoldToPlayer(kClientPlayer, 50); });
    EXPECT_EQ(onServer->GetMoney(), 0u);
    EXPECT_EQ(game.Server().CountLog("refused GiveGoldToPlayer from host 1"), 1);
}

// Requests a server refuses from a client.

TEST_F(TwoMachines, AClientCannotTakeGold) {
    Player* onServer = nullptr;
    ON_MACHINE(game.Server()) {
        onServer = MakePlayer(kOtherPlayer);
        onServer->AddMoney(100);
    }
    // A negative amount would take gold away; the refusal keeps the full 100.
    game.FromClient(0, [&](auto& net) { net.GiveGoldToPlayer(kOtherPlayer, -60); });
    EXPECT_EQ(onServer->GetMoney(), 100u);
    EXPECT_EQ(game.Server().CountLog("refused GiveGoldToPlayer from host 1"), 1);
}

TEST_F(TwoMachines, AClientCannotCreateEntities) {
    game.FromClient(
        0, [&](auto& net) { net.CreateEntity(WorldCoords(), "Records/Test/AnEntity.dbr", 4242); });
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(4242), nullptr);
    }
    EXPECT_EQ(game.Server().CountLog("refused CreateEntity from host 1"), 1);
}

TEST_F(TwoMachines, AClientCannotSetTheBalanceLevelOrCommandQuests) {
    ON_MACHINE(game.Client(0)) {
        GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
        // Both calls are commands only the server may give. Made on the client, they travel to the
        // server and are refused there, and the server's level stays at 0.
        network->GameBalanceUpdate(40);
        network->QuestCommandLockFixedItem(5, true);
    }
    game.Pump();
    OnMachine(game.Server(), [&] { EXPECT_EQ(gGameEngine->GetBalanceDifficulty(), 0u); });
    EXPECT_EQ(game.Server().CountLog("refused GameBalanceUpdate from host 1"), 1);
    EXPECT_EQ(game.Server().CountLog("refused QuestCommandLockFixedItem from host 1"), 1);
}

// A lock the server's own quest changes reaches the clients' copies of the fixed item.
TEST_F(TwoMachines, TheServersQuestUnlocksAFixedItemOnEveryMachine) {
    constexpr std::uint32_t kChest = 0x600;
    // The returned pending flag is ignored; only the resulting lock state on each machine is
    // checked.
    UnlockFromQuestOn(game.Server(), kChest);
    // Machines() is walked for every copy, so the server's chest is checked as well as the
    // client's.
    for (TestMachine* tm : game.Machines())
        ON_MACHINE(*tm) {
            const auto* chest = Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest);
            ASSERT_NE(chest, nullptr);
            EXPECT_FALSE(chest->IsLocked());
        }
}

// A client's copy of the quest leaves the lock to the server's own, which every machine follows:
// it asks nothing the server refuses of an honest client, and changes nothing itself.
TEST_F(TwoMachines, AClientsQuestLeavesAFixedItemsLockToTheServer) {
    constexpr std::uint32_t kChest = 0x600;
    // On the client the unlock must not stay pending, and the server must log no refusal: the
    // client's action neither queues a lock command nor sends one.
    EXPECT_FALSE(UnlockFromQuestOn(game.Client(0), kChest));
    EXPECT_EQ(game.Server().CountLog("refused QuestCommandLockFixedItem"), 0);
    // Every copy stays locked, including the client's own, because the server's quest never ran
    // the unlock.
    game.OnEach([&] {
        EXPECT_TRUE(Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest)->IsLocked());
    });
}

// A client's copy of a quest leaves a character the server decides to the server's own copy:
// it asks nothing the server refuses of an honest client.
TEST_F(TwoMachines, AClientsQuestAsksNoQuestCommandOfTheServer) {
    constexpr std::uint32_t kNpc = 0x600;
    const std::string npc = "Records/Npcs/Giver.dbr";
    const std::string skill = "Records/Skills/Buff.dbr";
    // The actions are kept in this vector beyond the ON_MACHINE block. They are destroyed when the
    // test body ends, which is before TearDown shuts objects down.
    std::vector<std::unique_ptr<BoundAction>> actions;
    ON_MACHINE(game.Client(0)) {
        MakePlayer(kClientPlayer);
        gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kClientPlayer);
        ASSERT_NE(Singleton<ObjectManager>::Get().CreateObjectFromFile<Npc>(npc, kNpc), nullptr);
        actions.push_back(test::FromStrings<Action_TaskCreatureToLocation>(
            {{"skill", skill}, {"creature", npc}}));
        actions.push_back(
            test::FromStrings<Action_NpcPlayAnimation>({{"skill", skill}, {"npc", npc}}));
        actions.push_back(test::FromStrings<Action_FireSkill>({{"skill", skill}, {"source", npc}}));
        GameEvent_CreatureInitialUpdate update;
        update.objectName = npc;
        update.objectId = kNpc;
        // The event names the npc record that each action was built with, so all three bind to
        // kNpc, as the ASSERT below checks.
        SendGameEvent(update, "CreatureInitialUpdate");
        for (const auto& action : actions) {
            ASSERT_EQ(action->GetBound(), std::vector<std::uint32_t>{kNpc}) << action->GetName();
            // Each action fires on the client and none may stay pending. After the Pump, the
            // server must have logged no refused quest command.
            action->Fire(0, false);
            EXPECT_FALSE(action->IsPendingFire()) << action->GetName();
        }
    }
    game.Pump();
    EXPECT_EQ(game.Server().CountLog("refused QuestCommand"), 0);
}

TEST_F(TwoMachines, AClientCannotMoveAnotherPlayerBetweenParties) {
    ON_MACHINE(game.Client(0)) {
        // Both calls involve kOtherPlayer, who belongs to host 2, in one role or the other, so the
        // server refuses each when it comes from host 1.
        gGameEngine->GetNetworkInterface()->AddPlayerToParty(kOtherPlayer,
                                                             static_cast<int>(kClientPlayer));
        gGameEngine->GetNetworkInterface()->InvitePlayerToParty(kClientPlayer,
                                                                static_cast<int>(kOtherPlayer));
    }
    game.Pump();
    EXPECT_EQ(game.Server().CountLog("refused AddPlayerToParty from host 1"), 1);
    EXPECT_EQ(game.Server().CountLog("refused InvitePlayerToParty from host 1"), 1);
}

TEST_F(TwoMachines, AShortBodyRunsNothing) {
    Player* onServer = nullptr;
    ON_MACHINE(game.Server()) {
        onServer = MakePlayer(kClientPlayer);
        // GiveGoldPacket (112) with a player id and half an amount.
        const std::vector<std::uint8_t> frame{112, 0, 0x01, 0, 0, 0x10, 50, 0};
        // The frame is fed straight into the server as if it came from connection 1, without going
        // through the client's sender.
        gEngine->GetNetworkConnectionManager()->HandleFrame(1, frame.data(), frame.size());
        EXPECT_EQ(gEngine->GetNetworkConnectionManager()->GetPacketsDropped(), 1u);
    }
    EXPECT_EQ(onServer->GetMoney(), 0u);
}

TEST_F(TwoMachines, APacketNamingAMissingPlayerDoesNothing) {
    // No player exists under kClientPlayer on the server, and the gift must not create one.
    game.FromClient(0, [&](auto& net) { net.GiveGoldToPlayer(kClientPlayer, 10); });
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(kClientPlayer), nullptr);
    }
}

// Single player: every call runs at once through the inbound interface.

class SinglePlayer : public test::GameRootTest {};

// Positive amounts add, negative amounts subtract, and zero changes nothing. Trace: 0 + 100 = 100,
// then 100 - 30 = 70, then 70 + 0 = 70. The minimum int is larger than the balance, so the money
// stops at 0 rather than wrapping round the unsigned count.
TEST_F(SinglePlayer, GoldBelowOneIsSubtracted) {
    auto* player =
        static_cast<Player*>(Singleton<ObjectManager>::Get().CreateObject("Player", 0x00000009));
    GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
    network->GiveGoldToPlayer(9, 100);
    network->GiveGoldToPlayer(9, -30);
    EXPECT_EQ(player->GetMoney(), 70u);
    network->GiveGoldToPlayer(9, 0);
    EXPECT_EQ(player->GetMoney(), 70u);
    network->GiveGoldToPlayer(9, std::numeric_limits<int>::min());
    EXPECT_EQ(player->GetMoney(), 0u);
    network->GiveGoldToPlayer(12345, 10);  // nobody: nothing
}

TEST_F(SinglePlayer, CreateEntityTakesAFreshIdOrNothing) {
    GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const WorldCoords vale(World::Get().AddRegion(std::make_unique<Region>("Vale")), Coords());
    const std::size_t before = objects.GetObjectCount();
    // The object count measures each call. An empty record creates nothing, and a known entity
    // record with id 0 adds one object under a fresh id. A record whose class is unknown adds
    // nothing.
    network->CreateEntity(vale, "", 0);
    EXPECT_EQ(objects.GetObjectCount(), before);
    network->CreateEntity(vale, "Records/Test/AnEntity.dbr", 0);
    EXPECT_EQ(objects.GetObjectCount(), before + 1);
    network->CreateEntity(vale, "Records/Test/UnknownClass.dbr", 0);
    EXPECT_EQ(objects.GetObjectCount(), before + 1);
    // At no place the world holds: nothing takes it, so it is not kept.
    network->CreateEntity(WorldCoords(), "Records/Test/AnEntity.dbr", 0);
    EXPECT_EQ(objects.GetObjectCount(), before + 1);
}

TEST_F(SinglePlayer, ACreatedEntityStandsInTheWorldAtItsPlace) {
    Region* vale =
        World::Get().AddRegion(std::make_unique<Region>("Vale", Vec3(), Vec3(100, 50, 100)));
    gGameEngine->GetNetworkInterface()->CreateEntity(
        WorldCoords(vale, Coords::FromOrigin(Vec3(3, 0, 4))), "Records/Test/AnEntity.dbr", 777);
    const Entity* entity = Singleton<ObjectManager>::Get().GetObject<Entity>(777);
    ASSERT_NE(entity, nullptr);
    // In single player the entity is created and placed in the world by the one call, with no Pump
    // needed.
    EXPECT_TRUE(entity->IsInWorld());
    EXPECT_EQ(entity->GetCoords().coords.origin, Vec3(3, 0, 4));
}

TEST_F(SinglePlayer, RemoteMessagesFormatTheirTag) {
    GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
    // SimpleStringFormat is set to a bare %s, so the dialog text is the tag's own text with
    // nothing added around it.
    LocalizationManager::Instance().SetText("SimpleStringFormat", L"%s");
    LocalizationManager::Instance().SetText("tagNothing", L"Nothing here");
    network->DisplayMessageRemote(1, 0, false, "tagNothing");
    const auto& dialogs = gGameEngine->GetDialogManager().GetDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].party, 12);
    EXPECT_EQ(dialogs[0].text, L"Nothing here");  // the tag's text, not the tag
}

TEST_F(SinglePlayer, ATradeStepRunsOnThisMachinesOwnTradeWindow) {
    GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
    gGameEngine->CreateMarketClient(1);
    // The trade opens on this machine's own trade manager with no network round trip, leaving an
    // invitation from 1 pending and nothing logged for TradeInitiate.
    network->TradeInitiate(1, 2);
    // A trade step runs on this machine's own trade window: the question waits for an answer.
    EXPECT_EQ(gGameEngine->GetTradeManager()->GetPendingInvitation(), 1u);
    EXPECT_EQ(tm.CountLog("TradeInitiate"), 0);
}

TEST_F(SinglePlayer, MarketAnswersNeedTheMerchantsMarketClient) {
    GameEngineNetworkInterface* network = gGameEngine->GetNetworkInterface();
    // This answer arrives before any market client exists for merchant 4, so it is lost. The
    // client made afterwards still has seed 0, and only the repeated answer sets seed 9.
    network->S2C_MarketUpdate(4, "Records/Markets/None.dbr", 1, 9, {});
    gGameEngine->CreateMarketClient(4);
    MarketClient* market = gGameEngine->GetClientServices()->FindMarketClient(4);
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->GetStockSeed(), 0u);  // the first answer found no market here
    network->S2C_MarketUpdate(4, "Records/Markets/None.dbr", 1, 9, {});
    EXPECT_EQ(market->GetStockSeed(), 9u);
    // Destroying the client also removes it from the lookup.
    gGameEngine->DestroyMarketClient(4);
    EXPECT_EQ(gGameEngine->GetClientServices()->FindMarketClient(4), nullptr);
}

TEST_F(SinglePlayer, AMarketRequestMakesTheMerchantsMarketThatARefreshReaches) {
    auto* markets = static_cast<GameEngineServerServicesModule*>(gGameEngine->GetServerServices());
    // A refresh for a merchant that has no market yet makes none. The market only appears on the
    // first request, here a sell-back, and a later refresh then marks that market pending.
    gGameEngine->ForceMarketRefresh(6);
    EXPECT_EQ(markets->GetMarketCount(), 0u);
    gGameEngine->GetNetworkInterface()->C2S_MarketSellBack(6, 1, 2, 3, 9);
    ASSERT_EQ(markets->GetMarketCount(), 1u);
    gGameEngine->ForceMarketRefresh(6);
    EXPECT_TRUE(markets->GetMarketServer(6)->IsRefreshPending());
}

TEST(NetworkInterfaces, CopiesCarryEveryPacket) {
    TestMachine tm;
    GameEngineOutboundInterface original;
    original.GetPackets().questMessage.words = {1, 2, 3};
    // Copy construction and assignment must both carry the packet buffers. Clearing the original
    // afterwards shows that the assigned copy holds its own words and does not share the
    // original's.
    GameEngineOutboundInterface copy(original);
    EXPECT_EQ(copy.GetPackets().questMessage.words, (std::vector<unsigned int>{1, 2, 3}));
    GameEngineOutboundInterface assigned;
    assigned = original;
    original.GetPackets().questMessage.words.clear();
    EXPECT_EQ(assigned.GetPackets().questMessage.words.size(), 3u);
}

}  // namespace
}  // namespace GAME::test
