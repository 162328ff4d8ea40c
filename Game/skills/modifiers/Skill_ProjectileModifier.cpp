/*
 * Lets a projectile modifier strike what a served skill's projectile reached. TargetInformation
 * publishes the reported targets with a seed and weapon id when it can. It always shows the impact
 * effect. TargetResult then applies a projectile attack to each still-existing target from that
 * seed, in list order. AcceptClientResult bounds a client's report by the farthest reach of the
 * skills served, followed through modifiers of modifiers, plus this modifier's own reach.
 */
#include "Game/skills/modifiers/Skill_ProjectileModifier.h"

#include <algorithm>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_ProjectileModifier, Skill_Modifier)

Skill_ProjectileModifier::Skill_ProjectileModifier() {
    SetTypeText("^bSkill Projectile Modifier");
}

void Skill_ProjectileModifier::TargetInformation(const ProjectileInfo& info, const WorldCoords& at,
                                                 std::vector<std::uint32_t>& targets) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    // Publishing needs the caster still found, at least one target, services and an engine;
    // failing any of these only skips the publish.
    if (FindCharacter(info.casterId) && !targets.empty() && services && gGameEngine) {
        services->ClearHitIteration();
        services->SendTargetResult(GetObjectId(), targets, at,
                                   gGameEngine->GetRandomSeed() & 0xFFFFu, info.weaponId, false);
    }
    // The impact effect shows even when nothing was published, e.g. a projectile that reached no
    // one.
    CreateImpactFx(at);
}

void Skill_ProjectileModifier::CreateImpactFx(const WorldCoords& at) {
    CreateFxPak(GetSkillProfile().GetProjModImpactFxPakName(GetCurrentLevel()), at.GetPosition());
}

namespace {

// The farthest the projectiles of the skills `skill` serves reach, through modifiers of
// modifiers.
float ServedShotReach(const Skill& skill, int depth) {
    // Starts at 0, so a skill whose base ids are all missing reaches 0.
    float reach = 0.0f;
    for (std::uint32_t id : skill.GetBaseSkills()) {
        const Skill* base = Singleton<ObjectManager>::Get().GetObject<Skill>(id);
        if (!base)
            continue;
        if (base->IsA<SkillActivated>()) {
            const auto& activated = static_cast<const SkillActivated&>(*base);
            reach = std::max(reach, activated.ShotReach(activated.GetProjectileName()));
        } else if (depth > 0) {
            // A non-activated base adds its own reach to what it serves, one level shallower; at
            // depth 0 such a base adds nothing, which bounds the recursion.
            reach = std::max(reach, base->ShotReach({}) + ServedShotReach(*base, depth - 1));
        }
    }
    return reach;
}

}  // namespace

bool Skill_ProjectileModifier::AcceptClientResult(const Character& character,
                                                  const std::vector<std::uint32_t>& targets,
                                                  const WorldCoords& origin) const {
    // E.g. serving modifier M (reach 2) that serves activated A (projectile reach 10):
    // ServedShotReach gives 2 + 10 = 12, and this modifier's own reach is added on top.
    return ShotWithinReach(character, targets, origin, ServedShotReach(*this, 3) + ShotReach({}));
}

void Skill_ProjectileModifier::TargetResult(Character& character,
                                            const std::vector<std::uint32_t>& targets,
                                            const WorldCoords& origin, std::uint32_t seed,
                                            std::uint32_t weaponId, bool) {
    if (targets.empty())
        return;
    // One stream seeded once, so each target's draws follow from its position in the list.
    RandomUniform random;
    random.Seed(seed);
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        ParametersCombat parameters(random);
        // Projectile style, with the weapon id that came with the published result.
        CollectCombatParameters(character, target, ParametersCombatStyle::Projectile, false,
                                weaponId, parameters, 0.0f);
        // The rag-doll push runs from the impact origin toward the target's position.
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        target->TakeAttack(parameters);
    }
}

}  // namespace GAME
