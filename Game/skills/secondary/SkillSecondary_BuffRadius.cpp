/*
 * Pulses a buff onto the caster's team around a fixed centre. Activation records the state, sends
 * an active update, and pulses once at the caster's position. After that, Update pulses at
 * mPulseCentre (the activation point) each time mPulseCountdown runs out. Each pulse finds allies
 * in the modifier radius and sends them as a target result; TargetResult then gives each one a
 * SkillBuffTransfer, or the profile bonus when the bonus flag is set. PrimaryStop and StopSkill
 * both end the pulse through EndPulse, and only StopSkill also tells the UI.
 */
#include "Game/skills/secondary/SkillSecondary_BuffRadius.h"

#include <algorithm>
#include <limits>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/util/StringUtil.h"
#include "Game/skills/buffs/TargetSearch.h"
#include "Game/skills/manager/SkillBuffTransfer.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

RTTI_IMPLEMENT(SkillSecondary_BuffRadius, SkillSecondary)

namespace {

// Read fresh on each call, so the radius and duration follow the current modifiers.
SkillProfile_Modifiers PulseModifierData(const Skill& skill) {
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    return data;
}

}  // namespace

SkillSecondary_BuffRadius::SkillSecondary_BuffRadius() {
    SetTypeText("^bSecondary Buff Other in Radius");
}

void SkillSecondary_BuffRadius::Load(const LoadTable& table) {
    // Same pattern as the pet modifier: the buff's record replaces this skill's own as the
    // profile, and the table's own fields are loaded first.
    Object::Load(table);
    mBuffName = table.GetString("buffSkillName");
    NormalizePath(mBuffName);
    // With no buff name, the skill loads as a plain Skill from its own table.
    if (mBuffName.empty()) {
        Skill::Load(table);
        return;
    }
    auto& objects = Singleton<ObjectManager>::Get();
    // The record file must be loaded before GetLoadTable can read it.
    objects.LoadTableFile(mBuffName);
    const LoadTable buff = objects.GetLoadTable(mBuffName);
    SetResourceName(Name::Create(mBuffName));
    LoadResources(buff);
    LoadOriginalSkillResource(buff);
}

void SkillSecondary_BuffRadius::Pulse(Character& caster, const WorldVec3& centre) {
    SkillServicesBase* services = Services();
    // Without services or an engine, no pulse is sent and mAllies is left as it was.
    if (!services || !gGameEngine)
        return;
    FindTargetsInRadius(caster.GetTeam(), centre, PulseModifierData(*this).targetRadius, mAllies, 0,
                        true);
    // An empty search sends no message at all.
    if (mAllies.empty())
        return;
    WorldCoords at;
    // The result carries the caster's current position, not the pulse centre.
    at.SetPosition(caster.GetPosition());
    services->SendTargetResult(GetObjectId(), mAllies, at, gGameEngine->GetRandomSeed(), 0, false);
}

void SkillSecondary_BuffRadius::PrimaryActivateNow(Character& caster, std::uint32_t targetId,
                                                   const std::vector<std::uint32_t>& targets,
                                                   const WorldCoords& point) {
    SkillSecondary::PrimaryActivateNow(caster, targetId, targets, point);
    SkillServicesBase* services = Services();
    if (!IsSkillEnabled() || !services)
        return;
    // The pulse state is set before the first Pulse call, so an Update arriving later already sees
    // an active pulse.
    mPulseActive = true;
    // The profile's active duration is converted to milliseconds.
    mDuration = SkillProfile::ToMilliseconds(PulseModifierData(*this).activeDuration);
    // The countdown starts at a full interval because a pulse goes out right below. With an
    // interval of 1000, the second pulse comes after 1000 ms of updates.
    mPulseCountdown = mPulseInterval;
    // Later pulses centre on the activation point, while this first one centres on the caster.
    mPulseCentre = point.GetPosition();
    services->SendSkillActiveUpdate(GetObjectId(), SkillActiveState(0, true, false));
    NotifyUIOnActivate();
    Pulse(caster, caster.GetPosition());
    // The chained skills get the allies found by the first pulse, not the incoming target list.
    PrimaryActivateSecondarySkills(caster, mAllies, point);
}

void SkillSecondary_BuffRadius::Update(Character& caster, int ms) {
    SkillSecondary::Update(caster, ms);
    if (!Services() || !mPulseActive)
        return;
    // Any overshoot is dropped. With interval 1000 and steps of 300 ms, the countdown goes 700,
    // 400, 100, then -200, which triggers a pulse and resets it to 1000, not 800.
    mPulseCountdown -= ms;
    if (mPulseCountdown <= 0) {
        mPulseCountdown = mPulseInterval;
        Pulse(caster, mPulseCentre);
    }
}

void SkillSecondary_BuffRadius::TargetResult(Character& caster,
                                             const std::vector<std::uint32_t>& targets,
                                             const WorldCoords& origin, std::uint32_t,
                                             std::uint32_t, bool bonus) {
    // An empty list makes no change.
    if (targets.empty())
        return;
    // One transfer is built and shared by all targets: same buff, level, both modifiers, time to
    // live and caster.
    SkillBuffTransfer transfer;
    transfer.buffName = mBuffName;
    transfer.level = GetCurrentLevel();
    GetModifierInfo(0, transfer.modifier1Name, transfer.modifier1Level);
    GetModifierInfo(1, transfer.modifier2Name, transfer.modifier2Level);
    // With the defaults of 1500 and 1000, each buff lasts 500 ms past the next pulse.
    transfer.timeToLive = static_cast<std::uint32_t>(mBuffTimeToLive);
    transfer.casterId = caster.GetObjectId();
    const SkillProfile& profile = GetSkillProfile();
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : targets) {
        Character* target = objects.GetObject<Character>(id);
        if (!target)
            continue;
        // With the bonus flag set, each target gets the bonus and the secondary skills run once
        // for it, each time with the full target list.
        if (bonus) {
            Bonus gift;
            gift.lifePoints = profile.GetLifeBonus(transfer.level);
            gift.manaPoints = profile.GetManaBonus(transfer.level);
            gift.effectName = profile.GetBonusEffectName();
            target->TakeBonus(gift, false, 0);
            ActivateSecondarySkills(caster, id, targets, origin);
        } else {
            target->ControllerAddSkillBuff(transfer, profile.GetQualifyingWeapons(),
                                           profile.GetQualifyingDualWeapons());
        }
    }
}

bool SkillSecondary_BuffRadius::AcceptClientResult(const Character& caster,
                                                   const std::vector<std::uint32_t>& targets,
                                                   const WorldCoords&) const {
    // A pulse's centre stays where its base skill began, for as long as the base runs, while the
    // caster walks on: it may lie anywhere, but one pulse's allies all lie around it.
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : targets)
        if (const Character* anchor = objects.GetObject<Character>(id)) {
            // A negative radius is clamped to 0.
            const float radius = std::max(PulseModifierData(*this).targetRadius, 0.0f);
            return AroundPlaceWithinReach(caster, targets, anchor->GetCoords(),
                                          std::numeric_limits<float>::max(),
                                          2.0f * radius + anchor->GetExtents() + kClientLeeway);
        }
    return true;
}

void SkillSecondary_BuffRadius::EndPulse() {
    // Cleared before sending, so the pulse stops even without services.
    mPulseActive = false;
    if (SkillServicesBase* services = Services())
        services->SendSkillActiveUpdate(GetObjectId(), SkillActiveState(0, false, false));
}

void SkillSecondary_BuffRadius::PrimaryStop(Character& caster) {
    SkillSecondary::PrimaryStop(caster);
    // Only an active pulse is ended; this path does not notify the UI.
    if (mPulseActive)
        EndPulse();
}

void SkillSecondary_BuffRadius::StopSkill(Character&) {
    // Only an active pulse with services is ended, and only this path notifies the UI.
    if (!mPulseActive || !Services())
        return;
    EndPulse();
    NotifyUIOnDeactivate();
}

void SkillSecondary_BuffRadius::ReceiveActiveUpdate(Character& caster,
                                                    const SkillActiveState& state,
                                                    bool fromReplica) {
    Skill::ReceiveActiveUpdate(caster, state, fromReplica);
    // Sounds and the target effect play only for updates not from a replica; the world visuals
    // below follow every update.
    if (!fromReplica) {
        PlayActivatedSounds(state.active);
        if (state.active)
            CreateTargetFx(caster.GetPosition());
    }
    ApplyActiveWorldVisualEffects(caster, state.active);
    // Only a skill with a manager flags a speed update.
    if (HasManager())
        GetManager()->SetSpeedUpdateNeeded();
}

}  // namespace GAME
