// A character's sounds and effects: its sound packs, damage and buff effect packs, absorption
// flashes.
#include "Game/characters/Character.h"

#include <iterator>
#include <string>

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/Machine.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"

namespace GAME {

namespace {

// The game-wide fields of the sixteen damage packs and the two buff packs, in member order.
constexpr const char* kEffectPackKeys[Character::kEffectPackCount] = {
    "coldDamageFxPak",
    "lightningDamageFxPak",
    "fireDamageFxPak",
    "poisonDamageFxPak",
    "lifeDamageFxPak",
    "bleedingDamageFxPak",
    "attackSpeedDamageFxPak",
    "spellCastSpeedDamageFxPak",
    "runSpeedDamageFxPak",
    "offensiveAbilityDamageFxPak",
    "defensiveAbilityDamageFxPak",
    "offensiveReductionDamageFxPak",
    "defensiveReductionDamageFxPak",
    "lifeLeachDamageFxPak",
    "manaLeachDamageFxPak",
    "fumbleDamageFxPak",
    "fireBuffFxPak",
    "poisonBuffFxPak",
};

// Names one absorption effect's effect and sound fields in the settings record, and the damage
// type they answer.
struct AbsorptionKeys {
    const char* effect;
    const char* sound;
    CombatAttributeType type;
};

// Listed in the order the fields are read; storage is in type order, through AbsorptionSlot.
constexpr AbsorptionKeys kAbsorptionKeys[] = {
    {"absColdFx", "absColdFxSound", CombatAttributeType::Cold},
    {"absFireFx", "absFireFxSound", CombatAttributeType::Fire},
    {"absPoisonFx", "absPoisonFxSound", CombatAttributeType::Poison},
    {"absLightningFx", "absLightningFxSound", CombatAttributeType::Lightning},
    {"absLifeFx", "absLifeFxSound", CombatAttributeType::Life},
    {"absManaBurnFx", "absManaBurnFxSound", CombatAttributeType::ManaBurn},
    {"absDisruptionFx", "absDisruptionFxSound", CombatAttributeType::Disruption},
    {"absPercentCurrentLifeFx", "absPercentCurrentLifeFxSound",
     CombatAttributeType::PercentCurrentLife},
};
// A key added without raising kAbsorptionFxCount, or the reverse, fails to build.
static_assert(std::size(kAbsorptionKeys) == kAbsorptionFxCount);

// Where a key's effect is kept: the place of its type among the keys' types. Kept in type order,
// the sounds are preloaded and destroyed in that order, as they always were.
constexpr std::size_t AbsorptionSlot(std::size_t key) {
    // A key's slot is the count of keys with a smaller type value: types of values 3, 1 and 2 get
    // slots 2, 0 and 1.
    std::size_t slot = 0;
    for (const AbsorptionKeys& other : kAbsorptionKeys)
        if (static_cast<int>(other.type) < static_cast<int>(kAbsorptionKeys[key].type))
            ++slot;
    return slot;
}

// Two keys with one type would share a slot; this check, run at build time, makes the slots a
// permutation of 0 to kAbsorptionFxCount - 1.
constexpr bool AbsorptionSlotsDiffer() {
    for (std::size_t a = 0; a < kAbsorptionFxCount; ++a)
        for (std::size_t b = a + 1; b < kAbsorptionFxCount; ++b)
            if (AbsorptionSlot(a) == AbsorptionSlot(b))
                return false;
    return true;
}
static_assert(AbsorptionSlotsDiffer());

// The slot of a type's effect; kAbsorptionFxCount for a type without one.
std::size_t AbsorptionSlotOf(CombatAttributeType type) {
    // A linear search over the keys; the count itself is the not-found value, which both callers
    // below test.
    for (std::size_t key = 0; key < kAbsorptionFxCount; ++key)
        if (kAbsorptionKeys[key].type == type)
            return AbsorptionSlot(key);
    return kAbsorptionFxCount;
}

// The damage effect packs, in pack order.
constexpr CombatAttributeType kDamageFxTypes[Character::kDamageFxCount] = {
    CombatAttributeType::Cold,
    CombatAttributeType::Lightning,
    CombatAttributeType::Fire,
    CombatAttributeType::Poison,
    CombatAttributeType::Life,
    CombatAttributeType::Bleeding,
    CombatAttributeType::AttackSpeed,
    CombatAttributeType::SpellCastSpeed,
    CombatAttributeType::RunSpeed,
    CombatAttributeType::OffensiveAbility,
    CombatAttributeType::DefensiveAbility,
    CombatAttributeType::OffensiveReduction,
    CombatAttributeType::DefensiveReduction,
    CombatAttributeType::LifeLeech,
    CombatAttributeType::ManaLeech,
    CombatAttributeType::Fumble,
};

}  // namespace

SoundPak* Character::GetSoundPak(SoundSlot slot) const {
    // An out-of-range slot or an id of 0 gives null without a lookup.
    if (slot >= SoundSlotCount || mSoundIds[slot] == 0)
        return nullptr;
    return Singleton<ObjectManager>::Get().GetObject<SoundPak>(mSoundIds[slot]);
}

CharFxPak& Character::GetEffectPack(std::size_t index) {
    // Indices below kDamageFxCount are the damage packs; kDamageFxCount is the fire buff pack and
    // any higher index the poison buff pack, matching kEffectPackKeys.
    if (index < kDamageFxCount)
        return mDamageFx[index];
    return index == kDamageFxCount ? mFireBuffFx : mPoisonBuffFx;
}

const CharacterDamageFx* Character::GetAbsorptionEffect(CombatAttributeType type) const {
    const std::size_t slot = AbsorptionSlotOf(type);
    // Null before the packs are loaded and for a type with no absorption effect.
    return mAbsorptionFxLoaded && slot < kAbsorptionFxCount ? &mAbsorptionFx[slot] : nullptr;
}

void Character::FireAbsEffect(CombatAttributeType type) {
    // Each absorption effect plays at most once between ResetAbsEffects calls, and none while
    // disarmed.
    if (!mAbsEffectsArmed)
        return;
    const std::size_t slot = AbsorptionSlotOf(type);
    if (!mAbsorptionFxLoaded || slot >= kAbsorptionFxCount || mAbsorptionFx[slot].fired)
        return;
    CharacterDamageFx& fx = mAbsorptionFx[slot];
    // Marked as fired before anything is made, so a failed effect or sound still counts as its one
    // play.
    fx.fired = true;
    // The effect and the sound both play at the character's Target attachment.
    const WorldCoords at = GetAttachedCoords("Target");
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (!fx.effect.empty()) {
        if (auto* effect = objects.CreateObjectFromFile<EffectEntity>(fx.effect)) {
            // A flash of its own: one burst, gone once its particles have died (an effect still
            // emitting never dies, so each absorbed attack would leave one for good).
            effect->SetDeleteWhenDone(true);
            effect->StartEmitting();
            effect->AddToWorld(at, true);
            effect->StopEmitting();
        }
    }
    // The sound plays even when the effect name is empty or the effect could not be made.
    if (auto* sound = objects.GetObject<SoundPak>(fx.soundId))
        sound->Play(at.GetPosition(), false);
}

void Character::ResetAbsEffects() {
    // Clearing every fired flag and re-arming lets each effect play once more.
    for (CharacterDamageFx& fx : mAbsorptionFx)
        fx.fired = false;
    mAbsEffectsArmed = true;
}

void Character::DisarmAbsEffects() {
    // Stops every absorption effect until the next ResetAbsEffects.
    mAbsEffectsArmed = false;
}

void Character::PlayImpactSound() {
    // A percent roll: crt_rand scaled by 1/32767 and by 100, so 16383 gives about 50.0, which
    // plays when mImpactSoundChance is above that.
    const float r = static_cast<float>(crt_rand()) * (1.0f / 32767.0f) * 100.0f;
    if (r < mImpactSoundChance) {
        if (SoundPak* sound = GetSoundPak(ImpactSound))
            sound->Play(GetPosition(), false, true);
    }
}

void Character::LoadEffectPacks() {
    if (gGameEngine) {
        const LoadTable database = gGameEngine->GetDatabase();
        // Every pack's name is read from its array field at this character's effect index.
        const std::size_t index = GetEffectIndex();
        for (std::size_t i = 0; i < kEffectPackCount; ++i)
            GetEffectPack(i).LoadFromDatabase(database.GetArrayString(kEffectPackKeys[i], index));
        // The condition is tested before each key, but the flag is set only after the loop, so the
        // absorption effects load all together on the first call with an engine and never again.
        for (std::size_t key = 0; key < kAbsorptionFxCount && !mAbsorptionFxLoaded; ++key) {
            // Key order reads the fields; AbsorptionSlot picks where each result is kept.
            CharacterDamageFx& fx = mAbsorptionFx[AbsorptionSlot(key)];
            fx.effect = database.GetArrayString(kAbsorptionKeys[key].effect, index);
            if (SoundPak* sound = GetSoundPakFromRecord(database, kAbsorptionKeys[key].sound))
                fx.soundId = sound->GetObjectId();
        }
        mAbsorptionFxLoaded = true;
    }
    // Every pack is parented to this object and initialized, even when no engine loaded its name.
    for (std::size_t i = 0; i < kEffectPackCount; ++i) {
        GetEffectPack(i).SetParent(GetObjectId());
        GetEffectPack(i).InitializeFxPak();
    }
}

void Character::PlayAnimationSound(const Name& name) {
    mAnimationSounds.Play(*this, name, nullptr);
}

void Character::PlayDeathSound() {
    // The death sound is an animation sound found by name.
    PlayAnimationSound(Name::Create("deathSound1"));
}

void Character::StartDamageEffect(CombatAttributeType type) {
    // Every damage pack of the type is enabled; a type with no pack does nothing.
    for (std::size_t i = 0; i < kDamageFxCount; ++i)
        if (kDamageFxTypes[i] == type)
            mDamageFx[i].Enable(true);
}

void Character::StopDamageEffect(CombatAttributeType type) {
    for (std::size_t i = 0; i < kDamageFxCount; ++i)
        if (kDamageFxTypes[i] == type)
            mDamageFx[i].Enable(false);
}

void Character::PlayStunSound() {
    if (SoundPak* sound = GetSoundPak(StunSound))
        sound->Play(GetCoords().GetPosition(), false, true);
}

void Character::PlayArmSwipeSound() {
    if (SoundPak* sound = GetSoundPak(SwipeSound))
        sound->Play(GetCoords().GetPosition(), false, true);
}

void Character::SetCharacterBuffFx(CharacterBuff buff, bool on) {
    // Turning a buff off goes through StopCharacterBuffFx; a buff with no entry in mBuffFx is
    // ignored either way.
    if (!on) {
        StopCharacterBuffFx(buff);
        return;
    }
    if (const auto it = mBuffFx.find(static_cast<int>(buff)); it != mBuffFx.end())
        it->second->Enable(true);
}

void Character::StopCharacterBuffFx(CharacterBuff buff) {
    if (const auto it = mBuffFx.find(static_cast<int>(buff)); it != mBuffFx.end())
        it->second->Enable(false);
}

void Character::PlayLoopingRunningSound() {
    SoundPak* sound = GetSoundPak(LoopingRunning);
    // A sound already playing is left alone, so repeated calls do not start it twice; a new play
    // loops and follows this character's object id.
    if (!sound || sound->IsPlaying())
        return;
    sound->Play(GetPathPosition(), true, true);
    sound->Track(GetObjectId());
}

void Character::StopLoopingRunningSound() {
    SoundPak* sound = GetSoundPak(LoopingRunning);
    // The loop fades out over mLoopingRunningSoundFadeTime instead of stopping at once.
    if (sound && sound->IsPlaying())
        sound->FadeLastPlayedSound(static_cast<float>(mLoopingRunningSoundFadeTime));
}

}  // namespace GAME
