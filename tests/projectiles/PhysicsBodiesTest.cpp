// The physics' flying bodies: fixed steps of game time, gravity, the first ground triangle or
// collidable entity along a step, bounces and rest.
#include <cmath>

#include "Engine/media/physics/CollisionData.h"
#include "Engine/media/physics/PhysicsEngine.h"
#include "Engine/object/EngineClasses.h"
#include "ProjectileTestSupport.h"

namespace GAME::test {

// Records every collision callback in the order it arrives. CanCollide lets through only Tile
// entities, yet the ground cases still expect touches with a ground kind.
class BodyProbe : public Actor {
    RTTI_DECLARE(BodyProbe)
public:
    void CollisionCallback(const CollisionData& data) override { touches.push_back(data); }
    bool CanCollide(const Entity& other) const override { return other.IsA<Tile>(); }
    std::vector<CollisionData> touches;
};
RTTI_IMPLEMENT(BodyProbe, Actor)

namespace {

struct BodyCase {
    const char* name;
    Vec3 start;
    Vec3 velocity;
    bool gravity;
    bool tileAhead;  // a Tile of radius 1 at (20, 1, 10)
    // Expected after 3 s:
    int touchKind;  // -1: no touch
    bool tileTouched;
    bool resting;
    bool neighbour = false;  // a region of flat grass beyond x 100
};

class PhysicsBodies : public ProjectileScene, public ::testing::WithParamInterface<BodyCase> {
protected:
    // The body is added to the world before its physics type, gravity and velocity are set.
    BodyProbe* Throw(const Vec3& start, const Vec3& velocity, bool gravity) {
        auto* body = Objects().CreateObject<BodyProbe>();
        World::Get().AddEntity(body, At(start.x, start.y, start.z), true);
        PhysicsEngine& physics = PhysicsEngine::Get();
        physics.SetPhysicsType(body, PhysicsEngine::kFlyingType);
        physics.SetGravity(body, gravity);
        physics.SetEntityLinearVelocity(body, velocity);
        return body;
    }
};

TEST_P(PhysicsBodies, FlyTouchAndRestAsTheCaseSays) {
    const BodyCase& c = GetParam();
    // A tileId of 0 means there is no tile, and the tile check also requires a nonzero id.
    std::uint32_t tileId = 0;
    if (c.tileAhead) {
        auto* tile = Objects().CreateObject<Tile>();
        tile->SetBoundingRadius(1.0f);
        World::Get().AddEntity(tile, At(20, 1, 10), true);
        tileId = tile->GetObjectId();
    }
    if (c.neighbour) {
        // Grass ground is handed to a region named Beyond, set at x 100, so the seam case can
        // cross from the field into it.
        auto ground = std::make_unique<GroundMesh>();
        Quad(*ground, 0, 100, 0, 100, 0.0f, PhysicsSurface::Grass);
        ground->Finish();
        auto region = std::make_unique<Region>("Beyond", Vec3(100, 0, 0), Vec3(100, 20, 100));
        region->SetGround(std::move(ground));
        ASSERT_NE(World::Get().AddRegion(std::move(region)), nullptr);
    }
    BodyProbe* body = Throw(c.start, c.velocity, c.gravity);
    // Sixty frames of 50 ms make the 3 seconds that the case expectations describe.
    for (int i = 0; i < 60; ++i)
        gEngine->AdvanceFrame(50);
    if (c.touchKind < 0) {
        EXPECT_TRUE(body->touches.empty());
    } else {
        ASSERT_FALSE(body->touches.empty());
        EXPECT_EQ(body->touches.front().kind, c.touchKind);
        EXPECT_TRUE(body->touches.front().contact);
    }
    // This passes only when the first touch names the placed tile, so a touch with any other
    // entity, or with no tile placed, counts as not touching it.
    EXPECT_EQ(!body->touches.empty() && body->touches.front().entityId == tileId && tileId != 0,
              c.tileTouched);
    // A resting body has its simulation turned off, and a moving body keeps it on.
    EXPECT_EQ(body->IsSimulationEnabled(), !c.resting);
    const Vec3 at = body->GetCoords().coords.origin;
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    // Only resting bodies whose first touch has a positive kind must lie at ground height y 0. For
    // a body that fell out of the world, only a finite position is required.
    if (c.resting && c.touchKind > 0) {
        EXPECT_NEAR(at.y, 0.0f, 0.05f) << "rests on the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsBodies,
    ::testing::Values(
        BodyCase{"DroppedOnGrassLandsAndRests", {10, 5, 10}, {}, true, false, 1, false, true},
        BodyCase{"DroppedIntoWaterTouchesWater", {45, 5, 10}, {}, true, false, 7, false, true},
        BodyCase{"ThrownUpAndAcrossBouncesThenRests",
                 {10, 1, 10},
                 {6, 4, 0},
                 true,
                 false,
                 1,
                 false,
                 true},
        BodyCase{"LevelWithoutGravityNeverTouches",
                 {10, 1, 10},
                 {0, 0, 5},
                 false,
                 false,
                 -1,
                 false,
                 false},
        BodyCase{"NothingMovesItSoItRests", {10, 1, 10}, {}, false, false, -1, false, true},
        BodyCase{
            "StopsAtATileItMayCollideWith", {10, 1, 10}, {10, 0, 0}, false, true, 0, true, false},
        BodyCase{"FallsOutOfTheWorldAndRests", {10, -40, 200}, {}, true, false, -1, false, true},
        BodyCase{"ThrownAcrossASeamLandsOnTheNextRegion",
                 {95, 5, 10},
                 {10, 0, 0},
                 true,
                 false,
                 1,
                 false,
                 true,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame of 25 ms then one of 5 ms give three steps, which fits a 10 ms step: 25 = 2 × 10 + 5,
// and the carried 5 plus 5 make one more.
TEST_F(ProjectileScene, FlyingBodiesStepInFixedStepsOfGameTimeAlikeEveryTime) {
    PhysicsEngine& physics = PhysicsEngine::Get();
    const std::uint64_t before = physics.GetStepCount();
    gEngine->AdvanceFrame(25);  // two steps, 5 ms carried
    gEngine->AdvanceFrame(5);   // the carried 5 make a third
    EXPECT_EQ(physics.GetStepCount() - before, 3u);

    // The same throw twice gives the same path to the last bit.
    std::vector<Vec3> paths[2];
    // Each run removes its body afterwards, so the second throw starts from the same world as the
    // first.
    for (auto& path : paths) {
        auto* body = Objects().CreateObject<BodyProbe>();
        World::Get().AddEntity(body, At(10, 2, 10), true);
        physics.SetPhysicsType(body, PhysicsEngine::kFlyingType);
        physics.SetGravity(body, true);
        physics.SetEntityLinearVelocity(body, Vec3(3.3f, 5.1f, -0.7f));
        // Frames of 33 ms do not divide the step evenly, so both paths also go through the carried
        // remainders.
        for (int i = 0; i < 40; ++i) {
            gEngine->AdvanceFrame(33);
            path.push_back(body->GetCoords().coords.origin);
        }
        World::Get().RemoveEntity(body);
    }
    // The positions are compared exactly, with no tolerance.
    EXPECT_EQ(paths[0], paths[1]);
}

}  // namespace
}  // namespace GAME::test
