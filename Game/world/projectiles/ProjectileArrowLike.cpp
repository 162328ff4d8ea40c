/*
 * An arrow launches straight and flies until the base's flight test reports a hit or the end of
 * its range, or until it collides. It then halts and is deleted once its stop countdown runs out.
 * Any collision but water leaves it for the miss time, pushed along its z axis; water ends it on
 * the next update.
 */
#include "Game/world/projectiles/ProjectileArrowLike.h"

#include "Engine/media/physics/CollisionData.h"
#include "Engine/world/Math.h"

namespace GAME {

RTTI_IMPLEMENT(ProjectileArrowLike, ProjectileBase)

namespace {
// Water swallows an arrow; anything else holds it.
constexpr int kWaterCollision = 7;
constexpr float kStickDepth = 0.5f;
}  // namespace

void ProjectileArrowLike::ProjectileGo() {
    if (!GoStraight(mAimThreshold))
        return;
    mState = Flying;
    // The immediate first update starts the path test from the launch point.
    UpdateSelf(0);
}

void ProjectileArrowLike::UpdateSelf(int elapsedMs) {
    ProjectileBase::UpdateSelf(elapsedMs);
    if (mState == Stopped) {
        mStopCountdown -= elapsedMs;
        // A stop with 0 ms deletes the arrow on the very next update.
        if (mStopCountdown <= 0) {
            StopFlightFx();
            mState = Deleted;
            DeleteProjectile();
        }
        return;
    }
    if (mState == Flying && FlyStraight() != StraightFlight::Flying)
        ProjectileStop(0);
}

void ProjectileArrowLike::ProjectileStop(int ms) {
    SetLinearVelocity(Vec3());
    mStopCountdown = ms;
    mState = Stopped;
    StopFlightFx();
}

void ProjectileArrowLike::CollisionCallback(const CollisionData& data) {
    ProjectileBase::CollisionCallback(data);
    // The flight's own update runs before the stop, so the path up to the collision is still
    // tested.
    if (mState == Flying)
        UpdateSelf(0);
    if (data.kind == kWaterCollision) {
        ProjectileStop(0);
        return;
    }
    ProjectileStop(SaturatedInt(GetMissTime()));
    WorldCoords coords = GetCoords();
    // The arrow is moved kStickDepth along its own z axis from where the collision left it.
    coords.coords.origin += coords.coords.zAxis * kStickDepth;
    SetCoords(coords);
}

}  // namespace GAME
