/*
 * Raises pets where a projectile strikes. On the controlling machine TargetInformation asks the
 * path finder for free places around the hit, gives each a fresh spawn id and sends one spawn
 * command; SkillSpawnObject, run where that command arrives, makes one pet per id through
 * SpawnPet. mPets holds the ids oldest first: SpawnPet appends, ReleaseOnePet drops the front,
 * Update prunes dead pets, and StopSkill and UnInstall release them all. SetAvailability reads the
 * same list to keep a monster from casting while any of its pets is listed.
 */
#include "Game/skills/projectile/Skill_AttackProjectileSpawnPet.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/PathFinder.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerCombat.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/monster/Monster.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/spawn/SpawnedCharacters.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackProjectileSpawnPet, Skill_AttackProjectile)

Skill_AttackProjectileSpawnPet::Skill_AttackProjectileSpawnPet() {
    SetTypeText("^bProjectile Attack Spawn Pet");
}

std::size_t Skill_AttackProjectileSpawnPet::GetClientSpawnLimit() const {
    // At least one place is asked for even when the profile gives zero for the level: a burst of 0
    // yields 1, a burst of 4 yields 4.
    return std::max<std::size_t>(1, GetSkillProfile().GetPetBurstSpawn(GetCurrentLevel()));
}

void Skill_AttackProjectileSpawnPet::TargetInformation(const ProjectileInfo& info,
                                                       const WorldCoords& at,
                                                       std::vector<std::uint32_t>&) {
    SkillServicesBase* services = ControllingServices();
    // Without controlling services, or with the caster gone, the hit raises nothing here.
    if (!FindCharacter(info.casterId) || !services)
        return;
    // The pets' places only: a fill for the struck target's room first would move them.
    const std::size_t count = GetClientSpawnLimit();
    // One clearance entry per wanted pet, each the pet's extents; the path finder fills mPoints
    // against them, and a failed fill sends nothing.
    mClearances.assign(count, GetPetExtents());
    mPoints.clear();
    if (!World::Get().GetPathFinder().FillPointSet(at.GetPosition(), mClearances, mPoints, true))
        return;
    std::vector<WorldCoords> places;
    std::vector<std::uint32_t> ids;
    for (const WorldVec3& point : mPoints) {
        WorldVec3 floor = point;
        floor.PutOnFloor();
        // A zero id means no id could be had: the places found so far still go out and the rest
        // are dropped, so places and ids stay the same length.
        const std::uint32_t id = CreateSkillSpawnId();
        if (id == 0)
            break;
        places.emplace_back(floor.GetRegion(), Coords::FromOrigin(floor.local));
        ids.push_back(id);
    }
    if (!ids.empty())
        if (const Character* caster = FindCharacter(info.casterId))
            services->SendSpawnObject(GetObjectId(), caster->GetCoords(), 0, places, ids,
                                      NewCommandSeed());
}

void Skill_AttackProjectileSpawnPet::SkillSpawnObject(Character& caster, const WorldCoords& coords,
                                                      std::uint32_t,
                                                      const std::vector<WorldCoords>& points,
                                                      const std::vector<std::uint32_t>& ids,
                                                      std::uint32_t seed) {
    if (!ids.empty())
        PlayHitSound(coords.GetPosition());
    // A point list shorter than the id list puts the remaining pets at the command's coords.
    for (std::size_t i = 0; i < ids.size(); ++i)
        SpawnPet(caster, i < points.size() ? points[i] : coords, ids[i], seed);
    ActivateSecondarySkills(caster, 0, ids, coords);
}

void Skill_AttackProjectileSpawnPet::SpawnPet(Character& caster, const WorldCoords& at,
                                              std::uint32_t id, std::uint32_t) {
    const std::uint32_t level = GetCurrentLevel();
    const std::string& record = GetSkillProfile().GetSpawnObject(level);
    // An id this machine may not take makes no pet and is logged as a spawn failure.
    auto* pet = MayTakeSpawnId(id)
                    ? Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(record, id)
                    : nullptr;
    if (!pet) {
        gEngine->Log(1, "Failed to spawn pet object (%s)", record.c_str());
        return;
    }
    pet->JoinMe(caster.GetObjectId(), -1, false);
    // Its damage and its release belong to its summoner.
    pet->SetMasterId(caster.GetObjectId());
    if (const int timeToLive = GetSkillProfile().GetSpawnObjectTimeToLive(level); timeToLive > 0)
        pet->SetLifetime(timeToLive);
    // Only a monster caster hands its anger to the pet.
    if (auto* master = dynamic_cast<Monster*>(&caster))
        master->TransferAnger(*pet);
    pet->SetOwnedByClient(true);
    World::Get().AddEntity(pet, at, true);
    mPets.push_back(id);
    const std::uint32_t limit = GetSkillProfile().GetPetLimit(level);
    // A limit of zero keeps every pet; otherwise going one over releases the oldest, e.g. limit 2
    // with ids a, b, c releases a.
    if (limit > 0 && mPets.size() > limit)
        ReleaseOnePet(caster);
}

void Skill_AttackProjectileSpawnPet::ReleaseOnePet(Character&) {
    if (mPets.empty())
        return;
    const std::uint32_t oldest = mPets.front();
    // The id leaves the list before the lookup, so an id that names no object is still dropped and
    // the loop in ReleasePets ends.
    mPets.erase(mPets.begin());
    if (auto* pet = Singleton<ObjectManager>::Get().GetObject<Monster>(oldest))
        if (auto* controller = FindController<ControllerCombat>(*pet))
            controller->KillMe();
}

void Skill_AttackProjectileSpawnPet::ReleasePets(Character& caster) {
    while (!mPets.empty())
        ReleaseOnePet(caster);
}

void Skill_AttackProjectileSpawnPet::StopSkill(Character& caster) {
    Skill_AttackProjectile::StopSkill(caster);
    ReleasePets(caster);
}

// Kept, they would outlive even their master's death, which stops only the skills it still has.
void Skill_AttackProjectileSpawnPet::UnInstall(Character* caster) {
    Skill_AttackProjectile::UnInstall(caster);
    if (caster)
        ReleasePets(*caster);
}

void Skill_AttackProjectileSpawnPet::Update(Character& caster, int ms) {
    Skill_AttackProjectile::Update(caster, ms);
    auto& objects = Singleton<ObjectManager>::Get();
    // A dead pet leaves the list; an id that names nothing any more stays.
    std::erase_if(mPets, [&](std::uint32_t id) {
        const auto* pet = objects.GetObject<Monster>(id);
        return pet && !pet->IsAlive();
    });
}

bool Skill_AttackProjectileSpawnPet::SetAvailability(bool ignoreMana, bool ignoreCooldown) {
    const bool available = Skill_AttackProjectile::SetAvailability(ignoreMana, ignoreCooldown);
    // Through the availability the base update sends, so the state changes once, not every
    // frame.
    const bool monster = HasManager() && dynamic_cast<Monster*>(GetManager()->GetParent());
    return available && !(monster && !mPets.empty());
}

void Skill_AttackProjectileSpawnPet::PreLoadResources() {
    Skill_AttackProjectile::PreLoadResources();
    PreLoadPet();
}

}  // namespace GAME
