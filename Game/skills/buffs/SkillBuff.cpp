/*
 * Skill buffs carried by a character. Install registers the buff as a combat filter, applies its
 * all-skill level augment and its other effects, and UnInstall undoes each of these. Each update
 * counts the time to live down and, once it drops below zero, asks the skill services to remove
 * the buff by name; a dispel does the same unless the profile forbids it. While active, the buff
 * feeds its attributes into the passive accumulators, and the absorption values, refreshed on
 * every active update, shape incoming damage. The passive kinds add a periodic immobilize hold and
 * a shield whose spent pool ends the buff.
 */
#include "Game/skills/buffs/SkillBuff.h"

#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/rules/duration/DurationDamageManager.h"
#include "Game/skills/buffs/ShieldRule.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(SkillBuff, Skill)
RTTI_IMPLEMENT(SkillBuff_Passive, SkillBuff)
RTTI_IMPLEMENT(SkillBuff_BuffImmobilize, SkillBuff_Passive)
RTTI_IMPLEMENT(SkillBuff_PassiveShield, SkillBuff_Passive)

SkillBuff::SkillBuff() {
    SetTypeText("^bSkill Buff");
    SetPrimary(false);
    SetSecondary(false);
    // A buff never costs mana.
    SetIgnoreMana(true);
    SetLevelSource(LevelSource::ActiveSubLevel);
}

SkillBuff::~SkillBuff() = default;

// Sets both the remaining and the total time; a total of 0 marks a buff with no limit, which
// Update never counts down.
void SkillBuff::SetTimeToLive(int ms) {
    mTimeToLive = ms;
    mTimeToLiveTotal = ms;
}

// Null without a manager or when the manager offers no services; RemoveUnlessNotDispelable then
// removes the buff directly on the carrier.
SkillServicesBase* SkillBuff::Services() const {
    return HasManager() ? GetManager()->GetSkillServices() : nullptr;
}

void SkillBuff::RequestRemoval() const {
    // A copy: where the command runs at once the buff, and its name, are gone before it returns.
    if (SkillServicesBase* services = Services())
        services->RemoveSkillBuff(std::string(GetObjectName()));
}

void SkillBuff::RemoveUnlessNotDispelable() const {
    // A profile marked not dispelable makes every dispel a no-op.
    if (GetSkillProfile().GetNotDispelSetting())
        return;
    if (Services()) {
        RequestRemoval();
        return;
    }
    // A dispel runs on every machine (inside a target result): the copy here goes at once as
    // well, so that the dispel's hit meets the same buffs everywhere. The deciding machine's
    // removal then finds nothing left to remove.
    if (Character* carrier = HasManager() ? GetManager()->GetParent() : nullptr)
        carrier->CreateRemoveSkillBuff(0, std::string(GetObjectName()), 0, {}, 0, {}, 0, 0, 0);
}

void SkillBuff::Install(Character* carrier) {
    if (!carrier)
        return;
    carrier->AddCombatFilter(this);
    const float enhancement = GetSkillProfile().GetSkillEnhancement(GetCurrentLevel());
    // A record's count past the top comes back as 2^32 in a float: held at the top, not cast.
    mSkillEnhancement = SaturatedUInt32(enhancement);
    // Only a positive enhancement is applied; UnInstall removes any nonzero stored value.
    if (mSkillEnhancement > 0)
        carrier->SetAllSkillLevelAugment(mSkillEnhancement, GetObjectName());
    // Paired with the false call in UnInstall.
    ApplyBuffOtherEffects(*carrier, true);
}

void SkillBuff::UnInstall(Character* carrier) {
    if (!carrier)
        return;
    carrier->RemoveCombatFilter(this);
    if (mSkillEnhancement != 0)
        carrier->RemoveAllSkillLevelAugment(mSkillEnhancement, GetObjectName());
    ApplyBuffOtherEffects(*carrier, false);
}

void SkillBuff::Update(Character& carrier, int ms) {
    Skill::Update(carrier, ms);
    // Unlimited buffs skip the countdown entirely.
    if (mTimeToLiveTotal == 0)
        return;
    // The 64-bit difference, saturated back to int, cannot wrap: 100 ms left with a 250 ms update
    // gives -150, and removal is requested.
    mTimeToLive = SaturatedInt(std::int64_t{mTimeToLive} - ms);
    // The removal comes back through the manager as the create-or-remove command.
    if (mTimeToLive < 0)
        RequestRemoval();
}

void SkillBuff::ReceiveActiveUpdate(Character& carrier, const SkillActiveState& state,
                                    bool silent) {
    Skill::ReceiveActiveUpdate(carrier, state, silent);
    // A silent update skips only the sounds; the visual effects still follow the new state.
    if (!silent)
        PlayCastSounds(state.active);
    ApplyCastVisualEffects(carrier, state.active);
    if (HasManager())
        GetManager()->SetSpeedUpdateNeeded();
    // Absorption is re-read on every active update, so a level change or re-activation takes
    // effect here.
    InitializeBuff();
}

void SkillBuff::InitializeBuff() {
    const bool enabled = IsSkillEnabled();
    const std::uint32_t level = GetCurrentLevel();
    // A disabled skill absorbs nothing.
    mDamageAbsorption = enabled ? GetSkillProfile().GetDamageAbsorption(level) : 0.0f;
    mDamageAbsorptionPercent = enabled ? GetSkillProfile().GetDamageAbsorptionPercent(level) : 0.0f;
}

float SkillBuff::ModifyDamage(float damage, CombatAttributeType type) {
    return ShieldModifyDamage(GetSkillProfile(), damage, type, mDamageAbsorption,
                              mDamageAbsorptionPercent);
}

// The eight families: the record's share at the buff's level while active, then the
// modifiers' share.
void SkillBuff::CollectPassiveCharAttributes(CharAttributeAccumulator& accumulator) {
    // Inactive buffs contribute nothing; this family and racial damage take the profile's values
    // at the current level plus the modifiers', the others only the buff's own.
    if (!IsActiveBuff())
        return;
    GetSkillProfile().GetCharAttributes(accumulator, GetCurrentLevel());
    AddModifierCharAttributes(accumulator);
}

void SkillBuff::CollectPassiveSkillAttributes(SkillAttributeAccumulator& accumulator) {
    if (!IsActiveBuff())
        return;
    AddOwnSkillAttributes(accumulator);
}

void SkillBuff::CollectPassiveOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    if (!IsActiveBuff())
        return;
    AddOwnOffensiveDamageAttributes(accumulator);
}

void SkillBuff::CollectPassiveOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    if (!IsActiveBuff())
        return;
    AddOwnOffensiveModifierAttributes(accumulator);
}

void SkillBuff::CollectPassiveRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    if (!IsActiveBuff())
        return;
    AddOwnRetaliationAttributes(accumulator);
}

void SkillBuff::CollectPassiveDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    if (!IsActiveBuff())
        return;
    AddOwnDefenseAttributes(accumulator);
}

void SkillBuff::CollectPassiveRacialBonusDamage(const std::vector<std::string>& races,
                                                RacialBonus_Damage& bonus) {
    if (!IsActiveBuff())
        return;
    GetSkillProfile().GetRacialBonusDamage(races, bonus, GetCurrentLevel());
    AddModifierRacialBonusDamage(races, bonus);
}

void SkillBuff::CollectPassiveRacialBonusDefense(const std::vector<std::string>& races,
                                                 RacialBonus_Defense& bonus) {
    if (!IsActiveBuff())
        return;
    AddOwnRacialBonusDefense(races, bonus);
}

// --- Passive kinds ---

SkillBuff_Passive::SkillBuff_Passive() {
    SetTypeText("^bSkill Buff Passive");
    // Passive buffs can be disrupted; the immobilize kind turns this back off.
    SetDisruptionApplies(true);
}

void SkillBuff_Passive::DispelBuff(Character&) {
    RemoveUnlessNotDispelable();
}

// Fires once the timer reaches 0 and restarts from the full interval, dropping any overshoot: 300
// left and a 500 ms update fires and resets to the interval, not to interval minus 200.
bool HoldTimer::Tick(int ms) {
    timer -= ms;
    if (timer > 0)
        return false;
    timer = interval;
    return true;
}

// A fixed amount of 1.0 of the type over the duration, closed off as one attack by EndAttack.
void ApplyHold(Character& character, CombatAttributeType type, float duration) {
    DurationDamageManager& damage = character.GetDurationDamageManager();
    damage.AddFixedDamage(type, 1.0f, duration);
    damage.EndAttack();
}

SkillBuff_BuffImmobilize::SkillBuff_BuffImmobilize() {
    SetTypeText("^bSkill Buff Immobilize");
    SetDisruptionApplies(false);
}

void SkillBuff_BuffImmobilize::Update(Character& carrier, int ms) {
    SkillBuff_Passive::Update(carrier, ms);
    // Reapplies the immobilize hold on each interval of the hold timer.
    if (mHold.Tick(ms))
        ApplyHold(carrier, kImmobilize, mHold.duration);
}

SkillBuff_PassiveShield::SkillBuff_PassiveShield() {
    SetTypeText("^bSkill Buff Passive Shield");
}

void SkillBuff_PassiveShield::InitializeBuff() {
    SkillBuff_Passive::InitializeBuff();
    // The pool refills from the absorption value each time the buff is initialized, that is on
    // each active update.
    mShieldPool = GetDamageAbsorption();
}

float SkillBuff_PassiveShield::ModifyDamage(float damage, CombatAttributeType type) {
    // The pool loses what was absorbed: with a pool of 50, a hit of 80 that leaves 40 lowers it to
    // 10; the next hit absorbing 10 or more ends the buff.
    const float left = SkillBuff_Passive::ModifyDamage(damage, type);
    mShieldPool -= damage - left;
    if (mShieldPool <= 0.0f)
        EndTimeToLive();
    return left;
}

}  // namespace GAME
