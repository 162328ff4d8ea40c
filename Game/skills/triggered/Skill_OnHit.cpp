/*
 * Two switchable skills act once an attack on their owner is resolved, and OnHitTriggerGate lets
 * the server take at most one client trigger for each attack the server resolved. ActivateNow
 * toggles mOn and publishes the active state without a transition. OnHitActivation rolls the
 * chance and publishes a transition. For the wave, OnHitActivation also snapshots the foes in
 * radius into mPending. Update then moves the wave front each frame, sends the foes it newly
 * reached as a target result, and TargetResult strikes those foes from that result's seed. For the
 * buff, Update counts mRemaining down and publishes the end, and the Collect methods read the
 * published active and transition flags.
 */
#include "Game/skills/triggered/Skill_OnHit.h"

#include <algorithm>
#include <limits>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/buffs/TargetSearch.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/world/props/RadiusMagic.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_OnHitAttackRadius, SkillActivated)
RTTI_IMPLEMENT(Skill_OnHitBuffSelf, SkillActivated)

namespace {

void PublishOnHitState(Skill& skill, SkillServicesBase* services, bool active, bool transition) {
    // Nothing is sent without services, so a machine without them never publishes a state change.
    if (services)
        services->SendSkillActiveUpdate(skill.GetObjectId(),
                                        SkillActiveState(0, active, transition));
}

// The roll of both kinds: from 0.1 to 100, so a chance of 0 never fires and 100 always does;
// while the cooldown runs the chance counts as 0 (the roll is drawn all the same).
bool RollOnHit(const Skill& skill, int cooldownTimer) {
    // For example, with a chance of 25, any roll from 0.1 to 25 fires. A chance below 0.1 can
    // never fire.
    float chance = skill.GetSkillProfile().GetActivationChance(skill.GetCurrentLevel());
    const float roll = gGameEngine->GetRandomGen().FGenerate(0.1f, 100.0f);
    if (cooldownTimer > 0)
        chance = 0.0f;
    return roll <= chance;
}

SkillProfile_Modifiers ModifierDataOf(const Skill& skill) {
    // Each call fills a fresh copy of the skill's modifier data, so a read always sees the current
    // targetRadius or activeDuration.
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    return data;
}

}  // namespace

const char* OnHitTriggerGate::Take(const SkillManager& manager, std::uint64_t now) {
    const std::uint64_t attacks = manager.GetAttacksResolved();
    // A trigger is taken only if the owner's count of resolved attacks has changed since the last
    // trigger taken, so each count is answered at most once per skill. The last attack must also
    // be at most 1000 ms old. For example, with the last attack at 5000, now 5800 is taken and now
    // 6200 is refused. A last attack time later than now counts as 0 ms ago instead of wrapping
    // around.
    if (attacks == mAnswered || now - std::min(now, manager.GetLastAttackTime()) > kLateMs)
        return "no attack on its owner to answer";
    mAnswered = attacks;
    return nullptr;
}

// --- The wave ---

Skill_OnHitAttackRadius::Skill_OnHitAttackRadius() {
    SetTypeText("^bAttack Radius - Activated On Hit");
    mCooldownAtEnd = true;
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
}

void Skill_OnHitAttackRadius::ActivateNow(Character&, const Name&, std::uint32_t,
                                          const WorldVec3&) {
    // The toggle only runs where services exist. mOn and the published active flag then change
    // together.
    if (!Services())
        return;
    mOn = !mOn;
    if (mOn)
        NotifyUIOnActivate();
    else
        NotifyUIOnDeactivate();
    PublishOnHitState(*this, Services(), mOn, false);
    SetSwitchRunning(mOn);
}

bool Skill_OnHitAttackRadius::AcceptClientResult(const Character& owner,
                                                 const std::vector<std::uint32_t>& targets,
                                                 const WorldCoords& origin) const {
    return AroundPlaceWithinReach(owner, targets, origin, kWaveReach,
                                  ModifierDataOf(*this).targetRadius);
}

const char* Skill_OnHitAttackRadius::TakeClientTrigger(const SkillManager& manager,
                                                       std::uint64_t now) {
    // The published active flag is checked rather than mOn, so a machine that only receives the
    // state can still judge the trigger.
    if (!GetActiveState().active)
        return "a trigger while it is off";
    return mTriggerGate.Take(manager, now);
}

void Skill_OnHitAttackRadius::StopSkill(Character&) {
    // A dead owner updates no skill: a wave under way would strike once it was back.
    mPending.clear();
    if (!mOn)
        return;
    mOn = false;
    PublishOnHitState(*this, Services(), false, false);
    NotifyUIOnDeactivate();
    // Mana is ignored only while it is switched on.
    SetSwitchRunning(false);
}

void Skill_OnHitAttackRadius::OnHitActivation(Character& owner, const ParametersCombat&) {
    // Only one wave runs at a time. A hit that arrives while foes are still pending returns before
    // the roll, so no random number is drawn for it.
    if (!Services() || !mOn || !mPending.empty() || !gGameEngine)
        return;
    if (!RollOnHit(*this, mCooldownTimer))
        return;
    const std::uint32_t level = GetCurrentLevel();
    mWaveElapsed = 0;
    // The time is in ms per unit of distance. For example, with 20 ms per unit the front is 5
    // units out after 100 ms.
    mWaveTimePerUnit = SkillProfile::SaturatedInt(GetSkillProfile().GetRadiusTime(level));
    mWaveCentre = owner.GetPosition();
    mCooldownTimer = SkillProfile::SaturatedInt(GetCooldownTime());
    // The foes are snapshotted at the trigger. A foe who walks into the radius later is never
    // struck.
    FindTargetsInRadius(owner.GetTeam(), mWaveCentre, ModifierDataOf(*this).targetRadius, mPending,
                        0, false);
    PublishOnHitState(*this, Services(), true, true);
}

void Skill_OnHitAttackRadius::Update(Character& owner, int ms) {
    SkillActivatedBuffSelf::Update(owner, ms);
    if (SkillServicesBase* services = Services()) {
        // The cooldown counts down only where services exist and may go below 0. RollOnHit blocks
        // only while it is above 0.
        if (mCooldownTimer > 0)
            mCooldownTimer -= ms;
        if (!mPending.empty()) {
            mWaveElapsed += ms;
            // A wave without a time per unit reaches everyone at once.
            const float front = mWaveTimePerUnit > 0 ? static_cast<float>(mWaveElapsed) /
                                                           static_cast<float>(mWaveTimePerUnit)
                                                     : std::numeric_limits<float>::max();
            auto& objects = Singleton<ObjectManager>::Get();
            mReached.clear();
            std::erase_if(mPending, [&](std::uint32_t id) {
                const Character* foe = objects.GetObject<Character>(id);
                if (!foe)
                    return true;
                if (mWaveCentre.DistanceTo(foe->GetPosition()) > front)
                    return false;
                mReached.push_back(id);
                return true;
            });
            // All the foes reached in one frame go out in a single target result, seeded from the
            // low 16 bits of the engine's random seed.
            if (!mReached.empty() && gGameEngine) {
                services->ClearHitIteration();
                WorldCoords at;
                at.SetPosition(mWaveCentre);
                services->SendTargetResult(GetObjectId(), mReached, at,
                                           gGameEngine->GetRandomSeed() & 0xFFFFu, 0, false);
            }
        }
    }
    // Costs follow the published active flag, so they are charged on every machine while the skill
    // is switched on, whether or not a wave runs.
    if (GetActiveState().active)
        ApplyActiveCosts(owner, ms);
}

void Skill_OnHitAttackRadius::ReceiveActiveUpdate(Character& owner, const SkillActiveState& state,
                                                  bool silent) {
    Skill::ReceiveActiveUpdate(owner, state, silent);
    // A transition is a trigger. It plays the sound, records the heard wave for TakeClientHits
    // unless silent, and always places the ring. Any other update is a switch on or off, which
    // applies the cost and sounds unless silent.
    if (state.transition) {
        if (!silent)
            PlayHitSound(owner.GetPosition());
        const std::uint32_t level = GetCurrentLevel();
        const float radius = ModifierDataOf(*this).targetRadius;
        const int radiusTime = SkillProfile::SaturatedInt(GetSkillProfile().GetRadiusTime(level));
        if (!silent)
            mHeard.Hear(gEngine ? gEngine->GetGameTime() : 0, radius, radiusTime);
        CreateVisualEffect(owner.GetCoords(), radius, radiusTime);
        return;
    }
    if (!silent) {
        ApplyCost(state.active);
        PlayActivatedSounds(state.active);
    }
    ApplyActivatedVisualEffects(owner, state.active);
}

void Skill_OnHitAttackRadius::CreateVisualEffect(const WorldCoords& where, float radius, int time) {
    auto& objects = Singleton<ObjectManager>::Get();
    const SkillProfile& profile = GetSkillProfile();
    // Each piece is placed only when the profile names it and its object is created. The ring is
    // lifted one unit on y above the wave's centre.
    if (!profile.GetRadiusMagicName().empty())
        if (auto* ring = objects.CreateObjectFromFile<RadiusMagic>(profile.GetRadiusMagicName())) {
            ring->SetEffect(radius, static_cast<float>(time));
            WorldCoords at;
            WorldVec3 position = where.GetPosition();
            position.Translate(Vec3(0.0f, 1.0f, 0.0f));
            at.SetPosition(position);
            World::Get().AddEntity(ring, at, true);
        }
    if (!profile.GetRadiusEffectName().empty())
        if (auto* effect = objects.CreateObjectFromFile<Entity>(profile.GetRadiusEffectName())) {
            WorldCoords at;
            at.SetPosition(where.GetPosition());
            World::Get().AddEntity(effect, at, true);
        }
}

void Skill_OnHitAttackRadius::TargetResult(Character& owner,
                                           const std::vector<std::uint32_t>& targets,
                                           const WorldCoords& origin, std::uint32_t seed,
                                           std::uint32_t, bool) {
    // The random generator is seeded from the command and shared across the targets in turn, so
    // every machine strikes with the same numbers. Effects go at each foe's position, and the
    // secondary skills get target 0 and the wave's origin.
    if (targets.empty())
        return;
    RandomUniform random;
    random.Seed(seed);
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : targets) {
        Character* target = objects.GetObject<Character>(id);
        if (!target)
            continue;
        ParametersCombat parameters(random);
        CollectCombatParameters(owner, target, ParametersCombatStyle::Direct, false, 0, parameters,
                                0.0f);
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        CreateTargetFx(target->GetPosition());
        target->TakeAttack(parameters);
    }
    ActivateSecondarySkills(owner, 0, targets, origin);
}

void Skill_OnHitAttackRadius::CollectPassiveCharAttributes(CharAttributeAccumulator& accumulator) {
    // These attributes count for as long as the skill is switched on, whether or not a wave runs.
    // The other Collect methods below follow the same rule.
    if (!GetActiveState().active)
        return;
    AddOwnCharAttributes(accumulator);
}

void Skill_OnHitAttackRadius::CollectPassiveSkillAttributes(
    SkillAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    AddOwnSkillAttributes(accumulator);
}

void Skill_OnHitAttackRadius::CollectPassiveRetaliationAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    AddOwnRetaliationAttributes(accumulator);
}

void Skill_OnHitAttackRadius::CollectPassiveDefenseAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    AddOwnDefenseAttributes(accumulator);
}

void Skill_OnHitAttackRadius::CollectPassiveRacialBonusDefense(
    const std::vector<std::string>& races, RacialBonus_Defense& bonus) {
    if (!GetActiveState().active)
        return;
    AddOwnRacialBonusDefense(races, bonus);
}

// --- The self buff ---

Skill_OnHitBuffSelf::Skill_OnHitBuffSelf() {
    SetTypeText("^bBuff Self - Activated On Hit");
    mCooldownAtEnd = true;
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
}

void Skill_OnHitBuffSelf::ActivateNow(Character&, const Name&, std::uint32_t, const WorldVec3&) {
    // The toggle works as it does for the wave: only where services exist, and published without a
    // transition.
    if (!Services())
        return;
    mOn = !mOn;
    if (mOn)
        NotifyUIOnActivate();
    else
        NotifyUIOnDeactivate();
    PublishOnHitState(*this, Services(), mOn, false);
    SetSwitchRunning(mOn);
}

const char* Skill_OnHitBuffSelf::TakeClientTrigger(const SkillManager& manager, std::uint64_t now) {
    if (!GetActiveState().active)
        return "a trigger while it is off";
    // Running comes from the published state, so a trigger sent while the buff runs is refused
    // even on a machine that does not time it.
    if (Running())
        return "a trigger while its buff runs";
    return mTriggerGate.Take(manager, now);
}

void Skill_OnHitBuffSelf::StopSkill(Character&) {
    // mRemaining and the cooldown are left as they are, and Update counts them down again only
    // once the skill is switched back on.
    if (!mOn)
        return;
    mOn = false;
    PublishOnHitState(*this, Services(), false, false);
    SetSwitchRunning(false);
}

void Skill_OnHitBuffSelf::OnHitActivation(Character&, const ParametersCombat&) {
    // While the buff counts down, further hits are ignored without a roll.
    if (!Services() || !mOn || mRemaining > 0 || !gGameEngine)
        return;
    if (!RollOnHit(*this, mCooldownTimer))
        return;
    PublishOnHitState(*this, Services(), true, true);
    // mTotal keeps the full length so the trackable total can be reported while mRemaining falls.
    mRemaining = mTotal = SkillProfile::ToMilliseconds(ModifierDataOf(*this).activeDuration);
}

void Skill_OnHitBuffSelf::Update(Character& owner, int ms) {
    SkillActivatedBuffSelf::Update(owner, ms);
    if (Services()) {
        if (mCooldownTimer > 0)
            mCooldownTimer -= ms;
        if (mOn && mRemaining > 0) {
            mRemaining -= ms;
            // mRemaining is an int, so the test is below 1. For example, 10 ms left and a 16 ms
            // frame give -6, which ends the buff. The cooldown then starts, and publishing with no
            // transition ends Running on every machine.
            if (mRemaining < 1) {
                mCooldownTimer = SkillProfile::SaturatedInt(GetCooldownTime());
                PublishOnHitState(*this, Services(), true, false);
            }
        }
    }
    if (GetActiveState().active)
        ApplyActiveCosts(owner, ms);
}

void Skill_OnHitBuffSelf::ReceiveActiveUpdate(Character& owner, const SkillActiveState& state,
                                              bool silent) {
    Skill::ReceiveActiveUpdate(owner, state, silent);
    // Only a transition pays the cost and shows the target effect. A switch on or off plays the
    // activation sounds.
    if (!silent) {
        if (state.transition) {
            // Every trigger pays the mana cost.
            ApplyCost(true);
            CreateTargetFx(owner.GetPosition());
            PlayHitSound(owner.GetPosition());
        } else {
            PlayActivatedSounds(state.active);
        }
    }
    ApplyActivatedVisualEffects(owner, state.active);
    // Collect results change with the published state, so the manager is asked to recompute speed
    // after every update.
    if (HasManager())
        GetManager()->SetSpeedUpdateNeeded();
}

void Skill_OnHitBuffSelf::CollectPassiveCharAttributes(CharAttributeAccumulator& accumulator) {
    if (!GetActiveState().active)
        return;
    // The penalty applies whenever the skill is switched on. The bonuses below apply only while
    // the buff runs.
    GetSkillProfile().GetCharAttributesPenalty(accumulator, GetCurrentLevel());
    if (!Running())
        return;
    GetSkillProfile().GetCharAttributes(accumulator, GetCurrentLevel());
    AddModifierCharAttributes(accumulator);
}

void Skill_OnHitBuffSelf::CollectPassiveSkillAttributes(SkillAttributeAccumulator& accumulator) {
    // Skill attributes, and every Collect method below, count only while the buff runs.
    if (!Running())
        return;
    AddOwnSkillAttributes(accumulator);
}

void Skill_OnHitBuffSelf::CollectPassiveOffensiveDamageAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Running())
        return;
    AddOwnOffensiveDamageAttributes(accumulator);
}

void Skill_OnHitBuffSelf::CollectPassiveOffensiveModifierAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Running())
        return;
    AddOwnOffensiveModifierAttributes(accumulator);
}

void Skill_OnHitBuffSelf::CollectPassiveRetaliationAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!Running())
        return;
    AddOwnRetaliationAttributes(accumulator);
}

void Skill_OnHitBuffSelf::CollectPassiveDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    if (!Running())
        return;
    AddOwnDefenseAttributes(accumulator);
}

void Skill_OnHitBuffSelf::CollectPassiveRacialBonusDamage(const std::vector<std::string>& races,
                                                          RacialBonus_Damage& bonus) {
    if (!Running())
        return;
    // The profile's per-level racial damage comes first, then the modifier's racial damage is
    // added.
    GetSkillProfile().GetRacialBonusDamage(races, bonus, GetCurrentLevel());
    AddModifierRacialBonusDamage(races, bonus);
}

void Skill_OnHitBuffSelf::CollectPassiveRacialBonusDefense(const std::vector<std::string>& races,
                                                           RacialBonus_Defense& bonus) {
    if (!Running())
        return;
    AddOwnRacialBonusDefense(races, bonus);
}

}  // namespace GAME
