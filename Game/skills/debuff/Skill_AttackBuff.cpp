/*
 * These curses aim at one foe, or at those around a point. The controlling machine picks targets
 * in ActivateNow and sends them with a fresh seed through SendTargetResult. TargetResult on each
 * machine then applies the record's buff, loaded in Load, through ApplyDebuffToTargets.
 * AcceptClientResult gates a client's list: the targets must be within reach with the leeway, and
 * none may be a friend.
 */
#include "Game/skills/debuff/Skill_AttackBuff.h"

#include <algorithm>

#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/skills/projectile/Skill_AttackProjectile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackBuff, SkillActivated)
RTTI_IMPLEMENT(Skill_AttackBuffRadius, Skill_AttackBuff)

namespace {

// A curse is aimed at foes and spreads to foes only: a friend named (the caster, its party, its
// pets) comes from no honest use.
bool NamesAFriend(const Character& caster, const std::vector<std::uint32_t>& targets) {
    // Without a team manager the caster's own team decides friendship. An id that finds no
    // character counts as no friend, so a missing id alone does not reject the list.
    const TeamManager* teams = gGameEngine ? gGameEngine->GetTeamManager() : nullptr;
    return std::any_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
        const Character* target = FindCharacter(id);
        return target && (teams ? teams->IsFriend(caster.GetTeam(), target->GetTeam())
                                : caster.GetTeam().IsFriend(target->GetTeam()));
    });
}

}  // namespace

Skill_AttackBuff::Skill_AttackBuff() {
    SetTypeText("^bNegative Buff Enemy");
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
}

void Skill_AttackBuff::Load(const LoadTable& table) {
    mBuffName = LoadBuffSkillRecord(table);
}

void Skill_AttackBuff::ActivateNow(Character& caster, const Name&, std::uint32_t target,
                                   const WorldVec3&) {
    SkillServicesBase* services = ControllingServices();
    // Nothing is sent unless the target exists, the services control this skill and the target is
    // within kReach. The one target goes out with the caster's coordinates, weapon 0 and primary
    // false.
    if (!FindCharacter(target) || !services || !IsTargetInRange(caster, target, kReach))
        return;
    services->SendTargetResult(GetObjectId(), {target}, caster.GetCoords(), NewCommandSeed(), 0,
                               false);
}

void Skill_AttackBuff::TargetResult(Character& caster, const std::vector<std::uint32_t>& targets,
                                    const WorldCoords&, std::uint32_t, std::uint32_t, bool) {
    ApplyDebuffToTargets(*this, caster, targets, mBuffName);
}

bool Skill_AttackBuff::AcceptClientResult(const Character& caster,
                                          const std::vector<std::uint32_t>& targets,
                                          const WorldCoords&) const {
    // The list must hold exactly one target. An empty list or two ids are rejected even when each
    // is in range.
    return targets.size() == 1 && IsTargetInRange(caster, targets[0], kReach + kClientLeeway) &&
           !NamesAFriend(caster, targets);
}

// --- Around a point ---

Skill_AttackBuffRadius::Skill_AttackBuffRadius() {
    SetTypeText("^bNegative Buff Enemies in Radius");
}

void Skill_AttackBuffRadius::ActivateNow(Character& caster, const Name&, std::uint32_t target,
                                         const WorldVec3& point) {
    // The centre is the aimed character's position when that character is found, otherwise the
    // given point.
    const Character* aimed = FindCharacter(target);
    const WorldVec3 centre = aimed ? aimed->GetPosition() : point;
    SkillServicesBase* services = ControllingServices();
    if (!services || !gGameEngine)
        return;
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    std::vector<std::uint32_t> targets;
    // A positive radius takes whatever GetTargetsInRadius returns for the caster's team around the
    // centre. Otherwise only a nonzero named target is used, and an empty result sends nothing.
    if (data.targetRadius > 0.0f)
        gGameEngine->GetTargetsInRadius(caster.GetTeam(), centre, data.targetRadius, targets, 0,
                                        false);
    else if (target != 0)
        targets.push_back(target);
    if (targets.empty())
        return;
    // The origin sent is the centre, not the caster, and AcceptClientResult checks it against the
    // caster's reach.
    services->SendTargetResult(GetObjectId(), targets,
                               WorldCoords(centre.region, Coords::FromOrigin(centre.local)),
                               NewCommandSeed(), 0, false);
}

bool Skill_AttackBuffRadius::AcceptClientResult(const Character& caster,
                                                const std::vector<std::uint32_t>& targets,
                                                const WorldCoords& origin) const {
    // The centre is where the caster aimed: within the skill's range; each foe within the
    // radius of it.
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    // The reach is the larger of the skill's range and kReach, plus the leeway: a range of 8 still
    // allows 20 plus leeway.
    return AroundPlaceWithinReach(caster, targets, origin,
                                  std::max(GetRange(), kReach) + kClientLeeway,
                                  data.targetRadius) &&
           !NamesAFriend(caster, targets);
}

}  // namespace GAME
