// The character file: keys in order with their version gates, round trips into fresh players,
// refusal of cut or damaged files without half-applying them, and saves cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/characters/player/CharacterFileManager.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/InventorySack.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "PlayerSaveTestSupport.h"
#include "PlayerTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/GameRootTest.h"
#include "support/TestAccess.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Fixture for the character-file tests. Its helpers build players, take a player's file image and
// capture everything a load may change, so a test can compare the state before and after a refused
// load.
class PlayerSave : public GameRootTest {
protected:
    // Creates a player with no record behind it. Tests use it as the target that a load must
    // either fill or leave untouched.
    Player* NewPlayer() { return Singleton<ObjectManager>::Get().CreateObject<Player>(); }

    // A player with something in every field the file keeps, and four tutorial pages.
    Player* FilledPlayer() {
        Player* p = NewPlayer();
        p->SetPlayerName(L"Hild\u00e9");
        p->SetIsInMainQuest(false);
        // Each difficulty d gets d+1 teleport and marker ids and one respawn id, so the lists hold
        // 1, 2 and 3 ids across the three difficulties. The engine's difficulty is set before each
        // add, and the read-back below shows the ids landing in that difficulty's lists.
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            gGameEngine->SetGameDifficulty(difficulty);
            for (int i = 0; i <= difficulty; ++i) {
                p->AddTeleportUID(UniqueId(1, difficulty, i, 0));
                p->AddMarkerUID(UniqueId(2, difficulty, i, 0));
            }
            p->AddRespawnUID(UniqueId(3, difficulty, 9, 0));
        }
        // Returns the engine to difficulty 0 so the rest of the set-up, and the test that follows,
        // run at the first difficulty.
        gGameEngine->SetGameDifficulty(0);
        p->AddMoney(1234);
        test::PlayerTestAccess::SetCompassState(*p, 6);
        test::PlayerTestAccess::SetSkillWindowShowHelp(*p, false);
        p->SetAlternateConfigEnabled(true);
        p->SetPlayerTexture("Records/Textures/Hero2.tex");
        p->SetGreatestDifficultyCompleted(1);
        p->SetHasBeenInGame(true);
        test::SetCharLevel(*p, 7);
        p->IncrementBaseAttribute(CharAttributeType::Strength, 9.0f);
        p->GetPlayStats().IncrementKills(5, 1);
        // Clears pages left by earlier players before unlocking. Pages are kept in unlock order
        // (3, 20, 7, 35), not sorted, which the page check below relies on.
        gGameEngine->ResetTutorialState();
        gGameEngine->SetDisableTutorialAutoPop(true);
        for (unsigned page : {3u, 20u, 7u, 35u})
            gGameEngine->UnlockTutorialPage(page, false);
        return p;
    }

    // Streams every property of the player into a fresh stream. The returned bytes serve both as
    // the expected image and as input to a load.
    static std::vector<std::uint8_t> Written(Player& p) {
        IOStream out;
        p.StreamProperties(out);
        return out.GetBytes();
    }

    // What a load may change: the player's file image and the game's tutorial state.
    struct State {
        std::vector<std::uint8_t> player;
        std::vector<unsigned int> pages;
        bool disableAutoPop;
        bool operator==(const State&) const = default;
    };
    static State StateOf(Player& p) {
        return {Written(p), gGameEngine->GetTutorialUnlockList(),
                gGameEngine->GetDisableTutorialAutoPop()};
    }
};

// Returns the keys of the half-open range [from, to). The caller must keep to within the entries,
// which the test checks with ASSERT_GE before calling.
std::vector<std::string> KeysOf(const std::vector<StreamEntry>& entries, std::size_t from,
                                std::size_t to) {
    std::vector<std::string> keys;
    for (std::size_t i = from; i < to; ++i)
        keys.push_back(entries[i].key);
    return keys;
}

TEST_F(PlayerSave, AWrittenPlayerHasEveryKeyInOrderAndReadsBackIntoAFreshPlayer) {
    Player* hero = FilledPlayer();
    const std::vector<std::uint8_t> bytes = Written(*hero);
    const std::vector<StreamEntry> entries = DecodeEntries(bytes);

    // Keys of the player's own block, in the order they are written, starting with the fixed
    // header.
    std::vector<std::string> expected = {"playerVersion", "player",           "myPlayerName",
                                         "isInMainQuest", "disableAutoPopV2", "numTutorialPagesV2"};
    // The page table always takes 36 slots, whatever the number of unlocked pages: four used here
    // and 32 left empty.
    expected.insert(expected.end(), 36, "currentPageV2");
    // Each list writes a version key, then, for every difficulty, a size key followed by its ids.
    const char* lists[3][3] = {{"versionCheckTeleportInfo", "teleportUIDsSize", "teleportUID"},
                               {"versionCheckMovementInfo", "markerUIDsSize", "markerUID"},
                               {"versionCheckRespawnInfo", "respawnUIDsSize", "respawnUID"}};
    // Teleports and markers have difficulty+1 ids, so each block is 1 + (1+1) + (1+2) + (1+3) = 10
    // keys. The respawn list (list 2) has one id per difficulty, so its block is 1 + 3·2 = 7 keys.
    for (int list = 0; list < 3; ++list) {
        expected.push_back(lists[list][0]);
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            expected.push_back(lists[list][1]);
            expected.insert(expected.end(), list == 2 ? 1 : difficulty + 1, lists[list][2]);
        }
    }
    // One respawn point per difficulty, after their shared version key.
    expected.push_back("versionRespawnPoint");
    expected.insert(expected.end(), 3, "strategicMovementRespawnPoint[i]");
    for (const char* key : {"money", "compassState", "skillWindowShowHelp", "alternateConfig",
                            "alternateConfigEnabled", "playerTexture", "temp", "hasBeenInGame", ""})
        expected.push_back(key);
    // Guards the KeysOf call from reading past the decoded entries.
    ASSERT_GE(entries.size(), expected.size());
    EXPECT_EQ(KeysOf(entries, 0, expected.size()), expected);
    // The player block is written at version 5. The version test below relies on this, since the
    // main-quest flag is gated at 5.
    EXPECT_EQ(entries[0].word, 5u);
    EXPECT_EQ(entries.back().key, "");  // the hot-slot block closes the file
    // The closing entry starts three bytes before the file's end, so no bytes trail it.
    EXPECT_EQ(entries.back().start + 3, bytes.size());

    // The sections after the player's block, by their top-level entries.
    std::vector<std::string> sections;
    // Walks what follows the player's keys and records only entries at depth 0 that are not ends.
    // For example, "skillManager" is recorded as it opens a block; everything inside it is skipped
    // until its End brings the depth back to 0. A plain depth-0 entry such as "controllerStreamed"
    // is recorded as well.
    int depth = 0;
    for (std::size_t i = expected.size(); i < entries.size(); ++i) {
        if (depth == 0 && entries[i].kind != IOStream::Kind::End)
            sections.push_back(entries[i].key);
        depth += entries[i].kind == IOStream::Kind::Begin ? 1
                 : entries[i].kind == IOStream::Kind::End ? -1
                                                          : 0;
    }
    EXPECT_EQ(sections, (std::vector<std::string>{
                            "skillManager", "playerUI", "experienceLevelControl", "characterBio",
                            "playStats", "controllerStreamed", "playerHotSlotCtrl"}));

    // Four pages, then 32 empty places.
    std::vector<std::uint32_t> pages;
    // Collects every page slot in file order, so both the used slots and the empty ones are
    // checked.
    for (const StreamEntry& e : entries)
        if (e.key == "currentPageV2")
            pages.push_back(e.word);
    std::vector<std::uint32_t> expectedPages = {3, 20, 7, 35};
    expectedPages.insert(expectedPages.end(), 32, 0xFFFFFFFFu);
    EXPECT_EQ(pages, expectedPages);
    // Each list's version gate, and the respawn points' gate, is written as 1.
    for (const char* check : {"versionCheckTeleportInfo", "versionCheckMovementInfo",
                              "versionCheckRespawnInfo", "versionRespawnPoint"})
        EXPECT_EQ(FindEntry(entries, check)->word, 1u) << check;
    // A player made with NewPlayer writes 0 here. The inventory test shows that 1 makes the reader
    // expect extra sections after this flag.
    EXPECT_EQ(FindEntry(entries, "controllerStreamed")->word, 0u);

    // Clears the pages set by FilledPlayer, so the pages checked below can only have come from the
    // file.
    gGameEngine->ResetTutorialState();
    Player* fresh = NewPlayer();
    ASSERT_TRUE(fresh->LoadCharacterData(bytes, "hero.chr"));
    EXPECT_EQ(fresh->GetPlayerName(), L"Hild\u00e9");
    EXPECT_FALSE(fresh->IsInMainQuest());
    // The getters return the current difficulty's lists, so each difficulty is switched to in turn
    // before comparing.
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        gGameEngine->SetGameDifficulty(difficulty);
        EXPECT_EQ(fresh->GetTeleportUIDs(), hero->GetTeleportUIDs());
        // Marker lists are compared by size only: 1, 2 and 3.
        EXPECT_EQ(fresh->GetMarkerUIDs().size(), static_cast<std::size_t>(difficulty + 1));
        EXPECT_EQ(fresh->GetRespawnUIDs(), hero->GetRespawnUIDs());
        EXPECT_EQ(fresh->GetCurrentRespawnPoint(), UniqueId(3, difficulty, 9, 0));
    }
    gGameEngine->SetGameDifficulty(0);
    EXPECT_EQ(fresh->GetMoney(), 1234u);
    EXPECT_EQ(fresh->GetCompassState(), 6u);
    EXPECT_FALSE(fresh->GetSkillWindowShowHelp());
    EXPECT_TRUE(fresh->GetAlternateConfigEnabled());
    EXPECT_EQ(fresh->GetPlayerTexture(), "Records/Textures/Hero2.tex");
    EXPECT_EQ(fresh->GetGreatestDifficultyCompleted(), 1u);
    EXPECT_TRUE(fresh->GetHasBeenInGame());
    EXPECT_EQ(fresh->GetCharLevel(), 7u);
    EXPECT_EQ(gGameEngine->GetTutorialUnlockList(), (std::vector<unsigned>{3, 20, 7, 35}));
    EXPECT_TRUE(gGameEngine->GetDisableTutorialAutoPop());
    // Everything else, including the nested sections, writes back byte for byte.
    EXPECT_EQ(Written(*fresh), bytes);
}

// A player built from its record, written and read into a second player from the same record, must
// log nothing at level 1 or lower.
TEST_F(PlayerSave, AGoodFileLoadsIntoAPlayerOfItsRecordWithoutAWord) {
    auto& objects = Singleton<ObjectManager>::Get();
    Player* hero = objects.CreateObjectFromFile<Player>("Records/Players/TestHero.dbr");
    ASSERT_NE(hero, nullptr);
    hero->SetPlayerName(L"Quiet");
    const std::vector<std::uint8_t> bytes = Written(*hero);
    Player* again = objects.CreateObjectFromFile<Player>("Records/Players/TestHero.dbr");
    ASSERT_NE(again, nullptr);
    // Drops what creating and writing logged, so only the load's lines are checked.
    tm.ClearLog();
    ASSERT_TRUE(again->LoadCharacterData(bytes, "quiet.chr"));
    for (const LogLine& line : tm.Log())
        EXPECT_GT(line.level, 1) << line.text;
    EXPECT_EQ(Written(*again), bytes);
}

TEST_F(PlayerSave, OlderVersionsAndOtherListVersionsSkipWhatTheyLack) {
    Player* hero = FilledPlayer();
    const std::vector<std::uint8_t> bytes = Written(*hero);
    const std::vector<StreamEntry> entries = DecodeEntries(bytes);
    // Copies the file, overwrites one key's word and loads the copy into a player pre-set with
    // difficulty 2 completed and teleport id (9,9,9,9). Any field the gate skips therefore keeps
    // that pre-set value. The load itself must still succeed, and the key is passed as the file
    // name.
    auto loadPatched = [&](const char* key, std::uint32_t value) {
        std::vector<std::uint8_t> patched = bytes;
        PatchWord(patched, FindEntry(entries, key)->payload, value);
        gGameEngine->ResetTutorialState();
        Player* p = NewPlayer();
        p->SetGreatestDifficultyCompleted(2);
        p->AddTeleportUID(UniqueId(9, 9, 9, 9));
        EXPECT_TRUE(p->LoadCharacterData(patched, key));
        return p;
    };

    // At version 4 the main-quest flag keeps the fresh player's value of true. The greatest
    // difficulty (1) and the in-game flag are still read from the file.
    Player* v4 = loadPatched("playerVersion", 4);
    EXPECT_TRUE(v4->IsInMainQuest());  // its own value: the flag came with version 5
    EXPECT_EQ(v4->GetGreatestDifficultyCompleted(), 1u);
    EXPECT_TRUE(v4->GetHasBeenInGame());

    // At version 2 the pre-set difficulty 2 and an unset in-game flag survive, so both fields are
    // gated above 2. The texture is read at this version.
    Player* v2 = loadPatched("playerVersion", 2);
    EXPECT_TRUE(v2->IsInMainQuest());
    EXPECT_EQ(v2->GetGreatestDifficultyCompleted(), 2u);
    EXPECT_FALSE(v2->GetHasBeenInGame());
    EXPECT_EQ(v2->GetPlayerTexture(), "Records/Textures/Hero2.tex");

    // A negative version compares as a large unsigned number: every field is read.
    Player* negative = loadPatched("playerVersion", 0xFFFFFFFFu);
    EXPECT_FALSE(negative->IsInMainQuest());

    // With the teleport gate changed, only the teleport list is skipped and the pre-set id is all
    // it holds. The marker and respawn lists after it still read correctly, so the reader stays
    // aligned past the skipped list.
    Player* teleports = loadPatched("versionCheckTeleportInfo", 2);
    EXPECT_EQ(teleports->GetTeleportUIDs(), (std::vector<UniqueId>{UniqueId(9, 9, 9, 9)}));
    EXPECT_EQ(teleports->GetMarkerUIDs().size(), 1u);
    EXPECT_TRUE(teleports->IsRespawnUIDKnown(UniqueId(3, 0, 9, 0)));

    // With the respawn-point gate at 0 no point is read, and the point stays null.
    Player* respawnPoint = loadPatched("versionRespawnPoint", 0);
    EXPECT_TRUE(respawnPoint->GetCurrentRespawnPoint().IsNull());

    // With the page count patched from 36 to 35 the load still succeeds, yet no page is unlocked.
    loadPatched("numTutorialPagesV2", 35);
    EXPECT_TRUE(gGameEngine->GetTutorialUnlockList().empty());
}

// The writer's host supplies the UI settings that go into the file. The reader's host receives the
// settings back once for each load.
TEST_F(PlayerSave, ReadingIntoAPlayerAppendsToItsListsAndKeepsTheUserSettings) {
    Player* hero = FilledPlayer();
    FakeGameInterface ui;
    ui.current.skillWindowSelection = 2;
    ui.current.skillSets[3] = {"Records/Skills/Fire.dbr", "Records/Skills/Ice.dbr", true};
    ui.current.skillSettingValid = true;
    hero->SetGameInterface(&ui);
    const std::vector<std::uint8_t> bytes = Written(*hero);

    Player* again = NewPlayer();
    FakeGameInterface otherUi;
    again->SetGameInterface(&otherUi);
    ASSERT_TRUE(again->LoadCharacterData(bytes, "a.chr"));
    // A second load into the same player, to show that lists are appended to rather than replaced.
    ASSERT_TRUE(again->LoadCharacterData(bytes, "a.chr"));
    // The lists are read without clearing: two reads hold the file's ids twice.
    std::vector<UniqueId> twice = hero->GetTeleportUIDs();
    twice.insert(twice.end(), hero->GetTeleportUIDs().begin(), hero->GetTeleportUIDs().end());
    EXPECT_EQ(again->GetTeleportUIDs(), twice);
    // At difficulty 0 the file holds one respawn id, and each of the two loads appends it.
    EXPECT_EQ(again->GetRespawnUIDs().size(), 2u);
    EXPECT_EQ(otherUi.restored, ui.current);
    EXPECT_EQ(otherUi.restoreCount, 2);

    // Without a host the settings last read are the ones written again.
    again->SetGameInterface(nullptr);
    Player* third = NewPlayer();
    ASSERT_TRUE(third->LoadCharacterData(Written(*again), "b.chr"));
    PlayerSave_UISetting kept;
    third->GetUISettings(kept);
    EXPECT_EQ(kept, ui.current);
}

TEST_F(PlayerSave, AnUnreadInventorySectionIsPassedOverBeforeTheHotSlotsAreRead) {
    Player* hero = FilledPlayer();
    std::vector<std::uint8_t> bytes = Written(*hero);
    const std::vector<StreamEntry> entries = DecodeEntries(bytes);
    const StreamEntry* flag = FindEntry(entries, "controllerStreamed");
    // Setting the flag to 1 announces the inventory sections. They are inserted directly after the
    // flag's 4-byte word, so they sit where a writer with the flag set would place them.
    PatchWord(bytes, flag->payload, 1);
    // The inventory (whose block shares the hot slots' key), the empty block, the equipment.
    IOStream sections;
    std::int32_t junk = 77;
    sections.BeginBlock("playerHotSlotCtrl");
    sections.StreamInt("itemCount", junk);
    sections.BeginBlock("playerHotSlotCtrl");
    sections.EndBlock();
    sections.EndBlock();
    sections.BeginBlock("");
    sections.EndBlock();
    sections.BeginBlock("equipmentCtrl");
    sections.StreamInt("useAlternate", junk);
    sections.EndBlock();
    // Kept before the insertion: a file whose flag announces sections it does not contain.
    const std::vector<std::uint8_t> withoutSections = bytes;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(flag->payload + 4),
                 sections.GetBytes().begin(), sections.GetBytes().end());

    Player* reader = NewPlayer();
    // Read with StreamProperties directly. No failure and no leftover bytes show that the
    // same-keyed inventory block was passed over and the hot slots were read from the final block.
    IOStream in(bytes);
    reader->StreamProperties(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.GetRemainingBytes(), 0u);  // the hot slots came from the last block
    EXPECT_TRUE(NewPlayer()->LoadCharacterData(bytes, "inventory.chr"));

    // A flag that announces sections the file lacks is refused, naming the flag.
    const State before = StateOf(*reader);
    EXPECT_FALSE(reader->LoadCharacterData(withoutSections, "noinventory.chr"));
    // The refusal is logged once, naming both the file and the flag's key.
    EXPECT_EQ(tm.CountLog("noinventory.chr: \"controllerStreamed\""), 1);
    EXPECT_TRUE(StateOf(*reader) == before);
}

TEST_F(PlayerSave, WornItemsComeBackWornAndWriteTheSameBytes) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Player* hero = objects.CreateObjectFromFile<Player>(kTestHero);
    auto* controller = FindController<ControllerCharacter>(*hero);
    ASSERT_NE(controller, nullptr);
    // Lets AutoInsertItem equip the test records whatever the hero's attributes.
    controller->SetIgnoreEquipmentRequirements(true);
    for (const char* record : {"Records/Items/EpicSword.dbr", "Records/Items/Shield.dbr"}) {
        Item* item = controller->CreateItemInInventory(record);
        ASSERT_NE(item, nullptr) << record;
        ASSERT_TRUE(controller->GetEquipmentCtrl().AutoInsertItem(item->GetObjectId()));
    }
    const std::vector<std::uint8_t> bytes = Written(*hero);

    Player* reader = objects.CreateObjectFromFile<Player>(kTestHero);
    IOStream in(bytes);
    reader->StreamProperties(in);
    ASSERT_FALSE(in.Failed());
    // After the read, the sword is in the right hand, a shield is in the left and the bag is
    // empty. Both items went to equipment, not to the inventory.
    const EquipManager& worn = reader->GetEquipManager();
    const auto* sword = objects.GetObject<Item>(worn.GetWeaponIdRight());
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->GetObjectName(), "Records/Items/EpicSword.dbr");
    EXPECT_NE(worn.GetLeftHandShield(), 0u);
    EXPECT_TRUE(reader->GetInventory().GetInventoryItems().empty());
    EXPECT_EQ(Written(*reader), bytes);

    // The sword's record made a ring's (names of one length): a ring worn in the right hand.
    const std::string swordName = "Records/Items/EpicSword.dbr";
    const std::string ring = "Records/Items/PlainRing.dbr";
    std::vector<std::uint8_t> damaged = bytes;
    const auto at = std::search(damaged.begin(), damaged.end(), swordName.begin(), swordName.end());
    ASSERT_NE(at, damaged.end());
    std::copy(ring.begin(), ring.end(), at);
    Player* cheat = objects.CreateObjectFromFile<Player>(kTestHero);
    EXPECT_FALSE(cheat->LoadCharacterData(damaged, "ring.chr"));
    // Refused, and logged once with the file, the field and the record that cannot be worn in that
    // slot.
    EXPECT_EQ(tm.CountLog("ring.chr: \"baseName\": " + ring + " is held in a slot"), 1);
}

TEST_F(PlayerSave, TheBagAndTheBarComeBackThroughALoadAndGoOnToTheControls) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Adds a mana potion record to the database at run time so the bag holds a stackable item.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/SavedPotion.dbr",
        R"({"Class": "OneShot_PotionMana", "bitmap": "potion.tex", "bonusManaPoints": 30})"));
    Player* hero = objects.CreateObjectFromFile<Player>(kTestHero);
    // Taking control gives the hero a player controller, which is the one that owns the bag.
    hero->SetIsControllingCharacter(true);
    auto* controller = FindController<ControllerPlayer>(*hero);
    ASSERT_NE(controller, nullptr);
    // The test records' sacks are a few pixels wide: room for one pile.
    controller->GetInventoryCtrl().GetSack(0)->SetDims(64.0f, 64.0f, true);
    // Two potions go into a sack with room for one pile. The check below shows they end up as a
    // single pile of two.
    for (int i = 0; i < 2; ++i) {
        Item* potion = controller->CreateItemInInventory("Records/Test/SavedPotion.dbr");
        ASSERT_NE(potion, nullptr);
        ASSERT_TRUE(controller->GiveItemToPlayer(potion->GetObjectId()));
    }
    // Puts a mana potion option in hot slot 4, so the written file also carries the bar.
    HotSlotOptionPotion mana(static_cast<std::uint32_t>(PotionType::Mana));
    hero->GetPlayerHotSlotCtrl().SetHotSlot(4, &mana);
    const std::vector<std::uint8_t> bytes = Written(*hero);

    // Read while a stand-in controls the player: the bag waits for the player controller.
    Player* reader = objects.CreateObjectFromFile<Player>(kTestHero);
    IOStream in(bytes);
    reader->StreamProperties(in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(Written(*reader), bytes);
    ASSERT_NE(reader->GetPlayerHotSlotCtrl().GetHotSlotOption(4), nullptr);
    // Taking control hands the kept bag to the new player controller: two mana potions in one
    // pile.
    reader->SetIsControllingCharacter(true);
    const auto* taken = FindController<ControllerPlayer>(*reader);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetInventoryCtrl().GetTotalPotions(PotionType::Mana), 2u);
    EXPECT_EQ(taken->GetInventoryCtrl().GetInventoryInSack(0).size(), 1u);
    EXPECT_EQ(Written(*reader), bytes);
}

TEST_F(PlayerSave, CutOrDamagedFilesAreRefusedByNameAndFieldWithNothingApplied) {
    Player* hero = FilledPlayer();
    const std::vector<std::uint8_t> bytes = Written(*hero);
    const std::vector<StreamEntry> entries = DecodeEntries(bytes);
    Player* target = NewPlayer();
    target->SetPlayerName(L"Kept");
    target->AddTeleportUID(UniqueId(5, 5, 5, 5));
    gGameEngine->ResetTutorialState();
    gGameEngine->UnlockTutorialPage(11, false);
    const State before = StateOf(*target);

    // Tries every cut from an empty file up to one byte short of the whole. Each cut must be
    // refused with the player's image and the tutorial state unchanged. The cost grows with the
    // square of the file size.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const std::vector<std::uint8_t> cut(bytes.begin(),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_FALSE(target->LoadCharacterData(cut, "cut.chr")) << "cut at " << size;
        ASSERT_TRUE(StateOf(*target) == before) << "cut at " << size;
    }
    // One refusal line is logged for each cut.
    EXPECT_EQ(tm.CountLog("\"cut.chr\" is refused"), static_cast<int>(bytes.size()));

    // Takes the damaged bytes by value and clears the log. It expects a refusal, at least two
    // lines naming the file, at least one naming the field, and no change to the target.
    auto refusedNaming = [&](std::vector<std::uint8_t> damaged, const std::string& field) {
        tm.ClearLog();
        EXPECT_FALSE(target->LoadCharacterData(damaged, "bad.chr")) << field;
        EXPECT_GE(tm.CountLog("bad.chr"), 2) << field;
        EXPECT_GE(tm.CountLog(field), 1) << field;
        EXPECT_TRUE(StateOf(*target) == before) << field;
    };
    std::vector<std::uint8_t> damaged = bytes;
    // A count far larger than the bytes left in the file.
    PatchWord(damaged, FindEntry(entries, "teleportUIDsSize")->payload, 0x7FFFFFFF);
    refusedNaming(damaged, "\"teleportUIDsSize\"");
    damaged = bytes;
    // A page count far past the 36 slots the file holds.
    PatchWord(damaged, FindEntry(entries, "numTutorialPagesV2")->payload, 0x40000000);
    refusedNaming(damaged, "\"numTutorialPagesV2\"");
    // Values no save holds, that would read as billions.
    for (const auto& [key, value] : {std::pair{"currentStats.charLevel", 0x80000000u},
                                     {"modifierPoints", 0xFFFFFFFFu},
                                     {"skillPoints", 0x80000000u},
                                     {"money", 0xFFFFFFF0u}}) {
        // A fresh copy for each key, so only one value is damaged at a time.
        damaged = bytes;
        PatchWord(damaged, FindEntry(entries, key)->payload, value);
        refusedNaming(damaged, "\"" + std::string(key) + "\"");
    }
    // The player's block also has a "temp" key. Searching from the bio's start finds the bio's own
    // "temp" instead.
    const std::size_t bio = FindEntry(entries, "characterBio")->start;
    for (std::uint32_t bits : {0x7FC00000u, 0x7F800000u, 0xC2C80000u}) {  // NaN, inf, -100
        damaged = bytes;
        PatchWord(damaged, FindEntry(entries, "temp", bio)->payload, bits);
        refusedNaming(damaged, "\"temp\": a base attribute");
    }
    damaged = bytes;
    // The skill manager's "max" is searched for from the start of its block, and 0xFFFFFFFF in it
    // reads as a negative skill count.
    PatchWord(damaged,
              FindEntry(entries, "max", FindEntry(entries, "skillManager")->start)->payload,
              0xFFFFFFFF);
    refusedNaming(damaged, "negative count of skills");
    // A kind byte of no known kind inside the statistics.
    damaged = bytes;
    // Overwrites the first byte of the "numberOfKills" entry. The refusal names the offset, not a
    // key.
    damaged[FindEntry(entries, "numberOfKills")->start] = 0x63;
    refusedNaming(damaged, "malformed data at offset");
    // A name whose length runs past the end of the file.
    damaged = bytes;
    PatchWord(damaged, FindEntry(entries, "myPlayerName")->payload, 0x10000000);
    refusedNaming(damaged, "\"myPlayerName\"");
    // An empty file is refused at the first key it lacks.
    refusedNaming({}, "\"playerVersion\"");
    // Points piled past the int range are saved at its top, not as a negative number.
    Player* hoarder = FilledPlayer();
    // Adds 0xFFFFFFFF modifier points on top of those already held. The load succeeding shows the
    // saved count passes the same check that refused 0xFFFFFFFF above.
    hoarder->GetExperienceLevelControl().AddModifierPoints(0xFFFFFFFFu);
    EXPECT_TRUE(NewPlayer()->LoadCharacterData(Written(*hoarder), "hoard.chr"));
}

TEST_F(PlayerSave, ASaveCutShortAtAnyByteLeavesThePreviousFileLoadable) {
    // The gtest random seed and the fixture's address give each run its own folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("playersave-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "hero.chr";
    Player* hero = FilledPlayer();
    ASSERT_TRUE(hero->SaveCharacterFile(file));
    hero->SetPlayerName(L"Renamed");
    hero->AddMoney(1);
    // The image the next save would write, with the new name and the extra coin.
    const std::vector<std::uint8_t> next = Written(*hero);

    // Cuts fall every 7 bytes from 0. The last cut is the whole image only when its size is a
    // multiple of 7.
    for (std::size_t size = 0; size <= next.size(); size += 7) {
        // What a crash while writing leaves: part of the new save under the temporary name.
        {
            std::ofstream partial(dir / "hero.chr.tmp", std::ios::binary | std::ios::trunc);
            partial.write(reinterpret_cast<const char*>(next.data()),
                          static_cast<std::streamsize>(size));
        }
        Player* loaded = NewPlayer();
        // Each time the load reads the last complete save, never the temporary file, so the old
        // name and 1234 coins come back.
        ASSERT_TRUE(loaded->LoadCharacterFile(file)) << "cut at " << size;
        ASSERT_EQ(loaded->GetPlayerName(), L"Hild\u00e9");
        ASSERT_EQ(loaded->GetMoney(), 1234u);
        // Destroys each loaded player so repeated loads do not pile up objects.
        Singleton<ObjectManager>::Get().DestroyObjectEx(loaded, __FILE__, __LINE__);
    }
    // A save that completes replaces the file and leaves no temporary of its own behind (the
    // crashed writer's stays as it was).
    ASSERT_TRUE(hero->SaveCharacterFile(file));
    // Only the saved file and the temporary left by the loop may remain in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(entry.path().filename() == "hero.chr" ||
                    entry.path().filename() == "hero.chr.tmp")
            << entry.path();
    Player* loaded = NewPlayer();
    ASSERT_TRUE(loaded->LoadCharacterFile(file));
    EXPECT_EQ(loaded->GetPlayerName(), L"Renamed");
    EXPECT_EQ(loaded->GetMoney(), 1235u);
    // A missing file fails the load, and the failure is logged once with the file's name.
    EXPECT_FALSE(loaded->LoadCharacterFile(dir / "absent.chr"));
    EXPECT_EQ(tm.CountLog("absent.chr"), 1);
    std::filesystem::remove_all(dir);
}

// A hand-built stream in the order a holding player writes it: version, then a block holding the
// count and each token.
TEST_F(PlayerSave, QuestTokensReadBackAsPendingAndTheirCountIsBounded) {
    // A stream of two held tokens, as a player holding them writes it.
    IOStream out;
    std::uint32_t version = 1, count = 2;
    out.StreamUInt("versionNumber", version);
    out.BeginBlock("questTokens");
    out.StreamUInt("numberOfTriggerTokens", count);
    TriggerToken("FoundTheKey").StreamProperties(out);
    TriggerToken("MetTheSmith").StreamProperties(out);
    out.EndBlock();

    Player* fresh = NewPlayer();
    // A token already pending before the read. The read appends after it.
    fresh->BestowToken(TriggerToken("Earlier"));
    IOStream in(out.GetBytes());
    EXPECT_TRUE(fresh->StreamPropertiesQuestTokens(in));
    EXPECT_EQ(fresh->GetPendingTokens(),
              (std::vector<TriggerToken>{TriggerToken("Earlier"), TriggerToken("FoundTheKey"),
                                         TriggerToken("MetTheSmith")}));
    EXPECT_FALSE(fresh->HasToken("FoundTheKey"));  // granted at the next frame, not by reading

    // The count is raised to 0x7FFFFFFF with only two tokens behind it.
    std::vector<std::uint8_t> huge = out.GetBytes();
    PatchWord(huge, FindEntry(DecodeEntries(huge), "numberOfTriggerTokens")->payload, 0x7FFFFFFF);
    Player* other = NewPlayer();
    IOStream hugeIn(huge);
    // The stream's name is the one the failure log uses.
    hugeIn.SetName("tokens.qst");
    other->StreamPropertiesQuestTokens(hugeIn);
    EXPECT_TRUE(hugeIn.Failed());
    // After the failed read nothing is pending: neither of the two tokens that were present was
    // added.
    EXPECT_TRUE(other->GetPendingTokens().empty());
    EXPECT_EQ(tm.CountLog("tokens.qst: \"numberOfTriggerTokens\""), 1);
}

TEST_F(PlayerSave, CharacterFilesAreListedFromTheSaveFolderOnce) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("playerfiles-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // A directory named like a character file, which the listing must leave out.
    std::filesystem::create_directories(dir / "folder.chr");
    for (const char* name : {"b.chr", "a.chr", "notes.txt", "c.chr.tmp"})
        std::ofstream(dir / name) << "x";
    CharacterFileManager& files = CharacterFileManager::Get();
    files.SetSaveFolder(dir);
    std::vector<std::string> listed = {"stale"};
    // The listing replaces "stale" with the regular files ending in .chr, sorted. The .txt file,
    // the .chr.tmp file and the directory are left out.
    files.GetCharacterFiles(listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.chr", "b.chr"}));
    // Added after the scan, and never listed, so the folder is not scanned again.
    std::ofstream(dir / "e.chr") << "x";  // after the scan: only what the host adds
    files.AddCharacterFile("a.chr");
    files.RemoveCharacterFile("a.chr");
    files.GetCharacterFiles(listed);
    // After adding a.chr again and removing it once, the list ends as b.chr, a.chr: the earlier
    // entry went and the added one stayed at the end.
    EXPECT_EQ(listed, (std::vector<std::string>{"b.chr", "a.chr"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace GAME::test
