// The personal portals the root knows of, and the requests that open and close them.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/world/fixeditems/FixedItemTeleport.h"

namespace GAME {

namespace {
// The same record is used both to create the local portal object and, on a server, in the
// CreateEntity sent to clients, so both sides build the same kind of object under the same id.
constexpr const char* kPortalRecord = "Records/Item/Teleporters/ArtifactShrine.dbr";

// A client offers none: the server chooses the id. A server takes one no client's counter knows.
std::uint32_t FreshPortalId() {
    // Three cases. Client: 0. Dedicated server: an id from the portal band. Single player: an
    // ordinary id from the ObjectManager counter.
    if (!gGameEngine->IsServerOrSingle())
        return 0;
    if (gEngine->IsServer())
        return CreateServerObjectId(ServerIdBand::Portals);
    return Singleton<ObjectManager>::Get().CreateObjectID();
}
}  // namespace

void GameEngine::CreateFixedItemTeleport() {
    Player* player = GetMainPlayer();
    // Does nothing without a main player or while a replacement request is already waiting.
    if (!player || pendingPortal.pending)
        return;
    const std::uint32_t owner = player->GetObjectId();
    // An owner who already has a portal gets the replacement question instead of a new portal.
    // Coordinates, a fresh id and the text are stored with SetPendingPortalRequest until he
    // answers.
    if (HasFixedItemTeleport(owner)) {
        dialogManager.AddDialog(kDialogTypeQuestion, false, kDialogPartyPortalReplacement,
                                std::string("tagPortalDialog"), true, 0, true);
        SetPendingPortalRequest(player->GetNearSpawnCoords(), owner, FreshPortalId(),
                                gEngine->GetCinematicText());
        return;
    }
    const WorldCoords where = player->GetNearSpawnCoords();
    const std::uint32_t portal = FreshPortalId();
    CreateFixedItemTeleport(where, owner, portal, gEngine->GetCinematicText(), 0);
}

void GameEngine::CreateFixedItemTeleport(const WorldCoords& where, std::uint32_t owner,
                                         std::uint32_t portal, const std::string& text,
                                         std::uint32_t target) {
    currentInterface->CreateFixedItemTeleport(where, owner, portal, text, target);
}

void GameEngine::DestroyFixedItemTeleport(std::uint32_t id) {
    currentInterface->DestroyFixedItemTeleport(id);
}

void GameEngine::CreateFixedItemTeleportNetHook(const WorldCoords& where, std::uint32_t owner,
                                                std::uint32_t portal, const std::string& text) {
    // A portal id already in teleportInfos means this report arrived before and is ignored.
    // Otherwise any earlier portal of the same owner is dropped first, so an owner keeps one
    // entry.
    if (ValidateArtifactPortal(portal))
        return;  // seen before
    RemovePortalsFor(owner);
    teleportInfos.push_back(TeleportInfo{where, owner, portal, text});
    // Clients only record the info. Servers and single play create the object only when the
    // region's level is loaded.
    if (!IsServerOrSingle() || !where.region || !where.region->IsLevelLoaded())
        return;
    // The portal object carries the portal's id; it lives while the portal is known here
    // (FixedItemTeleport::UpdateSelf). The server makes its own, where a client's travel through
    // it is checked, and sends the clients theirs so their players can see and use it.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // An existing object with this id is reused, not created a second time.
    if (!objects.GetObject(portal))
        if (auto* object = objects.CreateObjectFromFile<FixedItemTeleport>(kPortalRecord, portal))
            World::Get().AddEntity(object, where, false);
    if (gEngine->IsServer())
        currentInterface->CreateEntity(where, kPortalRecord, portal);
}

void GameEngine::DestroyFixedItemTeleportNetHook(std::uint32_t id) {
    // Matches on either field, so passing a player's id removes all of his portals and passing a
    // portal id removes just that one.
    std::erase_if(teleportInfos,
                  [id](const TeleportInfo& info) { return info.portal == id || info.owner == id; });
}

void GameEngine::RemovePortalsFor(std::uint32_t owner) {
    std::erase_if(teleportInfos, [owner](const TeleportInfo& info) { return info.owner == owner; });
}

void GameEngine::SendFixedItemTeleports(std::uint32_t target) {
    // The loop runs over a copy of the list, sending every known portal to the same target.
    const std::vector<TeleportInfo> infos = teleportInfos;
    for (const TeleportInfo& info : infos)
        currentInterface->CreateFixedItemTeleport(info.where, info.owner, info.portal, info.text,
                                                  target);
}

const GameEngine::TeleportInfo* GameEngine::GetTeleportInfo(std::uint32_t portal) const {
    const auto found =
        std::find_if(teleportInfos.begin(), teleportInfos.end(),
                     [portal](const TeleportInfo& info) { return info.portal == portal; });
    // The pointer points into teleportInfos and goes stale on any push_back or erase of that
    // vector.
    return found == teleportInfos.end() ? nullptr : &*found;
}

bool GameEngine::ValidateArtifactPortal(std::uint32_t portal) const {
    return GetTeleportInfo(portal) != nullptr;
}

bool GameEngine::HasFixedItemTeleport(std::uint32_t owner) const {
    return std::any_of(teleportInfos.begin(), teleportInfos.end(),
                       [owner](const TeleportInfo& info) { return info.owner == owner; });
}

bool GameEngine::MainPlayerHasPersonalTeleport() const {
    return HasFixedItemTeleport(GetPlayerId());
}

GameEngine::ZonePage GameEngine::GetMainPlayersPersonalPortalZone() const {
    const std::uint32_t player = GetPlayerId();
    // Only portals whose region the world currently holds are considered. The first match gives
    // its act, and 0 means none was found.
    for (const TeleportInfo& info : teleportInfos)
        if (info.owner == player && info.where.region &&
            World::Get().HoldsRegion(info.where.region))
            return info.where.region->GetAct();
    return 0;
}

void GameEngine::TryJump(std::uint32_t entity) {
    const Entity* target = Singleton<ObjectManager>::Get().GetObject<Entity>(entity);
    if (!target) {
        // An entity that is not loaded is logged and skipped; no teleport is attempted.
        gEngine->Log(1, "Entity: %d is not loaded.", static_cast<int>(entity));
        return;
    }
    if (Player* player = GetMainPlayer())
        player->TeleportToLocation(target->GetCoords());
    else
        gEngine->Log(1, "Player is null!");
}

}  // namespace GAME
