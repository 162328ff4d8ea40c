// The projectile kinds as their skills see them: what each reports, when it stops and when it
// is gone; the fragment draws and headings; the ballistic launch that never gives NaN.
#include <cmath>
#include <numbers>

#include "Engine/media/physics/PhysicsEngine.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/world/projectiles/ProjectileAreaEffect.h"
#include "Game/world/projectiles/ProjectileArrowLike.h"
#include "Game/world/projectiles/ProjectileFireballLike.h"
#include "Game/world/projectiles/ProjectileLobbed.h"
#include "ProjectileTestSupport.h"

namespace GAME::test {

// Registers TargetNotes in the runtime type info with Skill as its base.
RTTI_IMPLEMENT(TargetNotes, Skill)

namespace {

class ProjectileKinds : public ProjectileScene {
protected:
    // Each record named here is one projectile kind that the tests launch by path. Velocities are
    // in units per second and the launch angle is in degrees.
    ProjectileKinds() {
        AddRecord("Records/Test/Arrow.dbr",
                  R"({"Class": "ProjectileArrowLike", "projectileVelocity": 20,
                      "projectileDistance": 15, "projectileMissTimeToLive": 2.0})");
        AddRecord("Records/Test/Shard.dbr",
                  R"({"Class": "ProjectileFireballLike", "projectileVelocity": 10,
                      "projectileDistance": 3})");
        AddRecord(
            "Records/Test/Bomb.dbr",
            R"({"Class": "ProjectileExploding", "projectileVelocity": 10, "launchAngle": 45})");
        AddRecord("Records/Test/Grenade.dbr",
                  R"({"Class": "ProjectileGrenade", "projectileVelocity": 10, "launchAngle": 30})");
        AddRecord("Records/Test/Dud.dbr",
                  R"({"Class": "ProjectileGrenade", "projectileVelocity": 10, "launchAngle": 30,
                      "harmlessInFlight": 1})");
        AddRecord("Records/Test/Area.dbr", R"({"Class": "ProjectileAreaEffect"})");
        AddRecord("Records/Test/Glider.dbr",
                  R"({"Class": "ProjectileTerrainFollowing", "projectileVelocity": 10,
                      "projectileDistance": 60})");
    }
    // Runs frames until the projectile is gone (or the frames run out); the frames it took.
    int UntilGone(std::uint32_t id, int frames = 200, int ms = 50) {
        // Counts frames from 1, so a result of 1 means the projectile was gone after the first
        // frame. The result is -1 when it outlives every frame, which is why tests expect a value
        // above 0.
        for (int i = 1; i <= frames; ++i) {
            Frame(ms);
            if (!Alive(id))
                return i;
        }
        return -1;
    }
    // Makes a position in the test field's region.
    WorldVec3 Point(float x, float y, float z) const { return WorldVec3(field, Vec3(x, y, z)); }
};

struct ArrowCase {
    const char* name;
    float piercing;  // the info's chance
    float radius;    // the own modifier's explosion radius
    bool expectBoth;
    bool expectBeside;
};

class ArrowFlights : public ProjectileKinds, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowFlights, ReportWhatTheirPathAndExplosionsReach) {
    const ArrowCase& c = GetParam();
    // The first two beasts stand on the arrow's path at z 5. The third stands 2.6 off that path,
    // outside the arrow's way but within an explosion of radius 3 around the first beast.
    const std::uint32_t first = Place(6, 5, Beasts(), 1.5f)->GetObjectId();
    const std::uint32_t second = Place(11, 5, Beasts(), 1.5f)->GetObjectId();
    const std::uint32_t beside = Place(6, 7.6f, Beasts())->GetObjectId();  // off the path
    ProjectileInfo info = Info(2, 1, 5, Point(14, 0, 5));
    info.piercingChance = c.piercing;
    // The explosion radius goes on the projectile's own modifier. The piercing chance goes on the
    // info.
    auto* arrow = Launch<ProjectileArrowLike>("Records/Test/Arrow.dbr", info, 77, {Own(c.radius)});
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetState(), ProjectileArrowLike::Flying);
    EXPECT_GT(UntilGone(arrow->GetObjectId()), 0);

    // The expected order is the order of the hits: the first beast, then anything the explosion
    // there reaches, then the second beast if the arrow pierced.
    std::vector<std::uint32_t> expected{first};
    if (c.expectBeside)
        expected.push_back(beside);
    if (c.expectBoth)
        expected.push_back(second);
    EXPECT_EQ(skill->Hits(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowFlights,
    ::testing::Values(ArrowCase{"StopsAtTheFirstTarget", 0.0f, 0.0f, false, false},
                      ArrowCase{"PiercesEveryTargetOnce", 200.0f, 0.0f, true, false},
                      ArrowCase{"ExplodesAroundItsHit", 0.0f, 3.0f, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileKinds, AnArrowThatMissesSticksForItsMissTimeAndWaterSwallowsIt) {
    // Into the grass 6 ahead: stuck 2 s.
    auto* stuck =
        Launch<ProjectileArrowLike>("Records/Test/Arrow.dbr", Info(2, 1, 20, Point(8, -1, 20)), 5);
    ASSERT_NE(stuck, nullptr);
    const std::uint32_t stuckId = stuck->GetObjectId();
    // Twenty frames of 50 ms are 1 second. The arrow landed long before that, is stopped and no
    // longer simulated, but its 2 second miss time has not run out yet.
    Frames(20);  // 1 s: landed long ago
    ASSERT_TRUE(Alive(stuckId));
    EXPECT_EQ(stuck->GetState(), ProjectileArrowLike::Stopped);
    EXPECT_FALSE(stuck->IsSimulationEnabled());
    EXPECT_GT(UntilGone(stuckId, 30), 10) << "gone after its miss time";

    // Into the pool: gone on the update after it touches.
    auto* sunk = Launch<ProjectileArrowLike>("Records/Test/Arrow.dbr",
                                             Info(38, 1, 20, Point(44, -1, 20)), 5);
    ASSERT_NE(sunk, nullptr);
    // An arrow landing in the pool is gone within 10 frames and reports no hit.
    EXPECT_LT(UntilGone(sunk->GetObjectId(), 20), 10);
    EXPECT_TRUE(skill->Hits().empty());
}

TEST_F(ProjectileKinds, AFireballBurstsAtTheEndOfItsRange) {
    auto* shard = Launch<ProjectileFireballLike>("Records/Test/Shard.dbr",
                                                 Info(2, 1, 30, Point(14, 0, 30)), 9);
    ASSERT_NE(shard, nullptr);
    const int frames = UntilGone(shard->GetObjectId());
    // 3 units at 10 per second, then one more update.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
}

TEST_F(ProjectileKinds, AStraightShotWithoutSpeedEndsWhereItStands) {
    AddRecord("Records/Test/Still.dbr",
              R"({"Class": "ProjectileFireballLike", "projectileDistance": 3})");
    struct Case {
        const char* record;
        float modifier;
        float aimX;  // 2.5: nearer than the aim threshold, along the start facing
    };
    // A glider aims only at a character.
    const std::uint32_t foe = Place(14, 40, Beasts())->GetObjectId();
    // A modifier of -100 leaves the recorded speed at none, and the Still record gives no speed at
    // all. Every one of these shots must be gone within 5 frames.
    for (const Case& c : {Case{"Records/Test/Arrow.dbr", -100.0f, 14.0f},
                          Case{"Records/Test/Shard.dbr", -100.0f, 14.0f},
                          Case{"Records/Test/Glider.dbr", -100.0f, 14.0f},
                          Case{"Records/Test/Still.dbr", 0.0f, 2.5f}}) {
        // Only the far aims at x 14 name the beast as target, and the glider needs one. The near
        // aim at 2.5 names none.
        ProjectileInfo info = Info(2, 1, 40, Point(c.aimX, 0, 40), c.aimX > 10 ? foe : 0);
        info.speedModifier = c.modifier;
        auto* shot = Launch(c.record, info, 3);
        ASSERT_NE(shot, nullptr) << c.record;
        EXPECT_GT(UntilGone(shot->GetObjectId(), 5), 0) << c.record;
    }
}

TEST_F(ProjectileKinds, AShotSlowedPastAStopNeverFliesBack) {
    ProjectileInfo info = Info(2, 1, 40, Point(14, 0, 40));
    // The -250 slows the shot by more than enough to stop it. The velocity along x, the way it was
    // fired, must still not be negative.
    info.speedModifier = -250.0f;
    auto* shot = Launch("Records/Test/Shard.dbr", info, 3);
    ASSERT_NE(shot, nullptr);
    EXPECT_GE(PhysicsEngine::Get().GetEntityLinearVelocity(shot->GetObjectId()).x, 0.0f);
}

TEST_F(ProjectileKinds, AnUnlaunchedProjectileTakesItsFlightEffectWithIt) {
    AddRecord("Records/Test/Ember.dbr",
              R"({"Class": "ProjectileFireballLike",
                  "projectileFlightFX": "Records/Effects/Particles/Sparks.dbr"})");
    auto* ember = Objects().CreateObjectFromFile<ProjectileBase>("Records/Test/Ember.dbr");
    ASSERT_NE(ember, nullptr);
    // Loading the record already attaches the flight effect as a child, before any launch.
    ASSERT_EQ(ember->GetAttachedChildren().size(), 1u);
    const std::uint32_t flight = ember->GetAttachedChildren()[0];
    Objects().DestroyObject(ember);
    EXPECT_FALSE(Alive(flight));
}

TEST_F(ProjectileKinds, AProjectileNamedAsItsOwnImpactEffectLoadsOnce) {
    AddRecord("Records/Test/Loop.dbr",
              R"({"Class": "ProjectileArrowLike", "projectileImpactFX": "Records/Test/Loop.dbr"})");
    EXPECT_NE(Objects().CreateObjectFromFile<ProjectileBase>("Records/Test/Loop.dbr"), nullptr);
    // A record that names itself as its impact effect still loads, and the loop is logged exactly
    // once.
    EXPECT_EQ(tm.CountLog("Records/Test/Loop.dbr is named within its own load"), 1);
}

TEST_F(ProjectileKinds, ALaunchInNoRegionTakesTheProjectileAndItsFlightEffectAway) {
    int lost = 0;
    for (const char* kind :
         {"ProjectileArrowLike", "ProjectileFireballLike", "ProjectileTerrainFollowing",
          "ProjectileExploding", "ProjectileGrenade", "ProjectileAreaEffect"}) {
        const std::string record = std::string("Records/Test/Lost") + kind + ".dbr";
        AddRecord(record, std::string(R"({"Class": ")") + kind + R"(", "projectileVelocity": 10,
                  "projectileFlightFX": "Records/Effects/Particles/Sparks.dbr"})");
        ProjectileInfo info = Info(2, 1, 5, Point(14, 0, 5));
        // With no region in either the start or the target, launching must remove both the
        // projectile and its flight child.
        info.start.region = nullptr;
        info.targetPosition.region = nullptr;
        auto* projectile = Objects().CreateObjectFromFile<ProjectileBase>(record);
        ASSERT_NE(projectile, nullptr) << kind;
        ASSERT_EQ(projectile->GetAttachedChildren().size(), 1u) << kind;
        const std::uint32_t id = projectile->GetObjectId();
        const std::uint32_t flight = projectile->GetAttachedChildren()[0];
        projectile->LoadInfo(info, 3);
        projectile->AddProjectileModifier(Own());
        projectile->ProjectileGo();
        EXPECT_FALSE(Alive(id)) << kind;
        EXPECT_FALSE(Alive(flight)) << kind;
        // lost grows by one for each kind, so each kind must add exactly one log line.
        EXPECT_EQ(tm.CountLog("not added: its coordinates name no region"), ++lost) << kind;
    }
}

TEST_F(ProjectileKinds, AnotherSkillsFragmentsSpareTheHitTargetAndTakeNoPathTargets) {
    auto* other = Objects().CreateObject<TargetNotes>();
    const std::uint32_t first = Place(6, 5, Beasts(), 1.5f)->GetObjectId();
    // The fragments belong to another skill, so the arrow's own skill should still see only its
    // hit on the first beast.
    ProjectileModifierStruct fragments;
    fragments.skillId = other->GetObjectId();
    fragments.radius = 3.0f;
    fragments.fragmentRecord = "Records/Test/Shard.dbr";
    fragments.fragmentCountMin = fragments.fragmentCountMax = 3;
    Launch("Records/Test/Arrow.dbr", Info(2, 1, 5, Point(14, 0, 5)), 21, {Own(), fragments});
    std::size_t most = 0;
    // most keeps the highest number of the other skill's projectiles seen in any one frame over
    // 1.5 s.
    for (int i = 0; i < 30; ++i) {
        Frame(50);
        most = std::max(most, CountProjectiles(other->GetObjectId()));
    }
    EXPECT_EQ(skill->Hits(), std::vector<std::uint32_t>{first});
    EXPECT_EQ(most, 3u) << "three fragments of the other skill in flight at once";
    EXPECT_TRUE(other->Hits().empty()) << "the hit target is filtered, and no path for it";
}

struct FragmentCase {
    int count;
    int step;
};

class FragmentHeadings : public ProjectileKinds,
                         public ::testing::WithParamInterface<FragmentCase> {};

// This replays the bomb's random draws from the same seed. After the count, each fragment takes a
// jitter draw that adds to the running heading and then a seed draw. With step 90 and jitters of 5
// and -10, the headings come out as 95 and 175.
TEST_P(FragmentHeadings, AccumulateTheStepAndEachJitterFromTheLaunchSeed) {
    const FragmentCase& c = GetParam();
    ProjectileModifierStruct own = Own();
    own.fragmentRecord = "Records/Test/Shard.dbr";
    own.fragmentCountMin = own.fragmentCountMax = static_cast<std::uint32_t>(c.count);
    const std::uint32_t seed = 4242;
    auto* bomb = Launch<ProjectileExploding>("Records/Test/Bomb.dbr",
                                             Info(10, 1, 40, Point(16, 0, 40)), seed, {own});
    ASSERT_NE(bomb, nullptr);
    const std::uint32_t bombId = bomb->GetObjectId();
    std::vector<ProjectileBase*> fragments;
    // Frames of 20 ms run until the bomb is gone. The fragments are then collected from a sphere
    // of radius 1000 around (50, 0, 50).
    for (int i = 0; i < 100 && fragments.empty(); ++i) {
        Frame(20);
        if (Alive(bombId))
            continue;
        std::vector<Entity*> entities;
        World::Get().GetEntitiesInSphere(entities, field, Sphere{Vec3(50, 0, 50), 1000.0f});
        for (Entity* entity : entities)
            if (entity->IsA<ProjectileBase>())
                fragments.push_back(static_cast<ProjectileBase*>(entity));
    }
    ASSERT_EQ(fragments.size(), static_cast<std::size_t>(c.count));

    // The caster has no fumble: the bomb's first draw is the count.
    RandomUniform draws;
    draws.Seed(seed);
    ASSERT_EQ(draws.IGenerate(c.count, c.count), c.count);
    int heading = 0;
    for (ProjectileBase* fragment : fragments) {
        heading += c.step + draws.IGenerate(-30, 30);
        // This draw only moves the sequence on, so the next fragment's jitter lines up with the
        // bomb's own draws.
        const std::uint32_t fragmentSeed = static_cast<std::uint32_t>(draws.IGenerate(1, 32767));
        const Vec3 facing = fragment->GetInfo().start.coords.zAxis;
        // atan2(x, z) gives the heading in degrees, measured from +z toward +x. std::remainder
        // wraps the difference into ±180, so a heading of 370 still matches an angle of 10.
        const float angle = std::atan2(facing.x, facing.z) * 180.0f / std::numbers::pi_v<float>;
        EXPECT_NEAR(std::remainder(angle - static_cast<float>(heading), 360.0f), 0.0f, 0.01f);
        EXPECT_NEAR(fragment->GetInfo().start.coords.origin.y, 1.0f, 0.01f) << "floor + 1";
        (void)fragmentSeed;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, FragmentHeadings,
                         ::testing::Values(FragmentCase{4, 90}, FragmentCase{7, 51}));

struct GrenadeCase {
    const char* record;
    int stateAtHit;  // flying, or landed (and then rested)
};

class Grenades : public ProjectileKinds, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(Grenades, BurstOnTheFirstTargetOrWhereTheyRest) {
    const GrenadeCase& c = GetParam();
    // Tall enough to meet the arc in flight; six from where the grenade comes to rest.
    const std::uint32_t beast = Place(14, 40, Beasts(), 2.5f)->GetObjectId();
    auto* grenade =
        Launch<ProjectileGrenade>(c.record, Info(10, 1, 40, Point(18, 0, 40)), 3, {Own(6.0f)});
    ASSERT_NE(grenade, nullptr);
    const std::uint32_t id = grenade->GetObjectId();
    int stateAtHit = -1;
    for (int i = 0; i < 200 && Alive(id); ++i) {
        // The state is read before the frame, so stateAtHit is the state the grenade was in when
        // the frame that produced the first hit began.
        const int state = grenade->GetState();
        Frame(20);
        if (stateAtHit < 0 && !skill->Hits().empty())
            stateAtHit = state;
    }
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(stateAtHit, c.stateAtHit);
    EXPECT_EQ(skill->Hits(), std::vector<std::uint32_t>{beast});
}

INSTANTIATE_TEST_SUITE_P(Kinds, Grenades,
                         ::testing::Values(GrenadeCase{"Records/Test/Grenade.dbr", 1},
                                           GrenadeCase{"Records/Test/Dud.dbr", 2}));

struct AreaCase {
    std::uint32_t duration;
    std::vector<int> pulsesAt;  // ms after launch
    int goneBy;
};

class AreaEffects : public ProjectileKinds, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaEffects, PulseEverySecondOfTheirDurationReportingEveryoneAgain) {
    const AreaCase& c = GetParam();
    Place(30, 50, Beasts());
    ProjectileInfo info = Info(1, 1, 5, Point(30, 0, 50));
    info.duration = c.duration;
    auto* area = Launch<ProjectileAreaEffect>("Records/Test/Area.dbr", info, 1, {Own(3.0f)});
    ASSERT_NE(area, nullptr);
    const std::uint32_t id = area->GetObjectId();
    std::vector<int> pulses;
    auto count = [&] { return skill->Hits().size(); };
    // A hit reported during the launch itself counts as a pulse at time 0.
    if (count() > 0)
        pulses.push_back(0);
    int gone = -1;
    // Steps of 100 ms run up to 4 s and stop at the first frame the area is gone.
    for (int t = 100; t <= 4000 && gone < 0; t += 100) {
        const std::size_t before = count();
        Frame(100);
        if (count() > before)
            pulses.push_back(t);
        if (!Alive(id))
            gone = t;
    }
    EXPECT_EQ(pulses, c.pulsesAt);
    EXPECT_EQ(gone, c.goneBy);
}

INSTANTIATE_TEST_SUITE_P(Durations, AreaEffects,
                         ::testing::Values(AreaCase{3, {1000, 2000}, 3000}, AreaCase{0, {0}, 100},
                                           // Past the int range in milliseconds: lasting, not gone.
                                           AreaCase{3000000, {1000, 2000, 3000, 4000}, -1},
                                           AreaCase{4294967295u, {1000, 2000, 3000, 4000}, -1}));

TEST_F(ProjectileKinds, AnAreaEffectTellsItsSkillOfTheFriendsInside) {
    // The hero stands 2 units from the centre, inside the radius of 3, so the launch reports one
    // friend.
    Place(30, 52, Heroes());
    auto* area = Launch<ProjectileAreaEffect>("Records/Test/Area.dbr",
                                              Info(1, 1, 5, Point(30, 0, 50)), 1, {Own(3.0f)});
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(skill->reports.empty());
    EXPECT_TRUE(skill->reports.back().friends);
    EXPECT_EQ(skill->reports.back().ids.size(), 1u);
}

TEST_F(ProjectileKinds, ATerrainFollowerKeepsItsHeightOverAStepAndClosesOnADrop) {
    ProjectileInfo info = Info(20, 1, 50, Point(0, 0, 0));
    // The glider starts at (20, 1, 50) facing +z, so the checks below go by its z.
    info.start.coords = Coords::FromDirection(Vec3(20, 1, 50), Vec3(0, 0, 1), Vec3(0, 1, 0));
    auto* glider = Launch<ProjectileTerrainFollowing>("Records/Test/Glider.dbr", info, 2);
    ASSERT_NE(glider, nullptr);
    EXPECT_FLOAT_EQ(glider->GetHoverHeight(), 1.0f);
    std::vector<float> overDrop;
    for (int i = 0; i < 80 && Alive(glider->GetObjectId()); ++i) {
        Frame(50);
        if (!Alive(glider->GetObjectId()))
            break;
        const Vec3 at = glider->GetCoords().coords.origin;
        if (at.z > 62.0f && at.z < 68.0f) {
            // Between z 62 and 68 it must hold y 2.2, which is its hover height of 1.0 over the
            // 1.2 step.
            EXPECT_NEAR(at.y, 2.2f, 0.001f) << "1.0 over the 1.2 step";
        }
        if (at.z > 81.0f)
            overDrop.push_back(at.y + 3.0f);
    }
    ASSERT_GE(overDrop.size(), 3u);
    // Each update closes a quarter of what is left above the hover height.
    EXPECT_NEAR(overDrop[1] - 1.0f, 0.75f * (overDrop[0] - 1.0f), 0.01f);
    EXPECT_NEAR(overDrop[2] - 1.0f, 0.75f * (overDrop[1] - 1.0f), 0.01f);
}

struct LaunchCase {
    const char* name;
    Vec3 target;  // thrown from (10, 1, 30)
    float angleDegrees;
};

class BallisticLaunches : public ProjectileKinds,
                          public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(BallisticLaunches, NeverGiveANaNAndAlwaysLeaveTheGround) {
    const LaunchCase& c = GetParam();
    // Each case writes its own launch angle into the same record path before launching.
    AddRecord("Records/Test/Lob.dbr",
              R"({"Class": "ProjectileExploding", "projectileVelocity": 10, "launchAngle": )" +
                  std::to_string(c.angleDegrees) + "}");
    auto* bomb = Launch<ProjectileExploding>("Records/Test/Lob.dbr",
                                             Info(10, 1, 30, WorldVec3(field, c.target)), 8);
    ASSERT_NE(bomb, nullptr);
    const Vec3 v = PhysicsEngine::Get().GetEntityLinearVelocity(bomb->GetObjectId());
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.name;
    EXPECT_GT(v.Length(), 0.0f);
    // A target higher than the start height of 1 must give an upward velocity.
    if (c.target.y > 1.0f) {
        EXPECT_GT(v.y, 0.0f) << "rises toward a target above it";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BallisticLaunches,
                         ::testing::Values(LaunchCase{"Level", {20, 1, 30}, 45},
                                           LaunchCase{"BelowTheStart", {20, -2, 30}, 30},
                                           LaunchCase{"AboveTheArcGoesSteeper", {20, 6, 30}, 10},
                                           LaunchCase{"FarAboveGoesStraight", {14, 15, 30}, 10},
                                           LaunchCase{"NearlyOverhead", {10.1f, 15, 30}, 10},
                                           LaunchCase{"AtTheStart", {10, 1, 30}, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileKinds, ALobbedShotThatFallsPastTheGroundLandsAndIsGone) {
    // Thrown past the ground's edge at x 100: nothing ever touches it.
    for (const char* record : {"Records/Test/Bomb.dbr", "Records/Test/Grenade.dbr"}) {
        // The target at x 115 lies past the ground's edge at x 100. Up to 400 frames are allowed
        // for the shot to land and be gone.
        auto* shot = Launch(record, Info(95, 1, 30, Point(115, 0, 30)), 8, {Own(2.0f)});
        ASSERT_NE(shot, nullptr) << record;
        EXPECT_GT(UntilGone(shot->GetObjectId(), 400), 0) << record;
    }
}

TEST_F(ProjectileKinds, AShotThatFliesOutOfTheWorldIsGone) {
    // The record distances of "inf" and "nan" give shots with no finite range. The shots must
    // still be gone after leaving the field.
    AddRecord("Records/Test/Endless.dbr",
              R"({"Class": "ProjectileFireballLike", "projectileVelocity": 30,
                  "projectileDistance": "inf"})");
    AddRecord("Records/Test/Rangeless.dbr",
              R"({"Class": "ProjectileArrowLike", "projectileVelocity": 30,
                  "projectileDistance": "nan"})");
    struct Case {
        const char* record;
        Vec3 target;  // from (90, 1, 30)
    };
    // Level over the field's edge, or lobbed at a point nearly overhead, which it flies at
    // straight and past.
    for (const Case& c : {Case{"Records/Test/Endless.dbr", {99, 1, 30}},
                          Case{"Records/Test/Rangeless.dbr", {99, 1, 30}},
                          Case{"Records/Test/Bomb.dbr", {90.1f, 15, 30}},
                          Case{"Records/Test/Grenade.dbr", {90.1f, 15, 30}}}) {
        auto* shot = Launch(c.record, Info(90, 1, 30, WorldVec3(field, c.target)), 4);
        ASSERT_NE(shot, nullptr) << c.record;
        EXPECT_GT(UntilGone(shot->GetObjectId(), 400), 0) << c.record;
    }
}

TEST_F(ProjectileKinds, TheLaunchAngleIsReadBetweenTenAndEightyDegrees) {
    // Angles given as 5 and 85 are read as 10 and 80, and 45 is read unchanged.
    for (auto [given, read] : {std::pair{5.0f, 10.0f}, {85.0f, 80.0f}, {45.0f, 45.0f}}) {
        const std::string record = "Records/Test/Angle" + std::to_string(int(given)) + ".dbr";
        AddRecord(record, R"({"Class": "ProjectileGrenade", "launchAngle": )" +
                              std::to_string(given) + "}");
        auto* grenade = Objects().CreateObjectFromFile<ProjectileGrenade>(record);
        ASSERT_NE(grenade, nullptr);
        EXPECT_FLOAT_EQ(grenade->GetLaunchAngle(), read) << given;
        // Each grenade is destroyed before the next record is read.
        Objects().DestroyObject(grenade);
    }
}

}  // namespace
}  // namespace GAME::test
