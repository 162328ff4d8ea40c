// The equipment a monster is generated with: which slots roll and where they are worn, the same
// items under the same ids on every machine that has the loot record, and the worn items that
// fall where the monster dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipLocations.h"
#include "support/Records.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Both paths name records that exist only after AddLootRecords registers them; the archer's left
// hand rolls a bow, the guard's a shield, and the first test expects the archer's right hand to
// stay empty.
constexpr const char* kLootArcher = "Records/Test/LootArcher.dbr";
constexpr const char* kLootGuard = "Records/Test/LootGuard.dbr";

// The torso and both fingers always, the neck never (the draw is at least 0.1), a bow or a shield
// in the left hand and a sword for the right.
std::string LootMonster(const char* leftHand) {
    // The left-hand path is spliced in after the opening quote and the record is closed with a
    // quote and brace, so "Records/Items/Bow.dbr" ends the text as "lootLeftHandItem1":
    // "Records/Items/Bow.dbr"}.
    return std::string(R"({"Class": "Monster",
        "chanceToEquipTorso": 100.0, "lootTorsoItem1": "Records/Items/Robe.dbr", "chanceToEquipTorsoItem1": 1,
        "chanceToEquipNeck": 0.05, "lootNeckItem1": "Records/Items/Charm.dbr", "chanceToEquipNeckItem1": 1,
        "chanceToEquipFinger1": 100.0, "lootFinger1Item1": "Records/Items/PlainRing.dbr", "chanceToEquipFinger1Item1": 1,
        "chanceToEquipFinger2": 100.0, "lootFinger2Item1": "Records/Items/PlainRing.dbr", "chanceToEquipFinger2Item1": 1,
        "chanceToEquipRightHand": 100.0, "lootRightHandItem1": "Records/Items/EpicSword.dbr", "chanceToEquipRightHandItem1": 1,
        "chanceToEquipLeftHand": 100.0, "chanceToEquipLeftHandItem1": 1, "lootLeftHandItem1": ")") +
           leftHand + "\"}";
}

// Each machine's database is filled separately, which is why the two-machine test calls this once
// inside each ON_MACHINE block.
void AddLootRecords() {
    AddRecordTexts({{kLootArcher, LootMonster("Records/Items/Bow.dbr")},
                    {kLootGuard, LootMonster("Records/Items/Shield.dbr")}});
}

// One worn item; the defaulted comparison checks location, id and record together, so two lists
// are equal only if all three match in the same order.
struct LootWorn {
    std::uint32_t location;
    std::uint32_t id;
    ItemReplicaInfo record;
    bool operator==(const LootWorn&) const = default;
};

// Entries whose id resolves to no live Item are skipped, so an empty or released slot never shows
// up in the result, and the order is whatever GetAttachedItems yields.
std::vector<LootWorn> LootWornBy(const Character& character) {
    std::vector<LootWorn> worn;
    for (const EquipManagerContainer& entry : character.GetEquipManager().GetAttachedItems())
        if (const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(entry.itemId))
            worn.push_back({entry.location, entry.itemId, item->GetReplicaInfo()});
    return worn;
}

// Sorting makes the comparison ignore attachment order while keeping duplicates such as the two
// Finger slots, so each expected list must be written in ascending value order.
std::vector<std::uint32_t> LootLocations(const std::vector<LootWorn>& worn) {
    std::vector<std::uint32_t> locations;
    for (const LootWorn& item : worn)
        locations.push_back(item.location);
    std::sort(locations.begin(), locations.end());
    return locations;
}

TEST(CharacterLoot, SlotsRollByTheirChanceAndABowLeavesTheRightHandEmpty) {
    TestMachine tm;
    InitializeObjects();
    AddLootRecords();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Per record, the sorted locations it should wear: four for the archer with no right hand,
    // five for the guard.
    const struct {
        const char* record;
        std::vector<std::uint32_t> locations;
    } cases[] = {
        {kLootArcher,
         {EquipLocation_LeftHand, EquipLocation_UpperBody, EquipLocation_Finger,
          EquipLocation_Finger}},
        {kLootGuard,
         {EquipLocation_RightHand, EquipLocation_LeftHand, EquipLocation_UpperBody,
          EquipLocation_Finger, EquipLocation_Finger}},
    };
    for (const auto& c : cases) {
        auto* monster = objects.CreateObjectFromFile<Monster>(c.record);
        ASSERT_NE(monster, nullptr) << c.record;
        EXPECT_EQ(LootLocations(LootWornBy(*monster)), c.locations) << c.record;
        // The worn ids are the reserved ones, by slot: Head, Neck, RightHand, LeftHand, Torso...
        const LootStruct& loot = monster->GetLootStruct();
        // Index 4 is the torso's reserved id, and the upper-body slot must hold exactly that id.
        EXPECT_EQ(monster->GetEquipManager().GetItemId(EquipLocation_UpperBody),
                  loot.attachedItemIds[4]);
        // The neck roll never succeeds, so its reserved id must name no Item.
        EXPECT_EQ(objects.GetObject<Item>(loot.attachedItemIds[1]), nullptr);  // the neck
    }
    ShutdownObjects();
}

// A chance at the lowest draw is met only by a generator stuck at its lower bound (a loot seed
// of 0 must not be one); a chance that is not a number by no roll at all.
TEST(CharacterLoot, AChanceAtTheLowestDrawOrNotANumberEquipsNothing) {
    TestMachine tm;
    InitializeObjects();
    // "0.1" is inserted as a bare number at the lowest draw; "nan" is inserted quoted, as a
    // string, once with seed 0 and once with seed 7.
    const struct {
        const char* chance;
        std::uint16_t seed;
    } cases[] = {{"0.1", 0}, {R"("nan")", 0}, {R"("nan")", 7}};
    int made = 0;
    for (const auto& c : cases) {
        // ++made yields LootEdgeGuard1, 2 and 3, so no two cases share a record path.
        const std::string guard = "Records/Test/LootEdgeGuard" + std::to_string(++made) + ".dbr";
        ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
            guard, std::string(R"({"Class": "Monster", "chanceToEquipTorso": )") + c.chance +
                       R"(, "lootTorsoItem1": "Records/Items/Robe.dbr",
            "chanceToEquipTorsoItem1": 1})"));
        auto* monster = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(guard);
        ASSERT_NE(monster, nullptr);
        // Rolls the loot again from the given seed so each case controls the generator's start.
        monster->LoadLootFromSeed(c.seed, 1);
        // A torso slot id of 0 means nothing was equipped there.
        EXPECT_EQ(monster->GetEquipManager().GetItemId(EquipLocation_UpperBody), 0u) << c.chance;
    }
    ShutdownObjects();
}

TEST(CharacterLoot, TwoMachinesMakeTheSameItemsUnderTheSameIdsFromOneLootRecord) {
    TestMachine server;
    TestMachine client;
    LootStruct loot;
    std::vector<LootWorn> made;
    ON_MACHINE(server) {
        InitializeObjects();
        AddLootRecords();
        // Only the server's generator is seeded; the client rolls on its own and must still end up
        // with the server's items.
        gGameEngine->GetRandomGen().Seed(77);
        const auto* monster =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(kLootGuard);
        ASSERT_NE(monster, nullptr);
        // Copied out of the block so the client block can load from it.
        loot = monster->GetLootStruct();
        made = LootWornBy(*monster);
    }
    ON_MACHINE(client) {
        InitializeObjects();
        AddLootRecords();
        auto* monster = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(kLootGuard);
        ASSERT_NE(monster, nullptr);
        // What its own load made gives way to the server's.
        monster->LoadLootFromStruct(loot);
        EXPECT_EQ(LootWornBy(*monster), made);
        // Counts every live Item on the client; a total equal to the server's count shows the
        // client's first roll left no extra items behind.
        std::size_t items = 0;
        for (std::uint32_t id : Singleton<ObjectManager>::Get().GetObjectIds())
            items += Singleton<ObjectManager>::Get().GetObject<Item>(id) != nullptr;
        EXPECT_EQ(items, made.size());
    }
    // The guard's torso, both fingers and both hands all roll at 100, giving five items.
    ASSERT_EQ(made.size(), 5u);
    for (TestMachine* tm : {&server, &client})
        OnMachine(*tm, [&] { ShutdownObjects(); });
}

TEST(CharacterLoot, ADyingMonsterDropsWhatItWearsWhereItStands) {
    TestMachine tm(TestMachine::SampleDataDir());
    InitializeObjects();
    // Loading is switched off before the level is loaded and the monster is created, since
    // everything after it runs in that state.
    gGameEngine->SetGameLoading(false);
    ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    // Only this neck-only record is registered under the guard path, since AddLootRecords is not
    // called in this test.
    ASSERT_TRUE(
        records.AddRecordText(kLootGuard, R"({"Class": "Monster", "chanceToEquipNeck": 100.0,
        "lootNeckItem1": "Records/Items/Armor/FangCollar.dbr", "chanceToEquipNeckItem1": 1})"));
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* monster = objects.CreateObjectFromFile<Monster>(kLootGuard);
    ASSERT_NE(monster, nullptr);
    Region* cave = World::Get().GetRegion("Cave");
    WorldVec3 at(cave, Vec3(12.0f, 0.0f, 12.0f));
    // Drops the point in the Cave onto its floor so the monster is added standing there.
    at.PutOnFloor();
    ASSERT_TRUE(
        World::Get().AddEntity(monster, WorldCoords(cave, Coords::FromOrigin(at.local)), true));
    const std::uint32_t collar = monster->GetEquipManager().GetItemId(EquipLocation_Neck);
    ASSERT_NE(collar, 0u);
    // An id that names nothing is only forgotten.
    std::uint32_t nothing = 0xBADu;
    monster->DropItemFromEquipLocation(nothing, EquipLocation_Head, true);
    EXPECT_EQ(nothing, 0u);

    monster->CharacterIsDying();
    const Item* dropped = objects.GetObject<Item>(collar);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(dropped->IsInWorld());
    EXPECT_FALSE(monster->HasItem(collar));
    // The collar must land within 3 units of the dying monster.
    EXPECT_LT(dropped->GetCoords().GetPosition().DistanceTo(monster->GetPosition()), 3.0f);
    // The neck's reserved id is cleared once its item has left the body.
    EXPECT_EQ(monster->GetLootStruct().attachedItemIds[1], 0u);
    World::Get().UnloadLevel();
    ShutdownObjects();
}

TEST(CharacterLoot, WhatAMonsterInNoRegionWoreStaysWithItWhenItDies) {
    TestMachine tm;
    InitializeObjects();
    AddLootRecords();
    // The monster is never added to the world, so its coordinates name no region.
    auto* monster = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(kLootGuard);
    ASSERT_NE(monster, nullptr);
    const std::vector<LootWorn> worn = LootWornBy(*monster);
    ASSERT_EQ(worn.size(), 5u);
    monster->CharacterIsDying();
    // The world takes none of it: each item stays carried rather than lost.
    for (const LootWorn& item : worn) {
        EXPECT_TRUE(monster->HasItem(item.id)) << item.location;
        EXPECT_FALSE(Singleton<ObjectManager>::Get().GetObject<Item>(item.id)->IsInWorld());
    }
    // One log line per worn item: five items, five refusals.
    EXPECT_EQ(tm.CountLog("not added: its coordinates name no region"), 5);
    ShutdownObjects();
}

}  // namespace
}  // namespace GAME::test
