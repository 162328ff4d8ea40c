// The level's instance groups and the unique ids of placed entities: what the groups hold and
// nest, how entities are found by unique id, and what a bad group or id in the file does.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/UniqueIdMap.h"
#include "Engine/world/World.h"
#include "WorldTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Ids A and B, as 32 hex digits; the bad-id cases below differ from these only in their last digit
// or in having no hex at all.
constexpr const char* kPostA = "000000aa000000000000000000000001";
constexpr const char* kPostB = "000000AA000000000000000000000002";  // either case

class InstanceGroups : public ::testing::Test {
protected:
    // A one-region level with two signposts (ids A and B) and the given "groups" text.
    std::string WriteLevel(const std::string& groups, const std::string& extraEntity = "") {
        // The groups text goes in raw as the value of "groups", and extraEntity follows B's
        // closing brace, so a non-empty one must begin with a comma.
        const std::string text = std::string(R"({"pathingSizes": ["Small"], "regions": [
            {"name": "Field", "boundsMin": [-50, -10, -50], "boundsMax": [50, 10, 50]}],
          "entities": [
            {"record": "Levels/Sample/Records/Signpost.dbr", "region": "Field",
             "position": [1, 0, 2], "onFloor": false, "uniqueId": ")") +
                                 kPostA + R"("},
            {"record": "Levels/Sample/Records/Signpost.dbr", "region": "Field",
             "position": [3, 0, 4], "onFloor": false, "uniqueId": ")" +
                                 kPostB + "\"}" + extraEntity + R"(],
          "groups": )" + groups + "}";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before LoadLevel reads it; each call overwrites the same file.
        std::ofstream(copy.Root() / "Levels/Sample/Groups.level") << text;
        return "Levels/Sample/Groups.level";
    }
    // A failed parse is recorded as a test failure, but the id is still returned, so the caller
    // carries on.
    static UniqueId Id(const char* text) {
        UniqueId id;
        EXPECT_TRUE(id.FromString(text));
        return id;
    }

    // Declared before tm, so the copied level exists when tm is built on its root.
    SampleLevelCopy copy;
    TestMachine tm{copy.Root().string()};
};

TEST_F(InstanceGroups, GroupsNestAndEntitiesAreFoundByUniqueId) {
    World& world = World::Get();
    // Route holds A and has a child Stops holding A and B; Lonely holds nothing, which makes three
    // groups counting the nested one.
    ASSERT_TRUE(world.LoadLevel(WriteLevel(std::string(R"([
        {"name": "Route", "type": "Patrollers", "members": [")") +
                                           kPostA + R"("],
         "children": [{"name": "Stops", "type": "Patrol Points",
                       "members": [")" + kPostA +
                                           R"(", ")" + kPostB + R"("]}]},
        {"name": "Lonely", "type": "Unique Proxies", "members": []}])")));
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    ASSERT_EQ(groups.GetNumGroups(), 3u);
    std::vector<std::string> names;
    groups.GetGroupsThatContain(Id(kPostA), names);
    // Parent before child; Lonely is not named because it has no members.
    EXPECT_EQ(names, (std::vector<std::string>{"Route", "Stops"}));
    names.clear();
    // A default-constructed id is in no group.
    groups.GetGroupsThatContain(UniqueId(), names);
    EXPECT_TRUE(names.empty());
    const InstanceGroup* route = groups.GetGroup("Route");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->GetType(), "Patrollers");
    ASSERT_EQ(route->GetNumChildren(), 1u);
    std::vector<UniqueId> stops;
    route->GetChild(0)->FillIdList(stops);
    // Members come back in the order the file lists them.
    EXPECT_EQ(stops, (std::vector<UniqueId>{Id(kPostA), Id(kPostB)}));
    EXPECT_EQ(groups.GetGroup("Nowhere"), nullptr);

    const Entity* b = UniqueIdMap::Get().GetEntity(Id(kPostB));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetUniqueId(), Id(kPostB));
    WorldVec3 at;
    ASSERT_TRUE(world.GetInstanceWorldPosition(Id(kPostB), at));
    EXPECT_FLOAT_EQ(at.local.x, 3.0f);
    EXPECT_FLOAT_EQ(at.local.z, 4.0f);
    // An id that no placed entity holds has no position.
    EXPECT_FALSE(world.GetInstanceWorldPosition(UniqueId(9, 9, 9, 9), at));

    // Unloading forgets the groups and the ids with the entities.
    world.UnloadLevel();
    // The manager reference taken before unloading is still used here, now with no groups.
    EXPECT_EQ(groups.GetNumGroups(), 0u);
    EXPECT_EQ(UniqueIdMap::Get().GetEntity(Id(kPostA)), nullptr);
}

TEST_F(InstanceGroups, BadGroupsAndIdsAreNamedAndSkipped) {
    struct Case {
        const char* groups;
        const char* extraEntity;
        const char* logged;
        std::size_t groupsLeft;
    };
    // Kept in a string so that its c_str() stays valid for the whole cases array; it places a
    // third signpost carrying A's id.
    const std::string twin = std::string(R"(, {"record": "Levels/Sample/Records/Signpost.dbr",
        "region": "Field", "position": [5, 0, 5], "uniqueId": ")") +
                             kPostA + "\"}";
    // Each row: groups text, extra entity, a log text that must appear exactly once, and how many
    // groups load. A bad group is dropped (1 left of 2), a bad member leaves its group (1), and a
    // bad entity id leaves the groups empty (0).
    const Case cases[] = {
        {R"([{"type": "Patrollers"}, {"name": "Kept"}])", "", "a group without a \"name\"", 1},
        {R"([{"name": "Twice"}, {"name": "Twice"}])", "", "group \"Twice\" is named twice", 1},
        {R"([{"name": "Odd", "members": ["12"]}])", "", "a member is not a unique id", 1},
        {"[]",
         R"(, {"record": "Levels/Sample/Records/Signpost.dbr", "region": "Field",
               "position": [5, 0, 5], "uniqueId": "not hex"})",
         "is not 32 hexadecimal digits", 0},
        {"[]", twin.c_str(), "is taken; the entity has none", 0},
        // Last: drawn as a unique group's one to spawn, it would spawn nothing.
        {R"([{"name": "Lairs", "type": "Unique Proxies",
              "members": ["000000aa000000000000000000000001", "000000aa000000000000000000000009"]}])",
         "", "member 000000aa000000000000000000000009 names no entity of the level", 1},
    };
    for (const Case& c : cases) {
        tm.ClearLog();
        // Each pass loads a freshly written file, and the log is cleared first so that counts
        // belong to this load alone.
        ASSERT_TRUE(World::Get().LoadLevel(WriteLevel(c.groups, c.extraEntity))) << c.logged;
        EXPECT_EQ(tm.CountLog(c.logged), 1) << c.logged;
        EXPECT_EQ(InstanceGroupManager::Get()->GetNumGroups(), c.groupsLeft) << c.logged;
        // The entities load all the same; the first holder of an id keeps it.
        EXPECT_GE(World::Get().GetPlacedEntityIds().size(), 2u) << c.logged;
        // The first placed entity is signpost A, so a later twin never takes A's id.
        EXPECT_EQ(UniqueIdMap::Get().GetEntity(Id(kPostA))->GetObjectId(),
                  World::Get().GetPlacedEntityIds()[0])
            << c.logged;
    }
    // The Lairs case ran last, so its level is still loaded; of its two members, only the one
    // naming signpost A is kept.
    EXPECT_EQ(InstanceGroupManager::Get()->GetGroup("Lairs")->GetNumMembers(), 1u);
}

}  // namespace
}  // namespace GAME::test
