/*
 * Defines three weapon-pool skills: a default attack that is always available, a basic attack, and
 * a linear charging attack. The charging attack raises its charge by one level when a pooled hit
 * reaches targets, up to the profile's largest charge. While charged, it drops one level whenever
 * its timer runs out. Charge is changed and published only where Services() exists.
 * ReceiveActiveUpdate applies the received charge and shows that level's aura. While charged, the
 * passive collectors read the profile's attribute sets at the charge level.
 */
#include "Game/skills/pool/Skill_WeaponPool.h"

#include <algorithm>

#include "Game/characters/Character.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_WeaponPool_Default, SkillActivatedWeaponPool)
RTTI_IMPLEMENT(Skill_WeaponPool_BasicAttack, SkillActivatedWeaponPool)
RTTI_IMPLEMENT(Skill_WeaponPool_ChargedLinear, SkillActivatedWeaponPool)

// --- Default and basic ---

Skill_WeaponPool_Default::Skill_WeaponPool_Default() {
    SetTypeText("^bDefault Weapon Attack");
    SetPrimary(true);
    SetSecondary(true);
    MarkEnabled();
    SetDefaultSkill(true);
}

bool Skill_WeaponPool_Default::SetAvailability(bool, bool) {
    // Both arguments are ignored: the default attack reports itself available in every case.
    SetReason(SkillReason::Available);
    return true;
}

Skill_WeaponPool_BasicAttack::Skill_WeaponPool_BasicAttack() {
    SetTypeText("^bBasic Weapon Attack");
    SetPrimary(true);
    SetSecondary(true);
    SetUseDefaultWhenUnavailable(true, false);
}

// --- Linear charge ---

Skill_WeaponPool_ChargedLinear::Skill_WeaponPool_ChargedLinear() {
    SetTypeText("^bCharging Weapon Attack - Linear");
    SetPrimary(true);
    SetSecondary(true);
    SetUseDefaultWhenUnavailable(true, true);
}

int Skill_WeaponPool_ChargedLinear::TrackableTotalTime(std::uint32_t) const {
    // The total is the profile's largest charge level at the current skill level, a count rather
    // than a time.
    return static_cast<int>(GetSkillProfile().GetMaxChargeLevel(GetCurrentLevel()));
}

void Skill_WeaponPool_ChargedLinear::IncrementCharge() {
    // Capped at the largest charge; at the cap the level stays but the timer still refreshes.
    if (mChargeLevel < GetSkillProfile().GetMaxChargeLevel(GetCurrentLevel()))
        ++mChargeLevel;
    // The timer becomes the charge duration of the new level, saturated into an int.
    mChargeTimer = SkillProfile::SaturatedInt(GetSkillProfile().GetChargeDuration(mChargeLevel));
}

void Skill_WeaponPool_ChargedLinear::DecrementCharge() {
    // Floors at 0; the timer is still set, though it is only counted while charged.
    if (mChargeLevel > 0)
        --mChargeLevel;
    mChargeTimer = SkillProfile::SaturatedInt(GetSkillProfile().GetChargeDuration(mChargeLevel));
}

void Skill_WeaponPool_ChargedLinear::ResetCharge() {
    mChargeLevel = 0;
    mChargeTimer = SkillProfile::SaturatedInt(GetSkillProfile().GetChargeDuration(0));
}

void Skill_WeaponPool_ChargedLinear::Update(Character& character, int ms) {
    // The base update runs first, whatever the charge.
    SkillActivatedWeaponPool::Update(character, ms);
    if (Services()) {
        // Counted only while charged: the timer is set afresh with every charge.
        if (mChargeLevel > 0)
            mChargeTimer -= ms;
        if (IsSkillEnabled()) {
            // One level per "skillChargeDuration" of the level it falls from.
            if (mChargeLevel > 0 && mChargeTimer < 1) {
                // E.g. at level 2 the timer held the level-2 duration; once it drops below 1 the
                // level becomes 1, the timer takes the level-1 duration, and the new level is
                // published.
                DecrementCharge();
                PublishCharge(static_cast<int>(mChargeLevel));
            }
        } else if (mChargeLevel != 0) {
            // A disabled skill loses all charge at once, published as 0.
            ResetCharge();
            PublishCharge(0);
        }
    }
    if (Charge() != 0)
        NotifyUIOnActivate();
}

void Skill_WeaponPool_ChargedLinear::WPAttackCallback(Character&,
                                                      const std::vector<std::uint32_t>& targets) {
    // A swing that reached no one leaves charge, mana and cooldown untouched.
    if (targets.empty())
        return;
    NotePooledHit();
    SubtractManaCost();
    StartCooldown();
    if (!Services())
        return;
    // Only a machine with services raises the charge and publishes it; the others learn it from
    // the active update.
    IncrementCharge();
    PublishCharge(static_cast<int>(mChargeLevel));
}

void Skill_WeaponPool_ChargedLinear::ReceiveActiveUpdate(Character& character,
                                                         const SkillActiveState& state,
                                                         bool fromReplica) {
    // Read before the base applies the state, so a rise can be detected.
    const int before = Charge();
    Skill::ReceiveActiveUpdate(character, state, fromReplica);
    // Mana is charged when a non-replica update raises the charge.
    if (!fromReplica && Charge() > before)
        SubtractManaCost();
    SetChargeEffect(character, Charge());
}

void Skill_WeaponPool_ChargedLinear::SetChargeEffect(Character& character, int level) {
    // The previous aura is stopped first, so at most one charge aura shows.
    if (mShownEffect != 0)
        character.StopParticleEffect(mShownEffect);
    mShownEffect = 0;
    // A charge from the controlling machine may name any number: the effects go no further
    // than the skill's largest charge, which an honest charge never passes.
    const std::size_t shown =
        std::min<std::size_t>(level > 0 ? static_cast<std::size_t>(level) : 0,
                              GetSkillProfile().GetMaxChargeLevel(GetCurrentLevel()));
    // Charge 0 or below leaves no aura after the stop.
    if (shown == 0)
        return;
    // Made once per level and shown again later.
    while (mChargeEffects.size() < shown) {
        const unsigned next = static_cast<unsigned>(mChargeEffects.size()) + 1;
        mChargeEffects.push_back(
            character.AddParticleEffect(GetSkillProfile().GetChargeAuraName(next), ""));
    }
    mShownEffect = mChargeEffects[shown - 1];
    character.StartParticleEffect(mShownEffect);
}

void Skill_WeaponPool_ChargedLinear::StopSkill(Character&) {
    // Only a machine with services resets and publishes; the others follow the published 0.
    if (!Services())
        return;
    ResetCharge();
    PublishCharge(0);
}

// The attribute sets are those of the charge level reached, not of the skill level.
void Skill_WeaponPool_ChargedLinear::CollectPassiveCharAttributes(
    CharAttributeAccumulator& accumulator) {
    if (Charge() <= 0)
        return;
    // Charge 2 reads the level-2 sets, whatever the skill's own level.
    const auto charge = static_cast<unsigned>(Charge());
    GetSkillProfile().GetCharAttributes(accumulator, charge);
    GetSkillProfile().GetCharAttributesPenalty(accumulator, charge);
    // Nested modifiers add after the profile sets, as in each collector below.
    AddModifierCharAttributes(accumulator);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveSkillAttributes(
    SkillAttributeAccumulator& accumulator) {
    if (Charge() <= 0)
        return;
    GetSkillProfile().GetSkillAttributes(accumulator, static_cast<unsigned>(Charge()));
    AddModifierSkillAttributes(accumulator);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveOffensiveDamageAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (Charge() <= 0)
        return;
    GetSkillProfile().GetOffensiveDamageAttributes(accumulator, static_cast<unsigned>(Charge()));
    AddModifierOffensiveDamageAttributes(accumulator);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveOffensiveModifierAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (Charge() <= 0)
        return;
    GetSkillProfile().GetOffensiveModifierAttributes(accumulator, static_cast<unsigned>(Charge()));
    AddModifierOffensiveModifierAttributes(accumulator);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveRetaliationAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (Charge() <= 0)
        return;
    GetSkillProfile().GetRetaliationAttributes(accumulator, static_cast<unsigned>(Charge()));
    AddModifierRetaliationAttributes(accumulator);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveDefenseAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (Charge() <= 0)
        return;
    GetSkillProfile().GetDefenseAttributes(accumulator, static_cast<unsigned>(Charge()));
    AddModifierDefenseAttributes(accumulator);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveRacialBonusDamage(
    const std::vector<std::string>& races, RacialBonus_Damage& bonus) {
    if (Charge() <= 0)
        return;
    // Racial damage, like every collector here, is keyed by the charge reached and adds nothing at
    // charge 0.
    GetSkillProfile().GetRacialBonusDamage(races, bonus, static_cast<unsigned>(Charge()));
    AddModifierRacialBonusDamage(races, bonus);
}

void Skill_WeaponPool_ChargedLinear::CollectPassiveRacialBonusDefense(
    const std::vector<std::string>& races, RacialBonus_Defense& bonus) {
    if (Charge() <= 0)
        return;
    GetSkillProfile().GetRacialBonusDefense(races, bonus, static_cast<unsigned>(Charge()));
    AddModifierRacialBonusDefense(races, bonus);
}

}  // namespace GAME
