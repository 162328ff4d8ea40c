/*
 * Creates the character's death effect from its file, attaches it at "Target", starts it and keeps
 * its id. RemoveEffect destroys the effect only while it still hangs on this character.
 */
#include "Game/rules/death/PlayEffectDeathHandler.h"

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"

namespace GAME {

void PlayEffectDeathHandler::Execute() {
    if (!mCharacter)
        return;
    auto* effect = Singleton<ObjectManager>::Get().CreateObjectFromFile<EffectEntity>(
        mCharacter->GetDeathEffect());
    if (effect) {
        mEffectId = effect->GetObjectId();
        mCharacter->Attach(effect, Coords::Identity(), "Target");
        effect->StartEmitting();
    }
    // This runs even when no effect was created, so a missing effect never holds up the death.
    Finish();
}

void PlayEffectDeathHandler::Reset() {
    DeathHandler::Reset();
    RemoveEffect();
}

void PlayEffectDeathHandler::RemoveEffect() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (auto* effect = objects.GetObject<EffectEntity>(mEffectId);
        effect && mCharacter && effect->GetAttachParentId() == mCharacter->GetObjectId())
        objects.DestroyObject(effect);
    mEffectId = 0;
}

}  // namespace GAME
