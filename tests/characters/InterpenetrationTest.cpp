/*
 * Tests that the interpenetration fixup pushes overlapping characters apart along the line between
 * them, splitting the overlap by path mass, and leaves pairs alone when it cannot or may not move
 * them. The fixture builds a 100 by 100 stone floor in one region and stands characters on it.
 * Before each FixupCharacterCollisions call the camera is aimed at the pair under test, since the
 * fixup takes that camera.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CharacterTestSupport.h"
#include "Engine/world/GroundMesh.h"
#include "Engine/world/World.h"
#include "Game/characters/movement/InterpenetrationManager.h"
#include "Game/core/GameCamera.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

class InterpenetrationTest : public ::testing::Test {
protected:
    InterpenetrationTest() {
        region = World::Get().AddRegion(
            std::make_unique<Region>("Yard", Vec3(), Vec3(-10, -10, -10), Vec3(110, 50, 110)));
        auto ground = std::make_unique<GroundMesh>();
        ground->AddTriangle(Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(100, 0, 0), PhysicsSurface::Stone);
        ground->AddTriangle(Vec3(100, 0, 0), Vec3(0, 0, 100), Vec3(100, 0, 100),
                            PhysicsSurface::Stone);
        ground->Finish();
        region->SetGround(std::move(ground));
        Look(50, 50);
    }
    // The view of the camera around the point (it sees little beside its target).
    void Look(float x, float z) {
        camera.SetTarget(WorldVec3(region, Vec3(x, 0, z)));
        camera.Update();
    }
    Character* Standing(float x, float z) {
        Character* c = MakeCharacter(kHeroRecord);
        // Characters are placed at floor height, y 0, so only x and z matter to the checks.
        World::Get().AddEntity(c, WorldCoords(region, Coords::FromOrigin(Vec3(x, 0, z))), true);
        return c;
    }
    float X(const Character* c) const { return c->GetPosition().local.x; }

    TestMachine tm;
    Region* region = nullptr;
    GameCamera camera;
    InterpenetrationManager fixup;
};

TEST_F(InterpenetrationTest, OverlapsArePushedApartByPathMass) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float massA, massB;
        bool bMoving;
        float movedA, movedB;  // along the line from A to B
    };
    // Each pair starts 0.6 apart and every row's two moves span 0.4, so the overlap cleared is
    // 0.4; the moving row gives B two thirds of it, 0.8/3, and A the remaining 0.4/3.
    const Case cases[] = {
        {"equal masses share the overlap", 1, 1, false, -0.2f, 0.2f},
        {"the moving one takes two thirds", 1, 1, true, -0.4f / 3, 0.8f / 3},
        {"a weightless one is never pushed", 0, 1, false, 0.0f, 0.4f},
        {"a weightless partner leaves all to the other", 1, 0, false, -0.4f, 0.0f},
        {"a mass below 0 counts as none", -1, 1, false, 0.0f, 0.4f},
        {"a mass that is no number counts as none", kNaN, 1, false, 0.0f, 0.4f},
        {"endless masses share the overlap", kInf, kInf, false, -0.2f, 0.2f},
    };
    const float z = 50.0f;
    // Characters from earlier cases stay in the world, so each case is placed 3 further along x,
    // clear of the previous pair.
    float x = 44.0f;
    for (const Case& c : cases) {
        Character* a = Standing(x, z);
        Character* b = Standing(x + 0.6f, z);
        a->SetPathMass(c.massA);
        b->SetPathMass(c.massB);
        if (c.bMoving)
            b->SetActionState(Character_ActionState::Move);
        // Aims at the midpoint of the pair, 0.3 past A.
        Look(x + 0.3f, z);
        fixup.FixupCharacterCollisions(camera);
        EXPECT_NEAR(X(a) - x, c.movedA, 1e-4f) << c.what;
        EXPECT_NEAR(X(b) - x - 0.6f, c.movedB, 1e-4f) << c.what;
        // The pair lies along x, so no push may change z.
        EXPECT_FLOAT_EQ(a->GetPosition().local.z, z) << c.what;
        x += 3.0f;
    }
}

TEST_F(InterpenetrationTest, LeavesWhatItMayNotOrCannotMove) {
    Character* a = Standing(50, 50);
    Character* b = Standing(50, 50);  // the same place: no direction to push along
    fixup.FixupCharacterCollisions(camera);
    EXPECT_FLOAT_EQ(X(a), 50.0f);
    EXPECT_FLOAT_EQ(X(b), 50.0f);

    Character* far = Standing(30.0f, 30);
    Character* near = Standing(30.5f, 30);
    Look(30.25f, 30);
    gEngine->SetNetworkMode(true, true);  // one machine's view must not move shared state
    fixup.FixupCharacterCollisions(camera);
    EXPECT_FLOAT_EQ(X(far), 30.0f);
    gEngine->SetNetworkMode(false, false);
    // Back in single-machine mode, the same pair is now pushed apart, each away from the other.
    fixup.FixupCharacterCollisions(camera);
    EXPECT_LT(X(far), 30.0f);
    EXPECT_GT(X(near), 30.5f);

    // Edge stands 0.1 inside the floor's x = 0 border, so any push outward would move it off the
    // floor; it stays, while inner still takes the push.
    Character* edge = Standing(0.1f, 70);
    Character* inner = Standing(0.15f, 70);  // pushes `edge` off the floor, pass after pass
    Look(0.3f, 70);
    fixup.FixupCharacterCollisions(camera);
    EXPECT_FLOAT_EQ(X(edge), 0.1f);
    EXPECT_GT(X(inner), 0.15f);
}

}  // namespace
}  // namespace GAME::test
