// The projectile attack kinds on the deciding machine: what a burst, a ring or fan, an area
// effect and a drop send, how many and where; the projectiles a ring's spawn command makes; a
// pet-raising skill's pets and the monster's wait for them; the modifier and the small utility
// kinds.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/modifiers/Skill_ProjectileModifier.h"
#include "Game/skills/projectile/Skill_AttackProjectile.h"
#include "Game/skills/projectile/Skill_AttackProjectileAreaEffect.h"
#include "Game/skills/projectile/Skill_AttackProjectileBurst.h"
#include "Game/skills/projectile/Skill_AttackProjectileRing.h"
#include "Game/skills/projectile/Skill_AttackProjectileSpawnPet.h"
#include "Game/skills/spawn/Skill_DefensiveWall.h"
#include "Game/skills/utility/Skill_GiveBonus.h"
#include "Game/skills/utility/Skill_Utility.h"
#include "Game/world/effects/FxPak.h"
#include "Game/world/projectiles/ProjectileBase.h"
#include "Game/world/projectiles/ProjectileTelekinesis.h"
#include "Game/world/props/OrmenosDropZone.h"
#include "skills/SkillTestSupport.h"
#include "support/Records.h"
#include "support/RegionTest.h"

namespace GAME::test {
namespace {

// One projectile creation command as the services saw it. hitIteration is read from the services
// at the moment of sending, so the drop test can check which shot carried the current hit
// iteration: it expects 1 on the first shot and 0 on the rest.
struct SentShot {
    WorldCoords origin;
    std::uint32_t target = 0;
    WorldVec3 aim;
    std::uint32_t firstFlag = 0;
    std::uint32_t hitIteration = 0;
};

// One spawn command: the command's own coordinates, then one place and one spawn id per
// projectile, in matching order.
struct SentSpawn {
    WorldCoords coords;
    std::vector<WorldCoords> places;
    std::vector<std::uint32_t> ids;
};

// Records the three kinds of command instead of sending them. The manager lives for the whole
// fixture, so tests that run several cases clear these vectors before each one.
class KindServices : public RecordingSkillServices {
public:
    void SendTargetResult(std::uint32_t, const std::vector<std::uint32_t>& targets,
                          const WorldCoords&, std::uint32_t, std::uint32_t, bool) override {
        results.push_back(targets);
    }
    void SendCreateProjectile(std::uint32_t, const WorldCoords& origin, std::uint32_t target,
                              const WorldVec3& aim, std::uint32_t, std::uint32_t flag) override {
        shots.push_back({origin, target, aim, flag, GetHitIteration()});
    }
    void SendSpawnObject(std::uint32_t, const WorldCoords& coords, std::uint32_t,
                         const std::vector<WorldCoords>& places,
                         const std::vector<std::uint32_t>& ids, std::uint32_t) override {
        spawns.push_back({coords, places, ids});
    }
    std::vector<std::vector<std::uint32_t>> results;
    std::vector<SentShot> shots;
    std::vector<SentSpawn> spawns;
};

// ControlWith routes the manager's commands into kinds. The member is built before the constructor
// body runs, so it already exists when it is handed over.
class KindManager : public RecordingSkillManager {
public:
    KindManager() { ControlWith(kinds); }
    KindServices kinds;
};

// Added for every test. Bolt is the projectile that every record made by Make names by default.
// Boulder serves the drops, Imp the pets, Impact the modifier's effect and Zone the drop marker.
const std::pair<const char*, const char*> kProjectileRecords[] = {
    {"Records/Kinds/Bolt.dbr", R"({"Class": "ProjectileArrowLike", "projectileVelocity": 10,
        "projectileDistance": 20})"},
    {"Records/Kinds/Boulder.dbr", R"({"Class": "ProjectileTelekinesis"})"},
    {"Records/Kinds/Imp.dbr", R"({"Class": "Monster", "characterLife": 50,
        "combatManagerRecord": "Records/Combat/Standard.dbr"})"},
    {"Records/Kinds/Impact.dbr", R"({"Class": "FxPak"})"},
    {"Records/Kinds/Zone.dbr", R"({"Class": "OrmenosDropZone", "radius": 2.0})"},
};

class ProjectileSkillKinds : public RegionTest {
protected:
    // The records go in before the region opens. The caster stands at (10, 10) on the player team
    // and gets its initial update before it becomes the manager's parent, so skills see a placed,
    // initialised owner.
    ProjectileSkillKinds() {
        AddRecordTexts(kProjectileRecords);
        OpenRegion("Field", Vec3(0, 0, 0), Vec3(100, 50, 100));
        caster = Objects().CreateObject<Character>();
        caster->SetTeam(TeamManager::DefaultPlayerTeam());
        World::Get().AddEntity(caster, At(10, 10), true);
        caster->InitialUpdate();
        manager.SetParent(caster);
    }
    ~ProjectileSkillKinds() override { ShutdownObjects(); }

    // A skill of class `kind` with the record's other keys, at level 1.
    template <class T>
    T* Make(const std::string& kind, const std::string& keys = "") {
        // A counter keeps every record name unique, so a kind can be made twice in one test; the
        // first burst, for example, is Records/Kinds/Skill_AttackProjectileBurst1.dbr.
        const std::string name = "Records/Kinds/" + kind + std::to_string(++made) + ".dbr";
        // keys are spliced after the projectile list, so each caller's text must begin with a
        // comma, as in `, "projectileLaunchNumber": [3]`.
        const std::string text = R"({"Class": ")" + kind +
                                 R"(", "skillMaxLevel": 5, "skillProjectileName": )"
                                 R"(["Records/Kinds/Bolt.dbr"])" +
                                 keys + "}";
        EXPECT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(name, text));
        auto* skill = Objects().CreateObjectFromFile<T>(name);
        EXPECT_NE(skill, nullptr) << text;
        // The manager is set before the level, so the skill has its manager before SetSkillLevel
        // runs.
        skill->SetManager(&manager);
        skill->SetSkillLevel(1);
        return skill;
    }
    Character* Place(float x, float z, const Team& team) {
        auto* other = Objects().CreateObject<Character>();
        other->SetTeam(team);
        World::Get().AddEntity(other, At(x, z), true);
        other->InitialUpdate();
        return other;
    }
    // Degrees from the caster's facing (+z) to the coordinates' facing, about the up axis.
    static float Heading(const WorldCoords& coords) {
        const Vec3& z = coords.coords.zAxis;
        // atan2(x, z) gives 0 for +z and 90 for +x, and 57.29578 turns radians into degrees, so
        // results lie in (-180, 180].
        return std::atan2(z.x, z.z) * 57.29578f;
    }

    KindManager manager;
    Character* caster = nullptr;
    int made = 0;
};

// The same angle, whole turns apart.
void ExpectSameAngle(float actual, float expected) {
    // The difference is measured in whole turns; for example, -180 against 180 is -1 turn, which
    // rounds to -1 and passes.
    const float turns = (actual - expected) / 360.0f;
    EXPECT_NEAR(turns, std::round(turns), 0.001f) << actual << " vs " << expected;
}

TEST_F(ProjectileSkillKinds, ABurstFiresItsCountOneByOneWithinTheDelayAndStopEndsIt) {
    for (const int count : {1, 3, 5}) {
        manager.kinds.shots.clear();
        auto* burst = Make<Skill_AttackProjectileBurst>(
            "Skill_AttackProjectileBurst", R"(, "projectileLaunchNumber": [)" +
                                               std::to_string(count) +
                                               R"(], "projectileLaunchRotation": [20])");
        // The foe stands 10 units along +z from the caster, straight ahead of its facing.
        Character* foe = Place(10, 20, TeamManager::DefaultMonsterTeam());
        burst->ActivateNow(*caster, Name(), foe->GetObjectId(), WorldVec3());
        // Only the first shot leaves at activation; it carries the foe's id and aims at its
        // position.
        ASSERT_EQ(manager.kinds.shots.size(), 1u);
        EXPECT_EQ(manager.kinds.shots[0].target, foe->GetObjectId());
        EXPECT_EQ(manager.kinds.shots[0].aim, foe->GetPosition());
        // With count 5 the burst is stopped right after its first shot, so no follow-up may leave
        // during the updates below.
        if (count == 5) {
            burst->StopSkill(*caster);
            EXPECT_EQ(burst->GetShotsLeft(), 0);
        }
        // Every follow-up leaves within 100 ms of the one before.
        for (int ms = 0; ms < 100 * count; ms += 10)
            burst->Update(*caster, 10);
        const std::size_t expected = count == 5 ? 1u : static_cast<std::size_t>(count);
        ASSERT_EQ(manager.kinds.shots.size(), expected) << count;
        for (std::size_t i = 1; i < expected; ++i) {
            const SentShot& shot = manager.kinds.shots[i];
            EXPECT_EQ(shot.target, 0u);
            EXPECT_EQ(shot.aim, shot.origin.GetPosition()) << "flies along its own facing";
            // Follow-ups keep within the record's launch rotation of 20 degrees either side of the
            // caster's facing.
            EXPECT_LE(std::abs(Heading(shot.origin)), 20.001f);
            EXPECT_EQ(shot.hitIteration, 0u);
        }
    }
}

// total is the launch rotation in degrees; headings are the expected facings of the spawned
// projectiles, in spawn order.
struct RingCase {
    const char* name;
    const char* kind;
    int count;
    float total;
    std::vector<float> headings;
};

class RingShapes : public ProjectileSkillKinds, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingShapes, SpreadTheirProjectilesEvenlyFromMinusHalfTheAngle) {
    const RingCase& c = GetParam();
    auto* ring = Make<Skill_AttackProjectileRing>(
        c.kind, R"(, "projectileLaunchNumber": [)" + std::to_string(c.count) +
                    R"(], "projectileLaunchRotation": [)" + std::to_string(c.total) + "]");
    // With no target, a ring sends a single spawn command that lists every projectile, rather than
    // separate shots.
    ring->ActivateNow(*caster, Name(), 0, WorldVec3());
    ASSERT_EQ(manager.kinds.spawns.size(), 1u);
    const SentSpawn& spawn = manager.kinds.spawns[0];
    EXPECT_EQ(spawn.coords, caster->GetCoords());
    ASSERT_EQ(spawn.places.size(), c.headings.size());
    ASSERT_EQ(spawn.ids.size(), c.headings.size());
    EXPECT_EQ(ring->GetClientSpawnLimit(), c.headings.size());
    for (std::size_t i = 0; i < c.headings.size(); ++i) {
        // Expected heading i is -total/2 + i*total/count. For example, the fan has 3 over 60
        // degrees, a step of 20 starting at -30, which gives -30, -10 and 10; a count of 0 over 90
        // degrees gives a single heading at -45.
        ExpectSameAngle(Heading(spawn.places[i]), c.headings[i]);
        EXPECT_FLOAT_EQ(spawn.places[i].coords.origin.y, 1.0f);
        EXPECT_TRUE(IsSkillSpawnIdOfHost(spawn.ids[i], 0));
    }
    std::uint32_t target = 7;
    // Both kinds accept the call: a fan keeps the given target, while a ring clears it to 0.
    EXPECT_TRUE(ring->GetValidTarget(*caster, target, WorldVec3(), false, 5.0f));
    EXPECT_EQ(target, c.kind == std::string("Skill_AttackProjectileFan") ? 7u : 0u);
}

// The last argument names each instantiated case by its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingShapes,
    ::testing::Values(
        RingCase{
            "WholeRing", "Skill_AttackProjectileRing", 4, 360.0f, {-180.0f, -90.0f, 0.0f, 90.0f}},
        RingCase{"NoCountIsOne", "Skill_AttackProjectileRing", 0, 90.0f, {-45.0f}},
        RingCase{"Fan", "Skill_AttackProjectileFan", 3, 60.0f, {-30.0f, -10.0f, 10.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileSkillKinds, ARingsSpawnChargesOnceAndMakesEveryProjectileItCan) {
    auto* ring = Make<Skill_AttackProjectileRing>(
        "Skill_AttackProjectileRing", R"(, "skillManaCost": [10], "skillCooldownTime": [2])");
    const std::vector<std::uint32_t> ids{CreateSkillSpawnId(), CreateSkillSpawnId()};
    // The second place is missing: that projectile leaves from the command's coordinates.
    ring->SkillSpawnObject(*caster, At(10, 10), 0, {At(12, 10)}, ids, 3);
    // The cost of 10 is taken once for the whole spawn, not once per projectile.
    EXPECT_FLOAT_EQ(manager.mana, 90.0f);
    EXPECT_TRUE(ring->IsCoolingDown());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto* projectile = Objects().GetObject<ProjectileBase>(ids[i]);
        ASSERT_NE(projectile, nullptr);
        // The first projectile heads for its own place at (12, 10); the second falls back to the
        // command's (10, 10).
        EXPECT_EQ(projectile->GetInfo().targetPosition,
                  (i == 0 ? At(12, 10) : At(10, 10)).GetPosition());
    }
}

TEST_F(ProjectileSkillKinds, ARecordsBillionsAreHeldAtALimitAndNamedOnce) {
    // Each count drove a loop per shot, place, pet or hop: billions hung the use or the memory.
    const auto shots = [this](Skill& s) {
        // Fires toward (20, 10) and counts the shot commands sent.
        static_cast<SkillActivated&>(s).ActivateNow(*caster, Name(), 0, At(20, 10).GetPosition());
        return manager.kinds.shots.size();
    };
    const auto spawned = [this](Skill& s) {
        static_cast<SkillActivated&>(s).ActivateNow(*caster, Name(), 0, WorldVec3());
        // Counts the ids in the first spawn command, or 0 if none was sent.
        return manager.kinds.spawns.empty() ? 0 : manager.kinds.spawns[0].ids.size();
    };
    const auto profile = [](Skill& s) -> const SkillProfile& { return s.GetSkillProfile(); };
    // Each case gives the class of the record, the field set to 3e9, how to measure what the skill
    // made or reports, and the limit that measure must meet.
    const struct {
        const char* kind;
        const char* field;
        std::function<std::size_t(Skill&)> made;
        std::size_t held;
    } cases[] = {
        {"Skill_DropProjectileTelekinesis", "numProjectiles", shots, 256},
        {"Skill_AttackProjectile", "skillProjectileNumber", shots, 256},
        {"Skill_AttackProjectileRing", "projectileLaunchNumber", spawned, 256},
        {"Skill_AttackProjectileSpawnPet", "petBurstSpawn",
         [](Skill& s) { return s.GetClientSpawnLimit(); }, 256},
        {"Skill", "sparkMaxNumber", [&](Skill& s) { return profile(s).GetSparkMaxNumber(1); }, 256},
        {"Skill", "projectileFragmentsLaunchNumberMax",
         [&](Skill& s) {
             return profile(s).GetSkillProjectileModifierData(1).fragmentsLaunchNumberMax;
         },
         256},
        // 16 rings of a place every degree.
        {"Skill_DefensiveWall", "spawnObjectsNumberOfRings",
         [&](Skill& s) {
             // The wall must be activated before its client spawn limit is read. The expected
             // 16*360 is 5760.
             spawned(s);
             return s.GetClientSpawnLimit();
         },
         16 * 360},
    };
    for (const auto& c : cases) {
        manager.kinds.shots.clear();
        manager.kinds.spawns.clear();
        // The log is cleared per case, so the count below sees only this record's messages.
        tm.ClearLog();
        Skill* skill = Make<Skill>(c.kind, std::string(R"(, ")") + c.field +
                                               R"(": [3e9], "spawnObjectsSpacingAngle": 1e-9)");
        EXPECT_EQ(c.made(*skill), c.held) << c.field;
        // Exactly one log line of the form `"field" is ` must appear for each record.
        EXPECT_EQ(tm.CountLog(std::string("\"") + c.field + "\" is "), 1) << c.field;
    }
}

TEST_F(ProjectileSkillKinds, ADropSendsItsCountWithOneFirstFlagAndFallsWithinItsSquare) {
    // The record asks for 3 projectiles with an offset of 4, a height of 10 and a height deviation
    // of 5.
    auto* drop = Make<Skill_DropProjectileTelekinesis>(
        "Skill_DropProjectileTelekinesis",
        R"(, "numProjectiles": 3, "dropOffset": 4, "dropHeight": 10, "dropHeightDeviation": 5)");
    for (const bool zone : {false, true}) {
        manager.kinds.shots.clear();
        // The marker added on the second pass stays in the world, and the drop is expected to
        // centre on it.
        if (zone) {
            auto* marker =
                Objects().CreateObjectFromFile<OrmenosDropZone>("Records/Kinds/Zone.dbr");
            ASSERT_NE(marker, nullptr);
            World::Get().AddEntity(marker, At(25, 10), true);
        }
        // A use is started and its hit iteration raised first, so the shots have an iteration to
        // carry.
        manager.kinds.StartUse();
        manager.kinds.IncHitIteration();
        drop->ActivateNow(*caster, Name(), 0, WorldVec3());
        ASSERT_EQ(manager.kinds.shots.size(), 3u);
        // With the zone, shots fall within its radius of 2 around (25, 10); without it, they fall
        // within dropOffset 4 around the caster at (10, 10).
        const Vec3 centre = zone ? Vec3(25, 0, 10) : Vec3(10, 0, 10);
        const float reach = zone ? 2.0f : 4.0f;
        for (std::size_t i = 0; i < 3; ++i) {
            const SentShot& shot = manager.kinds.shots[i];
            EXPECT_EQ(shot.firstFlag, i == 0 ? 1u : 0u);
            EXPECT_EQ(shot.hitIteration, i == 0 ? 1u : 0u) << "only the first charges";
            const Vec3 offset = shot.origin.coords.origin - centre;
            EXPECT_LE(std::abs(offset.x), reach);
            EXPECT_LE(std::abs(offset.z), reach);
            // Heights range from dropHeight 10 up to 10 plus the deviation of 5, that is 15.
            EXPECT_GE(offset.y, 10.0f);
            EXPECT_LE(offset.y, 15.0f);
        }
    }
}

TEST_F(ProjectileSkillKinds, ADropPicksItsRecordByTheProjectilesIdAndLetsItFall) {
    auto* plain = Make<Skill_DropProjectileTelekinesis>("Skill_DropProjectileTelekinesis");
    // With only the default list, even id 8 gets Bolt.
    EXPECT_EQ(plain->GetSpecialProjectileName(8), "Records/Kinds/Bolt.dbr");
    auto* drop = Make<Skill_DropProjectileTelekinesis>(
        "Skill_DropProjectileTelekinesis", R"(, "skillProjectileName": ["Records/Kinds/Boulder.dbr",
            "", "Records/Kinds/Bolt.dbr"])");
    // With three names and an empty middle one, even id 8 gets Boulder and odd id 9 gets Bolt.
    EXPECT_EQ(drop->GetSpecialProjectileName(8), "Records/Kinds/Boulder.dbr");
    EXPECT_EQ(drop->GetSpecialProjectileName(9), "Records/Kinds/Bolt.dbr");
    // A boulder lying close by bursts when the next one comes down.
    auto* lying =
        Objects().CreateObjectFromFile<ProjectileTelekinesis>("Records/Kinds/Boulder.dbr");
    ASSERT_NE(lying, nullptr);
    World::Get().AddEntity(lying, At(12, 10), true);
    // The id is made even, so this drop picks the Boulder record just as id 8 did.
    std::uint32_t id = CreateSkillSpawnId();
    if (id % 2 != 0)
        id = CreateSkillSpawnId();
    // The new projectile comes down at (10, 10), 2 units from the lying boulder at (12, 10).
    drop->CreateProjectile(*caster, 1, At(10, 10), 0, WorldVec3(), id, 4);
    auto* falling = Objects().GetObject<ProjectileTelekinesis>(id);
    ASSERT_NE(falling, nullptr);
    EXPECT_EQ(falling->GetState(), ProjectileTelekinesis::Falling);
    EXPECT_EQ(lying->GetState(), ProjectileTelekinesis::Exploded);
}

TEST_F(ProjectileSkillKinds, AMonstersPetSkillWaitsForItsPetsAndKeepsTheLimit) {
    auto* master = Objects().CreateObjectFromFile<Monster>("Records/Kinds/Imp.dbr");
    ASSERT_NE(master, nullptr);
    master->SetTeam(TeamManager::DefaultMonsterTeam());
    World::Get().AddEntity(master, At(30, 30), true);
    // The monster becomes the manager's parent, so the pet skill below belongs to a monster rather
    // than the caster.
    manager.SetParent(master);
    auto* raise = Make<Skill_AttackProjectileSpawnPet>(
        "Skill_AttackProjectileSpawnPet",
        R"(, "spawnObjects": ["Records/Kinds/Imp.dbr"], "petLimit": [1])");
    // With no pets yet, the skill is available.
    EXPECT_TRUE(raise->SetAvailability(false, false));
    const std::vector<std::uint32_t> ids{CreateSkillSpawnId(), CreateSkillSpawnId()};
    // Two pets are spawned against a petLimit of 1.
    raise->SkillSpawnObject(*master, At(30, 30), 0, {At(32, 30), At(28, 30)}, ids, 1);
    // The limit is 1: the older pet was released.
    ASSERT_EQ(raise->GetPets(), std::vector<std::uint32_t>{ids[1]});
    // While the pet count is at its limit, the skill reports itself unavailable.
    EXPECT_FALSE(raise->SetAvailability(false, false));
    auto* pet = Objects().GetObject<Monster>(ids[1]);
    ASSERT_NE(pet, nullptr);
    pet->SetLifeState(Character_LifeState::Dead);
    // An update is what drops the dead pet; the availability check after it then passes again.
    raise->Update(*master, 10);
    EXPECT_TRUE(raise->GetPets().empty());
    EXPECT_TRUE(raise->SetAvailability(false, false));
}

TEST_F(ProjectileSkillKinds, APetSkillLetsItsPetsGoWhenItLeavesItsCharacter) {
    auto* raise = Make<Skill_AttackProjectileSpawnPet>(
        "Skill_AttackProjectileSpawnPet", R"(, "spawnObjects": ["Records/Kinds/Imp.dbr"])");
    const std::vector<std::uint32_t> ids{CreateSkillSpawnId()};
    raise->SkillSpawnObject(*caster, At(10, 10), 0, {At(12, 10)}, ids, 1);
    ASSERT_EQ(raise->GetPets(), ids);
    // Removing the skill from its character empties its pet list.
    raise->UnInstall(caster);
    EXPECT_TRUE(raise->GetPets().empty());
}

TEST_F(ProjectileSkillKinds, AProjectileModifierStrikesOnlyWhatWasReachedAndAlwaysShowsItsImpact) {
    auto* modifier = Make<Skill_ProjectileModifier>(
        "Skill_ProjectileModifier", R"(, "projModImpactFxPakName": ["Records/Kinds/Impact.dbr"])");
    ProjectileInfo info;
    info.casterId = caster->GetObjectId();
    // Counts FxPak effects within 5 units of (20, 0, 20), where both impacts are expected to
    // appear.
    auto impacts = [&] {
        std::vector<Entity*> near;
        World::Get().GetEntitiesInSphere(near, region, Sphere{Vec3(20, 0, 20), 5.0f});
        return std::count_if(near.begin(), near.end(), [](Entity* e) { return e->IsA<FxPak>(); });
    };
    std::vector<std::uint32_t> none;
    // With nothing struck, no target result is sent, yet one impact effect is still made.
    modifier->TargetInformation(info, At(20, 20), none);
    EXPECT_TRUE(manager.kinds.results.empty());
    EXPECT_EQ(impacts(), 1);
    std::vector<std::uint32_t> struck{caster->GetObjectId()};
    // With one target, its list goes out as the result unchanged, and a second impact appears.
    modifier->TargetInformation(info, At(20, 20), struck);
    EXPECT_EQ(manager.kinds.results, std::vector<std::vector<std::uint32_t>>{struck});
    EXPECT_EQ(impacts(), 2);
}

TEST_F(ProjectileSkillKinds, UtilitySkillsActOnlyWithinReach) {
    // near stands 4 units from the caster; far stands 30 units away.
    Character* near = Place(14, 10, TeamManager::DefaultPlayerTeam());
    Character* far = Place(10, 40, TeamManager::DefaultPlayerTeam());
    // This record overrides the projectile list with a single empty name.
    auto* bonus = Make<Skill_GiveBonus>("Skill_GiveBonus", R"(, "skillProjectileName": [""])");
    auto* swap = Make<Skill_Teleport>("Skill_Teleport");
    for (Skill* skill : {static_cast<Skill*>(bonus), static_cast<Skill*>(swap)}) {
        manager.kinds.results.clear();
        auto* activated = static_cast<SkillActivated*>(skill);
        // The targets are, in order: far, none, an id matching no object, and near. Only the last
        // may produce a result.
        for (std::uint32_t target : {far->GetObjectId(), 0u, 99999u, near->GetObjectId()})
            activated->ActivateNow(*caster, Name(), target, WorldVec3());
        EXPECT_EQ(manager.kinds.results,
                  std::vector<std::vector<std::uint32_t>>{{near->GetObjectId()}})
            << skill->GetTypeText();
    }
    // Both places are read before either moves.
    const WorldVec3 here = caster->GetPosition();
    const WorldVec3 there = near->GetPosition();
    // Handing the swap a result naming near trades the two positions.
    swap->TargetResult(*caster, {near->GetObjectId()}, caster->GetCoords(), 0, 0, false);
    EXPECT_EQ(caster->GetPosition(), there);
    EXPECT_EQ(near->GetPosition(), here);
}

TEST_F(ProjectileSkillKinds, AGiveBonusProjectileLooksForFriends) {
    auto* bonus = Make<Skill_GiveBonus>("Skill_GiveBonus");
    const std::uint32_t id = CreateSkillSpawnId();
    // The bonus projectile leaves from (10, 10), aimed at (20, 10).
    bonus->CreateProjectile(*caster, 0, At(10, 10), 0, At(20, 10).GetPosition(), id, 4);
    const auto* shot = Objects().GetObject<ProjectileBase>(id);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->GetInfo().friends);
}

}  // namespace
}  // namespace GAME::test
