/*
 * Gives the Ormenos boss a sickle it can lose. The loss is saved and restored as one extra word
 * after the Monster state. Losing the sickle takes the item from the boss's hand, can spawn an
 * explosion record at the boss, and idles its controller while it is alive. When the boss dies,
 * idle telekinesis projectiles near it are exploded.
 */
#include "Game/characters/monster/Ormenos.h"

#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/World.h"
#include "Engine/world/WorldShapes.h"
#include "Game/ai/bosses/ormenos/ControllerOrmenos.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/world/projectiles/ProjectileTelekinesis.h"

namespace GAME {

RTTI_IMPLEMENT(Ormenos, Monster)

void Ormenos::Load(const LoadTable& table) {
    Monster::Load(table);
    mSickleExplosion = table.GetString("sickleExplosion");
}

void Ormenos::SaveState(BinaryWriter& writer) {
    Monster::SaveState(writer);
    // Writes 1 or 0 after the Monster part; RestoreState reads the words back in the same order.
    writer.WriteUInt32(mSickleGone ? 1u : 0u);
}

void Ormenos::RestoreState(BinaryReader& reader) {
    Monster::RestoreState(reader);
    std::uint32_t gone = 0;
    // A save without this word ends here, leaving the sickle held and mSickleGone unchanged.
    if (!reader.ReadUInt32(gone)) {
        gEngine->Log(1, "Ormenos: saved state of %s (%u) has no sickle word; the sickle is kept",
                     GetObjectName().c_str(), GetObjectId());
        return;
    }
    // Replays the loss with explode false, so loading a save spawns no explosion entity.
    if (gone != 0)
        UnequipAndExplodeSickle(false);
}

void Ormenos::UnequipAndExplodeSickle(bool explode) {
    const EquipManager& equipment = GetEquipManager();
    // The right hand is checked first; an item id of 0 means that hand is empty, so the left hand
    // is tried next.
    std::uint32_t sickle = equipment.GetItemId(EquipLocation_RightHand);
    if (sickle == 0)
        sickle = equipment.GetItemId(EquipLocation_LeftHand);
    // What the boss wears is the controlling machine's to change; the others hear it from there.
    if (sickle != 0 && IsControllingCharacter()) {
        // The detach is queued before the inventory removal; both commands name the boss and the
        // sickle's item id.
        Enqueue(std::make_unique<DetachItemConfigCmd>(GetObjectId(), sickle));
        Enqueue(std::make_unique<RemoveInventoryItemConfigCmd>(GetObjectId(), sickle));
    }
    if (explode && !mSickleExplosion.empty()) {
        if (auto* blast =
                Singleton<ObjectManager>::Get().CreateObjectFromFile<Entity>(mSickleExplosion)) {
            const WorldCoords& at = GetCoords();
            // The blast is placed at the boss's origin only, with the boss's rotation dropped.
            World::Get().AddEntity(
                blast, WorldCoords(at.region, Coords::FromOrigin(at.coords.origin)), true);
        }
    }
    // Lost as the boss dies (the laser's beams ending in its death), the sickle must not pull
    // it out of its death.
    if (auto* controller = IsAlive() ? FindController<ControllerOrmenos>(*this) : nullptr)
        controller->GoToIdleState();
    // Set even when neither hand held an item, so the next SaveState records the loss.
    mSickleGone = true;
}

void Ormenos::CharacterIsDying() {
    Monster::CharacterIsDying();
    // thread_local keeps the vector's capacity between deaths; clear() drops the previous call's
    // entries.
    thread_local std::vector<Entity*> found;
    found.clear();
    const WorldVec3 at = GetPosition();
    World::Get().GetEntitiesInSphere(found, at.region, Sphere{at.local, kProjectileReach});
    for (Entity* entity : found) {
        auto* projectile = dynamic_cast<ProjectileTelekinesis*>(entity);
        // Only projectiles that report idle are exploded, each with false.
        if (projectile && projectile->IsIdle())
            projectile->Explode(false);
    }
}

}  // namespace GAME
