// The attribute totals a character keeps between frames follow every kind of source change:
// skill levels and their state, level augments, equipment, item sets and inserted relics. Debug
// builds also sum every kept answer again and abort on a difference.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "CharacterTestSupport.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/items/ItemEquipment.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillManager.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Five record paths shared by both tests: a character naming one passive skill, that skill, a body
// armour in a one-member set, the set, and a relic.
constexpr const char* kBearer = "Records/Test/Totals/Bearer.dbr";
constexpr const char* kMight = "Records/Test/Totals/Might.dbr";
constexpr const char* kMail = "Records/Test/Totals/Mail.dbr";
constexpr const char* kPair = "Records/Test/Totals/Pair.dbr";
constexpr const char* kGem = "Records/Test/Totals/Gem.dbr";

// Each ASSERT_TRUE here returns only from this helper, so a test calling it goes on after a failed
// add.
void AddRecords() {
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText(
        kBearer, R"({"Class": "Character", "characterStrength": 50, "characterLife": 300,
                     "combatManagerRecord": "Records/Combat/Standard.dbr",
                     "skillName1": "Records/Test/Totals/Might.dbr"})"));
    // Strength is indexed by skill level: level 1 gives 2, level 2 gives 4, and level 3 gives 6.
    // Level 3 lies past skillMaxLevel 2 but within skillUltimateLevel 3, and the test reaches it
    // through an augment.
    ASSERT_TRUE(records.AddRecordText(
        kMight, R"({"Class": "Skill_Passive", "skillMaxLevel": 2, "skillUltimateLevel": 3,
                    "characterStrength": [2, 4, 6]})"));
    ASSERT_TRUE(records.AddRecordText(
        kMail, R"({"Class": "ArmorProtective_UpperBody", "characterStrength": 5,
                   "itemSetName": "Records/Test/Totals/Pair.dbr"})"));
    // The set's bonus list is indexed by members worn, so the single Mail worn gives the 3.
    ASSERT_TRUE(records.AddRecordText(kPair, R"({"Class": "ItemSet", "setName": "tagPair",
                   "setMembers": ["Records/Test/Totals/Mail.dbr"], "characterStrength": [3]})"));
    // The relic's 11 counts once the relic is set into a worn item.
    ASSERT_TRUE(records.AddRecordText(
        kGem, R"({"Class": "ItemRelic", "completedRelicLevel": 1, "characterStrength": [11]})"));
}

TEST(KeptAttributeTotals, FollowEveryKindOfSourceChange) {
    TestMachine tm;
    InitializeObjects();
    AddRecords();
    Character* bearer = MakeCharacter(kBearer);
    ASSERT_NE(bearer, nullptr);
    SkillManager& skills = bearer->GetSkillManager();
    // From here the skill exists but has no level, so the first case still reads the bare 50.
    skills.LoadSkills(kBearer, 1);
    auto* might = Singleton<ObjectManager>::Get().GetObject<Skill>(skills.FindSkillId(kMight));
    ASSERT_NE(might, nullptr);
    ItemReplicaInfo mailRecord;
    mailRecord.baseName = kMail;
    auto* mail = dynamic_cast<ItemEquipment*>(Item::CreateItem(mailRecord));
    ASSERT_NE(mail, nullptr);
    // The mail waits in the inventory; the cases later equip it from there and take it off again.
    bearer->GetInventory().AddItemToInventory(mail->GetObjectId(), false);
    // This frame runs before any case, so each case's total shows only that case's own change.
    RunFrame(*bearer, 10);

    struct Case {
        const char* change;
        std::function<void()> apply;
        float strength;  // the total after the next frame
    };
    // The cases run in order, and each starts from the state the last one left. The mail case
    // gives 58 = 50 base + 5 mail + 3 set, because the skill's 4 was dropped by the case before
    // it. The gem then adds 11 for 69, and taking the mail off removes both the set bonus and the
    // relic, leaving 50.
    const Case cases[] = {
        {"nothing learnt yet", [] {}, 50.0f},
        {"level 1, enabled", [&] { might->ReceiveStateUpdate(SkillState(1, true), true); }, 52.0f},
        {"level 2", [&] { might->ReceiveStateUpdate(SkillState(2, true), true); }, 54.0f},
        {"augmented past its maximum", [&] { skills.SetSkillLevelAugment(kMight, 1); }, 56.0f},
        {"augment taken back", [&] { skills.RemoveSkillLevelAugment(kMight, 1); }, 54.0f},
        {"disabled", [&] { might->ReceiveStateUpdate(SkillState(2, false), true); }, 50.0f},
        {"mail worn, alone in its set",
         [&] { bearer->AttachItemAction(mail->GetObjectId(), EquipLocation_UpperBody); }, 58.0f},
        {"gem set into the worn mail", [&] { mail->AddRelic(kGem, "", 1); }, 69.0f},
        {"mail taken off", [&] { bearer->DetachItemAction(mail->GetObjectId()); }, 50.0f},
    };
    for (const Case& c : cases) {
        c.apply();
        RunFrame(*bearer, 10);
        EXPECT_FLOAT_EQ(bearer->GetTotalCharAttribute(CharAttributeType::Strength), c.strength)
            << c.change;
        // Frames without a change keep the totals as they are.
        RunFrame(*bearer, 10);
        EXPECT_FLOAT_EQ(bearer->GetTotalCharAttribute(CharAttributeType::Strength), c.strength)
            << c.change << ", a frame later";
    }
    ShutdownObjects();
}

// Members whose records spell their set otherwise still count as one set's members.
TEST(KeptAttributeTotals, CountSetMembersUnderAnySpellingOfTheSet) {
    TestMachine tm;
    InitializeObjects();
    AddRecords();
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    // Duo's list has two entries. With both members worn the second entry applies, so the total is
    // 50 + 10 = 60, since neither member adds strength of its own.
    ASSERT_TRUE(records.AddRecordText("Records/Test/Totals/Duo.dbr",
                                      R"({"Class": "ItemSet", "setName": "tagDuo",
                   "characterStrength": [3, 10]})"));
    ASSERT_TRUE(records.AddRecordText("Records/Test/Totals/DuoMail.dbr",
                                      R"({"Class": "ArmorProtective_UpperBody",
                   "itemSetName": "Records/Test/Totals/Duo.dbr"})"));
    // The helm names the set with backslashes and other letter case, yet it must still count as
    // Duo's member for the count of 2.
    ASSERT_TRUE(records.AddRecordText("Records/Test/Totals/DuoHelm.dbr",
                                      R"({"Class": "ArmorProtective_Head",
                   "itemSetName": "records\\test\\totals\\DUO.dbr"})"));
    Character* bearer = MakeCharacter(kBearer);
    ASSERT_NE(bearer, nullptr);
    // Both pieces are equipped straight after creation, with no inventory step first.
    for (const auto& [name, location] :
         {std::pair{"Records/Test/Totals/DuoMail.dbr", EquipLocation_UpperBody},
          std::pair{"Records/Test/Totals/DuoHelm.dbr", EquipLocation_Head}}) {
        ItemReplicaInfo record;
        record.baseName = name;
        Item* item = Item::CreateItem(record);
        ASSERT_NE(item, nullptr) << name;
        bearer->AttachItemAction(item->GetObjectId(), location);
    }
    RunFrame(*bearer, 10);
    EXPECT_EQ(bearer->GetNumberOfItemsInSet("Records/Test/Totals/Duo.dbr"), 2u);
    EXPECT_FLOAT_EQ(bearer->GetTotalCharAttribute(CharAttributeType::Strength), 60.0f);
    ShutdownObjects();
}

}  // namespace
}  // namespace GAME::test
