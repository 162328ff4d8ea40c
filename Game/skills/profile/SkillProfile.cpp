/*
 * Reads one skill record into a SkillProfile and answers per-level attribute queries by forwarding
 * them to stores built from that record. LoadProfile reads scalars directly and per-level lists
 * through the Read overloads, chosen by the list's element type. Counts that size spawns go
 * through ReadCounts with a ceiling. Weapon and damage qualifiers come from lookup tables keyed by
 * record booleans, and each attribute store is rebuilt through LoadStore. Order matters inside
 * LoadProfile: mMaxLevel is read before mUltimateLevel is raised to it, and mUltimateLevel is set
 * before LoadModifiers sizes its blocks from it.
 */
#include "Game/skills/profile/SkillProfile.h"

#include "Engine/records/LoadTable.h"
#include "Game/core/GameEngine.h"
#include "Game/items/ItemClassification.h"
#include "Game/rules/CharAttributeStore.h"
#include "Game/rules/DefenseAttributeStore.h"
#include "Game/rules/SkillAttribute.h"
#include "Game/rules/damage/DamageAttributeStore.h"
#include "Game/rules/damage/RetaliationAttributeStore.h"

namespace GAME {

namespace {

// The staff-less magical implements have no item kind of their own yet.
constexpr Weapon_Type kWeaponMagical = static_cast<Weapon_Type>(8);

// A record boolean key and the weapon type it adds when true; types are appended in table order.
struct WeaponQualifier {
    const char* key;
    Weapon_Type type;
};
constexpr WeaponQualifier kWeaponQualifiers[] = {
    {"Sword", Weapon_Type::Sword}, {"Axe", Weapon_Type::Axe},       {"Bow", Weapon_Type::Bow},
    {"Spear", Weapon_Type::Spear}, {"Mace", Weapon_Type::Mace},     {"Staff", Weapon_Type::Staff},
    {"Magical", kWeaponMagical},   {"Shield", Weapon_Type::Shield},
};

// A record boolean key, the damage type it qualifies and the display tag pushed alongside it.
struct DamageQualifier {
    const char* key;
    CombatAttributeType type;
    const char* tag;
};
constexpr DamageQualifier kDamageQualifiers[] = {
    {"physicalDamageQualifier", CombatAttributeType::Physical, "tagQualifyingDamagePhysical"},
    {"pierceDamageQualifier", CombatAttributeType::Pierce, "tagQualifyingDamagePierce"},
    {"lightningDamageQualifier", CombatAttributeType::Lightning, "tagQualifyingDamageLightning"},
    {"fireDamageQualifier", CombatAttributeType::Fire, "tagQualifyingDamageFire"},
    {"coldDamageQualifier", CombatAttributeType::Cold, "tagQualifyingDamageCold"},
    {"poisonDamageQualifier", CombatAttributeType::Poison, "tagQualifyingDamagePoison"},
    {"lifeDamageQualifier", CombatAttributeType::Life, "tagQualifyingDamageLife"},
    {"bleedingDamageQualifier", CombatAttributeType::Bleeding, "tagQualifyingDamageBleeding"},
};

// Overloads are picked by the list's element type, so each list is filled by the array getter of
// matching kind, one entry per skill level starting at level 1.
void Read(const LoadTable& record, const char* key, SkillLevelList<float>& list) {
    record.GetFloatArray(key, list.values);
}
void Read(const LoadTable& record, const char* key, SkillLevelList<std::uint32_t>& list) {
    record.GetUIntArray(key, list.values);
}
void Read(const LoadTable& record, const char* key, SkillLevelList<std::string>& list) {
    record.GetStringArray(key, list.values);
}
// Each entry is held to at most `most` through HoldAtMost, which also gets the key. A
// spawnObjectsNumberOfRings entry of 40 with most 16 is stored as 16.
void ReadCounts(const LoadTable& record, const char* key, SkillLevelList<std::uint32_t>& list,
                int most) {
    record.GetUIntArray(key, list.values);
    for (std::uint32_t& count : list.values)
        count = static_cast<std::uint32_t>(record.HoldAtMost(key, count, most));
}

// Rings of a wall, each as many places as its spacing gives: a few rings already close a
// crowd in, and a degree apart is denser than any wall stands.
constexpr int kMostWallRings = 16;
// The floor passed to GetFloatAtLeast for spawnObjectsSpacingAngle.
constexpr float kLeastWallSpacing = 1.0f;

// The profile keeps a modifier block per level up to the ultimate level, so a level beyond
// any real skill's reach is refused rather than allocated.
constexpr int kLevelLimit = 1000;

// The read is capped at kLevelLimit, and negatives are raised to 0 before the unsigned cast. A
// record value of -3 gives 0, and 5000 gives at most 1000.
std::uint32_t ReadLevel(const LoadTable& record, const char* key) {
    return static_cast<std::uint32_t>(std::max(record.GetIntAtMost(key, 0, kLevelLimit), 0));
}

template <class Store>
std::shared_ptr<Store> LoadStore(const LoadTable& record) {
    auto store = std::make_shared<Store>();
    store->Load(record);
    return store;
}

}  // namespace

// Every store pointer is non-null from construction, so the dereferencing getters and the
// accumulator forwarders work on a profile that was never loaded.
SkillProfile::SkillProfile()
    : mCharAttributes(std::make_shared<CharAttributeStore_Skill>()),
      mCharAttributesPenalty(std::make_shared<CharAttributeStore_SkillPenalty>()),
      mSkillAttributes(std::make_shared<SkillAttributeStore_Skill>()),
      mDamageAttributes(std::make_shared<DamageAttributeStore_Skill>()),
      mRetaliationAttributes(std::make_shared<RetaliationAttributeStore_Skill>()),
      mDefenseAttributes(std::make_shared<DefenseAttributeStore_Skill>()),
      mRacialBonus(std::make_shared<RacialBonus>()) {}

SkillProfile::~SkillProfile() = default;
SkillProfile::SkillProfile(const SkillProfile&) = default;
SkillProfile& SkillProfile::operator=(const SkillProfile&) = default;

void SkillProfile::LoadProfile(const LoadTable& r) {
    mDisplayNameTag = r.GetString("skillDisplayName");
    mBaseDescriptionTag = r.GetString("skillBaseDescription");
    // The tier is turned into a mastery level by the engine, not stored as read.
    mMasteryLevelRequirement = gGameEngine->GetSkillMasteryLevel(r.GetUInt("skillTier"));
    mPetDisplayable = r.GetBool("isPetDisplayable");
    mMaxLevel = ReadLevel(r, "skillMaxLevel");
    // Ultimate is never below max. A record with max 12 and no ultimate gives 12 for both.
    mUltimateLevel = std::max(ReadLevel(r, "skillUltimateLevel"), mMaxLevel);
    LoadQualifiers(r);
    r.GetStringArray("skillDependancy", mSkillDependancy);
    mUpBitmapName = r.GetString("skillUpBitmapName");
    mDownBitmapName = r.GetString("skillDownBitmapName");
    r.GetStringArray("skillConnectionOn", mConnectorsOn);
    r.GetStringArray("skillConnectionOff", mConnectorsOff);
    mSpecialAnimationName = Name::Create(r.GetString("skillSpecialAnimationName"));
    // A negative or missing count becomes 0, which GetNumberOfProjectiles later reports as 1. The
    // count is capped at kMostPerSkillUse.
    mNumberOfProjectiles = static_cast<std::uint32_t>(
        std::max(r.GetIntAtMost("skillProjectileNumber", 0, kMostPerSkillUse), 0));
    mProjectileTargetsGroundOnly = r.GetBool("skillProjectileTargetGroundOnly");
    Read(r, "skillProjectileName", mProjectileName);
    mProjectileUsesAllDamages = r.GetBool("projectileUsesAllDamage");
    Read(r, "skillProjectileHitTimeToLive", mProjectileHitTimeToLive);
    Read(r, "skillProjectileMissTimeToLive", mProjectileMissTimeToLive);
    Read(r, "skillChanceWeight", mChanceWeight);
    Read(r, "lifeMonitorPercent", mLifeMonitorPercent);
    Read(r, "expansionTime", mExpansionTime);
    mRadiusMagicName = r.GetString("radiusMagicName");
    mRadiusEffectName = r.GetString("radiusEffectName");
    Read(r, "onHitActivationChance", mOnHitActivationChance);
    // Seconds become truncated, saturated milliseconds. 0.25 gives 250.
    mActorScaleTime = ToMilliseconds(r.GetFloat("actorScaleTime"));
    mActorScale = r.GetFloat("actorScale");
    LoadModifiers(r);
    mWarmUpSound = r.GetString("skillWarmUpSound");
    mSwipeSound = r.GetString("skillSwipeSound");
    mHitSound = r.GetString("skillHitSound");
    mActivateSound = r.GetString("skillActivatedSound");
    mDeactivateSound = r.GetString("skillDeactivatedSound");
    mCastSound = r.GetString("skillCastSound");
    mUnCastSound = r.GetString("skillUnCastSound");
    mSkillSound1 = r.GetString("skillSound1");
    mSkillSound2 = r.GetString("skillSound2");
    Read(r, "weaponEnchantment", mWeaponEnchantment);
    mActivatedAuraName = r.GetString("skillActivatedAuraName");
    mCastAuraName = r.GetString("skillCastAuraName");
    Read(r, "skillChargeAura", mChargeAura);
    mSpellAuraName = r.GetString("skillSpellAura");
    Read(r, "skillSpellAuraDuration", mSpellAuraDuration);
    Read(r, "targetFxPakName", mTargetFxPakName);
    Read(r, "projModImpactFxPakName", mProjModImpactFxPakName);
    // An empty or missing name leaves mCharBuffFxType as it was, None on a fresh profile.
    if (const std::string buff = r.GetString("charBuffFxType"); !buff.empty())
        mCharBuffFxType = ConvertFxBuffName(buff);
    mParticleEffectName1 = r.GetString("particleEffectName1");
    mParticleEffectAttach1 = r.GetString("particleEffectAttachPoint1");
    mParticleEffectName2 = r.GetString("particleEffectName2");
    mParticleEffectAttach2 = r.GetString("particleEffectAttachPoint2");
    mParticleEffectName3 = r.GetString("particleEffectName3");
    mParticleEffectAttach3 = r.GetString("particleEffectAttachPoint3");
    mWarmUpEffectName = r.GetString("warmUpEffectName");
    mWarmUpEffectAttach = r.GetString("warmUpEffectAttachPoint");
    Read(r, "charFxPakOtherNames", mCharFxPakOtherNames);
    Read(r, "charFxPakSelfNames", mCharFxPakSelfNames);
    Read(r, "endBuffSelfNames", mEndBuffSelfNames);
    Read(r, "endBuffOtherNames", mEndBuffOtherNames);
    mPropName1 = r.GetString("propName1");
    mPropName2 = r.GetString("propName2");
    mPuppetName = r.GetString("puppetName");
    Read(r, "skillChargeLevel", mChargeLevel);
    Read(r, "skillChargeDuration", mChargeDuration);
    Read(r, "skillChargeFactor", mChargeFactor);
    mAllowsWarmUp = r.GetBool("skillAllowsWarmUp");
    Read(r, "skillLifeBonus", mLifeBonus);
    Read(r, "skillManaBonus", mManaBonus);
    mBonusEffectName = r.GetString("skillBonusEffectName");
    Read(r, "spawnObjects", mSpawnObjects);
    Read(r, "spawnObjectsTimeToLive", mSpawnObjectsTimeToLive);
    ReadCounts(r, "spawnObjectsNumberOfRings", mSpawnObjectsNumberOfRings, kMostWallRings);
    // The record's angle is held at no less than kLeastWallSpacing.
    mSpawnObjectsSpacingAngle =
        r.GetFloatAtLeast("spawnObjectsSpacingAngle", 0.0f, kLeastWallSpacing);
    mSpawnObjectsDistanceInnerCircle = r.GetFloat("spawnObjectsDistanceInnerCircle");
    mSpawnObjectsDistanceIncrement = r.GetFloat("spawnObjectsDistanceIncrement");
    // Pet and spark counts share the per-use ceiling used for projectiles.
    ReadCounts(r, "petLimit", mPetLimit, kMostPerSkillUse);
    ReadCounts(r, "petBurstSpawn", mPetBurstSpawn, kMostPerSkillUse);
    Read(r, "sparkGap", mSparkGap);
    Read(r, "sparkChance", mSparkChance);
    ReadCounts(r, "sparkMaxNumber", mSparkMaxNumber, kMostPerSkillUse);
    mLightningName = r.GetString("lightningName");
    mRagDollEffect = r.GetString("ragDollEffect");
    mRagDollDirection = r.GetString("ragDollDirection");
    mRagDollPush = r.GetString("ragDollPush");
    mRagDollElevation = r.GetString("ragDollElevation");
    Read(r, "ragDollAmplification", mRagDollAmplification);
    // Each store reads the whole record for itself; the defaults made in the constructor are
    // dropped here.
    mCharAttributes = LoadStore<CharAttributeStore_Skill>(r);
    mCharAttributesPenalty = LoadStore<CharAttributeStore_SkillPenalty>(r);
    mSkillAttributes = LoadStore<SkillAttributeStore_Skill>(r);
    mDamageAttributes = LoadStore<DamageAttributeStore_Skill>(r);
    mRetaliationAttributes = LoadStore<RetaliationAttributeStore_Skill>(r);
    mDefenseAttributes = LoadStore<DefenseAttributeStore_Skill>(r);
    mRacialBonus = LoadStore<RacialBonus>(r);
    mExcludeRacialDamage = r.GetBool("excludeRacialDamage");
    Read(r, "damageAbsorption", mDamageAbsorption);
    Read(r, "damageAbsorptionPercent", mDamageAbsorptionPercent);
    r.GetStringArray("racialProfile", mRacialProfile);
    mNotDispelable = r.GetBool("notDispelable");
    Read(r, "allSkillEnhancement", mAllSkillEnhancement);
    Read(r, "contagionInterval", mContagionInterval);
    Read(r, "contagionRadius", mContagionRadius);
    Read(r, "contagionLimit", mContagionLimit);
    Read(r, "contagionMaxSpread", mContagionMaxSpread);
}

void SkillProfile::LoadQualifiers(const LoadTable& r) {
    // Both lists are cleared first, so loading the same profile again does not duplicate
    // qualifiers.
    mQualifyingWeapons.clear();
    for (const auto& weapon : kWeaponQualifiers)
        if (r.GetBool(weapon.key))
            mQualifyingWeapons.push_back(weapon.type);
    mDualWieldOnly = r.GetBool("dualWieldOnly");

    mQualifyingDamage.clear();
    mQualifyingDamageTags.clear();
    for (const auto& damage : kDamageQualifiers) {
        if (r.GetBool(damage.key)) {
            mQualifyingDamage.push_back(damage.type);
            mQualifyingDamageTags.emplace_back(damage.tag);
        }
    }
    // Elemental adds three types but only one tag, so the type and tag lists are not
    // index-aligned. Fire plus elemental gives types {Fire, Fire, Cold, Lightning} and tags {fire
    // tag, elemental tag}; the repeated Fire is harmless to the search in IsQualifyingDamage.
    if (r.GetBool("elementalDamageQualifier")) {
        mQualifyingDamage.insert(
            mQualifyingDamage.end(),
            {CombatAttributeType::Fire, CombatAttributeType::Cold, CombatAttributeType::Lightning});
        mQualifyingDamageTags.emplace_back("tagQualifyingDamageElemental");
    }
}

// One block of each kind per level up to the ultimate level, so both lists always cover every
// level a skill can reach.
void SkillProfile::LoadModifiers(const LoadTable& r) {
    // Block index 0 holds level 1, matching SkillLevelList. An ultimate level of 0 leaves both
    // lists empty, so every level reads the default blocks.
    mModifiers.values.assign(mUltimateLevel, SkillProfile_Modifiers());
    mProjectileModifiers.values.assign(mUltimateLevel, SkillProfile_ProjectileModifiers());
    for (std::uint32_t index = 0; index < mUltimateLevel; ++index) {
        // Each block is handed its zero-based index and reads its own entries for that level from
        // the record.
        mModifiers.values[index].Load(r, index);
        mProjectileModifiers.values[index].Load(r, index);
    }
}

std::uint32_t SkillProfile::GetNumberOfProjectiles() const {
    // A record that names no projectile count still fires one.
    return mNumberOfProjectiles == 0 ? 1 : mNumberOfProjectiles;
}

bool SkillProfile::IsQualifyingDamage(CombatAttributeType type) const {
    // A linear search over the few qualifying types; a non-empty list that lacks the type refuses
    // it.
    return mQualifyingDamage.empty() ||
           std::find(mQualifyingDamage.begin(), mQualifyingDamage.end(), type) !=
               mQualifyingDamage.end();
}

void SkillProfile::GetCharAttributes(CharAttributeAccumulator& accumulator, unsigned level) const {
    // This and the forwarders below add the store's contribution at the given level to the
    // caller's accumulator and keep no state of their own.
    mCharAttributes->AddToAccumulator(accumulator, level);
}

void SkillProfile::GetCharAttributesPenalty(CharAttributeAccumulator& accumulator,
                                            unsigned level) const {
    mCharAttributesPenalty->AddToAccumulator(accumulator, level);
}

void SkillProfile::GetSkillAttributes(SkillAttributeAccumulator& accumulator,
                                      unsigned level) const {
    mSkillAttributes->AddToAccumulator(accumulator, level);
}

void SkillProfile::GetOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator,
                                                unsigned level) const {
    mDamageAttributes->AddDamageToAccumulator(accumulator, level);
}

void SkillProfile::GetOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator,
                                                  unsigned level) const {
    mDamageAttributes->AddModifierToAccumulator(accumulator, level);
}

void SkillProfile::GetRetaliationAttributes(CombatAttributeAccumulator& accumulator,
                                            unsigned level) const {
    mRetaliationAttributes->AddDamageToAccumulator(accumulator, level);
    mRetaliationAttributes->AddModifierToAccumulator(accumulator, level);
}

void SkillProfile::GetDefenseAttributes(CombatAttributeAccumulator& accumulator,
                                        unsigned level) const {
    mDefenseAttributes->AddToAccumulator(accumulator, level);
}

void SkillProfile::GetRacialBonusDamage(const std::vector<std::string>& races,
                                        RacialBonus_Damage& bonus, unsigned level) const {
    mRacialBonus->ContributeDamage(races, bonus, level);
}

void SkillProfile::GetRacialBonusDefense(const std::vector<std::string>& races,
                                         RacialBonus_Defense& bonus, unsigned level) const {
    mRacialBonus->ContributeDefense(races, bonus, level);
}

}  // namespace GAME
