/*
 * Activated skills acting on the characters around their user. On the machine with skill services
 * the skill finds targets within the modifiers' target radius and sends a target result;
 * TargetResult applies it, and AcceptClientResult checks a client's targets lie within that radius
 * plus a leeway. The attacking aura toggles on and off and, while on, pulses attacks at foes; its
 * duration kind turns itself off when its time runs out. The radius blessing gives a life and mana
 * bonus on its first, primary result and applies its buff record on later pulses, for a duration
 * or, toggled, until the weapon stops qualifying. The single blessing buffs each target from one
 * result.
 */
#include "Game/skills/buffs/Skill_BuffRadius.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/players/Team.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/buffs/TargetSearch.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_BuffAttackRadiusToggled, SkillActivated)
RTTI_IMPLEMENT(Skill_BuffAttackRadiusDuration, Skill_BuffAttackRadiusToggled)
RTTI_IMPLEMENT(Skill_BuffRadius, SkillActivated)
RTTI_IMPLEMENT(Skill_BuffRadiusToggled, Skill_BuffRadius)
RTTI_IMPLEMENT(Skill_BuffOther, SkillActivated)

namespace {

SkillProfile_Modifiers RadiusModifierData(const Skill& skill) {
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    return data;
}

int RadiusDurationMs(const Skill& skill) {
    // Seconds to milliseconds, saturated rather than cast.
    return SaturatedInt(RadiusModifierData(skill).activeDuration * 1000.0f);
}

Character* RadiusTarget(std::uint32_t id) {
    // Id 0 resolves to null without a lookup.
    return id ? Singleton<ObjectManager>::Get().GetObject<Character>(id) : nullptr;
}

// A client's targets stand within the reach of its character; one gone meanwhile is skipped on
// arrival.
bool AllWithinReach(const Skill& skill, const Character& user,
                    const std::vector<std::uint32_t>& targets, float reach) {
    // An id that no longer resolves passes; an empty list passes as well.
    return std::all_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
        return !RadiusTarget(id) || skill.IsTargetInRange(user, id, reach);
    });
}

std::uint32_t RadiusSeed() {
    return gGameEngine ? gGameEngine->GetRandomSeed() & 0xFFFFu : 0u;
}

// The activation bonus of a blessing: life, mana and an effect.
Bonus BlessingBonus(const Skill& skill) {
    const SkillProfile& profile = skill.GetSkillProfile();
    Bonus bonus;
    bonus.lifePoints = profile.GetLifeBonus(skill.GetCurrentLevel());
    bonus.manaPoints = profile.GetManaBonus(skill.GetCurrentLevel());
    bonus.effectName = profile.GetBonusEffectName();
    return bonus;
}

}  // namespace

// --- Attacking aura ---

Skill_BuffAttackRadiusToggled::Skill_BuffAttackRadiusToggled() {
    SetTypeText("^bBuff Attack Radius - Toggled");
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
    mCooldownAtEnd = true;
}

void Skill_BuffAttackRadiusToggled::Update(Character& user, int ms) {
    SkillActivatedBuffSelf::Update(user, ms);
    // Running costs are taken on every update while active.
    if (GetActiveState().active)
        ApplyActiveCosts(user, ms);
    SkillServicesBase* services = Services();
    // Pulses come only from the machine with services, and only while on.
    if (!mOn || !services)
        return;
    mPulseTimer -= ms;
    if (mPulseTimer > 0)
        return;
    mPulseTimer = mPulseInterval;
    std::vector<std::uint32_t> foes;
    // The last argument false searches for foes, unlike the blessings' true.
    FindTargetsInRadius(user.GetTeam(), user.GetPosition(), RadiusModifierData(*this).targetRadius,
                        foes, 0, false);
    // Each pulse starts a fresh hit iteration; an empty foe list is still sent and TargetResult
    // ignores it.
    services->ClearHitIteration();
    services->SendTargetResult(GetObjectId(), foes, user.GetCoords(), RadiusSeed(), 0, false);
}

void Skill_BuffAttackRadiusToggled::ActivateNow(Character&, const Name&, std::uint32_t,
                                                const WorldVec3&) {
    if (!Services())
        return;
    // Toggles: a call while on turns it off.
    const bool on = !mOn;
    if (on)
        NotifyUIOnActivate();
    else
        NotifyUIOnDeactivate();
    Publish(on);
    SetSwitchRunning(on);
}

void Skill_BuffAttackRadiusToggled::StopSkill(Character&) {
    if (!mOn || !Services())
        return;
    Publish(false);
    // Mana is ignored only while it runs.
    SetSwitchRunning(false);
}

void Skill_BuffAttackRadiusToggled::ReceiveActiveUpdate(Character& user,
                                                        const SkillActiveState& state,
                                                        bool silent) {
    if (state.active && !GetActiveState().active)
        mPulsesFrom = static_cast<std::int64_t>(gEngine ? gEngine->GetGameTime() : 0) -
                      kSavedPulses * PulseIntervalMs();
    Skill::ReceiveActiveUpdate(user, state, silent);
    if (!silent) {
        // The cost is paid only on audible updates.
        ApplyCost(state.active);
        PlayActivatedSounds(state.active);
    }
    ApplyActivatedVisualEffects(user, state.active);
    if (HasManager())
        GetManager()->SetSpeedUpdateNeeded();
}

void Skill_BuffAttackRadiusToggled::CollectPassiveCharAttributes(
    CharAttributeAccumulator& accumulator) {
    // Only while active; this kind contributes no offensive families.
    if (!GetActiveState().active)
        return;
    AddOwnCharAttributes(accumulator);
}

void Skill_BuffAttackRadiusToggled::CollectPassiveSkillAttributes(
    SkillAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    AddOwnSkillAttributes(accumulator);
}

void Skill_BuffAttackRadiusToggled::CollectPassiveRetaliationAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    AddOwnRetaliationAttributes(accumulator);
}

void Skill_BuffAttackRadiusToggled::CollectPassiveDefenseAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    AddOwnDefenseAttributes(accumulator);
}

void Skill_BuffAttackRadiusToggled::CollectPassiveRacialBonusDefense(
    const std::vector<std::string>& races, RacialBonus_Defense& bonus) {
    if (!GetActiveState().active)
        return;
    AddOwnRacialBonusDefense(races, bonus);
}

void Skill_BuffAttackRadiusToggled::TargetResult(Character& user,
                                                 const std::vector<std::uint32_t>& targets,
                                                 const WorldCoords& origin, std::uint32_t seed,
                                                 std::uint32_t, bool) {
    // An empty result does nothing, secondary skills included.
    if (targets.empty())
        return;
    RandomUniform random;
    // The sent seed makes every machine roll the same numbers for the same targets.
    random.Seed(seed);
    for (std::uint32_t id : targets) {
        Character* target = RadiusTarget(id);
        if (!target)
            continue;
        ParametersCombat parameters(random);
        CollectCombatParameters(user, target, ParametersCombatStyle::Direct, false, 0, parameters,
                                0.0f);
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        CreateTargetFx(target->GetPosition());
        target->TakeAttack(parameters);
    }
    // Secondary skills fire once, after all targets.
    ActivateSecondarySkills(user, 0, targets, origin);
}

bool Skill_BuffAttackRadiusToggled::AcceptClientResult(const Character& user,
                                                       const std::vector<std::uint32_t>& targets,
                                                       const WorldCoords&) const {
    // Reach is the target radius plus kClientLeeway.
    return AllWithinReach(*this, user, targets,
                          RadiusModifierData(*this).targetRadius + kClientLeeway);
}

bool Skill_BuffAttackRadiusToggled::TakePulse(std::uint64_t now) {
    const std::int64_t at = static_cast<std::int64_t>(now);
    const std::int64_t interval = PulseIntervalMs();
    // A quiet spell saves up no more than kSavedPulses: it buys no burst later.
    mPulsesFrom = std::max(mPulsesFrom, at - kSavedPulses * interval);
    if (at - mPulsesFrom < interval)
        return false;
    mPulsesFrom += interval;
    return true;
}

Skill_BuffAttackRadiusDuration::Skill_BuffAttackRadiusDuration() {
    mCooldownAtEnd = false;
}

void Skill_BuffAttackRadiusDuration::Update(Character& user, int ms) {
    Skill_BuffAttackRadiusToggled::Update(user, ms);
    if (!mOn || !Services())
        return;
    // Counts down only while on; ActivateNow does not toggle, so a second activation restarts the
    // full duration.
    mDurationRemaining -= ms;
    if (mDurationRemaining <= 0)
        Publish(false);
}

void Skill_BuffAttackRadiusDuration::ActivateNow(Character&, const Name&, std::uint32_t,
                                                 const WorldVec3&) {
    if (!Services())
        return;
    mDurationRemaining = mDurationTotal = RadiusDurationMs(*this);
    Publish(true);
}

// --- Blessing around ---

Skill_BuffRadius::Skill_BuffRadius() {
    SetTypeText("^bBuff Other in Radius");
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
    mCooldownAtEnd = false;
}

void Skill_BuffRadius::Load(const LoadTable& table) {
    mBuffSkillName = LoadBuffSkillRecord(table);
    // Without a buff record the debuff flag keeps its default; otherwise the record's debufSkill
    // entry decides it.
    if (!mBuffSkillName.empty())
        mDebuff = Singleton<ObjectManager>::Get()
                      .GetLoadTable(mBuffSkillName)
                      .GetBool("debufSkill", false);
}

void Skill_BuffRadius::PublishTargets(Character& user, SkillServicesBase& services, bool primary) {
    FindTargetsInRadius(user.GetTeam(), user.GetPosition(), RadiusModifierData(*this).targetRadius,
                        mTargets, 0, !mDebuff);
    // No targets means no result is sent.
    if (mTargets.empty())
        return;
    services.ClearHitIteration();
    // The primary flag reaches TargetResult, where it chooses bonus over buff.
    services.SendTargetResult(GetObjectId(), mTargets, user.GetCoords(), RadiusSeed(), 0, primary);
}

void Skill_BuffRadius::ActivateNow(Character& user, const Name&, std::uint32_t, const WorldVec3&) {
    SkillServicesBase* services = Services();
    if (!services)
        return;
    // The first pulse comes a full interval after activation; the primary result covers the start.
    mDurationRemaining = mDurationTotal = RadiusDurationMs(*this);
    mPulseTimer = mPulseInterval;
    Publish(true);
    NotifyUIOnActivate();
    PublishTargets(user, *services, true);
    // Uses the targets just found, which may be empty.
    PrimaryActivateSecondarySkills(user, mTargets, user.GetCoords());
}

void Skill_BuffRadius::Update(Character& user, int ms) {
    SkillActivatedBuffSelf::Update(user, ms);
    if (SkillServicesBase* services = Services()) {
        // Duration and weapon checks run only where services exist.
        UpdateSkillController(*services, ms);
        if (mOn) {
            mPulseTimer -= ms;
            if (mPulseTimer <= 0) {
                mPulseTimer = mPulseInterval;
                // Later pulses are not primary, so they apply the buff.
                PublishTargets(user, *services, false);
            }
        }
    }
    if (GetActiveState().active)
        ApplyActiveCosts(user, ms);
}

void Skill_BuffRadius::UpdateSkillController(SkillServicesBase&, int ms) {
    if (!mOn)
        return;
    mDurationRemaining -= ms;
    if (mDurationRemaining <= 0 || !QualifyingWeapon())
        Publish(false);
}

void Skill_BuffRadius::ReceiveActiveUpdate(Character& user, const SkillActiveState& state,
                                           bool silent) {
    Skill::ReceiveActiveUpdate(user, state, silent);
    // A silent update restores a state and pays nothing.
    if (!state.active || !silent)
        mBonusPulseDue = state.active;
    if (!silent) {
        ApplyCost(state.active);
        PlayActivatedSounds(state.active);
        // The effect plays at the user only on an audible activation.
        if (state.active)
            CreateTargetFx(user.GetPosition());
    }
    ApplyActivatedVisualEffects(user, state.active);
    if (HasManager())
        GetManager()->SetSpeedUpdateNeeded();
}

// The bonuses reach the targets through their buffs; the user bears only the penalties.
void Skill_BuffRadius::CollectPassiveCharAttributes(CharAttributeAccumulator& accumulator) {
    if (GetActiveState().active)
        GetSkillProfile().GetCharAttributesPenalty(accumulator, GetCurrentLevel());
}

void Skill_BuffRadius::StopSkill(Character&) {
    // Nothing to stop unless on, and only where services exist.
    if (!mOn || !Services())
        return;
    Publish(false);
    NotifyUIOnDeactivate();
}

void Skill_BuffRadius::TargetResult(Character& user, const std::vector<std::uint32_t>& targets,
                                    const WorldCoords& origin, std::uint32_t, std::uint32_t,
                                    bool primary) {
    if (targets.empty())
        return;
    const Bonus bonus = BlessingBonus(*this);
    for (std::uint32_t id : targets) {
        Character* target = RadiusTarget(id);
        if (!target)
            continue;
        // Primary results give only the bonus, and none for a debuff; later pulses give only the
        // buff, for mBuffTimeToLive.
        if (!primary)
            ApplyBuffOnTarget(user, *target, mBuffSkillName, mBuffTimeToLive);
        else if (!mDebuff)
            target->TakeBonus(bonus, false, 0);
    }
    // Once per activation, not once per target.
    if (primary)
        ActivateSecondarySkills(user, 0, targets, origin);
}

bool Skill_BuffRadius::AcceptClientResult(const Character& user,
                                          const std::vector<std::uint32_t>& targets,
                                          const WorldCoords&) const {
    return AllWithinReach(*this, user, targets,
                          RadiusModifierData(*this).targetRadius + kClientLeeway);
}

Skill_BuffRadiusToggled::Skill_BuffRadiusToggled() {
    SetTypeText("^bBuff Other in Radius - Toggled");
    mCooldownAtEnd = true;
}

// No duration: it ends only when the weapon stops qualifying.
void Skill_BuffRadiusToggled::UpdateSkillController(SkillServicesBase&, int) {
    // Checked on every update while on.
    if (mOn && !QualifyingWeapon())
        Publish(false);
}

void Skill_BuffRadiusToggled::ActivateNow(Character& user, const Name&, std::uint32_t,
                                          const WorldVec3&) {
    SkillServicesBase* services = Services();
    if (!services)
        return;
    if (mOn) {
        // Turning off also resets the pulse timer, so a later turn-on waits a full interval for
        // its first pulse.
        mPulseTimer = mPulseInterval;
        Publish(false);
        NotifyUIOnDeactivate();
        return;
    }
    mPulseTimer = mPulseInterval;
    Publish(true);
    NotifyUIOnActivate();
    // Unlike the duration kind, no primary secondary skills follow here.
    PublishTargets(user, *services, true);
}

// --- Blessing another ---

Skill_BuffOther::Skill_BuffOther() {
    SetTypeText("^bBuff Other - Duration");
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
}

void Skill_BuffOther::Load(const LoadTable& table) {
    mBuffSkillName = LoadBuffSkillRecord(table);
}

bool Skill_BuffOther::IsValidTarget(std::uint32_t id) const {
    // Valid only for a character that resolves and does not already carry this buff.
    const Character* target = RadiusTarget(id);
    return target && !target->IsSkillBuffActive(mBuffSkillName);
}

void Skill_BuffOther::ActivateNow(Character& user, const Name&, std::uint32_t target,
                                  const WorldVec3&) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    if (!services)
        return;
    const float radius = RadiusModifierData(*this).targetRadius;
    std::vector<std::uint32_t> targets;
    // A positive radius searches around the user; otherwise only the chosen target, and with
    // neither nothing is sent.
    if (radius > 0.0f)
        FindTargetsInRadius(user.GetTeam(), user.GetPosition(), radius, targets, 0, true);
    else if (target != 0)
        targets.push_back(target);
    if (targets.empty())
        return;
    // The hit's own iteration: its first result is what pays the mana and starts the cooldown,
    // as this kind has no active state to pay them.
    services->SendTargetResult(GetObjectId(), targets, user.GetCoords(), RadiusSeed(), 0, false);
}

bool Skill_BuffOther::AcceptClientResult(const Character& user,
                                         const std::vector<std::uint32_t>& targets,
                                         const WorldCoords&) const {
    const float radius = RadiusModifierData(*this).targetRadius;
    // Without a radius the client must name exactly one target within the larger of the skill's
    // range and kReach, plus the leeway.
    if (!(radius > 0.0f))
        return targets.size() == 1 &&
               IsTargetInRange(user, targets[0], std::max(GetRange(), kReach) + kClientLeeway);
    return AllWithinReach(*this, user, targets, radius + kClientLeeway);
}

void Skill_BuffOther::TargetResult(Character& user, const std::vector<std::uint32_t>& targets,
                                   const WorldCoords& origin, std::uint32_t, std::uint32_t, bool) {
    if (targets.empty())
        return;
    PlayActivateSound(user.GetPosition());
    const Bonus bonus = BlessingBonus(*this);
    // The buff lasts the modifiers' active duration in milliseconds, read once per result.
    const int timeToLive = RadiusDurationMs(*this);
    for (std::uint32_t id : targets) {
        Character* target = RadiusTarget(id);
        if (!target)
            continue;
        CreateTargetFx(target->GetPosition());
        // Each target gets the buff, then the bonus; the blessing's effect plays at each target.
        ApplyBuffOnTarget(user, *target, mBuffSkillName, timeToLive);
        target->TakeBonus(bonus, false, 0);
    }
    ActivateSecondarySkills(user, 0, targets, origin);
}

}  // namespace GAME
