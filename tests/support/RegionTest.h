#pragma once
// A test on a machine of its own whose objects stand in one region.
#include <memory>

#include <gtest/gtest.h>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/core/GameEngine.h"
#include "support/TestMachine.h"

namespace GAME::test {

class RegionTest : public ::testing::Test {
protected:
    static ObjectManager& Objects() { return Singleton<ObjectManager>::Get(); }
    // Starts the objects, then adds the region.
    void OpenRegion(const char* name, const Vec3& offset, const Vec3& size) {
        InitializeObjects();
        region = World::Get().AddRegion(std::make_unique<Region>(name, offset, size));
    }
    WorldCoords At(float x, float z) const {
        return WorldCoords(region, Coords::FromOrigin(Vec3(x, 0, z)));
    }

    TestMachine tm;
    Region* region = nullptr;
};

}  // namespace GAME::test
