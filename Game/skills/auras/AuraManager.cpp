/*
 * Keeps the auras an actor wears. Each aura is an Entity made from a record, attached to the owner
 * and remembered by name and object id with a millisecond countdown. UpdateHeld ticks the
 * countdowns and ends the auras whose countdown reports done. RemoveAura only marks auras through
 * Expire. Clear ends every aura at once. Ending an aura detaches its entity and destroys it, when
 * the entity still exists.
 */
#include "Game/skills/auras/AuraManager.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/Math.h"

namespace GAME {

// Returns the new entity's id, or 0 when the name is empty or the record makes no Entity. Seconds
// are widened before the multiply, so 3 s becomes 3000 ms and a huge count saturates instead of
// overflowing int.
std::uint32_t AuraManager::AddAura(Actor& owner, const std::string& name, bool permanent,
                                   int seconds) {
    if (name.empty())
        return 0;
    auto* entity = Singleton<ObjectManager>::Get().CreateObjectFromFile<Entity>(name);
    if (!entity) {
        gEngine->Log(1, "Aura was not an Entity (%s)", name.c_str());
        return 0;
    }
    mAuras.emplace_back(name, entity->GetObjectId(), permanent,
                        SaturatedInt(seconds * std::int64_t{1000}));
    owner.Attach(entity, Coords::Identity(), "");
    return entity->GetObjectId();
}

// Marks every matching aura, duplicates included; nothing is detached or destroyed here.
void AuraManager::RemoveAura(std::uint32_t entityId) {
    for (AuraContainer& aura : mAuras)
        if (aura.GetEntityId() == entityId)
            aura.Expire();
}

void AuraManager::RemoveAura(const std::string& name) {
    for (AuraContainer& aura : mAuras)
        if (aura.GetName() == name)
            aura.Expire();
}

void AuraManager::EndAura(Actor& owner, const AuraContainer& aura) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (auto* entity = objects.GetObject<Entity>(aura.GetEntityId()))
        owner.Detach(entity);
    if (Object* object = objects.GetObject(aura.GetEntityId()))
        objects.DestroyObjectEx(object, "Game/AuraManager", __LINE__);
}

void AuraManager::UpdateHeld(Actor& owner, int ms) {
    // In list order; ended auras are dropped as the walk passes them.
    auto kept = mAuras.begin();
    // Compacts in place while keeping order: with A, B and C where B ends, C moves into B's slot
    // and the leftover tail is erased.
    for (auto it = mAuras.begin(); it != mAuras.end(); ++it) {
        if (!it->IsPermanent() && it->CountDown(ms)) {
            EndAura(owner, *it);
            continue;
        }
        if (kept != it)
            *kept = std::move(*it);
        ++kept;
    }
    mAuras.erase(kept, mAuras.end());
}

void AuraManager::Clear(Actor& owner) {
    // Taken first: destroying an aura must not find the list half-walked.
    std::vector<AuraContainer> auras;
    auras.swap(mAuras);
    for (const AuraContainer& aura : auras)
        EndAura(owner, aura);
}

}  // namespace GAME
