// Objects moved by telekinesis: thrown, dropped, summoned and let go.
#include "Engine/media/MediaRecorder.h"
#include "Game/world/projectiles/ProjectileTelekinesis.h"
#include "ProjectileTestSupport.h"

namespace GAME::test {
namespace {

// Fixture for telekinesis objects on top of ProjectileScene. It adds two records: a fast Boulder
// with an impact sound, and a Pot that has no projectileVelocity and is flagged to explode on its
// first impact.
class Telekinesis : public ProjectileScene {
protected:
    Telekinesis() {
        // The Boulder's velocity of 15 carries the thrown tests, and its initialImpactSound is the
        // one sound the tests count.
        AddRecord("Records/Test/Boulder.dbr",
                  R"({"Class": "ProjectileTelekinesis", "projectileVelocity": 15,
                      "initialImpactSound": "Records/Sounds/Effects/Boom.dbr"})");
        // With no projectileVelocity, a thrown Pot only falls, and the tests expect it gone after
        // its first impact.
        AddRecord("Records/Test/Pot.dbr",
                  R"({"Class": "ProjectileTelekinesis", "explodeOnFirstImpact": 1})");
    }
    // Creates the object from the record and gives it reach. It then loads a launch from (x, y, z)
    // aimed 10 units further along x at ground height. For example, Make(..., 10, 1, 30) aims at
    // (20, 0, 30).
    ProjectileTelekinesis* Make(const char* record, float x, float y, float z) {
        auto* object = Objects().CreateObjectFromFile<ProjectileTelekinesis>(record);
        EXPECT_NE(object, nullptr);
        object->SetBoundingRadius(1.0f);  // its reach when it looks for targets
        // The aim keeps z but sets y to 0, so even a level throw heads down to the ground.
        ProjectileInfo info = Info(x, y, z, WorldVec3(field, Vec3(x + 10, 0, z)));
        object->LoadInfo(info, 11);
        object->AddProjectileModifier(Own());
        return object;
    }
    // Counts every SoundPlay the recorder has seen so far. Tests take a count before acting and
    // compare differences, so sounds from setup don't count.
    std::uint64_t Sounds() const { return MediaRecorder::Get().Count(MediaCall::SoundPlay); }
};

// The caster stands at x = 10 and the boulder starts just above it. The friendly at x = 14 and the
// beast at x = 17 both lie on the path to the aim at x = 20.
TEST_F(Telekinesis, AThrownObjectReportsFriendAndFoeOnceNeverItsCasterAndBurstsOnImpact) {
    caster->SetCoords(At(10, 0, 30));
    const std::uint32_t friendly = Place(14, 30, Heroes())->GetObjectId();
    const std::uint32_t beast = Place(17, 30, Beasts())->GetObjectId();
    ProjectileTelekinesis* boulder = Make("Records/Test/Boulder.dbr", 10, 1, 30);
    const std::uint32_t id = boulder->GetObjectId();
    const std::uint64_t sounds = Sounds();
    boulder->ProjectileGo();
    EXPECT_EQ(boulder->GetInfo().team.GetTeamMajor(), Team::Hostile);
    float last = 0.0f;
    // Runs at most 60 frames of 50 ms (3 s) and stops as soon as the object is gone. `last` keeps
    // the x it had before the final frame.
    for (int i = 0; i < 60 && Alive(id); ++i) {
        last = boulder->GetCoords().coords.origin.x;
        Frame(50);
    }
    EXPECT_FALSE(Alive(id));
    // Anything past 19 means it flew past both targets to near the aim at x = 20, rather than
    // stopping at the first body it met.
    EXPECT_GT(last, 19.0f) << "gone where it struck the ground";
    // Each target appears once, in the order it was reached. The caster is absent even though the
    // throw begins at its position.
    EXPECT_EQ(skill->Hits(), (std::vector<std::uint32_t>{friendly, beast}));
    EXPECT_EQ(Sounds() - sounds, 1u) << "the first impact only";
}

// One drop to try: which record to drop, and whether the object should still exist once it has
// landed.
struct DropCase {
    const char* record;
    bool stays;
};

class Drops : public Telekinesis, public ::testing::WithParamInterface<DropCase> {};

// Each object is dropped from 4 units up. The Boulder must come to rest as an idle obstacle, and
// the Pot must be gone.
TEST_P(Drops, LandIdleAndBlockPathsOnceAtRestOrBurstOnFirstImpact) {
    const DropCase& c = GetParam();
    ProjectileTelekinesis* object = Make(c.record, 30, 4, 30);
    const std::uint32_t id = object->GetObjectId();
    const std::uint64_t sounds = Sounds();
    object->ProjectileFall();
    EXPECT_EQ(object->GetState(), ProjectileTelekinesis::Falling);
    EXPECT_FALSE(object->HasPathObstacle()) << "a moving object blocks nothing";
    // 80 frames of 25 ms give the object 2 s to land and settle.
    Frames(80, 25);
    // ASSERT rather than EXPECT, so a Pot that wrongly survives doesn't go on to the idle checks.
    ASSERT_EQ(Alive(id), c.stays);
    if (!c.stays)
        return;
    EXPECT_EQ(object->GetState(), ProjectileTelekinesis::Idle);
    EXPECT_TRUE(object->IsIdle());
    // Once idle, the object is no longer simulated. It only blocks paths.
    EXPECT_FALSE(object->IsSimulationEnabled());
    EXPECT_TRUE(object->HasPathObstacle());
    EXPECT_EQ(Sounds() - sounds, 1u) << "bounces after the first impact are silent";
}

// The Boulder stays after landing; the Pot breaks.
INSTANTIATE_TEST_SUITE_P(Kinds, Drops,
                         ::testing::Values(DropCase{"Records/Test/Boulder.dbr", true},
                                           DropCase{"Records/Test/Pot.dbr", false}));

TEST_F(Telekinesis, AnObjectThatLeavesTheWorldWithoutHittingAnythingIsGone) {
    // Thrown level over the field's edge, and dropped beside the field where no ground is.
    ProjectileTelekinesis* thrown = Make("Records/Test/Boulder.dbr", 60, 5, 30);
    // Reloading replaces the downward aim Make gave it with a level aim at y = 5, so this throw
    // never meets the ground.
    thrown->LoadInfo(Info(60, 5, 30, WorldVec3(field, Vec3(70, 5, 30))), 11);
    // Dropped at x = 110, where the existing comment says there is no ground.
    ProjectileTelekinesis* dropped = Make("Records/Test/Boulder.dbr", 110, 4, 30);
    const std::uint32_t ids[] = {thrown->GetObjectId(), dropped->GetObjectId()};
    thrown->ProjectileGo();
    dropped->ProjectileFall();
    // Both must survive a short while, so the later removal is caused by leaving the world and not
    // by something at launch.
    Frames(20);
    EXPECT_TRUE(Alive(ids[0]) && Alive(ids[1])) << "still on its way";
    Frames(200);
    EXPECT_FALSE(Alive(ids[0]));
    EXPECT_FALSE(Alive(ids[1]));
    // Neither object reported any hit, so leaving the world counts as no target.
    EXPECT_TRUE(skill->Hits().empty());
}

// The Pot has no velocity, so ProjectileGo acts as a drop. It must be gone after the same 2 s the
// drop tests allow.
TEST_F(Telekinesis, AThrowWithoutSpeedDropsAndBurstsWhereItLands) {
    ProjectileTelekinesis* pot = Make("Records/Test/Pot.dbr", 40, 4, 30);
    const std::uint32_t id = pot->GetObjectId();
    pot->ProjectileGo();
    Frames(80, 25);
    EXPECT_FALSE(Alive(id));
}

TEST_F(Telekinesis, ASummonedObjectIsLetGoAfterItsComeTimeEvenWithoutItsSkill) {
    ProjectileTelekinesis* boulder = Make("Records/Test/Boulder.dbr", 20, 0.5f, 20);
    // Placed in the world directly, because ProjectileCome gets no launch to put it there.
    World::Get().AddEntity(boulder, At(20, 0.5f, 20), true);
    boulder->ProjectileCome(caster->GetObjectId());
    // The skill is destroyed before any frame runs. Releasing the object must not depend on it.
    Objects().DestroyObject(skill);
    EXPECT_TRUE(boulder->IsInUse());
    // After 14.95 s the object is still held. After two more 50 ms frames (15.05 s) it is let go.
    // The come time therefore falls between the two.
    Frames(299, 50);  // 14.95 s
    EXPECT_TRUE(boulder->IsInUse());
    Frames(2, 50);
    EXPECT_FALSE(boulder->IsInUse());
    EXPECT_EQ(boulder->GetState(), ProjectileTelekinesis::Idle);
}

}  // namespace
}  // namespace GAME::test
