// The root's teleports, respawns and its registry of network region loaders.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Game/characters/Player.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/activities/NetworkRegionLoader.h"
#include "Game/core/activities/RespawnActivity.h"
#include "Game/core/activities/TeleportActivity.h"
#include "Game/core/net/GameEngineOutboundInterface.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/core/players/PlayerManagerClient.h"

namespace GAME {

// Picks one of four teleport activities from two questions: is this machine the server or
// single-player, and is the player the local one. For example, a client handling another player's
// teleport gets TeleportNonLocalClientActivity. After release() the unique_ptr no longer owns the
// activity; the ActivityManager is handed the raw pointer.
void GameEngine::InstallTeleportActivity(std::uint32_t player, int x, int y, int z) {
    const bool local = player == GetPlayerId();
    if (local)
        teleportAskMs = 0;  // the server's word came: the player's journey answers from now on
    std::unique_ptr<TeleportActivity> activity;
    if (IsServerOrSingle())
        activity =
            local
                ? std::unique_ptr<TeleportActivity>(std::make_unique<TeleportLocalServerActivity>())
                : std::make_unique<TeleportNonLocalServerActivity>();
    else
        activity =
            local
                ? std::unique_ptr<TeleportActivity>(std::make_unique<TeleportLocalClientActivity>())
                : std::make_unique<TeleportNonLocalClientActivity>();
    activity->SetDestination(x, y, z, player);
    ActivityManager::Get()->InstallActivity(activity.release());
}

// There are three paths. With the network off, the teleport starts at once through
// StartOwnTeleport. On the server, the local player's teleport is decided directly. On a client,
// an ask is sent only when none is pending (teleportAskMs is 0); a repeat while the wait runs is
// dropped without a word.
void GameEngine::InitiatePlayerTeleport(int x, int y, int z) {
    // A yes given after the player fell: his corpse stays, and his fall brings him back. One
    // given while he travels (a second confirmation) would be a second journey, which the server
    // refuses as a fault; so would one given while the first ask awaits the server's word.
    if (const Player* player = GetMainPlayer();
        player && (!player->IsAlive() || player->IsTeleporting()))
        return;
    if (!gEngine->IsNetworkEnabled()) {
        StartOwnTeleport(GetPlayerId(), x, y, z);
    } else if (IsServerOrSingle()) {
        // Goes through the same duplicate check and broadcast as a client's ask.
        DecideTeleport(GetPlayerId(), x, y, z);
    } else if (teleportAskMs == 0) {
        // An ask the server drops gets no word: the wait ends so the player may travel again.
        teleportAskMs = kTeleportAskWaitMs;
        CtoS_StartTeleportOutbound(GetPlayerId(), x, y, z);  // an ask: the server decides
    }
}

// The held call looks up gGameEngine when it runs instead of capturing this, so if no root exists
// by then, nothing is installed.
void GameEngine::StoC_StartTeleportInbound(std::uint32_t player, int x, int y, int z) {
    if (!gEngine->IsNetworkEnabled()) {
        InstallTeleportActivity(player, x, y, z);
        return;
    }
    // The server's decision: carried out where the server and the other clients do it.
    FrameStrikes::RunOrHold(player, [player, x, y, z] {
        if (GameEngine* root = gGameEngine)
            root->InstallTeleportActivity(player, x, y, z);
    });
}

// On a networked server a client's ask passes through DecideTeleport, so a player already under
// way is refused there.
void GameEngine::CtoS_StartTeleportInbound(std::uint32_t player, int x, int y, int z) {
    if (gEngine->IsNetworkEnabled())
        DecideTeleport(player, x, y, z);
    else
        InstallTeleportActivity(player, x, y, z);
}

// Refuses a player already listed in decidedTeleports, and the refusal sends nothing back.
// Otherwise the player is recorded before the clients are told, so a second ask arriving later is
// refused. The local install runs through the same RunOrHold as on the clients.
void GameEngine::DecideTeleport(std::uint32_t player, int x, int y, int z) {
    if (IsTeleportUnderWay(player))
        return;
    // The entry stays until EndTeleport removes it; until then every further teleport for this
    // player is refused.
    decidedTeleports.push_back(player);
    StoC_StartTeleportOutbound(player, x, y, z);
    FrameStrikes::RunOrHold(player, [player, x, y, z] {
        if (GameEngine* root = gGameEngine)
            root->InstallTeleportActivity(player, x, y, z);
    });
}

// The offline counterpart of DecideTeleport: the same bookkeeping, with nothing sent and nothing
// held.
void GameEngine::StartOwnTeleport(std::uint32_t player, int x, int y, int z) {
    // A second yes (two confirmations asked at a boat) would run a journey beside the first,
    // whose end leaves the player vulnerable while the second has him dissolved.
    if (IsTeleportUnderWay(player))
        return;
    decidedTeleports.push_back(player);
    InstallTeleportActivity(player, x, y, z);
}

// A linear search; the list holds one entry for each teleport under way.
bool GameEngine::IsTeleportUnderWay(std::uint32_t player) const {
    return std::find(decidedTeleports.begin(), decidedTeleports.end(), player) !=
           decidedTeleports.end();
}

void GameEngine::EndTeleport(std::uint32_t player) {
    // Both places that add to the list check it first, so at most one entry is removed.
    std::erase(decidedTeleports, player);
}

void GameEngine::StoC_StartTeleportOutbound(std::uint32_t player, int x, int y, int z) {
    // The integer coordinates are widened to floats for the packet, e.g. x = 1200 becomes 1200.0f.
    outbound->StartTeleport(player, static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(z));
}

void GameEngine::CtoS_StartTeleportOutbound(std::uint32_t player, int x, int y, int z) {
    outbound->StartTeleport(player, static_cast<float>(x), static_cast<float>(y),
                            static_cast<float>(z));
}

// Sends nothing when either manager is missing. Otherwise each player in the info cache gets the
// packet at their host, except this machine's own player and the teleporting player. For example,
// with cache {1, 2, 3}, self 1 and player 2, only the host of player 3 is sent to.
void GameEngine::ServerPropegateTeleport(std::uint32_t player, int x, int y, int z) {
    NetworkConnectionManager* connections = gEngine->GetNetworkConnectionManager();
    PlayerManagerClient* players = GetPlayerManagerClient();
    if (!connections || !players)
        return;
    // The packet is made on the first call and refilled on every later call instead of being
    // rebuilt.
    if (!propagatedTeleport)
        propagatedTeleport = std::make_unique<StartTeleportPacket>();
    StartTeleportPacket& packet = *propagatedTeleport;
    packet.playerId = player;
    packet.x = static_cast<float>(x);
    packet.y = static_cast<float>(y);
    packet.z = static_cast<float>(z);
    const std::uint32_t self = GetPlayerId();
    for (const PlayerNetBasicInfo& info : players->GetPlayerInfoCache())
        if (info.playerId != self && info.playerId != player)
            connections->SendToHost(HostOfPlayer(info.playerId), &packet);
}

// On a client the local respawn activity is installed, and the server is also asked to run its own
// RespawnNonLocalServerActivity for this player. The returned activity id is what
// IsDeathLoaderActive takes later.
std::uint32_t GameEngine::StartRespawnForLocalPlayer(const WorldVec3& where) {
    std::unique_ptr<RespawnActivity> activity;
    if (IsServerOrSingle()) {
        activity = std::make_unique<RespawnLocalServerActivity>();
    } else {
        activity = std::make_unique<RespawnLocalClientActivity>();
        CtoS_InitiateServerRespawnLoaderOutbound(where);
    }
    activity->SetDestination(where, GetPlayerId());
    // The raw pointer is taken before release() empties the unique_ptr, so the id can still be
    // read.
    RespawnActivity* started = activity.get();
    ActivityManager::Get()->FastInstallActivity(activity.release());
    return started->GetId();
}

void GameEngine::CtoS_InitiateServerRespawnLoaderOutbound(const WorldVec3& where) {
    outbound->CtoS_StartServerRespawn(GetPlayerId(), where);
}

void GameEngine::CtoS_StartServerRespawnInbound(std::uint32_t player, const WorldVec3& where) {
    auto activity = std::make_unique<RespawnNonLocalServerActivity>();
    activity->SetDestination(where, player);
    ActivityManager::Get()->InstallActivity(activity.release());
}

// Asks by id, so the caller never holds a pointer to an activity the manager may already have
// removed.
bool GameEngine::IsDeathLoaderActive(std::uint32_t activityId) const {
    return ActivityManager::Get()->IsActivityActive(activityId);
}

// The server or single-player makes a TeleportLoader and a client makes a plain NetworkLoader.
// ownedLoaders keeps each one until DestroyNetworkLoader; the pointer returned to the caller is
// only borrowed.
NetworkRegionLoaderBase* GameEngine::CreateNetworkLoader(std::uint32_t player,
                                                         const WorldVec3& where) {
    std::unique_ptr<NetworkLoader> loader;
    if (IsServerOrSingle())
        loader = std::make_unique<TeleportLoader>();
    else
        loader = std::make_unique<NetworkLoader>();
    loader->Register(where, player);
    ownedLoaders.push_back(std::move(loader));
    return ownedLoaders.back().get();
}

// Three cases: any client gets a NetworkLoader, the server gets a LocalNetworkLoader for its own
// player, and a TeleportLoader for anyone else.
NetworkRegionLoaderBase* GameEngine::CreateNetworkLoaderInbound(std::uint32_t player,
                                                                const WorldVec3& where) {
    std::unique_ptr<NetworkLoader> loader;
    if (!IsServerOrSingle())
        loader = std::make_unique<NetworkLoader>();
    else if (player == GetPlayerId())
        loader = std::make_unique<LocalNetworkLoader>();
    else
        loader = std::make_unique<TeleportLoader>();
    loader->Register(where, player);
    ownedLoaders.push_back(std::move(loader));
    return ownedLoaders.back().get();
}

// A null loader is ignored. Erasing an owned loader destroys it through its unique_ptr. A loader
// made elsewhere is only logged and unregistered here.
void GameEngine::DestroyNetworkLoader(NetworkRegionLoaderBase* loader) {
    if (!loader)
        return;
    const auto owned = std::find_if(ownedLoaders.begin(), ownedLoaders.end(),
                                    [&](const auto& held) { return held.get() == loader; });
    if (owned == ownedLoaders.end()) {
        // An activity's loader: the activity deletes it; only the registration goes.
        gEngine->Log(1, "GameEngine: DestroyNetworkLoader of a loader (player %u) it did not make",
                     loader->GetRegisteredId());
        UnregisterNRLoader(loader);
        return;
    }
    ownedLoaders.erase(owned);
}

void GameEngine::RegisterNRLoader(std::uint32_t id, NetworkRegionLoaderBase* loader) {
    // Appends without checking for duplicates; FindNRLoader then answers with the first entry for
    // an id.
    nrLoaders.push_back({loader, id});
}

void GameEngine::UnregisterNRLoader(NetworkRegionLoaderBase* loader) {
    // Removes every entry holding this pointer, whatever id it was registered under.
    std::erase_if(nrLoaders, [&](const RegisteredLoader& entry) { return entry.loader == loader; });
}

NetworkRegionLoaderBase* GameEngine::FindNRLoader(std::uint32_t id) const {
    for (const RegisteredLoader& entry : nrLoaders)
        if (entry.id == id)
            return entry.loader;
    return nullptr;
}

// True when any entry for the id is not yet Done. For example, one Done entry and one loading
// entry give true; an id with no entries gives false.
bool GameEngine::IsNRLoaderLoading(std::uint32_t id) const {
    return std::any_of(nrLoaders.begin(), nrLoaders.end(), [&](const RegisteredLoader& entry) {
        return entry.id == id && entry.loader->GetLocalState() != NRLoaderState_Done;
    });
}

void GameEngine::CtoS_HandleNRLoaderStateChangeOutbound(std::uint32_t player, NRLoaderState state) {
    outbound->HandleNRLoaderStateChange(player, state);
}

void GameEngine::StoC_HandleNRLoaderStateChangeOutbound(std::uint32_t player, NRLoaderState state) {
    outbound->HandleNRLoaderStateChange(player, state);
}

void GameEngine::CtoS_HandleNRLoaderStateChangeInbound(std::uint32_t player, NRLoaderState state) {
    // The state is stored as the remote state of the loader registered under the player's id; with
    // no such loader the message is ignored.
    if (NetworkRegionLoaderBase* loader = FindNRLoader(player))
        loader->SetRemoteState(static_cast<std::uint32_t>(state));
}

void GameEngine::StoC_HandleNRLoaderStateChangeInbound(std::uint32_t player, NRLoaderState state) {
    if (NetworkRegionLoaderBase* loader = FindNRLoader(player))
        loader->SetRemoteState(static_cast<std::uint32_t>(state));
}

}  // namespace GAME
