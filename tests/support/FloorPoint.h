#pragma once
// A point dropped onto a test level's ground.
#include "Engine/world/Region.h"

namespace GAME::test {

// The floor below (x, y, z) of the region; the point stays where it is when there is none.
inline WorldVec3 FloorPoint(Region* region, float x, float z, float y = 5.0f) {
    WorldVec3 p(region, Vec3(x, y, z));
    p.PutOnFloor();
    return p;
}

}  // namespace GAME::test
