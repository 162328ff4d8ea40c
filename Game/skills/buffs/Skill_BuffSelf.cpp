/*
 * Self buffs run on a split path. The controlling machine decides on or off in ActivateNow, Update
 * or StopSkill and calls Publish. Every machine then applies the change in ReceiveActiveUpdate:
 * cost, sounds, effects, bonus and a fresh absorption pool through InitializeBuff. While active
 * and not suppressed, each CollectPassive method adds the skill's own attributes, and the toggled
 * base registers as the user's combat filter so that ModifyDamage sees incoming damage. The
 * subclasses add their own behaviour: Duration counts down and publishes off, Colossus eases the
 * user's scale and withholds its attributes meanwhile, Immobilize renews a hold, and Shield
 * switches off once its pool is spent.
 */
#include "Game/skills/buffs/Skill_BuffSelf.h"

#include <algorithm>
#include <cmath>

#include "Game/characters/Character.h"
#include "Game/core/players/Bonus.h"
#include "Game/rules/combat/CombatManager.h"
#include "Game/skills/buffs/ShieldRule.h"
#include "Game/skills/buffs/SkillBuff.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_BuffSelfToggled, SkillActivated)
RTTI_IMPLEMENT(Skill_BuffSelfDuration, Skill_BuffSelfToggled)
RTTI_IMPLEMENT(Skill_BuffSelfColossus, Skill_BuffSelfDuration)
RTTI_IMPLEMENT(Skill_BuffSelfImmobilize, Skill_BuffSelfDuration)
RTTI_IMPLEMENT(Skill_BuffSelfInvulnerable, Skill_BuffSelfDuration)
RTTI_IMPLEMENT(Skill_BuffSelfShield, Skill_BuffSelfToggled)

namespace {

int SelfBuffDurationMs(const Skill& skill) {
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    return SaturatedInt(data.activeDuration * 1000.0f);
}

}  // namespace

// --- Toggled ---

Skill_BuffSelfToggled::Skill_BuffSelfToggled() {
    SetTypeText("^bBuff Self - Toggled");
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
    mCooldownAtEnd = true;
}

// Registering as a combat filter is what lets ModifyDamage act on the user's incoming damage. A
// null user registers nothing.
void Skill_BuffSelfToggled::Install(Character* user) {
    if (user)
        user->AddCombatFilter(this);
}

// The filter goes with the skill's installation, so that a skill that loses its level (or is
// destroyed) is never asked about damage again.
void Skill_BuffSelfToggled::UnInstall(Character* user) {
    SkillActivatedBuffSelf::UnInstall(user);
    if (user)
        user->RemoveCombatFilter(this);
}

// Active costs accrue for the elapsed ms only while the published state is active, not from mOn.
void Skill_BuffSelfToggled::Update(Character& user, int ms) {
    SkillActivatedBuffSelf::Update(user, ms);
    if (GetActiveState().active)
        ApplyActiveCosts(user, ms);
}

// Runs only where Services() exists. The new state is the opposite of mOn, and the UI notice
// matches that direction before the state is published.
void Skill_BuffSelfToggled::ActivateNow(Character&, const Name&, std::uint32_t, const WorldVec3&) {
    if (!Services())
        return;
    const bool on = !mOn;
    if (on)
        NotifyUIOnActivate();
    else
        NotifyUIOnDeactivate();
    Publish(on);
    // A running toggle can always be switched off again.
    SetSwitchRunning(on);
}

// Off is published only when the skill is on and controlled here. A set mSuppressed is always
// cleared, and ContributionChanged runs first so the withheld attributes are collected again.
void Skill_BuffSelfToggled::StopSkill(Character&) {
    if (mOn && Services()) {
        Publish(false);
        NotifyUIOnDeactivate();
        // Mana is ignored only while it runs: once stopped it is paid again to switch on.
        SetSwitchRunning(false);
    }
    if (mSuppressed)
        ContributionChanged();
    mSuppressed = false;
}

// Cost, sounds, target effects, the life/mana bonus and secondary skills happen only on a
// non-silent update. Visual effects, the speed flag and the absorption pool are set either way.
void Skill_BuffSelfToggled::ReceiveActiveUpdate(Character& user, const SkillActiveState& state,
                                                bool silent) {
    Skill::ReceiveActiveUpdate(user, state, silent);
    if (!silent) {
        ApplyCost(state.active);
        PlayActivatedSounds(state.active);
        if (state.active) {
            CreateTargetFx(user.GetPosition());
            const std::uint32_t level = GetCurrentLevel();
            Bonus bonus;
            bonus.lifePoints = GetSkillProfile().GetLifeBonus(level);
            bonus.manaPoints = GetSkillProfile().GetManaBonus(level);
            bonus.effectName = GetSkillProfile().GetBonusEffectName();
            user.TakeBonus(bonus, false, 0);
            // The secondary skills get the user alone as their target, at the user's own
            // coordinates.
            ActivateSecondarySkills(user, 0, {user.GetObjectId()}, user.GetCoords());
        }
    }
    ApplyActivatedVisualEffects(user, state.active);
    // The manager is flagged for a speed update on every state change, on or off.
    if (HasManager())
        GetManager()->SetSpeedUpdateNeeded();
    InitializeBuff();
}

// An off state zeroes the pool, its total and the percent. An on state refills the pool to the
// level's value, so every on update restores a full pool; the total feeds the shield's tracked
// total.
void Skill_BuffSelfToggled::InitializeBuff() {
    if (!GetActiveState().active) {
        mDamageAbsorption = mAbsorptionTotal = mDamageAbsorptionPercent = 0.0f;
        return;
    }
    const std::uint32_t level = GetCurrentLevel();
    mDamageAbsorption = mAbsorptionTotal = GetSkillProfile().GetDamageAbsorption(level);
    mDamageAbsorptionPercent = GetSkillProfile().GetDamageAbsorptionPercent(level);
}

// The shield rule gets the current pool and percent; after an off update both are 0.
float Skill_BuffSelfToggled::ModifyDamage(float damage, CombatAttributeType type) {
    return ShieldModifyDamage(GetSkillProfile(), damage, type, mDamageAbsorption,
                              mDamageAbsorptionPercent);
}

// Every collector below returns early unless Contributes(), so an inactive or suppressed skill
// adds nothing.
void Skill_BuffSelfToggled::CollectPassiveCharAttributes(CharAttributeAccumulator& accumulator) {
    if (!Contributes())
        return;
    AddOwnCharAttributes(accumulator);
}

void Skill_BuffSelfToggled::CollectPassiveSkillAttributes(SkillAttributeAccumulator& accumulator) {
    if (!Contributes())
        return;
    AddOwnSkillAttributes(accumulator);
}

void Skill_BuffSelfToggled::CollectPassiveOffensiveDamageAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Contributes())
        return;
    AddOwnOffensiveDamageAttributes(accumulator);
}

void Skill_BuffSelfToggled::CollectPassiveOffensiveModifierAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Contributes())
        return;
    AddOwnOffensiveModifierAttributes(accumulator);
}

void Skill_BuffSelfToggled::CollectPassiveRetaliationAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Contributes())
        return;
    AddOwnRetaliationAttributes(accumulator);
}

void Skill_BuffSelfToggled::CollectPassiveDefenseAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Contributes())
        return;
    AddOwnDefenseAttributes(accumulator);
}

void Skill_BuffSelfToggled::CollectPassiveRacialBonusDamage(const std::vector<std::string>& races,
                                                            RacialBonus_Damage& bonus) {
    if (!Contributes())
        return;
    // Unlike the other collectors, the damage bonus is read straight from the profile at the
    // current level and then the modifiers' share is added.
    GetSkillProfile().GetRacialBonusDamage(races, bonus, GetCurrentLevel());
    AddModifierRacialBonusDamage(races, bonus);
}

void Skill_BuffSelfToggled::CollectPassiveRacialBonusDefense(const std::vector<std::string>& races,
                                                             RacialBonus_Defense& bonus) {
    if (!Contributes())
        return;
    AddOwnRacialBonusDefense(races, bonus);
}

// --- Duration ---

Skill_BuffSelfDuration::Skill_BuffSelfDuration() {
    SetTypeText("^bBuff Self - Duration");
    mCooldownAtEnd = false;
}

// The base runs first so costs accrue. For example, a 10000 ms duration with 16 ms ticks reaches 0
// on the 625th tick, and off is published then.
void Skill_BuffSelfDuration::Update(Character& user, int ms) {
    Skill_BuffSelfToggled::Update(user, ms);
    if (!mOn || !Services())
        return;
    mDurationRemaining -= ms;
    if (mDurationRemaining <= 0)
        Publish(false);
}

void Skill_BuffSelfDuration::ActivateNow(Character&, const Name&, std::uint32_t, const WorldVec3&) {
    if (!Services())
        return;
    // The total is kept alongside the remaining time for TrackableTotalTime.
    mDurationRemaining = mDurationTotal = SelfBuffDurationMs(*this);
    Publish(true);
}

// --- Colossus ---

Skill_BuffSelfColossus::Skill_BuffSelfColossus() {
    SetTypeText("^bBuff Self - Colossus");
}

// The base scale is captured once, at the first update, as the user's scale, or 1 if that is not
// positive. The target is the record's scale when on and the base when off. mScaleStep holds the
// whole distance so Scale covers it over mScaleTime ms: from 1.0 to 1.5 over 500 ms, a 100 ms tick
// adds 0.1.
void Skill_BuffSelfColossus::ReceiveActiveUpdate(Character& user, const SkillActiveState& state,
                                                 bool silent) {
    Skill_BuffSelfDuration::ReceiveActiveUpdate(user, state, silent);
    if (mBaseScale <= 0.0f)
        mBaseScale = user.GetScale() > 0.0f ? user.GetScale() : 1.0f;
    mScaling = true;
    mScaleTime = GetSkillProfile().GetActorScaleTime();
    mTargetScale = state.active ? GetSkillProfile().GetActorScale() : mBaseScale;
    mScaleStep = std::fabs(mTargetScale - user.GetScale());
    if (silent)
        Scale(user, 0, true);
    else
        ApplyActivatedVisualEffects(user, state.active);
    // Switched off with its last point it is updated no more: it arrives at once, as it would.
    if (mScaling && !IsItemSkill() && GetSkillLevel() == 0) {
        mScaleTime = 0;
        Scale(user, 0, false);
    }
}

// Its shrinking starts with the controlling machine's word, as it does there.
void Skill_BuffSelfColossus::StopAheadOfWord(Character& user) {
    // This calls the parent's version directly, bypassing this class's override, so the off state
    // applies silently while mTargetScale and mScaling stay as they were.
    Skill_BuffSelfDuration::ReceiveActiveUpdate(user, SkillActiveState(), true);
}

void Skill_BuffSelfColossus::Update(Character& user, int ms) {
    Skill_BuffSelfDuration::Update(user, ms);
    // Suppression follows scaling, and ContributionChanged runs only when it flips: attributes
    // drop when growth starts and return when it ends.
    if (mSuppressed != mScaling)
        ContributionChanged();
    mSuppressed = mScaling;
    if (mScaling)
        Scale(user, ms, false);
}

// With atOnce the scale jumps to the target without touching the extents. Otherwise each call
// moves by the step and clamps at the target; reaching it from below sets large extents, from
// above small ones, and an already equal scale just stops.
void Skill_BuffSelfColossus::Scale(Character& user, int ms, bool atOnce) {
    if (atOnce) {
        mScaleTime = 0;
        mScaling = false;
        user.SetScale(mTargetScale);
        return;
    }
    const float current = user.GetScale();
    // A scale time of 0 arrives at once instead of dividing by it.
    const float step = mScaleTime > 0
                           ? static_cast<float>(ms) / static_cast<float>(mScaleTime) * mScaleStep
                           : std::fabs(mTargetScale - current);
    float next = current;
    if (current < mTargetScale) {
        next = current + step;
        if (next >= mTargetScale) {
            next = mTargetScale;
            mScaling = false;
            user.SetExtentsLarge();
        }
    } else if (current > mTargetScale) {
        next = current - step;
        if (next <= mTargetScale) {
            next = mTargetScale;
            mScaling = false;
            user.SetExtentsSmall();
        }
    } else {
        mScaling = false;
    }
    user.SetScale(next);
}

// --- Immobilise, invulnerability ---

Skill_BuffSelfImmobilize::Skill_BuffSelfImmobilize() {
    SetTypeText("^bBuff Self - Immoblize");
    SetDisruptionApplies(false);
}

// mHoldTimer starts at 0, so the first active update applies the hold at once. After that the hold
// is reapplied every mHoldInterval ms.
void Skill_BuffSelfImmobilize::Update(Character& user, int ms) {
    Skill_BuffSelfDuration::Update(user, ms);
    if (!GetActiveState().active)
        return;
    mHoldTimer -= ms;
    if (mHoldTimer > 0)
        return;
    mHoldTimer = mHoldInterval;
    ApplyHold(user, kImmobilize, mHoldDuration);
}

Skill_BuffSelfInvulnerable::Skill_BuffSelfInvulnerable() {
    SetTypeText("^bBuff Self - Invulnerable");
}

// An empty racial profile guards against every attacker. Otherwise the guard holds when any given
// race is in the profile: a profile of Undead with races Beast and Undead gives true.
bool Skill_BuffSelfInvulnerable::ProvidesInvulnerability(const std::vector<std::string>& races) {
    if (!GetActiveState().active)
        return false;
    const std::vector<std::string>& profile = GetSkillProfile().GetRacialProfile();
    if (profile.empty())
        return true;
    return std::any_of(races.begin(), races.end(), [&](const std::string& race) {
        return std::find(profile.begin(), profile.end(), race) != profile.end();
    });
}

// --- Shield ---

Skill_BuffSelfShield::Skill_BuffSelfShield() {
    SetTypeText("^bBuff Self - Shield");
}

// Damage that does not qualify passes unchanged.
float Skill_BuffSelfShield::ModifyDamage(float damage, CombatAttributeType type) {
    if (!ShieldQualifies(GetSkillProfile(), type)) {
        CombatManager::Trace("^bShield: Ignored non-qualified damage (%f)",
                             static_cast<double>(damage));
        return damage;
    }
    // The percent reduction comes first, then the pool takes what it can. If the reduction gives
    // 80 and the pool holds 50, the pool drops to 0 and 30 gets through.
    const float reduced = ShieldReduce(damage, mDamageAbsorptionPercent);
    // A pool that is not above 0, NaN included, absorbs nothing.
    if (!(mDamageAbsorption > 0.0f))
        return reduced;
    const float absorbed = std::min(reduced, mDamageAbsorption);
    mDamageAbsorption -= absorbed;
    CombatManager::Trace("^bShield: Absorbed (%f) of (%f) damage, shield remaining (%f)",
                         static_cast<double>(absorbed), static_cast<double>(reduced),
                         static_cast<double>(mDamageAbsorption));
    return reduced - absorbed;
}

void Skill_BuffSelfShield::Update(Character& user, int ms) {
    Skill_BuffSelfToggled::Update(user, ms);
    // On the controlling machine the skill ends as soon as the pool is spent.
    if (mOn && Services() && mDamageAbsorption <= 0.0f)
        Publish(false);
}

// This only ever publishes on; the shield never toggles off by activation.
void Skill_BuffSelfShield::ActivateNow(Character&, const Name&, std::uint32_t, const WorldVec3&) {
    if (Services())
        Publish(true);
}

// While on it reports CoolingDown and is unavailable. Otherwise both ignore flags are forced
// false, so a caller can never skip the mana or cooldown check.
bool Skill_BuffSelfShield::SetAvailability(bool ignoreMana, bool ignoreCooldown) {
    if (mOn) {
        SetReason(SkillReason::CoolingDown);
        return false;
    }
    (void)ignoreMana;
    (void)ignoreCooldown;
    return Skill::SetAvailability(false, false);
}

}  // namespace GAME
