#pragma once
// A point dropped onto a test level's ground.
#include "Engine/world/Region.h"
#include "Engine/world/World.h"

namespace GAME::test {

// The floor below (x, y, z) of the region; the point stays where it is when there is none.
inline WorldVec3 FloorPoint(Region* region, float x, float z, float y = 5.0f) {
    WorldVec3 p(region, Vec3(x, y, z));
    p.PutOnFloor();
    return p;
}

// Adds the entity to the world, visible, on the floor at (x, z) of the region.
inline bool PlaceOnFloor(Entity* entity, Region* region, float x, float z) {
    return World::Get().AddEntity(
        entity, WorldCoords(region, Coords::FromOrigin(FloorPoint(region, x, z).local)), true);
}

}  // namespace GAME::test
