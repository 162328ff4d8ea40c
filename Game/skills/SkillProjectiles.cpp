// The projectile side of the activated skills: the launch that runs on every machine from the
// create-projectile command, the hits the projectile reports back, and how far they reach.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/SkillAttribute.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/world/projectiles/ProjectileBase.h"

namespace GAME {

ProjectileBase* SkillActivated::MakeProjectile(const std::string& record,
                                               std::uint32_t projectileId) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // The id comes with the command: one that names an object here already (another machine's
    // counter ran into it, or a client chose it) must not displace that object. The copy here
    // takes an id of its own; it sends nothing, so no machine needs to find it by id.
    if (projectileId != 0 && objects.GetObject(projectileId)) {
        gEngine->Log(1, "Projectile id %u of skill %s is in use here; a fresh one is taken",
                     projectileId, GetObjectName().c_str());
        projectileId = 0;
    }
    // With id 0 the object manager assigns an id; a null return is handled by the callers.
    return objects.CreateObjectFromFile<ProjectileBase>(record, projectileId);
}

namespace {

// Stamps skill, caster, team and projectile speed onto the info before LoadInfo, then adds the
// skill's projectile modifier to the loaded projectile.
void LoadProjectile(SkillActivated& skill, Character& character, ProjectileBase& projectile,
                    ProjectileInfo& info, std::uint16_t seed) {
    info.skillId = skill.GetObjectId();
    info.casterId = character.GetObjectId();
    info.team = character.GetTeam();
    info.speedModifier = skill.GetTotalSkillAttribute(SkillAttributeType::ProjectileSpeedModifier);
    projectile.LoadInfo(info, seed);
    skill.AddProjectileModifier(projectile);
}

// An empty record gives 0 without a database lookup; a record without the field also gives 0.
float FlightOf(const std::string& record) {
    return record.empty()
               ? 0.0f
               : Singleton<RecordDatabase>::Get().Get(record).GetFloat("projectileDistance", 0.0f);
}

}  // namespace

// Sums the longest flight with area and fragment reach. Example: skill flight 20, a hand weapon's
// 25, range 10, radius 3, no fragment: max(25, 10) + 3 + 0 + 5 = 33.
float Skill::ShotReach(const std::string& record) const {
    // A path test covers the flight since the one before it.
    constexpr float kLastStep = 5.0f;
    float flight = FlightOf(record);
    // Each hand weapon that exists can only lengthen the flight, never shorten it.
    if (mManager)
        for (std::uint32_t id : {mManager->GetRightHandWeapon(), mManager->GetLeftHandWeapon()})
            if (const Weapon* weapon =
                    id ? Singleton<ObjectManager>::Get().GetObject<Weapon>(id) : nullptr)
                flight = std::max(flight, FlightOf(weapon->GetProjectileName()));
    const ProjectileModifierStruct own = MakeProjectileModifier();
    // A negative modifier radius counts as 0.
    return std::max(flight, GetRange()) + std::max(own.radius, 0.0f) +
           FlightOf(own.fragmentRecord) + kLastStep;
}

// Info is taken by value, so the fields LoadProjectile writes do not reach the caller's copy.
void SkillActivated::StartProjectile(Character& character, ProjectileBase& projectile,
                                     ProjectileInfo info, std::uint16_t seed) {
    LoadProjectile(*this, character, projectile, info, seed);
    projectile.PlaySwipeSound(character.GetPosition());
    projectile.ProjectileGo();
}

ProjectileBase* SkillActivated::LaunchOwnProjectile(Character& character, const std::string& record,
                                                    const WorldCoords& origin,
                                                    std::uint32_t targetId, const WorldVec3& aim,
                                                    std::uint32_t projectileId, std::uint16_t seed,
                                                    const OwnLaunch& how) {
    // Unlike CreateProjectile, no hit sound is played here, and the swipe sound and launch are
    // left to the flags in how.
    ProjectileBase* projectile = MakeProjectile(record, projectileId);
    if (!projectile) {
        gEngine->Log(1, "Failed to spawn projectile (%s) (%s)", record.c_str(),
                     GetObjectName().c_str());
        return nullptr;
    }
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    ProjectileInfo info;
    info.start = origin;
    info.targetId = targetId;
    info.targetPosition = aim;
    info.piercingChance = data.projectilePiercing;
    info.duration = how.duration;
    info.friends = how.friends;
    LoadProjectile(*this, character, *projectile, info, seed);
    if (how.swipeSound)
        projectile->PlaySwipeSound(character.GetPosition());
    // With start false the projectile is loaded but not sent off; the caller gets it to launch
    // later.
    if (how.start)
        projectile->ProjectileGo();
    return projectile;
}

void SkillActivated::CreateProjectile(Character& character, std::uint32_t weaponId,
                                      const WorldCoords& origin, std::uint32_t targetId,
                                      const WorldVec3& aim, std::uint32_t projectileId,
                                      std::uint16_t seed) {
    WorldCoords start = origin;
    // With weaponId 0 or no such weapon the skill's own projectile and the given origin are used
    // unchanged.
    Weapon* weapon =
        weaponId ? Singleton<ObjectManager>::Get().GetObject<Weapon>(weaponId) : nullptr;
    std::string projectileName = GetProjectileName();
    std::string weaponName;
    float weaponPiercing = 0.0f;
    if (weapon) {
        weaponName = weapon->GetObjectName();
        weapon->PlayHitSound(character.GetPosition());
        weaponPiercing = weapon->GetProjectilePiercingChance();
        // The weapon's projectile name always replaces the skill's when a weapon is found.
        projectileName = weapon->GetProjectileName();
        if (weapon->IsAttached())
            start.SetPosition(weapon->GetAttachedCoords("Shoot").GetPosition());
    }
    // Both hit sounds play before the spawn, so they are heard even when the spawn fails.
    PlayHitSound(character.GetPosition());
    ProjectileBase* projectile = MakeProjectile(projectileName, projectileId);
    if (!projectile) {
        gEngine->Log(1, "Failed to spawn ranged projectile (%s) (%s)", projectileName.c_str(),
                     weaponName.c_str());
        return;
    }
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    ProjectileInfo info;
    info.start = start;
    info.weaponId = weaponId;
    info.targetId = targetId;
    info.targetPosition = aim;
    // Skill and weapon piercing chances add, e.g. 0.1 from the skill and 0.2 from the weapon give
    // 0.3.
    info.piercingChance = data.projectilePiercing + weaponPiercing;
    StartProjectile(character, *projectile, info, seed);
}

void SkillActivated::SendProjectileTargets(const ProjectileInfo& info,
                                           const std::vector<std::uint32_t>& targets) {
    // A projectile reports every path test, mostly with nothing found: only finds travel.
    if (targets.empty() || !FindCharacter(info.casterId) || !HasManager())
        return;
    SkillServicesBase* services = GetManager()->GetSkillServices();
    if (!services)
        return;
    // The hit iteration is cleared before each send.
    services->ClearHitIteration();
    services->SendTargetResult(GetObjectId(), targets, info.start,
                               gGameEngine ? gGameEngine->GetRandomSeed() & 0xFFFFu : 0u,
                               info.weaponId, false);
}

// Weapon, spell and weapon pool skills all pass the finds to the shared sender; the coords
// argument is not used.
void SkillActivatedWeapon::TargetInformation(const ProjectileInfo& info, const WorldCoords&,
                                             std::vector<std::uint32_t>& targets) {
    SendProjectileTargets(info, targets);
}

void SkillActivatedSpell::TargetInformation(const ProjectileInfo& info, const WorldCoords&,
                                            std::vector<std::uint32_t>& targets) {
    SendProjectileTargets(info, targets);
}

void SkillActivatedWeaponPool::TargetInformation(const ProjectileInfo& info, const WorldCoords&,
                                                 std::vector<std::uint32_t>& targets) {
    SendProjectileTargets(info, targets);
}

}  // namespace GAME
