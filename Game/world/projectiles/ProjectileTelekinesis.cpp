/*
 * Drives a physical object that is summoned and held, thrown, or dropped, moving through the
 * states Summoned, Thrown, Falling, Idle, Exploded and Deleted. ProjectileCome holds it for
 * kComeMs before letting it go idle; ProjectileGo throws it at a target as hostile, and
 * ProjectileFall drops it from the start as a monster. While it is thrown or falling, each update
 * reports newly touched characters to its skill. On a collision a thrown object explodes and is
 * deleted on the next update, while a falling one explodes or comes to rest. An idle object whose
 * simulation is off becomes a navigation obstacle.
 */
#include "Game/world/projectiles/ProjectileTelekinesis.h"

#include <algorithm>

#include "Engine/media/physics/CollisionData.h"
#include "Engine/media/physics/PhysicsEngine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/DynamicObstacle.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/skills/Skill.h"
#include "Game/world/WorldRandom.h"
#include "Game/world/effects/FxPak.h"

namespace GAME {

RTTI_IMPLEMENT(ProjectileTelekinesis, ProjectileBase)

ProjectileTelekinesis::ProjectileTelekinesis() = default;
ProjectileTelekinesis::~ProjectileTelekinesis() = default;

void ProjectileTelekinesis::Load(const LoadTable& table) {
    ProjectileBase::Load(table);
    mInitialImpactSound.Reset(GetSoundPakFromRecord(table, "initialImpactSound"));
    mExplodeOnFirstImpact = table.GetInt("explodeOnFirstImpact", 0) != 0;
    // When the table names no explosion effect, the given record path is used.
    mExplosionEffect =
        table.GetString("explosionEffect", "Records/Effects/Storm/LStrike_FxPak01.dbr");
}

void ProjectileTelekinesis::PreLoad(bool now) {
    ProjectileBase::PreLoad(now);
    if (SoundPak* sound = mInitialImpactSound.Get())
        sound->PreLoad(now);
}

// Adds collisions with other telekinesis objects on top of whatever the base allows.
bool ProjectileTelekinesis::CanCollide(const Entity& other) const {
    return ProjectileBase::CanCollide(other) || other.IsA<ProjectileTelekinesis>();
}

// Moves the origin to the centre of mass, so target sweeps and the explosion sound sit at the
// body's centre.
WorldCoords ProjectileTelekinesis::GetFlightCoords() const {
    WorldCoords coords = GetCoords();
    coords.coords.origin += coords.coords.TransformVector(GetCenterOfMass());
    return coords;
}

void ProjectileTelekinesis::ProjectileCome(std::uint32_t holderId) {
    mSummonedAt = GetCoords();
    mPathOrigin = GetPosition();
    StartFlightFx();
    StartLaunchAnimation();
    mHolderId = holderId;
    mState = Summoned;
    mComeCountdown = kComeMs;
    // Rearms the first-impact sound and restarts the hold timer; a Summoned object reports no
    // targets.
    mFirstImpactPlayed = false;
}

void ProjectileTelekinesis::ProjectileGo() {
    // An object already in the world, such as a held one, is thrown from where it is; otherwise it
    // enters at the start, and a refusal leaves its state unchanged.
    if (!IsInWorld() && !EnterWorld(mInfo.start))
        return;
    const Character* target = FindCharacter(mInfo.targetId);
    MoveToTarget(target ? GetHitPoint(*target) : mInfo.targetPosition);
    mPathOrigin = GetPosition();
    StartFlightFx();
    StartLaunchAnimation();
    mState = Thrown;
    // Thrown, it sweeps every target around it except the caster.
    mInfo.team.Set(Team::Hostile, 0);
    // A zero-length update runs the first sweep at once without advancing the timer.
    UpdateSelf(0);
}

void ProjectileTelekinesis::MoveToTarget(const WorldVec3& aim) {
    // A throw without speed would hang where it was let go for good: it drops from there.
    EnableGravity(GetProjectileVelocity() == 0.0f);
    SetPhysicsType(PhysicsEngine::kFlyingType);
    WorldCoords coords = GetCoords();
    const Vec3 direction = ToStartSpace(aim) - coords.coords.origin;
    if (direction.LengthSquared() > 0.0f)
        coords.coords = Coords::FromDirection(coords.coords.origin, direction, Vec3(0, 1, 0));
    SetCoords(coords);
    SetLinearVelocity(coords.coords.zAxis * GetProjectileVelocity());
    // The speed comes from the projectile velocity along the aim, with a fixed spin of 8 about its
    // own x axis.
    SetAngularVelocity(coords.coords.xAxis * 8.0f);
}

void ProjectileTelekinesis::ProjectileFall() {
    if (!EnterWorld(mInfo.start))
        return;
    EnableGravity(true);
    SetPhysicsType(PhysicsEngine::kFlyingType);
    SetLinearVelocity(Vec3());
    // Only looks: drawn from a generator of its own, never one that game logic shares.
    CrtGenerator spin;
    // Seeded by the object id, so the same object always tumbles the same way.
    spin.Seed(GetObjectId());
    const float x = spin.Float(-1.0f, 1.0f);
    const float y = spin.Float(-1.0f, 1.0f);
    const float z = spin.Float(-1.0f, 1.0f);
    SetAngularVelocity(Vec3(x, y, z));
    mPathOrigin = GetPosition();
    StartFlightFx();
    StartLaunchAnimation();
    mState = Falling;
    // Falling, it sweeps by team with no caster excluded, so it can strike its caster too.
    mInfo.team.Set(Team::Monster, 0);
    UpdateSelf(0);
}

void ProjectileTelekinesis::ProjectileStop(bool) {
    EnableGravity(true);
    SetPhysicsType(0);
    SetLinearVelocity(Vec3());
    StopFlightFx();
    mState = Idle;
    mHolderId = 0;
    // Clearing the holder and known list lets a later throw hit the same characters again.
    mKnown.clear();
}

void ProjectileTelekinesis::Release() {
    // Does nothing when not held, and it leaves the state unchanged.
    if (mHolderId == 0)
        return;
    mHolderId = 0;
    EnableGravity(true);
    SetPhysicsType(PhysicsEngine::kFlyingType);
}

void ProjectileTelekinesis::Explode(bool withSound) {
    SetVisibility(false);
    SetLinearVelocity(Vec3());
    EnableGravity(false);
    SetPhysicsType(0);
    CreateExplosionEffect();
    if (withSound)
        PlayExplodingHitSound(GetFlightCoords().GetPosition());
    // Nothing is deleted here; the next update turns Exploded into Deleted.
    mState = Exploded;
}

void ProjectileTelekinesis::CreateExplosionEffect() {
    // Without an effect path or a region, no effect is made.
    if (mExplosionEffect.empty() || !GetRegion())
        return;
    if (auto* pack = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(mExplosionEffect))
        World::Get().AddEntity(
            pack, WorldCoords(GetRegion(), Coords::FromOrigin(GetCoords().coords.origin)), true);
}

void ProjectileTelekinesis::CollisionCallback(const CollisionData&) {
    // The impact sound plays once for each summon, since only ProjectileCome rearms it.
    if (!mFirstImpactPlayed) {
        mFirstImpactPlayed = true;
        if (SoundPak* sound = mInitialImpactSound.Get())
            sound->Play(GetPosition(), false, true);
    }
    // A thrown object explodes on any collision; a falling one explodes only when configured to,
    // and otherwise rests idle. Other states just play the first sound.
    if (mState == Thrown) {
        Explode(true);
    } else if (mState == Falling) {
        if (mExplodeOnFirstImpact) {
            Explode(true);
            return;
        }
        StopFlightFx();
        mState = Idle;
        mHolderId = 0;
        mKnown.clear();
        CreateImpactFx();
    }
}

void ProjectileTelekinesis::FindAndProcessTargets(bool thrown) {
    if (!gGameEngine)
        return;
    const WorldCoords at = GetFlightCoords();
    std::vector<std::uint32_t>& found = mHits;
    found.clear();
    // Thrown uses every target in radius but the caster; falling uses team rules with no caster
    // excluded.
    if (thrown)
        gGameEngine->GetAllTargetsInRadius(mInfo.team, at.GetPosition(), GetBoundingRadius(), found,
                                           mInfo.casterId);
    else
        gGameEngine->GetTargetsInRadius(mInfo.team, at.GetPosition(), GetBoundingRadius(), found, 0,
                                        false);
    // Filters and records in one pass: each character is reported once until a stop, a rest or a
    // timeout clears mKnown.
    std::erase_if(found, [&](std::uint32_t id) {
        if (std::find(mKnown.begin(), mKnown.end(), id) != mKnown.end())
            return true;
        mKnown.push_back(id);
        return false;
    });
    if (found.empty())
        return;
    if (Skill* skill = Singleton<ObjectManager>::Get().GetObject<Skill>(mInfo.skillId))
        skill->TargetInformation(mInfo, at, found);
    PlayHitSound(at.GetPosition());
}

void ProjectileTelekinesis::UpdateSelf(int elapsedMs) {
    ProjectileBase::UpdateSelf(elapsedMs);
    // Leaving the world is checked first, so a lost object never sweeps for targets.
    if ((mState == Thrown || mState == Falling) && IsInWorld() && LeftTheWorld()) {
        mState = Deleted;
        RemovePathObstacle();
        DeleteProjectile();
        return;
    }
    if (mState == Thrown || mState == Falling)
        FindAndProcessTargets(mState == Thrown);
    if (mState == Summoned) {
        // Let go when the come timer runs out, whether or not its skill is still there.
        mComeCountdown -= elapsedMs;
        if (mComeCountdown <= 0) {
            Release();
            StopFlightFx();
            mState = Idle;
            mKnown.clear();
        }
    }
    if (mState == Exploded) {
        mState = Deleted;
        RemovePathObstacle();
        DeleteProjectile();
        return;
    }
    // Only an idle object with simulation off keeps an obstacle. One is not rebuilt while it
    // exists, so it stays at the position where it was made.
    if (mState != Idle || IsSimulationEnabled())
        RemovePathObstacle();
    else if (!mObstacle)
        CreatePathObstacle();
}

void ProjectileTelekinesis::CreatePathObstacle() {
    RemovePathObstacle();
    if (!GetRegion())
        return;
    const float r = GetBoundingRadius();
    auto obstacle = std::make_unique<DynamicObstacle>();
    // If creation fails, no obstacle is kept, and the next idle update tries again.
    if (!obstacle->Create(
            GetRegion(), OrientedBox{Coords::FromOrigin(GetCoords().coords.origin), Vec3(r, r, r)}))
        return;
    obstacle->Attach();
    mObstacle = std::move(obstacle);
}

void ProjectileTelekinesis::RemovePathObstacle() {
    if (!mObstacle)
        return;
    // Detaching comes before destruction, so the obstacle leaves navigation before it is freed.
    mObstacle->Detach();
    mObstacle.reset();
}

}  // namespace GAME
