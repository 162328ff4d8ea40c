/*
 * Fireball-like projectiles fly straight until the flight test reports a hit or the end of their
 * range, or until they collide. Any of these stops them, and the next update deletes them. The end
 * of range and collisions also play the destruct sound. The terrain-following kind aims along its
 * start facing. On each flying update it moves its height over the nearest floor toward the hover
 * height measured at launch.
 */
#include "Game/world/projectiles/ProjectileFireballLike.h"

#include <cmath>

#include "Engine/world/World.h"

namespace GAME {

RTTI_IMPLEMENT(ProjectileFireballLike, ProjectileBase)
RTTI_IMPLEMENT(ProjectileTerrainFollowing, ProjectileFireballLike)

void ProjectileFireballLike::ProjectileGo() {
    Launch();
}

// Kept apart from ProjectileGo so the terrain-following kind measures its hover height only after
// a launch that succeeded.
bool ProjectileFireballLike::Launch() {
    if (!GoStraight(mAimThreshold))
        return false;
    mState = Flying;
    // The immediate first update starts the path test from the launch point.
    UpdateSelf(0);
    return true;
}

void ProjectileFireballLike::UpdateSelf(int elapsedMs) {
    ProjectileBase::UpdateSelf(elapsedMs);
    // A stopped fireball is deleted on the update after its stop.
    if (mState == Stopped) {
        mState = Deleted;
        DeleteProjectile();
        return;
    }
    if (mState != Flying)
        return;
    switch (FlyStraight()) {
        case StraightFlight::Hit:
            ProjectileStop();
            break;
        case StraightFlight::OutOfRange:
            PlayDestructSound(GetPosition());
            ProjectileStop();
            break;
        case StraightFlight::Flying:
            break;
    }
}

void ProjectileFireballLike::ProjectileStop() {
    SetLinearVelocity(Vec3());
    StopFlightFx();
    mState = Stopped;
}

void ProjectileFireballLike::CollisionCallback(const CollisionData& data) {
    ProjectileBase::CollisionCallback(data);
    // The flight's own update runs first, so targets up to the collision are still reported before
    // the stop.
    if (mState == Flying)
        UpdateSelf(0);
    PlayDestructSound(GetPosition());
    ProjectileStop();
}

// --- Terrain-following ---

void ProjectileTerrainFollowing::LoadInfo(const ProjectileInfo& info, std::uint32_t seed) {
    ProjectileFireballLike::LoadInfo(info, seed);
    // Without a target character it flies along its start facing.
    mInfo.targetPosition = mInfo.start.GetPosition();
}

void ProjectileTerrainFollowing::ProjectileGo() {
    if (!Launch())
        return;
    const WorldVec3 start = mInfo.start.GetPosition();
    const float floor = World::Get().GetNearestFloorHeight(start);
    // When no floor is found (a non-finite height), the hover height keeps its default.
    if (std::isfinite(floor))
        mHoverHeight = start.local.y - floor;
}

void ProjectileTerrainFollowing::UpdateSelf(int elapsedMs) {
    if (GetState() == Flying && GetRegion()) {
        const WorldVec3 here = GetPosition();
        const float floor = World::Get().GetNearestFloorHeight(here);
        if (std::isfinite(floor)) {
            const float height = here.local.y - floor;
            // With a hover height of 2, a height of 2.4 (within 2.5) snaps back to 2. A height of
            // 4 gives 2 + 0.75 × 2 = 3.5, closing a quarter of the gap on each update.
            const float hover = std::fabs(height) <= 1.25f * mHoverHeight
                                    ? mHoverHeight
                                    : mHoverHeight + 0.75f * (height - mHoverHeight);
            WorldCoords coords = GetCoords();
            coords.coords.origin.y = floor + hover;
            SetCoords(coords);
        }
    }
    // The height is set before the base update, so the path test sees the adjusted position.
    ProjectileFireballLike::UpdateSelf(elapsedMs);
}

}  // namespace GAME
