/*
 * Lets a modifier add its share to its parent's totals and lets melee modifiers strike extra
 * targets. Each collector returns early while the modifier is disabled. Otherwise it forwards to
 * the matching add-own method, except racial damage, which reads the profile at the current level.
 * The melee kind applies a published target list from one seeded random stream. The radius kind
 * gathers foes around the character, publishes them through the skill services, and judges a
 * client's list against its radius.
 */
#include "Game/skills/modifiers/Skill_Modifier.h"

#include <algorithm>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/buffs/TargetSearch.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_Modifier, Skill)
RTTI_IMPLEMENT(Skill_MeleeModifier, Skill_Modifier)
RTTI_IMPLEMENT(Skill_MeleeModifierRadius, Skill_MeleeModifier)

Skill_Modifier::Skill_Modifier() {
    SetTypeText("^bSkill Modifier");
    // Neither primary nor secondary: a modifier is never bound as an attack of its own, only
    // reached through its parent.
    SetPrimary(false);
    SetSecondary(false);
}

void Skill_Modifier::CollectModifierCharAttributes(CharAttributeAccumulator& accumulator) {
    if (!IsSkillEnabled())
        return;
    AddOwnCharAttributes(accumulator);
}

void Skill_Modifier::CollectModifierSkillAttributes(SkillAttributeAccumulator& accumulator) {
    if (!IsSkillEnabled())
        return;
    AddOwnSkillAttributes(accumulator);
}

void Skill_Modifier::CollectModifierOffensiveDamageAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!IsSkillEnabled())
        return;
    AddOwnOffensiveDamageAttributes(accumulator);
}

void Skill_Modifier::CollectModifierOffensiveModifierAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (!IsSkillEnabled())
        return;
    AddOwnOffensiveModifierAttributes(accumulator);
}

void Skill_Modifier::CollectModifierRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    if (!IsSkillEnabled())
        return;
    AddOwnRetaliationAttributes(accumulator);
}

void Skill_Modifier::CollectModifierDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    if (!IsSkillEnabled())
        return;
    AddOwnDefenseAttributes(accumulator);
}

void Skill_Modifier::CollectModifierRacialBonusDamage(const std::vector<std::string>& races,
                                                      RacialBonus_Damage& bonus) {
    if (!IsSkillEnabled())
        return;
    // Racial damage comes straight from the profile at the current level; nested modifiers then
    // add theirs through AddModifierRacialBonusDamage.
    GetSkillProfile().GetRacialBonusDamage(races, bonus, GetCurrentLevel());
    AddModifierRacialBonusDamage(races, bonus);
}

void Skill_Modifier::CollectModifierRacialBonusDefense(const std::vector<std::string>& races,
                                                       RacialBonus_Defense& bonus) {
    if (!IsSkillEnabled())
        return;
    AddOwnRacialBonusDefense(races, bonus);
}

void Skill_MeleeModifier::TargetResult(Character& character,
                                       const std::vector<std::uint32_t>& targets,
                                       const WorldCoords&, std::uint32_t seed, std::uint32_t,
                                       bool) {
    if (targets.empty())
        return;
    // Seeded once before the loop, so a target's draws depend on its place in the list; every
    // machine gets the same results only if it walks the same list in the same order.
    RandomUniform random;
    random.Seed(seed);
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : targets) {
        // Id 0 is never looked up; an id whose character no longer exists is skipped before any
        // combat parameters are built for it.
        Character* target = id ? objects.GetObject<Character>(id) : nullptr;
        if (!target)
            continue;
        // Built per target around the shared stream, so each target continues the sequence where
        // the previous one stopped.
        ParametersCombat parameters(random);
        CollectCombatParameters(character, target, ParametersCombatStyle::Probability, false, 0,
                                parameters, 0.0f);
        // The target effect is placed at the target before the attack is applied.
        CreateTargetFx(target->GetPosition());
        target->TakeAttack(parameters);
    }
}

void Skill_MeleeModifierRadius::ActivateModifierAttack(Character& character, std::uint32_t,
                                                       const WorldVec3&) {
    // Without a manager or services there is no channel to publish through, so activation does
    // nothing.
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    if (!IsSkillEnabled() || !services)
        return;
    std::vector<std::uint32_t> foes;
    // The target id and point are ignored: only foes of the character's team within kRadius of its
    // position count.
    FindTargetsInRadius(character.GetTeam(), character.GetPosition(), kRadius, foes, 0, false);
    // Published also when empty: receiving an empty list does nothing.
    services->SendTargetResult(GetObjectId(), foes, character.GetCoords(),
                               gGameEngine ? gGameEngine->GetRandomSeed() & 0xFFFFu : 0u, 0, false);
}

bool Skill_MeleeModifierRadius::AcceptClientResult(const Character& character,
                                                   const std::vector<std::uint32_t>& targets,
                                                   const WorldCoords&) const {
    // One gone meanwhile is skipped on arrival.
    auto& objects = Singleton<ObjectManager>::Get();
    // An empty list passes, since all_of over nothing is true.
    return std::all_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
        // An id is accepted when its character is gone or lies within kRadius + kClientLeeway of
        // the character.
        return !objects.GetObject<Character>(id) ||
               IsTargetInRange(character, id, kRadius + kClientLeeway);
    });
}

}  // namespace GAME
