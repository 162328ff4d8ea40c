/*
 * Dispelling works on foes and friends alike, either directly or through a projectile. With no
 * projectile name, ActivateNow sends one target in reach. With one, it sends a projectile creation
 * that CreateProjectile launches on each machine, and the projectile's hits return through
 * TargetInformation. TargetResult, seeded, strips debuffs from friends; it strips buffs from foes,
 * attacks them and may add an aura.
 */
#include "Game/skills/debuff/Skill_DispelMagic.h"

#include "Engine/sys/RandomUniform.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_DispelMagic, SkillActivated)

Skill_DispelMagic::Skill_DispelMagic() {
    SetTypeText("^bDispel Magic");
    SetPrimary(false);
    SetSecondary(true);
    SetRepeatable(false);
    SetTargetType(SkillTargetType::FoeOrFriend);
}

bool Skill_DispelMagic::GetValidTarget(const Character& caster, std::uint32_t& target,
                                       const WorldVec3& point, bool flag, float radius) {
    // With a projectile any aim passes, and without one an existing character does. Failing both,
    // the friend search may fill in the target.
    if (!GetProjectileName().empty() || FindCharacter(target))
        return true;
    return GetValidFriendTarget(caster, target, point, flag, radius);
}

void Skill_DispelMagic::ActivateNow(Character& caster, const Name& event, std::uint32_t target,
                                    const WorldVec3& point) {
    SkillServicesBase* services = ControllingServices();
    if (!services)
        return;
    if (GetProjectileName().empty()) {
        // A direct target out of kReach sends nothing; one in reach goes out with the caster's
        // coordinates.
        if (IsTargetInRange(caster, target, kReach))
            services->SendTargetResult(GetObjectId(), {target}, caster.GetCoords(),
                                       NewCommandSeed(), 0, false);
        return;
    }
    // The launch keeps the caster's coordinates but takes its position from the event's callback.
    WorldCoords launch = caster.GetCoords();
    launch.SetPosition(GetCoordsFromCallback(caster, event).GetPosition());
    services->SendCreateProjectile(GetObjectId(), launch, target, point, NewCommandSeed(), 0);
}

bool Skill_DispelMagic::AcceptClientResult(const Character& caster,
                                           const std::vector<std::uint32_t>& targets,
                                           const WorldCoords&) const {
    return OneTargetWithinReachUnlessShot(caster, targets, kReach);
}

void Skill_DispelMagic::CreateProjectile(Character& character, std::uint32_t,
                                         const WorldCoords& origin, std::uint32_t targetId,
                                         const WorldVec3& aim, std::uint32_t projectileId,
                                         std::uint16_t seed) {
    PlayHitSound(origin.GetPosition());
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    OwnLaunch how;
    // The record's active duration goes to the projectile as is, through SaturatedUInt32.
    how.duration = SaturatedUInt32(data.activeDuration);
    LaunchOwnProjectile(character, GetProjectileName(), origin, targetId, aim, projectileId, seed,
                        how);
}

void Skill_DispelMagic::TargetInformation(const ProjectileInfo& info, const WorldCoords&,
                                          std::vector<std::uint32_t>& targets) {
    SendProjectileTargets(info, targets);
}

void Skill_DispelMagic::TargetFriendInformation(const ProjectileInfo& info, const WorldCoords& at,
                                                std::vector<std::uint32_t>& targets) {
    // Friend hits take the same path on a copy, so the caller's list is not changed by
    // TargetInformation.
    std::vector<std::uint32_t> copy = targets;
    TargetInformation(info, at, copy);
}

void Skill_DispelMagic::TargetResult(Character& caster, const std::vector<std::uint32_t>& targets,
                                     const WorldCoords& origin, std::uint32_t seed, std::uint32_t,
                                     bool) {
    if (targets.empty())
        return;
    // One generator, seeded here, serves every target in list order. The same targets, order and
    // seed give the same rolls on every machine.
    RandomUniform random;
    random.Seed(seed);
    const TeamManager* teams = gGameEngine ? gGameEngine->GetTeamManager() : nullptr;
    const SkillProfile& profile = GetSkillProfile();
    for (std::uint32_t id : targets) {
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        const bool friendly = teams ? teams->IsFriend(caster.GetTeam(), target->GetTeam())
                                    : caster.GetTeam().IsFriend(target->GetTeam());
        // A friend loses only its debuffs and gets the target effect: no attack, hit sound or
        // aura.
        if (friendly) {
            target->DispelSkillDeBuffs();
            CreateTargetFx(target->GetPosition());
            continue;
        }
        // A foe's buffs are dispelled before its combat parameters are collected and the attack
        // lands.
        target->DispelSkillBuffs();
        ParametersCombat parameters(random);
        CollectCombatParameters(caster, target, ParametersCombatStyle::Direct, false, 0, parameters,
                                0.0f);
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        CreateTargetFx(target->GetPosition());
        target->TakeAttack(parameters);
        PlayHitSound(target->GetPosition());
        // The aura is added only when the profile names one, for the level's duration through
        // SaturatedInt.
        if (const std::string& aura = profile.GetSpellAuraName(); !aura.empty())
            target->AddAura(aura, false,
                            SaturatedInt(profile.GetSpellAuraDuration(GetCurrentLevel())));
    }
    // Secondary skills receive the whole list, friends and missing ids included.
    ActivateSecondarySkills(caster, 0, targets, origin);
}

}  // namespace GAME
