// Chests on the machine that owns the game state: the replicated state byte, the saved record, the
// controller's loot drop (count, loot record by level, gold, one item per party member) and the
// skill emitter's command.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/anim/AnimationLibrary.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/World.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/world/fixeditems/FixedItemContainer.h"
#include "Game/world/fixeditems/FixedItemSkill.h"
#include "players/PlayersTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The one player who opens chests in every test; the fixture constructor creates it before any
// chest exists.
constexpr std::uint32_t kUser = PlayerId(0, 0x321);
// Drops() counts only objects whose ids fall in the half-open range [kDropBand, kDropBandEnd), and
// the trap test expects its released monster's id to be at least kDropBand.
constexpr std::uint32_t kDropBand = 0x0E000000;
constexpr std::uint32_t kDropBandEnd = 0x0F000000;

// Each test starts with the same texts set, one player made and the "Vale" region added, so any
// chest made through MakeChest has a region to stand in.
class FixedItems : public ::testing::Test {
protected:
    FixedItems() {
        // The expected descriptions "Test Chest" and "Test Chest^n(Locked)" are built from these
        // texts, so changing them changes what GetGameDescription is compared against.
        LocalizationManager::Instance().SetText("SimpleStringFormat", L"%s");
        LocalizationManager::Instance().SetText("tagTestChest", L"Test Chest");
        LocalizationManager::Instance().SetText("tagTestLocked", L"(Locked)");
        MakePlayer(kUser, L"Opener", 4);
        // MakeChest looks this region up by name; without it, chests would get coordinates in no
        // region.
        World::Get().AddRegion(std::make_unique<Region>("Vale"));
    }

    // A chest as its level places it; with `saved`, restored from that record first.
    FixedItemContainer* MakeChest(const char* record, const BinaryWriter* saved = nullptr) {
        // This can return null for a record that does not make a FixedItemContainer, so every
        // caller asserts on the result before using it.
        auto* chest =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItemContainer>(record);
        // RestoreState runs before SetCoords and InitialUpdate, so the chest's first update starts
        // from the saved state. The reload tests rely on this: a chest saved open comes back open
        // and no longer of interest.
        if (chest && saved) {
            BinaryReader reader(saved->GetBuffer());
            chest->RestoreState(reader);
        }
        if (chest) {
            // Its loot lies where it stands.
            chest->SetCoords(WorldCoords(World::Get().GetRegion("Vale"), Coords()));
            chest->InitialUpdate();
        }
        return chest;
    }
    // The base names of the items the deciding machine dropped, in the order made.
    static std::vector<std::string> Drops() {
        // Ids are visited in ObjectManager's order. Objects in the band that are not Items
        // (GetObject<Item> gives null) are skipped, which is why a released trap monster is never
        // counted as a drop.
        std::vector<std::string> names;
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        for (const std::uint32_t id : objects.GetObjectIds())
            if (id >= kDropBand && id < kDropBandEnd)
                if (const Item* item = objects.GetObject<Item>(id))
                    names.push_back(item->GetObjectName());
        return names;
    }
    // std::count returns the iterator difference type, hence long rather than int.
    static long Count(const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    }

    // The tests read this machine's log through CountLog and clear it with ClearLog between cases.
    TestMachine machine;
    RunningGame game;
};

// A single byte carries the lock in its high bit and the state in the low seven. For example, 0x89
// sets the high bit (locked) and leaves 0x09, which the test expects to be DoorClosed; 0x7F has
// the high bit clear and state 127.
TEST_F(FixedItems, TheReplicationByteCarriesSevenBitsOfStateAndTheLock) {
    FixedItemContainer* chest = MakeChest("Records/Fixed/Chest.dbr");
    ASSERT_NE(chest, nullptr);
    struct Case {
        std::uint8_t byte;
        FixedItem_State state;
        bool locked;
    };
    for (const Case& c : {Case{0x89, FixedItemState_DoorClosed, true},
                          Case{0x02, FixedItemState_ContainerOpen, false},
                          Case{0x7F, static_cast<FixedItem_State>(127), false}}) {
        NetPacketHeader header;
        // The header is opened for one inbound byte, the size of the replication record.
        header.BeginInbound(1);
        {
            // The inner scope ends the input buffer before ApplyReplicationData runs; reading
            // alone only stages the byte.
            NetPacketInBuffer in(header, &c.byte, 1);
            ASSERT_TRUE(chest->ReadReplicationData(in));
        }
        chest->ApplyReplicationData();
        EXPECT_EQ(chest->GetPendingState(), c.state) << int(c.byte);
        EXPECT_EQ(chest->IsLocked(), c.locked) << int(c.byte);
        // Written back, the pending state goes out, not the current one (1, closed).
        FixedItemStateChangeConfigCmdPacket packet;
        {
            NetPacketOutBuffer out(&packet);
            chest->WriteReplicationData(out);
        }
        // Exactly one byte goes out, and it equals the byte read in, so the state and the lock
        // both round-trip.
        ASSERT_EQ(packet.GetOutBufferSize(), 1u);
        EXPECT_EQ(static_cast<std::uint8_t>(*packet.GetOutBuffer()), c.byte);
    }
    // None of the three bytes touched the current state; replication only moves the pending state
    // and the lock.
    EXPECT_EQ(chest->GetCurrentState(), FixedItemState_ContainerClosed);
}

TEST_F(FixedItems, ASavedChestComesBackPendingAndARestoredOpenChestDropsNothing) {
    FixedItemContainer* chest = MakeChest("Records/Fixed/Chest.dbr");
    ASSERT_NE(chest, nullptr);
    chest->SetLock(true);
    BinaryWriter writer;
    chest->SaveState(writer);
    // This copy skips MakeChest, so SetCoords and InitialUpdate never run. The checks below see
    // only what RestoreState sets: pending is ContainerClosed while current is still None.
    auto* copy = Singleton<ObjectManager>::Get().CreateObjectFromFile<FixedItemContainer>(
        "Records/Fixed/Chest.dbr");
    BinaryReader reader(writer.GetBuffer());
    copy->RestoreState(reader);
    EXPECT_EQ(copy->GetPendingState(), FixedItemState_ContainerClosed);
    EXPECT_EQ(copy->GetCurrentState(), FixedItemState_None);
    EXPECT_TRUE(copy->IsLocked());
    // The per-party-member drop comes from the chest's record, not from the saved bytes.
    EXPECT_EQ(copy->GetDropPerPartyMemberItem().baseName, "Records/Loot/ItemA.dbr");

    // A short record changes nothing.
    BinaryReader shortRecord(std::vector<std::uint8_t>{2, 0, 0});
    copy->RestoreState(shortRecord);
    EXPECT_EQ(copy->GetPendingState(), FixedItemState_ContainerClosed);
    EXPECT_EQ(machine.CountLog("saved state of Records/Fixed/Chest.dbr"), 1);

    // Saved open and restored: shown open, the controller starts opened, a touch and the loot
    // event drop nothing.
    chest->SetLock(false);
    // The original chest is opened without a loot event, so it drops nothing either; that is why
    // Drops() can be expected to be empty across both chests below.
    chest->RequestToUse(kUser);
    ASSERT_EQ(chest->GetCurrentState(), FixedItemState_ContainerOpen);
    BinaryWriter open;
    chest->SaveState(open);
    FixedItemContainer* opened = MakeChest("Records/Fixed/Chest.dbr", &open);
    EXPECT_EQ(opened->GetCurrentState(), FixedItemState_ContainerOpen);
    EXPECT_FALSE(opened->IsOfInterest());
    opened->RequestToUse(kUser);
    opened->AnimationCallback(0, Name::Create("lootGen"));
    EXPECT_TRUE(Drops().empty());
}

TEST_F(FixedItems, AChestSavedBeforeItsClipReachesTheLootDropsItAfterTheLoad) {
    // The loot event fires at 700 of the clip's 1200, so a chest saved right after RequestToUse
    // has not yet reached its loot.
    ASSERT_TRUE(Singleton<AnimationLibrary>::Get().AddTableText("chest clips", R"({"clips": {
        "Test/ChestOpen.anm": {"length": 1200, "events": [{"name": "lootGen", "time": 700}]}}})"));
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Fixed/SlowChest.dbr", R"({
        "Class": "FixedItemContainer", "openAnimation": "Test/ChestOpen.anm",
        "perPartyMemberDropItemName": "Records/Loot/ItemA.dbr"})"));
    FixedItemContainer* chest = MakeChest("Records/Fixed/SlowChest.dbr");
    ASSERT_NE(chest, nullptr);
    chest->RequestToUse(kUser);
    BinaryWriter saved;
    chest->SaveState(saved);
    FixedItemContainer* reloaded = MakeChest("Records/Fixed/SlowChest.dbr", &saved);
    // Saved mid-clip, the reloaded chest still counts as unlooted. A new use and the loot event
    // then drop ItemA exactly once, and that drop can only come from the reloaded chest because
    // the first one never got "lootGen".
    EXPECT_TRUE(reloaded->IsOfInterest());
    reloaded->RequestToUse(kUser);
    reloaded->AnimationCallback(0, Name::Create("lootGen"));
    EXPECT_EQ(Count(Drops(), "Records/Loot/ItemA.dbr"), 1);
}

TEST_F(FixedItems, OpeningDropsTheLootOfTheLevelsRecordAtTheLootEventOnce) {
    FixedItemContainer* chest = MakeChest("Records/Fixed/Chest.dbr");
    ASSERT_NE(chest, nullptr);
    // Drops() counts what the deciding machine made, so this test needs this machine to be the one
    // that decides.
    ASSERT_TRUE(gGameEngine->IsServerOrSingle());
    EXPECT_TRUE(chest->IsOfInterest());
    EXPECT_EQ(chest->GetGameDescription(false), L"Test Chest");
    // Proxy level 1: the level formula gives 2, past the end of "tables": the last record,
    // whose count formulas give the number of players + 2.
    chest->SetProxyLevel(1);
    chest->RequestToUse(kUser);
    EXPECT_EQ(chest->GetCurrentState(), FixedItemState_ContainerOpen);
    // The cast assumes the chest's controller is a FixedItemContainerController, which the state
    // checks below depend on.
    auto* controller = static_cast<FixedItemContainerController*>(chest->GetController());
    EXPECT_EQ(controller->GetState(), FixedItemContainerController::Opening);
    EXPECT_TRUE(Drops().empty());  // nothing before the animation says so

    chest->AnimationCallback(0, Name::Create("lootGen"));
    EXPECT_EQ(controller->GetFixedItemLevel(), 2u);
    PlayerInfo players;
    gGameEngine->GetPlayerInfo(players);
    const std::vector<std::string> drops = Drops();
    EXPECT_EQ(Count(drops, "Records/Items/PlainRing.dbr"), players.numPlayers + 2);
    EXPECT_EQ(Count(drops, "Records/Loot/GoldPile.dbr"), 1);
    EXPECT_EQ(Count(drops, "Records/Loot/ItemA.dbr"), 1);  // no party manager: one copy

    // The end of the animation closes the controller; a second touch drops nothing more.
    chest->AnimationCallback(0, Name::Create("End"));
    // After "End" the controller is Opened, and a later touch plus loot event must leave the drop
    // count where the first event left it.
    EXPECT_EQ(controller->GetState(), FixedItemContainerController::Opened);
    chest->RequestToUse(kUser);
    chest->AnimationCallback(0, Name::Create("lootGen"));
    EXPECT_EQ(Drops().size(), drops.size());
}

TEST_F(FixedItems, ALevelPastWhatALevelHoldsIsHeldAtTheTop) {
    FixedItemContainer* chest = MakeChest("Records/Fixed/Chest.dbr");
    ASSERT_NE(chest, nullptr);
    // The level formula gives 2^32: the last loot record, not the first.
    chest->SetProxyLevel(0x80000000u);
    chest->RequestToUse(kUser);
    chest->AnimationCallback(0, Name::Create("lootGen"));
    EXPECT_EQ(chest->GetController()->GetFixedItemLevel(), 0xFFFFFFFFu);
}

TEST_F(FixedItems, ALootRecordKeepsItsCountFormulasWhateverSpellingLoadedItFirst) {
    // Another record naming it in other case and slashes loaded it first.
    ASSERT_TRUE(
        Singleton<ObjectManager>::Get().GetLoadTable("records\\fixed\\LOOTB.dbr").IsValid());
    FixedItemContainer* chest = MakeChest("Records/Fixed/Chest.dbr");
    ASSERT_NE(chest, nullptr);
    chest->SetProxyLevel(1);
    chest->RequestToUse(kUser);
    chest->AnimationCallback(0, Name::Create("lootGen"));
    PlayerInfo players;
    gGameEngine->GetPlayerInfo(players);
    EXPECT_EQ(Count(Drops(), "Records/Items/PlainRing.dbr"), players.numPlayers + 2);
}

TEST_F(FixedItems, ACountFormulaOfBillionsDropsTheLimitAndNamesItsField) {
    // Each item is made in turn: billions hung the opening.
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/Fixed/HugeLoot.dbr", R"({
        "numSpawnMinEquation": "60000 * 50000", "numSpawnMaxEquation": "60000 * 50000",
        "loot1Chance": 100.0, "loot1Name1": "Records/Items/PlainRing.dbr", "loot1Weight1": 1})"));
    ASSERT_TRUE(records.AddRecordText("Records/Fixed/HugeChest.dbr",
                                      R"({"Class": "FixedItemContainer", "mesh": "Meshes/Chest.msh",
        "tables": ["Records/Fixed/HugeLoot.dbr"]})"));
    // The loot table is loaded before the chest is made, so the chest's "tables" entry resolves to
    // this record.
    Singleton<ObjectManager>::Get().LoadTableFile("Records/Fixed/HugeLoot.dbr");
    FixedItemContainer* chest = MakeChest("Records/Fixed/HugeChest.dbr");
    ASSERT_NE(chest, nullptr);
    chest->RequestToUse(kUser);
    chest->AnimationCallback(0, Name::Create("lootGen"));
    // The count is held at 256 rings, and one log line names "numSpawnMaxEquation" as the field
    // that went past the limit.
    EXPECT_EQ(Count(Drops(), "Records/Items/PlainRing.dbr"), 256);
    EXPECT_EQ(machine.CountLog("HugeLoot.dbr): \"numSpawnMaxEquation\" is "), 1);
}

TEST_F(FixedItems, AnItemThatGoesTakesItsActiveEffectWithIt) {
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/Fixed/Glow.dbr", R"({"Class": "EffectEntity"})"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/Fixed/GlowingChest.dbr",
        R"({"Class": "FixedItemContainer", "activeEffectName": "Records/Fixed/Glow.dbr"})"));
    FixedItemContainer* chest = MakeChest("Records/Fixed/GlowingChest.dbr");
    // The record's activeEffectName makes the chest's single attached child at creation.
    ASSERT_EQ(chest->GetAttachedChildren().size(), 1u);
    const std::uint32_t effect = chest->GetAttachedChildren()[0];
    // Destroying the chest also destroys its attached effect, so looking up the effect's id
    // afterwards gives null.
    Singleton<ObjectManager>::Get().DestroyObject(chest);
    EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(effect), nullptr);
}

TEST_F(FixedItems, ALockedChestRefusesTheUseAndShowsItsLock) {
    FixedItemContainer* chest = MakeChest("Records/Fixed/LockedChest.dbr");
    ASSERT_NE(chest, nullptr);
    // Without the flag, the description adds the lock text after "^n". With it, the name gets a
    // "^y" prefix and no lock text.
    EXPECT_EQ(chest->GetGameDescription(false), L"Test Chest^n(Locked)");
    EXPECT_EQ(chest->GetGameDescription(true), L"^yTest Chest");
    chest->RequestToUse(kUser);
    // The refused use leaves the chest closed and still of interest, so the same player can try
    // again once it is unlocked.
    EXPECT_EQ(chest->GetCurrentState(), FixedItemState_ContainerClosed);
    EXPECT_TRUE(chest->IsOfInterest());
    // Unlocked, the same use opens it.
    chest->SetLock(false);
    chest->RequestToUse(kUser);
    EXPECT_EQ(chest->GetCurrentState(), FixedItemState_ContainerOpen);
}

TEST_F(FixedItems, TheLootCountAndRecordFollowTheirWeightsAndLevels) {
    struct CountCase {
        int roll;
        unsigned int count;
    };
    // Weights [0, 0, 5]: a roll of 0 gives none, anything else two.
    for (const CountCase& c : {CountCase{0, 0}, CountCase{1, 2}, CountCase{5, 2}, CountCase{6, 0}})
        EXPECT_EQ(FixedItemController::WeightedCount({0, 0, 5}, c.roll), c.count) << c.roll;
    const std::vector<std::string> tables = {"a", "b", "c"};
    EXPECT_EQ(FixedItemController::PickLootRecord(tables, 0), "a");
    EXPECT_EQ(FixedItemController::PickLootRecord(tables, 2), "c");
    // An index past the end gives the last record; an empty list gives an empty name.
    EXPECT_EQ(FixedItemController::PickLootRecord(tables, 9), "c");
    EXPECT_EQ(FixedItemController::PickLootRecord({}, 1), "");
}

TEST_F(FixedItems, TheSkillFiresAfterItsDelayWithTheTargetsTheDecidingMachineFound) {
    FixedItemContainer* chest = MakeChest("Records/Fixed/TrapChest.dbr");
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->GetSkill(), nullptr);
    // The trap record's delay of 0 s is stored as 1 ms, so the timer is armed at 1 and a single
    // Update(1) fires the skill.
    EXPECT_EQ(chest->GetSkillDelay(), 1);  // a delay of 0 s becomes 1 ms
    chest->RequestToUse(kUser);
    EXPECT_EQ(chest->GetController()->GetSkillTimer(), 1);
    chest->GetController()->Update(1);
    // The released monster carries the id the controller chose and hunts the user.
    std::vector<Monster*> monsters;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const std::uint32_t id : objects.GetObjectIds())
        if (Monster* monster = objects.GetObject<Monster>(id))
            monsters.push_back(monster);
    ASSERT_EQ(monsters.size(), 1u);
    // The released monster gets an id in the drop band, the same band Drops() scans.
    EXPECT_GE(monsters[0]->GetObjectId(), kDropBand);
    EXPECT_EQ(monsters[0]->GetObjectName(), "Records/Monsters/Wolf.dbr");

    // A record that is not a skill emitter gives no skill; the delay is kept.
    FixedItemContainer* plain = MakeChest("Records/Fixed/NotASkillChest.dbr");
    EXPECT_EQ(plain->GetSkill(), nullptr);
    EXPECT_EQ(plain->GetSkillDelay(), 250);
}

TEST_F(FixedItems, ATouchTheChestRefusesLeavesItToItsOpener) {
    constexpr std::uint32_t kLate = PlayerId(0, 0x322);
    MakePlayer(kLate, L"Late", 9);
    FixedItemContainer* chest = MakeChest("Records/Fixed/TrapChest.dbr");
    ASSERT_NE(chest, nullptr);
    chest->RequestToUse(kUser);
    // While the chest is opening, a second player's use is refused and the toucher stays the first
    // player.
    chest->RequestToUse(kLate);  // opening already: refused
    EXPECT_EQ(chest->GetController()->GetToucherId(), kUser);
    // The trap still to fire goes for the opener, not for whoever clicked last.
    chest->GetController()->Update(1);
    int trapped = 0;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const std::uint32_t id : objects.GetObjectIds())
        if (Monster* monster = objects.GetObject<Monster>(id)) {
            ++trapped;
            // The trap fires after both touches, and the monster it releases targets the stored
            // toucher.
            EXPECT_EQ(monster->GetMonsterController()->GetMostHatedEnemy(), kUser);
        }
    EXPECT_EQ(trapped, 1);
}

TEST_F(FixedItems, LockedClassificationsNameTheWeakestMonsterThatLocks) {
    struct Case {
        const char* name;
        int value;
    };
    // Names map to 0 through 3 from Common to Boss. Matching is case-sensitive ("boss" fails), and
    // unknown or empty names give 999.
    for (const Case& c : {Case{"Common", 0}, Case{"Champion", 1}, Case{"Hero", 2}, Case{"Boss", 3},
                          Case{"boss", 999}, Case{"", 999}})
        EXPECT_EQ(FixedItemContainer::ResolveLockedClassification(c.name), c.value) << c.name;
}

}  // namespace
}  // namespace GAME::test
