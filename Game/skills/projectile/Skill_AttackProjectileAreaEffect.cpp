/*
 * Runs area-effect projectile skills. ActivateNow sends one create-projectile command per
 * projectile through the controlling services. CreateProjectile handles each command: it picks a
 * record (the special name hook first, else the skill's own), launches it unstarted with the
 * modifier duration, then lets the special go hook or ProjectileGo start it. The telekinesis-drop
 * variant places launch points above the caster or above a random nearby drop zone. It checks
 * client-sent origins and targets against that same band and against the projectile ledger. On
 * each launch it explodes resting objects nearby and makes the new one fall.
 */
#include "Game/skills/projectile/Skill_AttackProjectileAreaEffect.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Engine/world/WorldShapes.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/SkillTargets.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/world/WorldRandom.h"
#include "Game/world/projectiles/ProjectileLedger.h"
#include "Game/world/projectiles/ProjectileTelekinesis.h"
#include "Game/world/props/OrmenosDropZone.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackProjectileAreaEffect, SkillActivated)
RTTI_IMPLEMENT(Skill_DropProjectileTelekinesis, Skill_AttackProjectileAreaEffect)

Skill_AttackProjectileAreaEffect::Skill_AttackProjectileAreaEffect() {
    SetTypeText("^bAttack Area Effect");
    SetPrimary(false);
    SetSecondary(true);
}

void Skill_AttackProjectileAreaEffect::ActivateNow(Character& caster, const Name& event,
                                                   std::uint32_t target, const WorldVec3& point) {
    SkillServicesBase* services = ControllingServices();
    // Without controlling services, no projectile is sent.
    if (!services)
        return;
    // The count is asked again after each projectile.
    for (int i = 0; i < GetNumProjectiles(); ++i) {
        const WorldCoords launch = GetLaunchPoint(caster, event);
        // The hit iteration is cleared between projectiles, not before the first one.
        if (i > 0)
            services->ClearHitIteration();
        // Only the first command carries 1 in its last argument, and CreateProjectile reads that
        // value as firstFlag.
        services->SendCreateProjectile(GetObjectId(), launch, target, point, NewCommandSeed(),
                                       i == 0 ? 1u : 0u);
    }
}

WorldCoords Skill_AttackProjectileAreaEffect::GetLaunchPoint(Character& caster, const Name& event) {
    WorldCoords launch = caster.GetCoords();
    launch.SetPosition(GetCoordsFromCallback(caster, event).GetPosition());
    return launch;
}

bool Skill_AttackProjectileAreaEffect::DoSpecialProjectileGo(Character&, ProjectileBase&) {
    return false;
}

std::string Skill_AttackProjectileAreaEffect::GetSpecialProjectileName(std::uint32_t) const {
    return {};
}

void Skill_AttackProjectileAreaEffect::CreateProjectile(
    Character& character, std::uint32_t firstFlag, const WorldCoords& origin,
    std::uint32_t targetId, const WorldVec3& aim, std::uint32_t projectileId, std::uint16_t seed) {
    // The command's weapon place carries the first-projectile flag: one launch sound per use.
    if (firstFlag != 0)
        PlayHitSound(origin.GetPosition());
    std::string record = GetSpecialProjectileName(projectileId);
    if (record.empty())
        record = GetProjectileName();
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    OwnLaunch how;
    how.duration = SaturatedUInt32(data.activeDuration);
    // The launch does not start the projectile, so the hook below can decide how it moves.
    how.start = false;
    ProjectileBase* projectile =
        LaunchOwnProjectile(character, record, origin, targetId, aim, projectileId, seed, how);
    // If the launch fails, nothing more happens. A hook that returns false falls back to the plain
    // ProjectileGo.
    if (projectile && !DoSpecialProjectileGo(character, *projectile))
        projectile->ProjectileGo();
}

// --- Dropped telekinesis objects ---

Skill_DropProjectileTelekinesis::Skill_DropProjectileTelekinesis() {
    SetTypeText("^bDrop Telekinesis Projectile");
}

void Skill_DropProjectileTelekinesis::Load(const LoadTable& table) {
    SkillActivated::Load(table);
    mDropOffset = table.GetFloat("dropOffset", 10.0f);
    mDropHeight = table.GetFloat("dropHeight", 14.0f);
    mDropHeightDeviation = table.GetFloat("dropHeightDeviation", 20.0f);
    // Defaults to 3 projectiles; kMostPerSkillUse is passed as the bound.
    mNumProjectiles = table.GetIntAtMost("numProjectiles", 3, kMostPerSkillUse);
    for (std::size_t i = 0; i < kMaxNames; ++i) {
        // Empty entries are skipped and the names are packed together. Entries A, empty, B give A
        // and B, with a count of 2.
        std::string name = table.GetArrayString("skillProjectileName", i);
        if (!name.empty() && mNameCount < kMaxNames)
            mNames[mNameCount++] = std::move(name);
    }
}

std::string Skill_DropProjectileTelekinesis::GetSpecialProjectileName(std::uint32_t key) const {
    // The key picks a name by remainder. Projectile id 7 with two names takes the second. With no
    // names, the skill's own projectile is used.
    if (mNameCount > 0 && !mNames[key % mNameCount].empty())
        return mNames[key % mNameCount];
    return GetProjectileName();
}

WorldCoords Skill_DropProjectileTelekinesis::GetLaunchPoint(Character& caster, const Name&) {
    std::vector<Entity*> near;
    const WorldVec3 here = caster.GetPosition();
    World::Get().GetEntitiesInSphere(near, here.region, Sphere{here.local, kZoneReach});
    std::erase_if(near, [](Entity* e) { return !e->IsA<OrmenosDropZone>(); });
    WorldCoords start = caster.GetCoords();
    float reach = mDropOffset;
    if (!near.empty()) {
        const auto* zone =
            static_cast<OrmenosDropZone*>(near[static_cast<std::size_t>(crt_rand()) % near.size()]);
        start = zone->GetCoords();
        reach = zone->GetRadius();
    }
    // Drawn on the deciding machine only: the point travels in the command.
    const float a = RandomFloat(-reach, reach);
    const float h = RandomFloat(mDropHeight, mDropHeight + mDropHeightDeviation);
    const float b = RandomFloat(-reach, reach);
    // With the defaults and no zone, x and z fall in -10..10 and the height in 14..34 above the
    // start.
    start.coords.origin += Vec3(a, h, b);
    return start;
}

bool Skill_DropProjectileTelekinesis::MayLaunchFrom(const Character& caster,
                                                    const WorldCoords& origin) const {
    const WorldVec3 here = caster.GetPosition();
    if (!here.region || origin.region != here.region)
        return false;
    // Taking min and max keeps the band ordered even when the deviation is negative.
    const float low = std::min(mDropHeight, mDropHeight + mDropHeightDeviation) - kClientLeeway;
    const float high = std::max(mDropHeight, mDropHeight + mDropHeightDeviation) + kClientLeeway;
    const auto above = [&](const Vec3& base, float reach) {
        const Vec3 offset = origin.coords.origin - base;
        // The absolute value keeps the box valid for a negative offset or radius.
        const float side = std::abs(reach) + kClientLeeway;
        return std::abs(offset.x) <= side && std::abs(offset.z) <= side && offset.y >= low &&
               offset.y <= high;
    };
    // A point above the caster is accepted before any zone search is made.
    if (above(here.local, mDropOffset))
        return true;
    // Reuses mNearZones as scratch space, so it is cleared before each search.
    std::vector<Entity*>& near = mNearZones;
    near.clear();
    // The search is widened by the leeway to match the widened box.
    World::Get().GetEntitiesInSphere(near, here.region,
                                     Sphere{here.local, kZoneReach + kClientLeeway});
    return std::any_of(near.begin(), near.end(), [&](const Entity* entity) {
        const auto* zone =
            entity->IsA<OrmenosDropZone>() ? static_cast<const OrmenosDropZone*>(entity) : nullptr;
        return zone && above(zone->GetCoords().coords.origin, zone->GetRadius());
    });
}

bool Skill_DropProjectileTelekinesis::AcceptClientResult(const Character& caster,
                                                         const std::vector<std::uint32_t>& targets,
                                                         const WorldCoords& origin) const {
    const WorldVec3 from = origin.GetPosition();
    // The ledger must show this caster's skill launching from within the leeway of this point, at
    // the current game time. Otherwise the whole result is rejected.
    if (!ProjectileLedger::Get().LeftFrom(caster.GetObjectId(), GetObjectId(), from, kClientLeeway,
                                          gEngine->GetGameTime()))
        return false;
    const float reach = ShotReach(GetProjectileName()) + kClientLeeway;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    return std::all_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
        const Actor* target = objects.GetObject<Actor>(id);
        // A target that no longer exists does not fail the check.
        if (!target)
            return true;
        const Vec3 apart = from.VectorTo(target->GetPosition());
        const float extents = target->IsA<Character>()
                                  ? GetCharacterExtents(static_cast<const Character&>(*target))
                                  : target->GetBoundingRadius();
        // Only horizontal distance counts, so a target's height is ignored.
        return std::sqrt(apart.x * apart.x + apart.z * apart.z) <= reach + extents;
    });
}

bool Skill_DropProjectileTelekinesis::DoSpecialProjectileGo(Character& caster,
                                                            ProjectileBase& projectile) {
    std::vector<Entity*> near;
    const WorldVec3 here = caster.GetPosition();
    // Every resting telekinesis object within kBurstReach of the caster is set off.
    World::Get().GetEntitiesInSphere(near, here.region, Sphere{here.local, kBurstReach});
    for (Entity* entity : near) {
        auto* lying = entity->IsA<ProjectileTelekinesis>()
                          ? static_cast<ProjectileTelekinesis*>(entity)
                          : nullptr;
        // The objects resting there, not the new one nor those still falling.
        if (lying && lying != &projectile && lying->GetState() == ProjectileTelekinesis::Idle)
            lying->Explode(false);
    }
    auto* dropped = projectile.IsA<ProjectileTelekinesis>()
                        ? static_cast<ProjectileTelekinesis*>(&projectile)
                        : nullptr;
    // For any other projectile kind, nothing falls and CreateProjectile starts it with
    // ProjectileGo.
    if (!dropped)
        return false;
    // The camera shakes only when gGameEngine is set. The fall happens either way.
    if (gGameEngine)
        gGameEngine->GetCamera()->Shake(2000, 2.0f);
    dropped->ProjectileFall();
    return true;
}

}  // namespace GAME
