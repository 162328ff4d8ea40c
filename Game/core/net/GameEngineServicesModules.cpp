/*
 * Implements the per-role service modules that sit beside the game root. Each module owns a player
 * manager and a map of markets keyed by merchant id, and its Update advances both on every tick.
 * The client creates and destroys its market clients on explicit calls. The server creates a
 * market the first time one is asked for. The server's Update also works out the game balance
 * level and sends it out whenever the level changes or a join has flagged it as owed.
 */
#include "Game/core/net/GameEngineServicesModules.h"

#include "Engine/Engine.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerManagerServer.h"
#include "Game/items/market/MarketClient.h"
#include "Game/items/market/MarketServer.h"

namespace GAME {

GameEngineClientServicesModule::GameEngineClientServicesModule()
    : mPlayerManager(std::make_unique<PlayerManagerClient>()) {
    mPlayerManager->SetClientServicesModule(this);
}

GameEngineClientServicesModule::~GameEngineClientServicesModule() {
    // Markets go before the player manager, the reverse of how they are created.
    mMarkets.clear();
    mPlayerManager.reset();
}

void GameEngineClientServicesModule::Update(int elapsedMs) {
    for (auto& [merchant, market] : mMarkets)
        market->Update(elapsedMs);
    mPlayerManager->Update(elapsedMs);
}

MarketClient* GameEngineClientServicesModule::FindMarketClient(std::uint32_t merchant) const {
    auto it = mMarkets.find(merchant);
    return it == mMarkets.end() ? nullptr : it->second.get();
}

bool GameEngineClientServicesModule::IsSaleAwaited(std::uint32_t itemId) const {
    for (const auto& [merchant, market] : mMarkets)
        if (market->IsSaleAwaited(itemId))
            return true;
    return false;
}

void GameEngineClientServicesModule::CreateMarketClient(std::uint32_t merchant) {
    // A second create for the same merchant keeps the existing client.
    if (mMarkets.count(merchant))
        return;
    mMarkets.emplace(merchant, std::make_unique<MarketClient>(this, merchant));
}

void GameEngineClientServicesModule::DestroyMarketClient(std::uint32_t merchant) {
    mMarkets.erase(merchant);
}

GameEngineServerServicesModuleBase::GameEngineServerServicesModuleBase() = default;
GameEngineServerServicesModuleBase::~GameEngineServerServicesModuleBase() = default;

GameEngineServerServicesModule::GameEngineServerServicesModule() {
    mPlayerManager = std::make_unique<PlayerManagerServer>();
    mPlayerManager->SetServerServicesModule(this);
}

GameEngineServerServicesModule::~GameEngineServerServicesModule() {
    mMarkets.clear();
    mPlayerManager.reset();
}

void GameEngineServerServicesModule::Update(int elapsedMs) {
    mPlayerManager->Update(elapsedMs);
    const int difficulty = gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
    // For example, 3 players at difficulty 2 give 3 + 6*2 = 15.
    const int balance = mPlayerManager->GetNumberOfPlayers() + 6 * difficulty;
    const bool changed = balance != mLastBalanceLevel;
    // A level flagged by NotePlayerJoined is resent even when the count came back to the old
    // value.
    if (changed || mBalanceOwed) {
        mLastBalanceLevel = balance;
        mBalanceOwed = false;
        GameEngineNetworkInterface* network = GetNetworkInterface();
        GameEngineInboundInterface* local =
            gGameEngine ? gGameEngine->GetInboundNetworkInterface() : nullptr;
        // This machine already holds an unchanged level; only the clients are told again.
        if (network && (changed || network != local))
            network->GameBalanceUpdate(balance);
        // The outbound interface reaches only the clients; the server's monsters need the
        // level as much as theirs.
        if (changed && network && local && network != local && gEngine->IsServer()) {
            // While the local copy runs, the source host is -1, so the operation sees no remote
            // sender; the previous value is put back afterwards.
            const int source = local->GetSourceHost();
            local->SetSourceHost(-1);
            local->GameBalanceUpdate(balance);
            local->SetSourceHost(source);
        }
    }
    for (auto& [merchant, market] : mMarkets)
        market->Update(elapsedMs);
}

MarketServer* GameEngineServerServicesModule::GetMarketServer(std::uint32_t merchant) {
    auto it = mMarkets.find(merchant);
    if (it != mMarkets.end())
        return it->second.get();
    // A market that does not exist yet is created, attached to its merchant and only then stored.
    auto market = std::make_unique<MarketServer>(this, merchant);
    market->AttachToMerchant();
    mMarkets.emplace(merchant, std::move(market));
    // The map is searched again because the pointer was moved into it.
    return mMarkets.find(merchant)->second.get();
}

void GameEngineServerServicesModule::ForceMarketRefresh(std::uint32_t merchant) {
    // Merchant 0 refreshes every market; an unknown nonzero merchant refreshes nothing.
    if (merchant != 0) {
        auto it = mMarkets.find(merchant);
        if (it != mMarkets.end())
            it->second->RequestRefresh();
        return;
    }
    for (auto& [id, market] : mMarkets)
        market->RequestRefresh();
}

}  // namespace GAME
