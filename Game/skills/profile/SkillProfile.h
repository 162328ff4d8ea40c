/*
 * Declares SkillLevelList, the per-level lookup used for most record values, and SkillProfile,
 * whose getters fall into a few kinds. Some return a loaded field as is. Others read a
 * SkillLevelList with a default chosen per getter, often converting record seconds to
 * milliseconds. The rest dereference or forward to attribute stores shared between copies. String
 * and modifier getters return references into the profile, so their defaults are members (mEmpty
 * and the default modifier blocks) rather than temporaries.
 */
#pragma once
// What one skill record says about a skill and that never changes while the game runs. One
// profile exists per record name (the root's cache); every skill made from that record, on
// every character, reads it. Loaded once, read-only afterwards, so it is read without a lock.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/text/Name.h"
#include "Engine/world/Math.h"
#include "Game/rules/RacialBonus.h"
#include "Game/rules/combat/CombatAttributeType.h"
#include "Game/skills/profile/CharacterBuff.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

class LoadTable;
class CharAttributeAccumulator;
class SkillAttributeAccumulator;
class CombatAttributeAccumulator;
class CharAttributeStore_Skill;
class CharAttributeStore_SkillPenalty;
class SkillAttributeStore_Skill;
class DamageAttributeStore_Skill;
class RetaliationAttributeStore_Skill;
class DefenseAttributeStore_Skill;
enum class Weapon_Type : std::int32_t;

// A list read by skill level: level 1 is the first entry, every level past the end takes the
// last one, and level 0 or an empty list gives the caller's default.
template <class T>
struct SkillLevelList {
    // Entry i holds level i + 1, in record order.
    std::vector<T> values;

    // The result is a reference to either an element or the fallback. With values {10, 20, 30},
    // level 2 gives 20, level 9 gives 30 and level 0 gives the fallback. A caller passing a
    // literal fallback must copy the result before that temporary ends, as the by-value getters
    // here do.
    const T& At(unsigned level, const T& fallback) const {
        if (level == 0 || values.empty())
            return fallback;
        return values[std::min<std::size_t>(level - 1, values.size() - 1)];
    }
};

// A default-constructed profile is usable: its tags read kNeverLoadedTag, its stores exist and
// empty lists send every per-level getter to its default.
class SkillProfile {
public:
    // Both text tags hold this until LoadProfile replaces them, so an unloaded profile shows this
    // text.
    static constexpr const char* kNeverLoadedTag = "Invalid Skill Profile";

    SkillProfile();
    virtual ~SkillProfile();
    // Copies share the attribute stores: nothing changes them after loading.
    SkillProfile(const SkillProfile&);
    SkillProfile& operator=(const SkillProfile&);

    // Reloading replaces the attribute stores rather than changing the ones copies share.
    virtual void LoadProfile(const LoadTable& record);

    // Plain fields.
    const std::string& GetDisplayNameTag() const { return mDisplayNameTag; }
    const std::string& GetBaseDescriptionTag() const { return mBaseDescriptionTag; }
    const std::string& GetUpBitmapName() const { return mUpBitmapName; }
    const std::string& GetDownBitmapName() const { return mDownBitmapName; }
    const std::vector<std::string>& GetConnectorsOn() const { return mConnectorsOn; }
    const std::vector<std::string>& GetConnectorsOff() const { return mConnectorsOff; }
    std::uint32_t GetMaxLevel() const { return mMaxLevel; }
    std::uint32_t GetUltimateLevel() const { return mUltimateLevel; }
    std::uint32_t GetMasteryLevelRequirement() const { return mMasteryLevelRequirement; }
    // Empty when the record sets none of the weapon keys; types appear in the loader's table
    // order.
    const std::vector<Weapon_Type>& GetQualifyingWeapons() const { return mQualifyingWeapons; }
    bool GetQualifyingDualWeapons() const { return mDualWieldOnly; }
    const std::vector<CombatAttributeType>& GetQualifyingDamage() const {
        return mQualifyingDamage;
    }
    // One tag per chosen damage key plus one for elemental, so its indices do not match
    // GetQualifyingDamage.
    const std::vector<std::string>& GetQualifyingDamageTags() const {
        return mQualifyingDamageTags;
    }
    const std::vector<std::string>& GetSkillDependancy() const { return mSkillDependancy; }
    bool AllowsWarmUp() const { return mAllowsWarmUp; }
    int GetActorScaleTime() const { return mActorScaleTime; }
    float GetActorScale() const { return mActorScale; }
    bool GetNotDispelSetting() const { return mNotDispelable; }
    const Name& GetSpecialAnimationName() const { return mSpecialAnimationName; }
    const std::string& GetRadiusMagicName() const { return mRadiusMagicName; }
    const std::string& GetRadiusEffectName() const { return mRadiusEffectName; }
    bool GetProjectileTargetGroundOnly() const { return mProjectileTargetsGroundOnly; }
    bool ProjectileUsesAllDamages() const { return mProjectileUsesAllDamages; }
    float GetSpawnObjectsSpacingAngle() const { return mSpawnObjectsSpacingAngle; }
    float GetSpawnObjectsDistanceInnerCircle() const { return mSpawnObjectsDistanceInnerCircle; }
    float GetSpawnObjectsDistanceIncrement() const { return mSpawnObjectsDistanceIncrement; }
    bool GetPetDisplayable() const { return mPetDisplayable; }
    const std::string& GetWarmUpSoundName() const { return mWarmUpSound; }
    const std::string& GetSwipeSoundName() const { return mSwipeSound; }
    const std::string& GetHitSoundName() const { return mHitSound; }
    const std::string& GetActivateSoundName() const { return mActivateSound; }
    const std::string& GetDeactivateSoundName() const { return mDeactivateSound; }
    const std::string& GetCastSoundName() const { return mCastSound; }
    const std::string& GetUnCastSoundName() const { return mUnCastSound; }
    const std::string& GetSkillSound1Name() const { return mSkillSound1; }
    const std::string& GetSkillSound2Name() const { return mSkillSound2; }
    const std::string& GetActiveAuraName() const { return mActivatedAuraName; }
    const std::string& GetCastAuraName() const { return mCastAuraName; }
    const std::string& GetSpellAuraName() const { return mSpellAuraName; }
    CharacterBuff GetCharBuffFxType() const { return mCharBuffFxType; }
    const std::string& GetParticleEffectName1() const { return mParticleEffectName1; }
    const std::string& GetParticleEffectAttachPoint1() const { return mParticleEffectAttach1; }
    const std::string& GetParticleEffectName2() const { return mParticleEffectName2; }
    const std::string& GetParticleEffectAttachPoint2() const { return mParticleEffectAttach2; }
    const std::string& GetParticleEffectName3() const { return mParticleEffectName3; }
    const std::string& GetParticleEffectAttachPoint3() const { return mParticleEffectAttach3; }
    const std::string& GetWarmUpEffectName() const { return mWarmUpEffectName; }
    const std::string& GetWarmUpEffectAttachPoint() const { return mWarmUpEffectAttach; }
    const std::string& GetPropName1() const { return mPropName1; }
    const std::string& GetPropName2() const { return mPropName2; }
    const std::string& GetPuppetName() const { return mPuppetName; }
    const std::string& GetBonusEffectName() const { return mBonusEffectName; }
    const std::string& GetLightningName() const { return mLightningName; }
    const std::string& GetRagDollEffect() const { return mRagDollEffect; }
    const std::string& GetRagDollDirection() const { return mRagDollDirection; }
    const std::string& GetRagDollPush() const { return mRagDollPush; }
    const std::string& GetRagDollElevation() const { return mRagDollElevation; }
    const std::vector<std::string>& GetRacialProfile() const { return mRacialProfile; }
    // These store getters dereference shared pointers that the constructor and LoadProfile both
    // keep non-null.
    const CharAttributeStore_Skill& GetCharAttrStore() const { return *mCharAttributes; }
    const CharAttributeStore_SkillPenalty& GetCharAttrStorePenalty() const {
        return *mCharAttributesPenalty;
    }
    const SkillAttributeStore_Skill& GetSkillAttrStore() const { return *mSkillAttributes; }
    const DamageAttributeStore_Skill& GetDamageAttrStore() const { return *mDamageAttributes; }
    const RetaliationAttributeStore_Skill& GetRetaliationAttrStore() const {
        return *mRetaliationAttributes;
    }
    const DefenseAttributeStore_Skill& GetDefenseAttrStore() const { return *mDefenseAttributes; }
    const RacialBonus& GetRacialBonus() const { return *mRacialBonus; }

    // Derived.
    std::uint32_t GetNumberOfProjectiles() const;
    // Counts the listed entries, not levels, and is 0 when the record lists none.
    std::uint32_t GetNumberOfSpawnObjects() const {
        return static_cast<std::uint32_t>(mSpawnObjects.values.size());
    }
    bool IncludeRacialDamage() const { return !mExcludeRacialDamage; }
    // Every kind qualifies when the record names none.
    bool IsQualifyingDamage(CombatAttributeType type) const;

    // By skill level (see SkillLevelList).
    std::uint32_t GetChanceWeight(unsigned level) const { return mChanceWeight.At(level, 0u); }
    float GetLifeMonitorPercent(unsigned level) const {
        return mLifeMonitorPercent.At(level, 0.0f);
    }
    // Unlike ToMilliseconds this stays a float and is neither truncated nor held. An expansionTime
    // of 1.5 gives 1500.0.
    float GetRadiusTime(unsigned level) const { return mExpansionTime.At(level, 0.0f) * 1000.0f; }
    float GetActivationChance(unsigned level) const {
        return mOnHitActivationChance.At(level, 0.0f);
    }
    const std::string& GetProjectileName(unsigned level) const {
        return mProjectileName.At(level, mEmpty);
    }
    // Truncated whole milliseconds; 0 when the list is empty or the level is 0.
    int GetProjectileHitTimeToLive(unsigned level) const {
        return ToMilliseconds(mProjectileHitTimeToLive.At(level, 0.0f));
    }
    int GetProjectileMissTimeToLive(unsigned level) const {
        return ToMilliseconds(mProjectileMissTimeToLive.At(level, 0.0f));
    }
    const std::string& GetSpawnObject(unsigned level) const {
        return mSpawnObjects.At(level, mEmpty);
    }
    int GetSpawnObjectTimeToLive(unsigned level) const {
        return ToMilliseconds(mSpawnObjectsTimeToLive.At(level, 0.0f));
    }
    // Already held to kMostWallRings at load.
    std::uint32_t GetSpawnObjectsNumberOfRings(unsigned level) const {
        return mSpawnObjectsNumberOfRings.At(level, 0u);
    }
    // Both pet counts were capped at the per-use ceiling when loaded.
    std::uint32_t GetPetLimit(unsigned level) const { return mPetLimit.At(level, 0u); }
    std::uint32_t GetPetBurstSpawn(unsigned level) const { return mPetBurstSpawn.At(level, 0u); }
    const std::string& GetWeaponEnchantment(unsigned level) const {
        return mWeaponEnchantment.At(level, mEmpty);
    }
    // Defaults to 1.0 rather than 0, so a level with no entry still gets a duration.
    float GetSpellAuraDuration(unsigned level) const { return mSpellAuraDuration.At(level, 1.0f); }
    const std::string& GetTargetFxPakName(unsigned level) const {
        return mTargetFxPakName.At(level, mEmpty);
    }
    const std::string& GetProjModImpactFxPakName(unsigned level) const {
        return mProjModImpactFxPakName.At(level, mEmpty);
    }
    const std::string& GetCharFxOtherName(unsigned level) const {
        return mCharFxPakOtherNames.At(level, mEmpty);
    }
    const std::string& GetCharFxSelfName(unsigned level) const {
        return mCharFxPakSelfNames.At(level, mEmpty);
    }
    const std::string& GetEndBuffSelfFxPakName(unsigned level) const {
        return mEndBuffSelfNames.At(level, mEmpty);
    }
    const std::string& GetEndBuffOtherFxPakName(unsigned level) const {
        return mEndBuffOtherNames.At(level, mEmpty);
    }
    const std::string& GetChargeAuraName(unsigned level) const {
        return mChargeAura.At(level, mEmpty);
    }
    // 0 with no charge list.
    std::uint32_t GetMaxChargeLevel(unsigned level) const { return mChargeLevel.At(level, 0u); }
    // Float milliseconds from record seconds, untruncated. A duration of 2.5 gives 2500.0, which
    // callers may saturate to an int.
    float GetChargeDuration(unsigned level) const {
        return mChargeDuration.At(level, 0.0f) * 1000.0f;
    }
    float GetChargeFactor(unsigned level) const { return mChargeFactor.At(level, 0.0f); }
    // The list holds exactly ultimate-level entries, so levels past the ultimate take the last
    // block, and level 0 or an empty list takes mDefaultModifiers.
    const SkillProfile_Modifiers& GetSkillModifierData(unsigned level) const {
        return mModifiers.At(level, mDefaultModifiers);
    }
    const SkillProfile_ProjectileModifiers& GetSkillProjectileModifierData(unsigned level) const {
        return mProjectileModifiers.At(level, mDefaultProjectileModifiers);
    }
    float GetLifeBonus(unsigned level) const { return mLifeBonus.At(level, 0.0f); }
    float GetManaBonus(unsigned level) const { return mManaBonus.At(level, 0.0f); }
    float GetSparkGap(unsigned level) const { return mSparkGap.At(level, 0.0f); }
    float GetSparkChance(unsigned level) const { return mSparkChance.At(level, 0.0f); }
    std::uint32_t GetSparkMaxNumber(unsigned level) const { return mSparkMaxNumber.At(level, 0u); }
    float GetRagDollAmplification(unsigned level) const {
        return mRagDollAmplification.At(level, 0.0f);
    }
    float GetDamageAbsorption(unsigned level) const { return mDamageAbsorption.At(level, 0.0f); }
    float GetDamageAbsorptionPercent(unsigned level) const {
        return mDamageAbsorptionPercent.At(level, 0.0f);
    }
    float GetSkillEnhancement(unsigned level) const {
        // The whole-number record count is returned as a float.
        return static_cast<float>(mAllSkillEnhancement.At(level, 0u));
    }
    int GetContagionInterval(unsigned level) const {
        // The explicit check gives a default of 1000 ms when nothing applies; otherwise the
        // entry's seconds are truncated to milliseconds, so 0.5 gives 500.
        return mContagionInterval.values.empty() || level == 0
                   ? 1000
                   : ToMilliseconds(mContagionInterval.At(level, 0.0f));
    }
    // Defaults to 2.0 when the list is empty or the level is 0.
    float GetContagionRadius(unsigned level) const { return mContagionRadius.At(level, 2.0f); }
    // Counts past the int range are held at its top: wrapped, they would spread to no one.
    int GetContagionLimit(unsigned level) const {
        return GAME::SaturatedInt(std::int64_t{mContagionLimit.At(level, 1u)});
    }
    int GetContagionMaxSpread(unsigned level) const {
        // Held like the limit above, and also defaults to 1.
        return GAME::SaturatedInt(std::int64_t{mContagionMaxSpread.At(level, 1u)});
    }
    // After loading this equals the ultimate level, since LoadModifiers sizes the list from it.
    std::size_t GetModifierLevelCount() const { return mModifiers.values.size(); }

    // Attribute contributions at a level.
    void GetCharAttributes(CharAttributeAccumulator& accumulator, unsigned level) const;
    void GetCharAttributesPenalty(CharAttributeAccumulator& accumulator, unsigned level) const;
    void GetSkillAttributes(SkillAttributeAccumulator& accumulator, unsigned level) const;
    void GetOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator,
                                      unsigned level) const;
    void GetOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator,
                                        unsigned level) const;
    // Damages, then modifiers.
    void GetRetaliationAttributes(CombatAttributeAccumulator& accumulator, unsigned level) const;
    void GetDefenseAttributes(CombatAttributeAccumulator& accumulator, unsigned level) const;
    void GetRacialBonusDamage(const std::vector<std::string>& races, RacialBonus_Damage& bonus,
                              unsigned level) const;
    void GetRacialBonusDefense(const std::vector<std::string>& races, RacialBonus_Defense& bonus,
                               unsigned level) const;

    // Record seconds become whole milliseconds, truncated; a time past the integer range is
    // held at its end rather than wrapped.
    static int ToMilliseconds(float seconds) { return SaturatedInt(seconds * 1000.0f); }
    // Held to the int range, as ToMilliseconds is.
    static int SaturatedInt(float value) { return GAME::SaturatedInt(value); }

private:
    void LoadQualifiers(const LoadTable& record);
    void LoadModifiers(const LoadTable& record);

    // 1-4
    std::string mDisplayNameTag = kNeverLoadedTag;
    std::string mBaseDescriptionTag = kNeverLoadedTag;
    std::string mUpBitmapName;
    std::string mDownBitmapName;
    std::vector<std::string> mConnectorsOn;
    std::vector<std::string> mConnectorsOff;
    // Capped at kLevelLimit and never negative, by ReadLevel.
    std::uint32_t mMaxLevel = 0;
    // Never below mMaxLevel after loading; it sets how many modifier blocks exist.
    std::uint32_t mUltimateLevel = 0;
    std::uint32_t mMasteryLevelRequirement = 0;
    // 5-7
    std::vector<Weapon_Type> mQualifyingWeapons;
    bool mDualWieldOnly = false;
    // May hold Fire, Cold or Lightning twice when a named type and elemental are both set.
    std::vector<CombatAttributeType> mQualifyingDamage;
    std::vector<std::string> mQualifyingDamageTags;
    std::vector<std::string> mSkillDependancy;
    bool mAllowsWarmUp = false;
    // 8
    std::shared_ptr<CharAttributeStore_Skill> mCharAttributes;
    std::shared_ptr<CharAttributeStore_SkillPenalty> mCharAttributesPenalty;
    std::shared_ptr<SkillAttributeStore_Skill> mSkillAttributes;
    std::shared_ptr<DamageAttributeStore_Skill> mDamageAttributes;
    std::shared_ptr<RetaliationAttributeStore_Skill> mRetaliationAttributes;
    std::shared_ptr<DefenseAttributeStore_Skill> mDefenseAttributes;
    std::shared_ptr<RacialBonus> mRacialBonus;
    // 9
    SkillLevelList<std::uint32_t> mChanceWeight;
    SkillLevelList<float> mLifeMonitorPercent;
    SkillLevelList<float> mExpansionTime;
    std::string mRadiusMagicName;
    std::string mRadiusEffectName;
    SkillLevelList<float> mOnHitActivationChance;
    // 10
    int mActorScaleTime = 0;
    float mActorScale = 0.0f;
    bool mNotDispelable = false;
    Name mSpecialAnimationName;
    // 11
    SkillLevelList<std::string> mProjectileName;
    SkillLevelList<float> mProjectileHitTimeToLive;
    SkillLevelList<float> mProjectileMissTimeToLive;
    // 0 stands for no record value and is reported as 1.
    std::uint32_t mNumberOfProjectiles = 0;
    bool mProjectileTargetsGroundOnly = false;
    bool mProjectileUsesAllDamages = false;
    // 12
    SkillLevelList<std::string> mSpawnObjects;
    SkillLevelList<float> mSpawnObjectsTimeToLive;
    SkillLevelList<std::uint32_t> mSpawnObjectsNumberOfRings;
    // Held at or above kLeastWallSpacing when read.
    float mSpawnObjectsSpacingAngle = 0.0f;
    float mSpawnObjectsDistanceInnerCircle = 0.0f;
    float mSpawnObjectsDistanceIncrement = 0.0f;
    SkillLevelList<std::uint32_t> mPetLimit;
    SkillLevelList<std::uint32_t> mPetBurstSpawn;
    bool mPetDisplayable = false;
    // 13
    std::string mWarmUpSound;
    std::string mSwipeSound;
    std::string mHitSound;
    std::string mActivateSound;
    std::string mDeactivateSound;
    std::string mCastSound;
    std::string mUnCastSound;
    std::string mSkillSound1;
    std::string mSkillSound2;
    // 14
    SkillLevelList<std::string> mWeaponEnchantment;
    std::string mActivatedAuraName;
    std::string mCastAuraName;
    SkillLevelList<std::string> mChargeAura;
    std::string mSpellAuraName;
    SkillLevelList<float> mSpellAuraDuration;
    // Never written; the shared fallback that keeps returned string references valid for any
    // level.
    std::string mEmpty;
    // 15, 16
    SkillLevelList<std::string> mTargetFxPakName;
    SkillLevelList<std::string> mProjModImpactFxPakName;
    // Stays None unless the record names a buff type.
    CharacterBuff mCharBuffFxType = CharacterBuff::None;
    SkillLevelList<std::string> mCharFxPakOtherNames;
    SkillLevelList<std::string> mCharFxPakSelfNames;
    SkillLevelList<std::string> mEndBuffSelfNames;
    SkillLevelList<std::string> mEndBuffOtherNames;
    // 17, 18
    std::string mParticleEffectName1;
    std::string mParticleEffectAttach1;
    std::string mParticleEffectName2;
    std::string mParticleEffectAttach2;
    std::string mParticleEffectName3;
    std::string mParticleEffectAttach3;
    std::string mWarmUpEffectName;
    std::string mWarmUpEffectAttach;
    std::string mPropName1;
    std::string mPropName2;
    std::string mPuppetName;
    // 19, 20
    SkillLevelList<std::uint32_t> mChargeLevel;
    // Record seconds per charge count; the getter scales them by 1000.
    SkillLevelList<float> mChargeDuration;
    SkillLevelList<float> mChargeFactor;
    SkillLevelList<SkillProfile_Modifiers> mModifiers;
    // Returned for level 0 or when no blocks were loaded.
    SkillProfile_Modifiers mDefaultModifiers;
    SkillLevelList<SkillProfile_ProjectileModifiers> mProjectileModifiers;
    SkillProfile_ProjectileModifiers mDefaultProjectileModifiers;
    // 21-23
    SkillLevelList<float> mLifeBonus;
    SkillLevelList<float> mManaBonus;
    std::string mBonusEffectName;
    SkillLevelList<float> mSparkGap;
    SkillLevelList<float> mSparkChance;
    SkillLevelList<std::uint32_t> mSparkMaxNumber;
    std::string mLightningName;
    std::string mRagDollEffect;
    std::string mRagDollDirection;
    std::string mRagDollPush;
    std::string mRagDollElevation;
    SkillLevelList<float> mRagDollAmplification;
    // 24, 25
    SkillLevelList<float> mDamageAbsorption;
    SkillLevelList<float> mDamageAbsorptionPercent;
    std::vector<std::string> mRacialProfile;
    // Read inverted by IncludeRacialDamage.
    bool mExcludeRacialDamage = false;
    // Whole-number counts, returned as floats by GetSkillEnhancement.
    SkillLevelList<std::uint32_t> mAllSkillEnhancement;
    SkillLevelList<float> mContagionInterval;
    SkillLevelList<float> mContagionRadius;
    SkillLevelList<std::uint32_t> mContagionLimit;
    SkillLevelList<std::uint32_t> mContagionMaxSpread;
};

}  // namespace GAME
