// What a server takes from a client about the level of a skill of its own character: no more
// than the skill's limit, and no rise beyond the skill points the server has for the character;
// no rise at all of an item skill, whose level its item gives.
// Its active state: only a skill's own (a buff's level is its active state, given by its caster),
// charged no further than the skill's level allows, and higher only by one for each hit of its
// pool that the server saw; a buff of its own, a blessing around or an attacking aura switched
// on only when off and cooled down (each switch on heals, refills a shield or opens the aura's
// strikes); an on-hit skill's trigger only while it is on, in answer
// to an attack on the character that the server resolved; a passive self buff (each switch on
// heals) only when off and cooled down, the on-hit one only in answer to such an attack; a
// pulse of buffs switched on only as its base starts (its base on, or just started by the
// client).
// A player's rise is a spend: the server's copy pays those points where the machines meet
// (SkillManager::SkillStateUpdateCommand), so the same points cannot pay a second rise. A fall,
// or the same level with the enabled flag changed, is the controlling machine's to say (a
// monster's skill may have no limit in its record and still be at level 1).
#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/skills/Skill.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/buffs/SkillBuff.h"
#include "Game/skills/buffs/Skill_BuffRadius.h"
#include "Game/skills/buffs/Skill_BuffSelf.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/passive/Skill_PassiveBuffSelf.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/secondary/SkillSecondary_BuffRadius.h"
#include "Game/skills/triggered/Skill_OnHit.h"

namespace GAME {

namespace {

// A passive self buff: its owner's machine switches it on by itself, never while it runs nor
// while it cools down from the last run.
bool IsPassiveSelfBuff(const Skill& skill) {
    return skill.IsA<Skill_PassiveOnHitBuffSelf>() || skill.IsA<Skill_PassiveOnLifeBuffSelf>();
}

// Each switch on heals or strikes: a buff of its own with its bonus and shield, a blessing
// around with the bonus of its first pulse, an attacking aura with the pulses it opens.
bool HealsAsItGoesOn(const Skill& skill) {
    return skill.IsA<Skill_BuffSelfToggled>() || skill.IsA<Skill_BuffRadius>() ||
           skill.IsA<Skill_BuffAttackRadiusToggled>() || IsPassiveSelfBuff(skill);
}

// Switched, not timed: it goes on again only once it went off.
bool GoesOnOnlyWhenOff(const Skill& skill) {
    return (skill.IsA<Skill_BuffSelfToggled>() && !skill.IsA<Skill_BuffSelfDuration>()) ||
           IsPassiveSelfBuff(skill) || skill.IsA<Skill_BuffRadiusToggled>() ||
           (skill.IsA<Skill_BuffAttackRadiusToggled>() &&
            !skill.IsA<Skill_BuffAttackRadiusDuration>());
}

// Whether a skill a secondary hangs from is on or a client's word just started it; a secondary
// that sends nothing as it starts stands for its own base.
bool BaseStarted(const SkillManager& manager, const Skill& skill, std::uint64_t now,
                 int depth = 0) {
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : skill.GetBaseSkills()) {
        const Skill* base = objects.GetObject<Skill>(id);
        if (!base)
            continue;
        if (base->GetActiveState().active || manager.StartedByClientLately(id, now))
            return true;
        if (depth < 8 && base->IsA<SkillSecondary>() && BaseStarted(manager, *base, now, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

bool SkillStateUpdateConfigCmd::AcceptFromClient(int sourceHost) const {
    SkillManager* manager = FindManager();
    const Skill* skill = FindSkill(reference);
    const Character* character = manager ? manager->GetParent() : nullptr;
    const char* refusal = nullptr;
    if (!skill || !character)
        refusal = "no such skill of the character";
    // Its equipment sets it on every machine; a rise here would be paid by nothing.
    else if (state.level > skill->GetSkillLevel() && skill->IsItemSkill())
        refusal = "an item skill's level is its item's";
    else if (state.level > skill->GetSkillLevel() && state.level > skill->GetMaxLevel())
        refusal = "past the skill's limit";
    else if (state.level > skill->GetSkillLevel() &&
             state.level - skill->GetSkillLevel() > character->GetSkillPoints())
        refusal = "more levels than the character has skill points";
    if (!refusal)
        return true;
    NetFaultLog::Get().Report(1, sourceHost, NetFault::Refused,
                              PacketType::SkillStateUpdateConfigCmdPacket,
                              "Net: refused SkillStateUpdateConfigCmdPacket from host %d: level "
                              "%u of skill %u on %u: %s",
                              sourceHost, state.level, reference, GetObjectId(), refusal);
    return false;
}

bool SkillActiveStateUpdateConfigCmd::AcceptFromClient(int sourceHost) const {
    SkillManager* manager = FindManager();
    const Skill* skill = FindSkill(reference);
    const std::uint64_t now = gEngine->GetGameTime();
    const char* refusal = nullptr;
    if (!skill || !manager->GetParent())
        refusal = "no such skill of the character";
    else if (skill->IsA<SkillBuff>())
        refusal = "a buff's state is its caster's";
    else if (state.subLevel < 0 ||
             (state.subLevel > 0 &&
              (!skill->IsA<SkillActivatedWeaponPool>() ||
               static_cast<std::uint32_t>(state.subLevel) >
                   skill->GetSkillProfile().GetMaxChargeLevel(skill->GetCurrentLevel()))))
        refusal = "a charge the skill's level does not allow";
    // A timed buff may be cast again while it runs, where its cooldown allows.
    else if (state.active && GoesOnOnlyWhenOff(*skill) && skill->GetActiveState().active)
        refusal = "it is on already";
    // Its cooldown here began when the last use arrived: an honest use comes as it ends, give
    // or take the link's jitter.
    else if (state.active && HealsAsItGoesOn(*skill) &&
             skill->GetCooldownRemaining() > kCooldownLeewayMs)
        refusal = "it is cooling down";
    // A trigger strikes or buffs: only in answer to an attack on the owner the server resolved.
    else if (state.active && state.transition && skill->IsA<Skill_OnHitBuffSelf>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<Skill_OnHitBuffSelf>(skill->GetObjectId())
                      ->TakeClientTrigger(*manager, now);
    else if (state.active && state.transition && skill->IsA<Skill_OnHitAttackRadius>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<Skill_OnHitAttackRadius>(skill->GetObjectId())
                      ->TakeClientTrigger(*manager, now);
    else if (state.active && skill->IsA<Skill_PassiveOnHitBuffSelf>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<Skill_PassiveOnHitBuffSelf>(skill->GetObjectId())
                      ->TakeClientTrigger(*manager, now);
    // A pulse of buffs goes on only as its base starts: on by itself it would bless for nothing.
    else if (state.active && skill->IsA<SkillSecondary_BuffRadius>() &&
             !BaseStarted(*manager, *skill, now))
        refusal = "a pulse whose base did not start";
    // A charge lends its bonuses and brings the finale: it rises only with the pool's hits.
    if (!refusal && skill->IsA<SkillActivatedWeaponPool>())
        refusal = Singleton<ObjectManager>::Get()
                      .GetObject<SkillActivatedWeaponPool>(skill->GetObjectId())
                      ->TakeClientCharge(state.subLevel);
    if (!refusal) {
        if (state.active)
            manager->NoteClientStart(skill->GetObjectId(), now);
        return true;
    }
    NetFaultLog::Get().Report(1, sourceHost, NetFault::Refused,
                              PacketType::SkillActiveStateUpdateConfigCmdPacket,
                              "Net: refused SkillActiveStateUpdateConfigCmdPacket from host %d: "
                              "charge %d of skill %u on %u: %s",
                              sourceHost, state.subLevel, reference, GetObjectId(), refusal);
    return false;
}

}  // namespace GAME
