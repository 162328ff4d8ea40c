/*
 * Holds one particle effect by object id, attached to a parent actor, and lets the owner start,
 * stop, release or delete it. LoadFX creates the effect stopped and attached. StartFx marks it
 * started. ReleaseFx hands a started effect to the world to finish alone and forgets it, while an
 * effect never started is deleted instead. The parent is also kept by id, so a parent already gone
 * is simply not detached.
 */
#include "Game/world/effects/SpecialFX.h"

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"

namespace GAME {

EffectEntity* SpecialFX::GetEffect() const {
    return mEffectId ? Objects().GetObject<EffectEntity>(mEffectId) : nullptr;
}

void SpecialFX::LoadFX(const std::string& record, Actor* parent) {
    // The parent id is set even when the record is empty or creation fails.
    mParentId = parent ? parent->GetObjectId() : 0;
    if (record.empty())
        return;
    EffectEntity* effect = Objects().CreateObjectFromFile<EffectEntity>(record);
    if (!effect)
        return;
    mEffectId = effect->GetObjectId();
    // The effect starts stopped and waits on the parent until StartFx.
    effect->StopEmitting();
    if (parent)
        parent->Attach(effect, Coords::Identity(), "");
}

void SpecialFX::StartFx() {
    if (EffectEntity* effect = GetEffect()) {
        effect->StartEmitting();
        mStarted = true;
    }
}

void SpecialFX::StopFx() {
    if (EffectEntity* effect = GetEffect())
        effect->StopEmitting();
}

void SpecialFX::ReleaseFx(const WorldCoords& coords) {
    EffectEntity* effect = GetEffect();
    if (!effect)
        return;
    if (Actor* parent = Objects().GetObject<Actor>(mParentId))
        parent->Detach(effect);
    if (!mStarted) {
        DeleteFx();
        return;
    }
    // It finishes on its own: one still emitting would never die.
    effect->StopEmitting();
    effect->AddToWorld(coords, true);
    effect->SetDeleteWhenDone(true);
    // The world now frees the effect once it is done, so forgetting the id keeps a later DeleteFx
    // from touching it.
    mEffectId = 0;
}

void SpecialFX::DeleteFx() {
    EffectEntity* effect = GetEffect();
    // The id is cleared before the lookup result is checked, so even a stale id is forgotten.
    mEffectId = 0;
    if (!effect)
        return;
    effect->StopEmitting();
    if (Actor* parent = Objects().GetObject<Actor>(mParentId))
        parent->Detach(effect);
    Objects().DestroyObject(effect);
}

void SpecialFX::PreLoad(bool now) {
    if (EffectEntity* effect = GetEffect())
        effect->PreLoad(now);
}

}  // namespace GAME
