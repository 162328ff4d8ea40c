/*
 * Spell attacks resolved through a target-result command. Each kind's ActivateNow runs on the
 * controlling machine: it checks the target and sends the target list, an origin and a new seed.
 * TargetResult handles that command. HitTargets seeds one RandomUniform from the command seed and
 * strikes the listed targets in order, so the same command draws the same rolls wherever it is
 * played. The teleport kinds move characters and then run the plain hit; the faux attack strikes
 * with bare combat parameters. AcceptClientResult bounds what a client may report for each kind.
 */
#include "Game/skills/spell/Skill_AttackSpell.h"

#include "Engine/sys/RandomUniform.h"
#include "Engine/world/Math.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackSpell, SkillActivated)
RTTI_IMPLEMENT(Skill_AttackSpellTeleport, Skill_AttackSpell)
RTTI_IMPLEMENT(Skill_AttackSpellTeleportSelf, Skill_AttackSpell)
RTTI_IMPLEMENT(Skill_E3FauxAttack, SkillActivated)

WorldVec3 Skill_AttackSpell::TargetPointOf(const Character& target) {
    // Created once; the target's "Target" attachment supplies the point.
    static const Name point = Name::Create("Target");
    return target.GetAttachedCoords(point).GetPosition();
}

// --- The plain spell ---

Skill_AttackSpell::Skill_AttackSpell() {
    SetTypeText("^bSpell Attack");
    SetPrimary(true);
    SetSecondary(true);
}

void Skill_AttackSpell::ActivateNow(Character& caster, const Name&, std::uint32_t target,
                                    const WorldVec3&) {
    SkillServicesBase* services = ControllingServices();
    // The target must exist and be within kReach; without services nothing is sent.
    if (!FindCharacter(target) || !services || !IsTargetInRange(caster, target, kReach))
        return;
    // One target, with the caster's coords as the origin and no weapon.
    services->SendTargetResult(GetObjectId(), {target}, caster.GetCoords(), NewCommandSeed(), 0,
                               false);
}

void Skill_AttackSpell::TargetResult(Character& caster, const std::vector<std::uint32_t>& targets,
                                     const WorldCoords& origin, std::uint32_t seed, std::uint32_t,
                                     bool) {
    // An empty list neither hits nor starts secondary skills.
    if (targets.empty())
        return;
    HitTargets(caster, targets, origin, seed, false);
    ActivateSecondarySkills(caster, 0, targets, origin);
}

void Skill_AttackSpell::HitTargets(Character& caster, const std::vector<std::uint32_t>& targets,
                                   const WorldCoords& origin, std::uint32_t seed,
                                   bool fxAtTargetPoint) {
    RandomUniform random;
    // One generator serves all targets in list order, so reordering the list changes each target's
    // rolls.
    random.Seed(seed);
    const SkillProfile& profile = GetSkillProfile();
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        // The parameters draw from the shared generator.
        ParametersCombat parameters(random);
        CollectCombatParameters(caster, target, ParametersCombatStyle::Direct, false, 0, parameters,
                                0.0f);
        // The rag doll is pushed from the origin toward the target.
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        CreateTargetFx(fxAtTargetPoint ? TargetPointOf(*target) : target->GetPosition());
        target->TakeAttack(parameters);
        PlayHitSound(target->GetPosition());
        // An aura is added only when the profile names one; its duration is saturated to an int.
        if (!profile.GetSpellAuraName().empty())
            target->AddAura(profile.GetSpellAuraName(), false,
                            SaturatedInt(profile.GetSpellAuraDuration(GetCurrentLevel())));
    }
}

bool Skill_AttackSpell::AcceptClientResult(const Character& caster,
                                           const std::vector<std::uint32_t>& targets,
                                           const WorldCoords&) const {
    // Exactly one target, allowed kClientLeeway beyond the reach that ActivateNow checks.
    return targets.size() == 1 && IsTargetInRange(caster, targets[0], kReach + kClientLeeway);
}

// --- Swapping places ---

Skill_AttackSpellTeleport::Skill_AttackSpellTeleport() {
    SetTypeText("^bAttack Spell Teleport");
    SetPrimary(false);
}

void Skill_AttackSpellTeleport::TargetResult(Character& caster,
                                             const std::vector<std::uint32_t>& targets,
                                             const WorldCoords& origin, std::uint32_t seed,
                                             std::uint32_t weaponId, bool useWeapon) {
    if (targets.empty())
        return;
    // A missing target is not swapped, but the base call below still runs and skips it.
    if (Character* target = FindCharacter(targets.front())) {
        // Both places are read before either moves.
        const WorldCoords here = caster.GetCoords();
        const WorldCoords there = target->GetCoords();
        target->TeleportToLocation(here);
        caster.TeleportToLocation(there);
        PlayHitSound(caster.GetPosition());
        CreateTargetFx(caster.GetPosition());
    }
    Skill_AttackSpell::TargetResult(caster, targets, origin, seed, weaponId, useWeapon);
    ActivateSecondarySkills(caster, 0, targets, origin);
}

// --- Jumping to a place ---

Skill_AttackSpellTeleportSelf::Skill_AttackSpellTeleportSelf() {
    SetTypeText("^bAttack Spell Teleport Self");
    SetPrimary(false);
}

void Skill_AttackSpellTeleportSelf::ActivateNow(Character&, const Name&, std::uint32_t,
                                                const WorldVec3& point) {
    SkillServicesBase* services = ControllingServices();
    if (!services)
        return;
    // No targets; the origin is built from the clicked point's region and local position.
    services->SendTargetResult(GetObjectId(), {},
                               WorldCoords(point.region, Coords::FromOrigin(point.local)),
                               NewCommandSeed(), 0, false);
}

void Skill_AttackSpellTeleportSelf::TargetResult(Character& caster,
                                                 const std::vector<std::uint32_t>& targets,
                                                 const WorldCoords& origin, std::uint32_t seed,
                                                 std::uint32_t weaponId, bool useWeapon) {
    caster.TeleportToLocation(origin);
    PlayHitSound(caster.GetPosition());
    CreateTargetFx(caster.GetPosition());
    // With the empty list that ActivateNow sends, the base call returns at once, so no one is hit
    // there.
    Skill_AttackSpell::TargetResult(caster, targets, origin, seed, weaponId, useWeapon);
    ActivateSecondarySkills(caster, 0, targets, origin);
    // A monster controller is told the caster's new place.
    if (auto* brain =
            Singleton<ObjectManager>::Get().GetObject<ControllerMonster>(caster.GetControllerId()))
        brain->Teleported(origin);
}

bool Skill_AttackSpellTeleportSelf::AcceptClientResult(const Character& caster,
                                                       const std::vector<std::uint32_t>& targets,
                                                       const WorldCoords& origin) const {
    // The place is where the caster aimed: no farther than the skill reaches (a spell without a
    // range of its own reaches as far as any spell). The jump hits whoever the list names, so
    // the list must be empty as the controlling machine sends it.
    const float reach = std::max(GetRange(), kReach) + kClientLeeway;
    // The origin must have a region.
    return targets.empty() && origin.GetRegion() &&
           caster.GetPosition().DistanceTo(origin.GetPosition()) <= reach;
}

// --- Faux attack ---

Skill_E3FauxAttack::Skill_E3FauxAttack() {
    SetTypeText("^bSpell Attack");
    SetPrimary(true);
    SetSecondary(true);
}

void Skill_E3FauxAttack::ActivateNow(Character& caster, const Name&, std::uint32_t target,
                                     const WorldVec3&) {
    SkillServicesBase* services = ControllingServices();
    // Unlike the plain spell, there is no range check.
    if (!FindCharacter(target) || !services)
        return;
    services->SendTargetResult(GetObjectId(), {target}, caster.GetCoords(), NewCommandSeed(), 0,
                               false);
}

void Skill_E3FauxAttack::TargetResult(Character& caster, const std::vector<std::uint32_t>& targets,
                                      const WorldCoords&, std::uint32_t seed, std::uint32_t, bool) {
    if (targets.empty())
        return;
    RandomUniform random;
    random.Seed(seed);
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        // Only the attacker and the style are set: no collected parameters, no rag doll and no
        // aura, unlike HitTargets.
        ParametersCombat parameters(random);
        parameters.attackerId = caster.GetObjectId();
        parameters.combatStyle = ParametersCombatStyle::Direct;
        CreateTargetFx(target->GetPosition());
        target->TakeAttack(parameters);
        PlayHitSound(target->GetPosition());
    }
}

}  // namespace GAME
