// The root's target queries on the sample level: each shape's answer equals a brute-force walk
// over every entity in placement order, with the valid-target rules applied by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/Team.h"
#include "Game/core/queries/EntityFilters.h"
#include "Game/items/Item.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "support/TempFolder.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The sample data in a private folder: the level's navigation cache is written beside it.
class SampleCopy : public TempFolder {
public:
    // The sample's level and records are read from this private copy, so a navigation cache the
    // level load writes never lands in the shared sample folders.
    SampleCopy() : TempFolder("targets") {
        CopySample({"Animations", "Items", "Levels", "Records", "Sounds", "Text"});
    }
};

// One struct serves all three shapes. Fields a kind does not use are left zero: spheres have no
// direction, and spheres and rays have no angle.
struct Shape {
    enum Kind { Sphere, Cone, Ray } kind;
    Vec3 at;         // centre, apex or origin (Cave space)
    Vec3 direction;  // cone axis or ray direction
    float size;      // radius, or cone and ray length
    float angle;     // cone half-angle in degrees
};

// walkOrder is the reference order: first the entities the level placed, as the world reports
// them, then each character Place adds, appended last.
class TargetQueries : public ::testing::Test {
protected:
    // data is declared before machine, so the sample copy exists before the machine is built on
    // its root.
    TargetQueries() : machine(data.Root()) {
        InitializeObjects();
        EXPECT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
        cave = World::Get().GetRegion("Cave");
        // Every placed entity is gathered before any initial update runs; the check below then
        // updates each one exactly once.
        for (std::uint32_t id : World::Get().GetPlacedEntityIds())
            walkOrder.push_back(Singleton<ObjectManager>::Get().GetObject<Entity>(id));
        for (Entity* entity : walkOrder)
            if (!entity->HasDoneInitialUpdate())
                entity->InitialUpdate();
        // Players among the monsters, and the cases no query may report.
        for (float x : {14.0f, 21.0f, 25.0f})
            Place(x, 18.0f, Party());
        // These three monsters each break one rule Walk applies: dead fails IsAlive, hidden fails
        // IsVisible, and the last one never gets HasDoneInitialUpdate.
        Place(22, 20, Monsters())->SetLifeState(Character_LifeState::Dead);
        Place(16, 16, Monsters())->SetVisibility(false);
        Place(20, 14, Monsters(), false);
    }
    ~TargetQueries() override { ShutdownObjects(); }

    static Team Party() { return TeamManager::BuildTeam(Team::Human, 5); }
    static Team Monsters() { return TeamManager::DefaultMonsterTeam(); }
    // The character gets its initial update before its team and its place in the Cave, at ground
    // height y 0.
    Character* Place(float x, float z, const Team& team, bool initialise = true) {
        auto* character = Singleton<ObjectManager>::Get().CreateObject<Character>();
        if (initialise)
            character->InitialUpdate();
        character->SetTeam(team);
        World::Get().AddEntity(character, WorldCoords(cave, Coords::FromOrigin(Vec3(x, 0, z))),
                               true);
        walkOrder.push_back(character);
        return character;
    }

    // Whether the entity's bounding sphere touches the shape, worked out on its own terms.
    static bool Touches(const Shape& shape, const Vec3& centre, float r, double& rayEntry) {
        // The sphere test sums the radii. With shape 0 centred at (20,0,18) with radius 6.5, the
        // player at (25,0,18) lies 5 away, so it touches for any bounding radius r of 0 or more.
        const double dx = centre.x - shape.at.x, dy = centre.y - shape.at.y,
                     dz = centre.z - shape.at.z;
        const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (shape.kind == Shape::Sphere)
            return distance <= shape.size + r;
        const Vec3 u = shape.direction.Unit();
        const double along = dx * u.x + dy * u.y + dz * u.z;
        if (shape.kind == Shape::Cone) {
            // With the apex inside the body, the body counts whatever its angle. This also keeps
            // along / distance from dividing by zero.
            if (distance <= r)
                return true;
            // off is the angle between the cone axis and the line to the body's centre. widen is
            // the half-angle the body covers from the apex: r 1 at distance 2 gives asin(0.5),
            // which is 30 degrees extra, so a body only partly inside the cone still counts.
            const double off = std::acos(std::clamp(along / distance, -1.0, 1.0));
            const double widen = std::asin(std::min(1.0, r / distance));
            return distance <= shape.size + r && off <= shape.angle * M_PI / 180.0 + widen;
        }
        // The ray: where it first enters the sphere.
        const double c = distance * distance - double(r) * r;
        const double disc = along * along - c;
        if (disc < 0)
            return false;
        rayEntry = std::max(0.0, along - std::sqrt(disc));
        // c ≤ 0 means the origin is inside the body. Otherwise the body must lie ahead (along ≥
        // 0), and the entry point must fall within the ray's length.
        return (c <= 0 || along >= 0) && rayEntry <= shape.size;
    }

    // Walk applies the filters, collects the hits, then stable-sorts on a key. Spheres and cones
    // use key 0 for every hit, so their order stays the walk order. Rays sort by entry distance,
    // and equal distances keep walk order.
    std::vector<std::uint32_t> Walk(const Shape& shape, const Team& team, bool friends,
                                    std::uint32_t exclude) const {
        std::vector<std::pair<double, std::uint32_t>> hits;
        for (Entity* entity : walkOrder) {
            auto* c = dynamic_cast<Character*>(entity);
            if (!c || c->GetRegion() != cave || !c->HasDoneInitialUpdate() || !c->IsAlive() ||
                !c->IsVisible() || c->GetObjectId() == exclude)
                continue;
            // The friends flag picks IsFriend or IsFoe. A character that is neither appears in
            // neither list.
            if (friends ? !team.IsFriend(c->GetTeam()) : !team.IsFoe(c->GetTeam()))
                continue;
            double entry = 0;
            Vec3 at = c->GetCoords().coords.origin;
            if (shape.kind == Shape::Ray)
                at.y += c->GetRayLift();  // rays meet a body at its lift
            if (Touches(shape, at, c->GetBoundingRadius(), entry))
                hits.emplace_back(shape.kind == Shape::Ray ? entry : 0.0, c->GetObjectId());
        }
        std::stable_sort(hits.begin(), hits.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint32_t> ids;
        for (const auto& hit : hits)
            ids.push_back(hit.second);
        return ids;
    }

    // out starts empty, so the result holds only what the query appended. The ray direction is
    // normalised here just as Touches normalises it.
    std::vector<std::uint32_t> Query(const Shape& shape, const Team& team, bool friends,
                                     std::uint32_t exclude) {
        std::vector<std::uint32_t> out;
        switch (shape.kind) {
            case Shape::Sphere:
                gGameEngine->GetTargetsInRadius(team, WorldVec3(cave, shape.at), shape.size, out,
                                                exclude, friends);
                break;
            case Shape::Cone:
                gGameEngine->GetTargetsInCone(team, WorldVec3(cave, shape.at), shape.direction,
                                              shape.angle, shape.size, out, exclude, friends);
                break;
            case Shape::Ray:
                gGameEngine->GetTargetsAlongRay(team,
                                                WorldRay{cave, shape.at, shape.direction.Unit()},
                                                shape.size, out, exclude, friends);
                break;
        }
        return out;
    }

    // This must stay declared before machine, since machine is built from data.Root().
    SampleCopy data;
    TestMachine machine;
    Region* cave = nullptr;
    std::vector<Entity*> walkOrder;
};

TEST_F(TargetQueries, EveryShapeAnswersAsABruteForceWalkInTheWorldsOrder) {
    // The rays start at heights 1.2 and 1.4 because Walk raises each body by its ray lift before
    // testing it.
    const Shape shapes[] = {
        {Shape::Sphere, {20, 0, 18}, {}, 6.5f, 0},
        {Shape::Sphere, {16, 0, 16}, {}, 30.0f, 0},
        {Shape::Sphere, {2, 0, 2}, {}, 1.0f, 0},
        {Shape::Cone, {10, 0, 10}, {1, 0, 1}, 18.0f, 20},
        {Shape::Cone, {30, 0, 30}, {-1, 0, -0.5f}, 25.0f, 40},
        {Shape::Ray, {4, 1.4f, 18}, {1, 0, 0.05f}, 30.0f, 0},
        {Shape::Ray, {26, 1.2f, 30}, {-0.3f, 0, -1}, 28.0f, 0},
    };
    int nonEmpty = 0;
    for (const Shape& shape : shapes)
        for (bool friends : {false, true}) {
            // The shape's index is its pointer's distance from the array start, so each failure
            // names the shape and the flag.
            SCOPED_TRACE(::testing::Message()
                         << "shape " << (&shape - shapes) << " friends " << friends);
            const auto expected = Walk(shape, Party(), friends, 0);
            EXPECT_EQ(Query(shape, Party(), friends, 0), expected);
            // This counts only the cases with at least two hits, so order is really tested in at
            // least five of them.
            nonEmpty += expected.size() > 1;
            if (!expected.empty()) {
                // The excluded one is never reported; the rest keeps its order.
                const auto without = Walk(shape, Party(), friends, expected.front());
                EXPECT_EQ(Query(shape, Party(), friends, expected.front()), without);
            }
        }
    EXPECT_GE(nonEmpty, 5);  // the shapes do meet several characters
}

TEST_F(TargetQueries, QueriesAppendAndAllTargetsListFriendsBeforeFoes) {
    const Shape wide{Shape::Sphere, {16, 0, 16}, {}, 30.0f, 0};
    // The 7 already in out must survive: the call appends and keeps existing entries.
    std::vector<std::uint32_t> out{7};
    gGameEngine->GetAllTargetsInRadius(Party(), WorldVec3(cave, wide.at), wide.size, out, 0);
    std::vector<std::uint32_t> expected{7};
    // The all-targets query takes no friends flag. Its answer is the friends walk followed by the
    // foes walk, each in its own order.
    for (bool friends : {true, false})
        for (std::uint32_t id : Walk(wide, Party(), friends, 0))
            expected.push_back(id);
    EXPECT_EQ(out, expected);
    // This counts the 7 plus at least seven characters, so both halves of the list matter.
    EXPECT_GE(expected.size(), 8u);
}

TEST_F(TargetQueries, PickObjectDrawsOnceAmongTheCandidatesLeft) {
    // This is a reference, so seeding it seeds the engine's own generator.
    RandomUniformLocked& random = gGameEngine->GetRandomGen();
    random.Seed(77);
    // All candidates are removed by the second list, so the answer is 0 and no number is drawn.
    EXPECT_EQ(gGameEngine->PickObject({4, 5}, {5, 4}), 0u);
    EXPECT_EQ(gGameEngine->PickObject({}, {}), 0u);
    // One candidate left still costs a draw; an empty choice costs none.
    EXPECT_EQ(gGameEngine->PickObject({4, 5, 6}, {4, 6}), 5u);
    // A second generator with the same seed replays the engine's draws.
    RandomUniform same;
    same.Seed(77);
    // This burns the draw made for the single candidate above. The next draw then matches the
    // engine's draw below.
    same.IGenerate(0, 0);
    const std::uint32_t rest[] = {1, 2, 3};
    // Removing 9 leaves {1, 2, 3}, and the engine's draw indexes into that list in order.
    EXPECT_EQ(gGameEngine->PickObject({1, 9, 2, 3}, {9}), rest[same.IGenerate(0, 2)]);
}

TEST_F(TargetQueries, EntityFiltersFollowTheClassAndTheEntitysOwnAnswer) {
    // The last entity in walkOrder is the monster placed without an initial update.
    auto* character = dynamic_cast<Character*>(walkOrder.back());
    Entity* scenery = nullptr;
    Entity* chest = nullptr;
    // The scan keeps the last fixed item as the chest and the last entity that is neither a
    // character nor an item as scenery.
    for (Entity* entity : walkOrder)
        if (dynamic_cast<FixedItem*>(entity))
            chest = entity;
        else if (!dynamic_cast<Character*>(entity) && !dynamic_cast<Item*>(entity))
            scenery = entity;
    ASSERT_NE(scenery, nullptr);
    ASSERT_NE(chest, nullptr);
    EXPECT_FALSE(FilterGetAllPlayers()(character));
    EXPECT_TRUE(FilterGetSpawnObjects()(character));
    EXPECT_TRUE(FilterGetSpawnObjects()(chest));  // placed, usable objects go to joining clients
    EXPECT_FALSE(FilterGetSpawnObjects()(scenery));
    EXPECT_FALSE(FilterGetPlayerSpawnPoint()(scenery));
    // The test requires these two filters to answer a null entity in opposite ways.
    EXPECT_FALSE(FilterGetAllTrafficNodes()(nullptr));
    EXPECT_TRUE(FilterCharacterAction()(nullptr));
}

}  // namespace
}  // namespace GAME::test
