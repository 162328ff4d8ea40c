/*
 * Exercises the services modules that the game root hands out. Markets are made lazily, one per
 * merchant id, and a forced refresh reaches either one named market or all of them. Market clients
 * are created and destroyed with repeated calls absorbed, and the balance level is announced only
 * when it changes. On a network client the root gives an empty server module that ignores every
 * call. A module reads its network interface through a slot pointer, so it always sees whichever
 * interface is current.
 */
#include "Game/core/net/GameEngineServicesModules.h"

#include <gtest/gtest.h>

#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/GameEngineOutboundInterface.h"
#include "Game/items/market/MarketServer.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Records each announced balance level in arrival order, so a test can compare the whole sequence
// and not just the last value.
struct BalanceCounter : EventHandlerInterface {
    std::vector<int> levels;
    void HandleEvent(const GameEvent* payload) override {
        levels.push_back(static_cast<const GameEvent_GameBalanceLevel*>(payload)->level);
    }
};

class ServicesModuleTest : public test::GameRootTest {};

TEST_F(ServicesModuleTest, AMarketIsCreatedOncePerMerchant) {
    GameEngineServerServicesModuleBase* server = gGameEngine->GetServerServices();
    // The first request for a merchant id creates its market; a later request with the same id
    // returns the same object, and the count confirms that no second market was made.
    MarketServer* first = server->GetMarketServer(77);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(server->GetMarketServer(77), first);
    EXPECT_EQ(first->GetMerchantId(), 77u);
    EXPECT_EQ(static_cast<GameEngineServerServicesModule*>(server)->GetMarketCount(), 1u);
}

TEST_F(ServicesModuleTest, ForceMarketRefreshReachesTheNamedOrEveryMarket) {
    auto* server = static_cast<GameEngineServerServicesModule*>(gGameEngine->GetServerServices());
    // With no markets yet, neither an all-markets refresh (0) nor a named one creates a market, as
    // the count of 0 shows.
    server->ForceMarketRefresh(0);
    server->ForceMarketRefresh(5);
    EXPECT_EQ(server->GetMarketCount(), 0u);
    MarketServer* a = server->GetMarketServer(1);
    MarketServer* b = server->GetMarketServer(2);
    // A new market restocks at its first update.
    EXPECT_TRUE(a->IsRefreshPending());
    // An update performs the pending restock and clears the flag, so the checks below see only
    // what ForceMarketRefresh sets.
    a->Update(0);
    b->Update(0);
    // Merchant 2 marks only market b and leaves a clear; the later call with 0 marks every market.
    server->ForceMarketRefresh(2);
    EXPECT_FALSE(a->IsRefreshPending());
    EXPECT_TRUE(b->IsRefreshPending());
    server->ForceMarketRefresh(0);
    EXPECT_TRUE(a->IsRefreshPending());
}

TEST_F(ServicesModuleTest, MarketClientsAreCreatedAndDestroyedByMerchant) {
    GameEngineClientServicesModule* client = gGameEngine->GetClientServices();
    EXPECT_EQ(client->FindMarketClient(9), nullptr);
    client->CreateMarketClient(9);
    MarketClient* market = client->FindMarketClient(9);
    ASSERT_NE(market, nullptr);
    // A second create for the same merchant keeps the existing client instead of replacing it, and
    // a second destroy of a client that is already gone does nothing.
    client->CreateMarketClient(9);
    EXPECT_EQ(client->FindMarketClient(9), market);
    client->DestroyMarketClient(9);
    client->DestroyMarketClient(9);
    EXPECT_EQ(client->FindMarketClient(9), nullptr);
}

TEST_F(ServicesModuleTest, TheBalanceLevelIsSentOnlyWhenItChanges) {
    BalanceCounter counter;
    Singleton<EventManager>::Get().Register("GameEvent_GameBalanceLevel", &counter);
    GameEngine& root = *gGameEngine;
    root.Update(10);  // no players, normal difficulty: 0 equals the last level sent
    EXPECT_TRUE(counter.levels.empty());
    // With no players, difficulty 1 yields level 6. The second identical update sends nothing, so
    // exactly one event arrives; difficulty 2 then yields 12.
    root.SetGameDifficulty(1);
    root.Update(10);
    root.Update(10);
    EXPECT_EQ(counter.levels, (std::vector<int>{6}));
    root.SetGameDifficulty(2);
    root.Update(10);
    EXPECT_EQ(counter.levels, (std::vector<int>{6, 12}));
    // The handler is unregistered before it leaves scope, so no later event reaches a destroyed
    // object.
    Singleton<EventManager>::Get().UnRegister("GameEvent_GameBalanceLevel", &counter);
}

TEST_F(ServicesModuleTest, TheEmptyServerModuleOfAClientDoesNothing) {
    GameEngine& root = *gGameEngine;
    // After SetAsNetworkClient, the root's server module has no player manager and no markets. Its
    // Update neither sends nor stores a balance level, so difficulty 2 leaves the balance
    // difficulty at 0.
    root.SetAsNetworkClient();
    GameEngineServerServicesModuleBase* server = root.GetServerServices();
    EXPECT_EQ(server->GetPlayerManagerServer(), nullptr);
    EXPECT_EQ(server->GetMarketServer(3), nullptr);
    server->ForceMarketRefresh(0);
    root.SetGameDifficulty(2);
    server->Update(10);  // sends no balance level
    EXPECT_EQ(root.GetBalanceDifficulty(), 0u);
}

TEST_F(ServicesModuleTest, ModulesWithoutASlotHaveNoInterface) {
    GameEngineServerServicesModule module;
    EXPECT_EQ(module.GetNetworkInterface(), nullptr);
    GameEngineNetworkInterface* current = nullptr;
    // The module keeps the slot's address, not its value. It reads null through a slot that holds
    // null, and it sees outbound as soon as current changes, with no further call to
    // SetNetworkInterfaceSlot.
    module.SetNetworkInterfaceSlot(&current);
    EXPECT_EQ(module.GetNetworkInterface(), nullptr);
    GameEngineOutboundInterface outbound;
    current = &outbound;
    EXPECT_EQ(module.GetNetworkInterface(), &outbound);
}

}  // namespace
}  // namespace GAME::test
