/*
 * Keeps one character's combat rules loaded from a record: hit-region weights, designer formulas
 * and PTH thresholds with their damage modifiers. Each DesignerCalculate method stores its inputs
 * in m_*DV fields and then evaluates its formula. The formulas read those fields back by name
 * through GetDesignerVariable, since LoadRecord hands this manager to every parsed equation. The
 * Contribute and speed methods scale values by amounts that mDurationDamage tracks. Update runs
 * down the in-combat and block-recovery timers.
 */
#include "Game/rules/combat/CombatManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/combat/CombatAttribute.h"
#include "Game/rules/combat/CombatAttributeAccumulator.h"
#include "Game/rules/combat/CombatFilter.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

namespace {

// Indexed by CombatFormula value in LoadRecord and Evaluate, so its order must match that enum's.
constexpr const char* kFormulaKeys[] = {
#define GAME_COMBAT_FORMULA_KEY(Id, Key) Key,
    GAME_COMBAT_FORMULAS(GAME_COMBAT_FORMULA_KEY)
#undef GAME_COMBAT_FORMULA_KEY
};

// Read in this order from the record; each formula lands in its own slot.
constexpr CombatFormula kRecordOrder[] = {
    CombatFormula::PhysicalDamage,   CombatFormula::PierceDamage,
    CombatFormula::ElementalDamage,  CombatFormula::ElementalDurationDamage,
    CombatFormula::ArmorDGP,         CombatFormula::ArmorDLEP,
    CombatFormula::OffensiveAbility, CombatFormula::DefensiveAbility,
    CombatFormula::ProbabilityToHit, CombatFormula::MeleeBlock,
    CombatFormula::ProjectileBlock,  CombatFormula::ShieldDGB,
    CombatFormula::ShieldDLEB,       CombatFormula::NormalPTH,
};

// Entry i is read as region i, so the order must match CombatAttributeRegion's values.
constexpr const char* kRegionKeys[CombatManager::kRegions] = {
    "combatRegionFullyProtectedChance", "combatRegionUnprotectedChance", "combatRegionHeadChance",
    "combatRegionTorsoChance",          "combatRegionArmsChance",        "combatRegionLegsChance",
};

// Per thread: enabling trace on one thread leaves the others silent.
thread_local bool tTraceEnabled = false;

}  // namespace

CombatManager::CombatManager() = default;
CombatManager::~CombatManager() = default;

namespace {
// One switch shared by every manager through the singleton; critical-hit text starts enabled.
struct CriticalHitText {
    bool enabled = true;
};
}  // namespace

void CombatManager::SetCriticalHitTextEnabled(bool on) {
    Singleton<CriticalHitText>::Get().enabled = on;
}

bool CombatManager::IsCriticalHitTextEnabled() {
    return Singleton<CriticalHitText>::Get().enabled;
}

void CombatManager::SetTraceEnabled(bool on) {
    tTraceEnabled = on;
}

bool CombatManager::IsTraceEnabled() {
    return tTraceEnabled;
}

void CombatManager::Trace(const char* format, ...) {
    // Without an engine or with trace off, nothing is logged.
    if (!gEngine || !tTraceEnabled)
        return;
    va_list args;
    va_start(args, format);
    gEngine->LogV(0, kTraceChannel, format, args);
    va_end(args);
}

// Resolves formula variable names. The macro-listed m_ fields come first, then the three
// attributes, then character level. Unknown names return false. Without a character, attributes
// and level read 0.
bool CombatManager::GetDesignerVariable(const char* name, float& value) {
#define GAME_COMBAT_VARIABLE_READ(Name)  \
    if (std::strcmp(name, #Name) == 0) { \
        value = m_##Name;                \
        return true;                     \
    }
    GAME_COMBAT_VARIABLES(GAME_COMBAT_VARIABLE_READ)
#undef GAME_COMBAT_VARIABLE_READ
    const struct {
        const char* name;
        CharAttributeType type;
    } attributes[] = {{"strengthDV", CharAttributeType::Strength},
                      {"dexterityDV", CharAttributeType::Dexterity},
                      {"intelligenceDV", CharAttributeType::Intelligence}};
    for (const auto& attribute : attributes) {
        if (std::strcmp(name, attribute.name) == 0) {
            value = mCharacter ? mCharacter->GetTotalCharAttribute(attribute.type) : 0.0f;
            return true;
        }
    }
    if (std::strcmp(name, "characterLevelDV") == 0) {
        value = mCharacter ? static_cast<float>(mCharacter->GetCharLevel()) : 0.0f;
        return true;
    }
    return false;
}

void CombatManager::Load(const LoadTable& table) {
    // Missing keys give 0 for each bound, and a 0 range adds no hand damage.
    mHandMin = table.GetFloat("handHitDamageMin", 0.0f);
    mHandMax = table.GetFloat("handHitDamageMax", 0.0f);
    mFootMin = table.GetFloat("footHitDamageMin", 0.0f);
    mFootMax = table.GetFloat("footHitDamageMax", 0.0f);
    mEquipManager.Load(table);
}

void CombatManager::GetHandHitDamage(CombatAttributeAccumulator& accumulator) const {
    // Drawn from the accumulator's generator, so the value follows that attack's seed.
    const float damage = accumulator.GetRandomGen().FGenerate(mHandMin, mHandMax);
    if (damage > 0.0f)
        accumulator.AddDamage(std::make_unique<CombatAttributeDamage_BasePhysical>(
            CombatAttributeType::Physical, damage, 0.0f, true));
}

void CombatManager::LoadRecord(const std::string& fileName) {
    auto& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(fileName);
    const LoadTable table = objects.GetLoadTable(fileName);
    // Region weights are rebuilt from scratch on every load, never added to earlier ones.
    mRegionChances.clear();
    mRegionTotal = 0;
    for (std::size_t i = 0; i < kRegions; ++i) {
        // A negative chance is none: wrapped round, its region would take nearly every blow.
        // The draw takes the total as an int: a chance past what the total still holds is held
        // there, or the draw would fall below 1, onto a region of no chance.
        const int room = std::numeric_limits<int>::max() - static_cast<int>(mRegionTotal);
        // The third argument caps the read: if the total already sits 10 below the int maximum, a
        // chance of 50 is held at 10.
        const int read = table.GetIntAtMost(kRegionKeys[i], 0, room);
        const std::uint32_t chance = read > 0 ? static_cast<std::uint32_t>(read) : 0u;
        mRegionChances.emplace_back(static_cast<CombatAttributeRegion>(i), chance);
        mRegionTotal += chance;
    }
    for (CombatFormula formula : kRecordOrder) {
        const auto slot = static_cast<std::size_t>(formula);
        // A reload without a formula key clears any earlier formula. A failed parse also leaves
        // the slot empty, so Evaluate falls back.
        mFormulas[slot].reset();
        const std::string text = table.GetString(kFormulaKeys[slot]);
        if (text.empty())
            continue;
        auto equation = std::make_unique<DesignerEquation_Algebra>();
        // The record name and key identify the formula in parse messages.
        const std::string source = table.GetRecordName() + " " + kFormulaKeys[slot];
        if (equation->ParseEquation(text.c_str(), this, source.c_str()))
            mFormulas[slot] = std::move(equation);
        else if (gEngine)
            gEngine->Log(1, "-=- Combat Manager Equation load failure : %s", kFormulaKeys[slot]);
    }
    char key[32];
    for (std::size_t i = 0; i < kThresholds; ++i) {
        // Keys run from pthThreshold1 to the kThresholds-th; missing keys give 0.
        std::snprintf(key, sizeof key, "pthThreshold%zu", i + 1);
        mThresholds[i] = table.GetFloat(key, 0.0f);
        std::snprintf(key, sizeof key, "pthDamageModifier%zu", i + 1);
        mModifiers[i] = table.GetFloat(key, 0.0f);
    }
}

void CombatManager::AssignParent(Character* character) {
    mCharacter = character;
    // The duration damage and equipment share this owner, so AssignParent must run before either
    // is used.
    mDurationDamage.SetOwner(character);
    mEquipManager.AttachParent(character);
}

void CombatManager::Update(int ms) {
    // Counted down every frame, in combat or not, for however long: held at the int range's end.
    mInCombatLeft = SaturatedInt(std::int64_t{mInCombatLeft} - ms);
    if (mInCombatLeft < 1)
        mState = CombatManager_State::NotInCombat;
    if (mBlockRecoveryLeft > 0)
        mBlockRecoveryLeft -= ms;
    mDurationDamage.Update(ms);
}

void CombatManager::AddCombatFilter(CombatFilter* filter) {
    // Null and duplicate filters are ignored; the manager keeps the pointer and never deletes it
    // here.
    if (filter && std::find(mFilters.begin(), mFilters.end(), filter) == mFilters.end())
        mFilters.push_back(filter);
}

void CombatManager::RemoveCombatFilter(CombatFilter* filter) {
    // Removes every occurrence; an absent filter changes nothing.
    std::erase(mFilters, filter);
}

void CombatManager::ImDying() {
    mDurationDamage.DelayedClearHack();
    mState = CombatManager_State::NotInCombat;
    // Leaving combat at once instead of waiting for the countdown.
    mInCombatLeft = 0;
}

void CombatManager::GiveBonus(const Bonus& bonus, std::uint32_t characterId) {
    // Id 0 stands for no character, and an id with no living object gets nothing.
    if (characterId == 0)
        return;
    if (auto* character = Singleton<ObjectManager>::Get().GetObject<Character>(characterId))
        character->TakeBonus(bonus, false, 0);
}

namespace {

float Slowed(float value, float percent) {
    // A percent of 30 gives value * 0.7; over 100 the result turns negative, which only the
    // ability methods clamp to 0.
    return value * (1.0f - percent * 0.01f);
}

}  // namespace

float CombatManager::GetRunSpeed(float speed) const {
    return Slowed(speed, mDurationDamage.GetFixedDamage(CombatAttributeType::RunSpeed));
}

float CombatManager::GetAttackSpeed(float speed) const {
    return Slowed(speed, mDurationDamage.GetFixedDamage(CombatAttributeType::AttackSpeed));
}

float CombatManager::ContributeSpellCastSpeed(float speed) const {
    return Slowed(speed, mDurationDamage.GetFixedDamage(CombatAttributeType::SpellCastSpeed));
}

float CombatManager::ContributeOffensiveAbility(float oa) const {
    return std::max(
        Slowed(oa, mDurationDamage.GetFixedDamage(CombatAttributeType::OffensiveAbility)), 0.0f);
}

float CombatManager::ContributeDefensiveAbility(float da) const {
    return std::max(
        Slowed(da, mDurationDamage.GetFixedDamage(CombatAttributeType::DefensiveAbility)), 0.0f);
}

// These return the tracked amounts as they are, with no scaling.
float CombatManager::ContributeOffensiveReduction() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::OffensiveReduction);
}

float CombatManager::ContributeDefensiveReduction() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::DefensiveReduction);
}

float CombatManager::ContributeFumbleDamage() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::Fumble);
}

float CombatManager::ContributeProjectileFumbleDamage() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::ProjectileFumble);
}

float CombatManager::ContributeTotalDamageReductionPercent() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::TotalDamageReductionPercent);
}

float CombatManager::ContributeTotalDamageReductionAbsolute() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::TotalDamageReductionAbsolute);
}

float CombatManager::ContributeTotalResistanceReductionPercent() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::TotalResistanceReductionPercent);
}

float CombatManager::ContributeTotalResistanceReductionAbsolute() const {
    return mDurationDamage.GetFixedDamage(CombatAttributeType::TotalResistanceReductionAbsolute);
}

float CombatManager::GetRegionChance(CombatAttributeRegion region) const {
    // Linear search; before LoadRecord, or for a region not listed, the chance is 0.
    for (const auto& [which, chance] : mRegionChances) {
        if (which == region)
            return static_cast<float>(chance);
    }
    return 0.0f;
}

CombatAttributeRegion CombatManager::PickRegion(RandomUniform& gen) const {
    // For weights 10, 0, 20, 40, 20, 10 (total 100), r = 25 passes sums 10, 10 and 30, landing on
    // Head. A zero weight never adds to the sum, so its region is never reached.
    const int r = gen.IGenerate(1, static_cast<int>(mRegionTotal));
    std::int64_t sum = 0;
    for (const auto& [region, chance] : mRegionChances) {
        sum += chance;
        if (sum >= r)
            return region;
    }
    // Returned only if the walk ends without reaching r.
    return CombatAttributeRegion::FullyProtected;
}

float CombatManager::Evaluate(CombatFormula formula, float fallback) const {
    const auto& equation = mFormulas[static_cast<std::size_t>(formula)];
    // Without a parsed formula, the caller's fallback is returned unchanged.
    return equation ? (*equation)() : fallback;
}

float CombatManager::DesignerCalculatePhysicalDamage(float x) {
    // Each method stores its input where the formula reads it, so with no formula the input passes
    // through unchanged.
    m_physicalDamageDV = x;
    return Evaluate(CombatFormula::PhysicalDamage, x);
}

float CombatManager::DesignerCalculatePierceDamage(float x) {
    m_pierceDamageDV = x;
    return Evaluate(CombatFormula::PierceDamage, x);
}

float CombatManager::DesignerCalculateElementalDamage(float x) {
    m_elementalDamageDV = x;
    return Evaluate(CombatFormula::ElementalDamage, x);
}

float CombatManager::DesignerCalculateElementalDurationDamage(float x) {
    // Shares the elemental variable with ElementalDamage, so both formulas read the same name.
    m_elementalDamageDV = x;
    return Evaluate(CombatFormula::ElementalDurationDamage, x);
}

float CombatManager::DesignerCalculateOffensiveAbility(float bonus) {
    m_bonusDV = bonus;
    if (mCharacter) {
        // Character attributes are refreshed only with a character; otherwise the last stored
        // values stay.
        m_offensiveAbilityDV =
            mCharacter->GetTotalCharAttribute(CharAttributeType::OffensiveAbility);
        m_offensiveAbilityModifierDV =
            mCharacter->GetTotalCharAttribute(CharAttributeType::OffensiveAbilityModifier);
    }
    // No formula gives 0, and a negative formula result is raised to 0 before slows apply.
    return ContributeOffensiveAbility(
        std::max(Evaluate(CombatFormula::OffensiveAbility, 0.0f), 0.0f));
}

float CombatManager::DesignerCalculateDefensiveAbility(float bonus) {
    m_bonusDV = bonus;
    if (mCharacter) {
        m_defensiveAbilityDV =
            mCharacter->GetTotalCharAttribute(CharAttributeType::DefensiveAbility);
        m_defensiveAbilityModifierDV =
            mCharacter->GetTotalCharAttribute(CharAttributeType::DefensiveAbilityModifier);
    }
    return ContributeDefensiveAbility(
        std::max(Evaluate(CombatFormula::DefensiveAbility, 0.0f), 0.0f));
}

float CombatManager::DesignerCalculateProbabilityToHit(float oa, float da) {
    m_offensiveAbilityDV = oa;
    m_defensiveAbilityDV = da;
    // No formula gives a PTH of 0.
    const float pth = Evaluate(CombatFormula::ProbabilityToHit, 0.0f);
    Trace("    PTH Offensive Ability %f\n", static_cast<double>(oa));
    Trace("    PTH Defensive Ability %f\n", static_cast<double>(da));
    Trace("    PTH %f\n", static_cast<double>(pth));
    return pth;
}

float CombatManager::DesignerCalculatePhysicalDamageDefense(float damage, float protection,
                                                            float absorbed, float bonus) {
    // No protection leaves damage untouched and keeps the absorption ratio from dividing by 0.
    if (protection <= 0.0f)
        return damage;
    const float absorption = absorbed / protection;
    m_physicalDamageDV = damage;
    // For example, protection 100 with bonus 0.2 gives 120, so damage up to 120 uses the ArmorDLEP
    // formula.
    m_sumProtectionDV = protection + protection * bonus;
    m_sumAbsorptionDV = absorption + absorption * bonus;
    Trace("    protection = %f\n", static_cast<double>(protection));
    Trace("    protectionAbsorption = %f\n", static_cast<double>(absorbed));
    Trace("    absorption = %f\n", static_cast<double>(absorption));
    Trace("    bonus = %f\n", static_cast<double>(bonus));
    Trace("    modified protection = %f\n", static_cast<double>(m_sumProtectionDV));
    Trace("    modified absorption = %f\n", static_cast<double>(m_sumAbsorptionDV));
    const CombatFormula formula =
        damage <= m_sumProtectionDV ? CombatFormula::ArmorDLEP : CombatFormula::ArmorDGP;
    return std::max(Evaluate(formula, damage), 0.0f);
}

bool CombatManager::BlockTest(CombatFormula formula, const char* kind, float blockChance,
                              float blockModifier, float pth, RandomUniform& gen) {
    m_probabilityToHitDV = pth;
    m_blockChanceDV = blockChance;
    m_blockChanceModifierDV = blockModifier;
    // Without its formula the chance is 0: the shield never blocks.
    const float chance = Evaluate(formula, 0.0f);
    const float r = gen.FGenerate(1.0f, 100.0f);
    Trace("    %s Block Chance %f\n", kind, static_cast<double>(blockChance));
    Trace("    %s Block Chance Modifiers %f\n", kind, static_cast<double>(blockModifier));
    Trace("    %s Block PTH %f\n", kind, static_cast<double>(pth));
    Trace("    %s Block Chance %f, Random Chance (%f)\n", kind, static_cast<double>(chance),
          static_cast<double>(r));
    const bool blocked = chance >= r;
    Trace("    %s Block %s\n", kind, blocked ? "True" : "False");
    return blocked;
}

bool CombatManager::DesignerCalculateMeleeBlockChance(float blockChance, float blockModifier,
                                                      float pth, RandomUniform& gen) {
    return BlockTest(CombatFormula::MeleeBlock, "Melee", blockChance, blockModifier, pth, gen);
}

bool CombatManager::DesignerCalculateProjectileBlockChance(float blockChance, float blockModifier,
                                                           float pth, RandomUniform& gen) {
    return BlockTest(CombatFormula::ProjectileBlock, "Projectile", blockChance, blockModifier, pth,
                     gen);
}

float CombatManager::DesignerCalculateShieldBlockDamageReduction(float damage, float shieldDefense,
                                                                 float shieldAbsorption) {
    m_damageDV = damage;
    m_shieldDefenseDV = shieldDefense;
    m_shieldAbsorptionDV = shieldAbsorption;
    // Damage equal to the shield defense counts as not greater; a missing formula lets the full
    // damage through.
    const bool greater = damage > shieldDefense;
    const CombatFormula formula = greater ? CombatFormula::ShieldDGB : CombatFormula::ShieldDLEB;
    if (!HasFormula(formula))
        return damage;
    Trace(greater ? "    Shield Block Reduction (Damage > Block)\n"
                  : "    Shield Block Reduction (Damage <= Block)\n");
    const float result = std::max(Evaluate(formula, damage), 0.0f);
    Trace("           Damage (%f) Result (%f)\n", static_cast<double>(damage),
          static_cast<double>(result));
    return result;
}

float CombatManager::CalculateDamageModifier(float pth, float roll) {
    Trace("    PTH %f, Rand Seed %f\n", static_cast<double>(pth), static_cast<double>(roll));
    // The miss test runs only when pth is below mMissScale. With a scale of 100, a pth of 70 and a
    // roll of 0.8, 80 > 70 misses.
    if (pth < mMissScale) {
        const float r = roll * mMissScale;
        Trace("    PTH Random Number %f\n", static_cast<double>(r));
        if (r > pth) {
            Trace("    PTH Missed Hit\n");
            return 0.0f;
        }
    }
    // At or below the first threshold the NormalPTH formula decides, with 0.75 when it is missing.
    if (pth <= mThresholds[0]) {
        m_probabilityToHitDV = pth;
        const float result = Evaluate(CombatFormula::NormalPTH, 0.75f);
        Trace("    PTH Modifier Equation result %f\n", static_cast<double>(result));
        return result;
    }
    // Thresholds are searched from highest down, and the first one r exceeds gives its modifier.
    // Thresholds 90, 120, 150 with modifiers 1, 1.5, 2 and pth 160, roll 0.8 give r = 128, hence
    // 1.5.
    const float r = pth * roll;
    Trace("    PTH Random Number %f\n", static_cast<double>(r));
    Trace("    PTH Uber Hit\n");
    float result = mModifiers[0];
    for (std::size_t i = kThresholds - 1; i > 0; --i) {
        if (r > mThresholds[i]) {
            result = mModifiers[i];
            break;
        }
    }
    Trace("    PTH Modifier value %f\n", static_cast<double>(result));
    return result;
}

bool CombatManager::ChanceTest(float chance, RandomUniform& gen, const char* caused,
                               const char* notMet) {
    // A chance of 0 or less consumes no draw from the generator.
    if (chance <= 0.0f)
        return false;
    const float x = gen.FGenerate(0.0f, 100.0f);
    // Draws lie in [0, 100), so a chance of 100 or more always succeeds.
    if (x < chance) {
        Trace("    ^y%s Chance (%f) caused a %s\n", caused, static_cast<double>(chance), notMet);
        return true;
    }
    Trace("    ^y%s Chance (%f) not met (%f)\n", caused, static_cast<double>(chance),
          static_cast<double>(x));
    return false;
}

bool CombatManager::CanIDodgeAttack(RandomUniform& gen) {
    const float chance =
        mCharacter ? mCharacter->GetTotalCharAttribute(CharAttributeType::DodgePercent) : 0.0f;
    return ChanceTest(chance, gen, "Dodge", "miss");
}

bool CombatManager::CanIDeflectProjectile(RandomUniform& gen) {
    const float chance =
        mCharacter ? mCharacter->GetTotalCharAttribute(CharAttributeType::DeflectProjectile) : 0.0f;
    return ChanceTest(chance, gen, "Deflect Projectile", "deflection");
}

// Returns false when racial defense or a filter absorbs the whole amount. It returns true when
// damage is applied, when there is none, or when there is no character.
bool CombatManager::ApplyDamage(float damage, const PlayStatsDamageType& kind,
                                CombatAttributeType type) {
    // Not a number (a record's formula dividing 0 by 0) is no damage either.
    if (!(damage > 0.0f))
        return true;
    if (mCharacter)
        mCharacter->FireAbsEffect(type);
    if (mRacialDefense.absolute > 0.0f) {
        // The racial pool is shared by every ApplyDamage call in one attack. With a pool of 15,
        // damage 10 is absorbed and leaves 5, so a later 8 lets 3 through.
        const float taken = std::min(mRacialDefense.absolute, damage);
        Trace("^y  Racial Bonus Defense (%f) filtered (%f) damage\n",
              static_cast<double>(mRacialDefense.absolute), static_cast<double>(taken));
        mRacialDefense.absolute -= taken;
        damage -= taken;
        if (damage <= 0.0f)
            return false;
    }
    for (CombatFilter* filter : mFilters) {
        // Filters act in the order they were added, and the first to bring damage to 0 or less
        // stops the rest.
        damage = filter->ModifyDamage(damage, type);
        if (damage <= 0.0f)
            return false;
    }
    if (!mCharacter)
        return true;
    mCharacter->SubtractLife(damage, kind);
    Trace("^y    Damage %f to Defender 0x%x\n", static_cast<double>(damage),
          mCharacter->GetObjectId());
    if (gGameEngine)
        gGameEngine->RegisterDamage(mCharacter->GetObjectId(), mLastAttacker, damage);
    return true;
}

}  // namespace GAME
