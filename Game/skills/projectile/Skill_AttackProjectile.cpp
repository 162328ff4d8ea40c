/*
 * Launches a projectile attack and its debuff variant. The plain skill sends one of its own
 * projectiles from the point of the animation event. The debuff skill picks its projectile record
 * by current level. When its targets come back, ApplyDebuffToTargets plays the activate sound once
 * and puts the buff record on each target still found as a character.
 */
#include "Game/skills/projectile/Skill_AttackProjectile.h"

#include <algorithm>

#include "Engine/records/LoadTable.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackProjectile, SkillActivated)
RTTI_IMPLEMENT(Skill_AttackProjectileDebuf, Skill_AttackProjectile)

Skill_AttackProjectile::Skill_AttackProjectile() {
    SetTypeText("^bProjectile Attack");
    SetPrimary(true);
    SetSecondary(true);
}

void Skill_AttackProjectile::ActivateNow(Character& caster, const Name& event, std::uint32_t target,
                                         const WorldVec3& point) {
    WorldCoords origin = caster.GetCoords();
    // Keeps the rest of the caster's coordinates and takes only the event point's position.
    origin.SetPosition(GetCoordsFromCallback(caster, event).GetPosition());
    ExecuteRangedAttack(caster, origin, target, point, 0);
}

void Skill_AttackProjectile::CreateProjectile(Character& character, std::uint32_t,
                                              const WorldCoords& origin, std::uint32_t targetId,
                                              const WorldVec3& aim, std::uint32_t projectileId,
                                              std::uint16_t seed) {
    // The launch sound.
    PlayHitSound(origin.GetPosition());
    // A default OwnLaunch is used here, unlike the area-effect skill, which sets its own duration
    // and start.
    LaunchOwnProjectile(character, GetProjectileName(), origin, targetId, aim, projectileId, seed,
                        OwnLaunch{});
}

// --- Debuff ---

Skill_AttackProjectileDebuf::Skill_AttackProjectileDebuf() {
    SetTypeText("^bProjectile Debuf");
    SetRepeatable(false);
}

void Skill_AttackProjectileDebuf::Load(const LoadTable& table) {
    table.GetStringArray("projectileNames", mProjectileNames);
    mBuffName = LoadBuffSkillRecord(table);
}

const std::string& Skill_AttackProjectileDebuf::GetProjectileName() const {
    static const std::string kNone;
    const std::uint32_t level = GetCurrentLevel();
    if (level == 0 || mProjectileNames.empty())
        return kNone;
    // Level 1 takes the first name. Level 5 with three names takes the third.
    return mProjectileNames[std::min<std::size_t>(level - 1, mProjectileNames.size() - 1)];
}

void Skill_AttackProjectileDebuf::TargetResult(Character& caster,
                                               const std::vector<std::uint32_t>& targets,
                                               const WorldCoords&, std::uint32_t, std::uint32_t,
                                               bool) {
    ApplyDebuffToTargets(*this, caster, targets, mBuffName);
}

void ApplyDebuffToTargets(SkillActivated& skill, Character& caster,
                          const std::vector<std::uint32_t>& targets, const std::string& buffName) {
    // With no targets, no sound is played and no buff is applied.
    if (targets.empty())
        return;
    skill.PlayActivateSound(caster.GetPosition());
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    // Seconds from the record become whole milliseconds. For example, 2.5 becomes 2500.
    const int timeToLive = SaturatedInt(data.activeDuration * 1000.0f);
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        // Ids that no longer resolve to a character are skipped; the rest still get the buff.
        if (!target)
            continue;
        skill.CreateTargetFx(target->GetPosition());
        skill.ApplyBuffOnTarget(caster, *target, buffName, timeToLive);
    }
}

}  // namespace GAME
