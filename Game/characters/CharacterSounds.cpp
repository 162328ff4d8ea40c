// A character's own sounds: attack, loot, body fall, low health, and the net sounds every machine
// hears (registered in the same order on each, so a position in the list names the same pack).
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/media/physics/CollisionData.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerBaseCharacter.h"
#include "Game/characters/Character.h"
#include "Game/core/net/commands/CharacterCommands.h"

namespace GAME {

namespace {

// Built on the first call and reused after that; it names the animation-sound event that
// PlayBodyFallSound plays for falls on anything but water.
const Name& BodyFallSoundName() {
    static const Name name = Name::Create("bodyFallSound");
    return name;
}

}  // namespace

void Character::PlayAttackSound() {
    if (SoundPak* sound = GetAttackSound())
        sound->Play(GetPosition(), false, true);
}

void Character::PlayLootSound() {
    if (SoundPak* sound = GetSoundPak(LootSound))
        sound->Play(GetPosition(), false, true);
}

// Both levels are percentages of the Life attribute. Once life falls to the trigger level, the
// sound and the controller's LowHealth run a single time, and nothing repeats until life climbs
// back to the reset level. Example: Life 200, trigger 25, reset 50: it fires at 50 life, then
// stays silent until life reaches 100.
void Character::LatchLowHealth(float currentLife) {
    const float most = mBio.GetAttribute(CharAttributeType::Life);
    if (mLowHealthLatch) {
        if (currentLife >= most * mLowHealthResetLevel * 0.01f)
            mLowHealthLatch = false;
        return;
    }
    // Strictly above the trigger is not low; exactly at it fires.
    if (currentLife > most * mLowHealthTriggerLevel * 0.01f)
        return;
    mLowHealthLatch = true;
    if (SoundPak* sound = GetSoundPak(LowHealthSound))
        sound->Play(GetPosition(), false, true);
    if (auto* controller = FindController<ControllerBaseCharacter>(*this))
        controller->LowHealth();
}

void Character::PlayBodyFallSound(PhysicsSurface surface) {
    // Played at the "Target" attachment rather than at the character's origin.
    const WorldVec3 at = GetAttachedCoords("Target").GetPosition();
    // Water gets only a splash, and only while a mesh is shown; the body-fall event is never
    // played then.
    if (surface == PhysicsSurface::Water) {
        SoundPak* splash = GetSoundPak(SplashSound);
        if (splash && GetMeshInstance().HasMesh())
            splash->Play(at, false, true);
        return;
    }
    mAnimationSounds.Play(*this, BodyFallSoundName(), &at);
}

void Character::CollisionCallback(const CollisionData& data) {
    if (data.contact)
        PlayBodyFallSound(data.surface);
}

// The order of registration sets each pack's index. A null pack is skipped, so it takes no index.
void Character::RegisterNetSound(SoundPak* sound) {
    if (sound)
        mNetSounds.push_back(sound->GetObjectId());
}

void Character::PlayNetSound(SoundPak* sound) {
    if (!sound)
        return;
    const auto it = std::find(mNetSounds.begin(), mNetSounds.end(), sound->GetObjectId());
    if (it == mNetSounds.end()) {
        gEngine->Log(2, "%s attempted to play an invalid Net Sound.", GetObjectName().c_str());
        return;
    }
    // Only the index travels in the command; OnPlayNetSound on each machine turns it back into a
    // pack through its own list.
    const auto index = static_cast<std::uint32_t>(it - mNetSounds.begin());
    Enqueue(std::make_unique<PlaySoundConfigCmd>(GetObjectId(), index));
}

void Character::OnPlayNetSound(unsigned int index) {
    // An index out of range, or one whose pack no longer exists, is logged and not played.
    SoundPak* sound = index < mNetSounds.size()
                          ? Singleton<ObjectManager>::Get().GetObject<SoundPak>(mNetSounds[index])
                          : nullptr;
    if (!sound) {
        gEngine->Log(2, "%s received config cmd to play an invalid Net Sound.",
                     GetObjectName().c_str());
        return;
    }
    sound->Play(GetPosition(), false, true);
}

}  // namespace GAME
