// A skill's projectiles: the launch every machine makes from the create-projectile command, and
// the hits a projectile reports back, which only the controlling machine turns into a result.
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/players/Team.h"
#include "Game/skills/projectile/Skill_AttackProjectile.h"
#include "Game/world/projectiles/ProjectileArrowLike.h"
#include "skills/SkillTestSupport.h"
#include "skills/SkillUseProbe.h"
#include "support/Records.h"

namespace GAME::test {

// Pairs SkillUseProbe with SkillActivated in the runtime type system that the Bow record's Class
// name refers to.
RTTI_IMPLEMENT(SkillUseProbe, SkillActivated)

namespace {

// Skill manager whose controlling services are `capture`, so the report tests can read the results
// a skill produces.
class LaunchingManager : public RecordingSkillManager {
public:
    // `capture` is a member, so it is already constructed when the constructor body hands it to
    // ControlWith.
    LaunchingManager() { ControlWith(capture); }
    CapturingSkillServices capture;
};

class SkillProjectileLaunch : public ::testing::Test {
protected:
    // Builds one caster on the default player team at (10, 1, 10) in a 100×50×100 field. It also
    // builds a Bow probe at its maximum level 1, whose projectile is the Bolt record: arrow-like,
    // speed 10, range 20.
    SkillProjectileLaunch() {
        InitializeObjects();
        AddRecordTexts(
            {{"Records/SkillUse/Bow.dbr", R"({"Class": "SkillUseProbe", "skillMaxLevel": 1,
                "skillProjectileName": ["Records/SkillUse/Bolt.dbr"]})"},
             {"Records/SkillUse/Bolt.dbr",
              R"({"Class": "ProjectileArrowLike", "projectileVelocity": 10,
                "projectileDistance": 20})"}});
        region = World::Get().AddRegion(
            std::make_unique<Region>("Field", Vec3(0, 0, 0), Vec3(100, 50, 100)));
        caster = Singleton<ObjectManager>::Get().CreateObject<Character>();
        caster->SetTeam(TeamManager::DefaultPlayerTeam());
        World::Get().AddEntity(caster, At(10, 10), true);
        caster->InitialUpdate();
        // The manager's parent is the caster, which is where skills under it find who is casting.
        manager.SetParent(caster);
        skill = Singleton<ObjectManager>::Get().CreateObjectFromFile<SkillUseProbe>(
            "Records/SkillUse/Bow.dbr");
        skill->SetManager(&manager);
        skill->SetSkillLevel(1);
    }
    // Objects are shut down per test, so ids and records don't leak from one test into the next.
    ~SkillProjectileLaunch() override { ShutdownObjects(); }

    // Every point is at height 1 in the field, the same height the caster stands at.
    WorldCoords At(float x, float z) const {
        return WorldCoords(region, Coords::FromOrigin(Vec3(x, 1, z)));
    }

    // Declared first, so it is built before the manager and objects and torn down after them.
    TestMachine tm;
    LaunchingManager manager;
    Region* region = nullptr;
    Character* caster = nullptr;
    SkillUseProbe* skill = nullptr;
};

// Launches twice: first with an id no object holds, then with the caster's own id, which is
// already taken.
TEST_F(SkillProjectileLaunch, TheCommandsIdNamesTheProjectileUnlessItNamesSomethingHere) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const std::uint32_t fresh = objects.CreateObjectID();
    const WorldVec3 aim(region, Vec3(10, 0, 30));
    for (std::uint32_t id : {fresh, caster->GetObjectId()}) {
        const std::size_t before = objects.GetObjectCount();
        // The launch's id is `id`. The other numbers only fill the command and are not checked
        // here.
        skill->CreateProjectile(*caster, 0, At(10, 11), 0, aim, id, 99);
        // With the caster's id, the caster must survive. The arrow is added beside it, not put in
        // its place.
        EXPECT_EQ(objects.GetObjectCount(), before + 1) << "one projectile more, nothing less";
        ASSERT_NE(objects.GetObject<Character>(caster->GetObjectId()), nullptr);
        ProjectileArrowLike* arrow = nullptr;
        // Searches by scan, not by `id`, because in the taken-id pass the arrow's id is not the
        // one asked for.
        for (std::uint32_t each : objects.GetObjectIds())
            if (auto* a = objects.GetObject<ProjectileArrowLike>(each); a && a->IsInWorld())
                arrow = a;
        ASSERT_NE(arrow, nullptr);
        // The arrow carries the requested id only in the fresh pass. In the caster's-id pass it
        // must have another one.
        EXPECT_EQ(arrow->GetObjectId() == id, id == fresh);
        EXPECT_EQ(arrow->GetInfo().skillId, skill->GetObjectId());
        EXPECT_EQ(arrow->GetInfo().casterId, caster->GetObjectId());
        EXPECT_EQ(arrow->GetInfo().targetPosition, aim);
        EXPECT_EQ(arrow->GetInfo().team, caster->GetTeam());
        EXPECT_EQ(arrow->GetState(), ProjectileArrowLike::Flying);
        // Removes the arrow so the next pass's scan finds only the arrow launched there.
        arrow->DeleteProjectile();
    }
    // Logged once, in the pass that reused the caster's id.
    EXPECT_EQ(tm.CountLog("is in use here; a fresh one is taken"), 1);
}

// Dart names the Bolt record. Dud names a record that was never added.
TEST_F(SkillProjectileLaunch, AProjectileAttackLaunchesItsOwnRecordOrSaysItCannot) {
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/SkillUse/Dart.dbr",
                                      R"({"Class": "Skill_AttackProjectile", "skillMaxLevel": 1,
                "skillProjectileName": ["Records/SkillUse/Bolt.dbr"]})"));
    ASSERT_TRUE(records.AddRecordText("Records/SkillUse/Dud.dbr",
                                      R"({"Class": "Skill_AttackProjectile", "skillMaxLevel": 1,
                "skillProjectileName": ["Records/SkillUse/Nothing.dbr"]})"));
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const char* record : {"Records/SkillUse/Dart.dbr", "Records/SkillUse/Dud.dbr"}) {
        auto* dart = objects.CreateObjectFromFile<Skill_AttackProjectile>(record);
        ASSERT_NE(dart, nullptr);
        dart->SetManager(&manager);
        dart->SetSkillLevel(1);
        const std::uint32_t id = objects.CreateObjectID();
        dart->CreateProjectile(*caster, 1, At(10, 11), 0, WorldVec3(region, Vec3(10, 0, 30)), id,
                               5);
        auto* arrow = objects.GetObject<ProjectileArrowLike>(id);
        // Only Dart puts an arrow under the fresh id. Dud leaves the id empty.
        EXPECT_EQ(arrow != nullptr, record == std::string("Records/SkillUse/Dart.dbr"));
        if (arrow) {
            EXPECT_EQ(arrow->GetInfo().skillId, dart->GetObjectId());
        }
    }
    // One failure log, from Dud alone.
    EXPECT_EQ(tm.CountLog("Failed to spawn projectile ("), 1);
}

// `name` becomes the test name. `targets` is how many hits to report, each for id 7. `results` is
// how many results the capture should hold afterwards.
struct ReportCase {
    const char* name;
    bool controlling;
    bool casterExists;
    std::size_t targets;
    std::size_t results;
};

class ProjectileReports : public SkillProjectileLaunch,
                          public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ProjectileReports, BecomeAResultOnlyOnTheControllingMachineAndOnlyWithTargets) {
    const ReportCase& c = GetParam();
    manager.SetControlling(c.controlling);
    ProjectileInfo info;
    info.skillId = skill->GetObjectId();
    // When the caster should be missing, the report names an id other than the caster's.
    info.casterId = c.casterExists ? caster->GetObjectId() : 12345;
    std::vector<std::uint32_t> targets(c.targets, 7u);
    // Raised first, so the zero expected later cannot just be an untouched starting value.
    manager.capture.IncHitIteration();
    skill->TargetInformation(info, At(0, 0), targets);
    ASSERT_EQ(manager.capture.results.size(), c.results);
    if (c.results) {
        EXPECT_EQ(manager.capture.results[0].targets, targets);
        EXPECT_FALSE(manager.capture.results[0].useWeapon);
        EXPECT_EQ(manager.capture.GetHitIteration(), 0u) << "a projectile's hit charges nothing";
    }
}

// Only the Controlling case yields a result. No targets, a machine that does not control, or a
// missing caster each yield none.
INSTANTIATE_TEST_SUITE_P(Cases, ProjectileReports,
                         ::testing::Values(ReportCase{"Controlling", true, true, 2, 1},
                                           ReportCase{"NothingFound", true, true, 0, 0},
                                           ReportCase{"ElsewhereNothingIsSent", false, true, 2, 0},
                                           ReportCase{"CasterGone", true, false, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GAME::test
