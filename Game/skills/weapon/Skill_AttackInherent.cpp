/*
 * A melee skill with no weapon. ActivateNow runs the base activation and then the melee attack.
 * TargetResult applies inherent melee damage and then fires the secondary skills.
 * AcceptClientResult takes a client's result only if every target lies within arm's reach plus
 * kClientLeeway. An empty list passes, because std::all_of is true when there are no elements.
 */
#include "Game/skills/weapon/Skill_AttackInherent.h"

#include <algorithm>

#include "Game/characters/Character.h"
#include "Game/skills/manager/SkillCommands.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackInherent, SkillActivated)

Skill_AttackInherent::Skill_AttackInherent() {
    SetTypeText("^bMelee Attack non weapon");
    SetPrimary(true);
    SetSecondary(true);
}

void Skill_AttackInherent::ActivateNow(Character& caster, const Name& event, std::uint32_t target,
                                       const WorldVec3& point) {
    // The base activation runs before the attack is carried out.
    SkillActivated::ActivateNow(caster, event, target, point);
    ExecuteMeleeAttack(caster, target, point, 0);
}

bool Skill_AttackInherent::AcceptClientResult(const Character& caster,
                                              const std::vector<std::uint32_t>& targets,
                                              const WorldCoords&) const {
    return std::all_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
        return IsTargetInRange(caster, id, SkillTargetResultConfigCmd::kArmsReach + kClientLeeway);
    });
}

void Skill_AttackInherent::TargetResult(Character& caster,
                                        const std::vector<std::uint32_t>& targets,
                                        const WorldCoords& coords, std::uint32_t seed,
                                        std::uint32_t, bool) {
    ApplyMeleeDamageInherent(caster, targets, coords, seed);
    ActivateSecondarySkills(caster, 0, targets, coords);
}

}  // namespace GAME
