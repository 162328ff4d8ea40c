/*
 * Tests the skill manager of the fixture's warrior, whose money, mana, skill points and level feed
 * the manager. Areas covered: building a skill set from a character record, reference numbers and
 * item skills, the per-frame walk of the active list, mastery and skill points, reclamation
 * prices, augments, and the check that lets a frame with nothing to do be skipped. LoadSkills, Id
 * and Get come from the fixture, and RunFrame or manager().Update drive frames. Records added at
 * run time with AddRecordText give single-skill owners. Many tests run tables of rows in order,
 * and each row's change stays in place for the rows after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "Game/items/Item.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/combat/CombatAttribute.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/SkillKinds.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillState.h"
#include "SkillManagerTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestAccess.h"

namespace GAME::test {
namespace {

using Ids = std::vector<std::uint32_t>;

// Covers building the skill set from a record, then looking skills up by reference number.
class SkillManagerLoading : public SkillManagerFixture {};

// Difficulty 1 is set before loading, so each skill takes its level list's entry for that
// difficulty. Compare the later points test at normal difficulty, where Warfare is 1 and Cleave is
// 2; here they are 2 and 4.
TEST_F(SkillManagerLoading, RecordBuildsTheLinkedSetAtTheDifficultysLevels) {
    gGameEngine->SetGameDifficulty(1);
    LoadSkills();
    const std::uint32_t mastery = Id(kWarfare);
    const std::uint32_t cleave = Id(kCleave);
    const std::uint32_t sharpen = Id(kSharpen);
    const std::uint32_t echo = Id(kEcho);
    const std::uint32_t echo2 = Id(kEcho2);
    const std::uint32_t bolt = Id(kBolt);
    const std::uint32_t lastBreath = Id("Records/SkillManager/LastBreath.dbr");
    const std::uint32_t swings = Id("Records/SkillManager/Swings.dbr");
    const std::uint32_t storm = Id(kStorm);
    // Creation order is the reference order; the modifier named twice is made once, the
    // duplicate skill and the missing record are skipped, the 31st entry is read.
    EXPECT_EQ(manager().GetSkillList(),
              (Ids{mastery, cleave, sharpen, echo, echo2, bolt, lastBreath, swings, storm}));
    // With no item skills yet, the list the interface shows is exactly the created list.
    EXPECT_EQ(manager().GetUISkillList(), manager().GetSkillList());
    EXPECT_EQ(tm.CountLog("SkillManager::Tried to create duplicate non-modifier skill "
                          "(Records/SkillManager/Cleave.dbr)"),
              1);
    EXPECT_EQ(tm.CountLog("SkillManager::Unable to create skill (Records/SkillManager/Missing.dbr) "
                          "(Records/SkillManager/Warrior.dbr)"),
              1);

    // The level comes from the owner record's per-difficulty list. A skill whose entry has no list
    // keeps 0, so it is created but never installed.
    EXPECT_EQ(Get(kWarfare)->GetSkillLevel(), 2u);
    EXPECT_EQ(Get(kCleave)->GetSkillLevel(), 4u);
    EXPECT_EQ(Get(kBolt)->GetSkillLevel(), 0u);  // no level list: 0

    // A mastery has no mastery above it, and every other skill except Storm points to Warfare,
    // which it belongs to.
    EXPECT_EQ(Get(kWarfare)->GetMasteryId(), 0u);
    for (const char* record : {kCleave, kSharpen, kEcho, kEcho2, kBolt, kStorm})
        EXPECT_EQ(Get(record)->GetMasteryId(), record == kStorm ? 0u : mastery) << record;
    // Sharpen was created once, yet it is shared as a modifier by Cleave and Bolt. Secondary
    // skills chain from Cleave to Echo and from Echo to Echo2.
    EXPECT_EQ(Get(kCleave)->GetModifiers(), Ids{sharpen});
    EXPECT_EQ(Get(kBolt)->GetModifiers(), Ids{sharpen});
    EXPECT_EQ(Get(kCleave)->GetSecondarySkills(), Ids{echo});
    EXPECT_EQ(Get(kEcho)->GetSecondarySkills(), Ids{echo2});
    EXPECT_EQ(manager().GetWeaponPoolSkills(), Ids{swings});
    EXPECT_EQ(manager().GetOnDeathSkills(), Ids{lastBreath});
    // Installed: the skills with a level.
    EXPECT_EQ(manager().GetActiveList(), (Ids{mastery, cleave}));
}

// A count of 0 or 32 and an empty record name are each turned away before any entry is read, so
// the list stays empty. A valid count of 2 then reads exactly the first two entries.
TEST_F(SkillManagerLoading, CountsOutsideOneToThirtyOneReadNothing) {
    const LoadTable table = Singleton<ObjectManager>::Get().GetLoadTable(kWarrior);
    manager().LoadSkills(table, 0);
    manager().LoadSkills(table, 32);
    manager().LoadSkills(std::string(), 5);
    EXPECT_TRUE(manager().GetSkillList().empty());
    manager().LoadSkills(kWarrior, 2);
    EXPECT_EQ(manager().GetSkillList(), (Ids{Id(kWarfare), Id(kCleave)}));
}

// LoadDefaultSkills appends the default weapon-pool skill and then the default attack after the
// nine loaded skills, giving eleven. The default attack's id is also its return value.
TEST_F(SkillManagerLoading, ReferenceNumbersNameSkillsThenItemSkillsFrom4096) {
    LoadSkills();
    const std::uint32_t defaultAttack = manager().LoadDefaultSkills();
    ASSERT_NE(defaultAttack, 0u);
    EXPECT_EQ(manager().GetDefaultSkillId(), defaultAttack);
    EXPECT_NE(manager().GetDefaultWPSkillId(), 0u);
    const Ids& skills = manager().GetSkillList();
    ASSERT_EQ(skills.size(), 11u);
    EXPECT_EQ(skills[9], manager().GetDefaultWPSkillId());
    EXPECT_EQ(skills[10], defaultAttack);

    const std::uint32_t cleave = Id(kCleave);
    // A reference number is the skill's index in the skill list: Warfare is 0 and Cleave is 1. An
    // id that is not a skill answers 0xFFFFFFFF. Reference 11 is one past the list, and 4096 has
    // no item skill yet, so both name nothing.
    EXPECT_EQ(manager().GetSkillReferenceNumber(cleave), 1u);
    EXPECT_EQ(manager().GetSkillIdFromReference(1), cleave);
    EXPECT_EQ(manager().GetSkillReferenceNumber(warrior->GetObjectId()), 0xFFFFFFFFu);
    EXPECT_EQ(manager().GetSkillIdFromReference(4096), 0u);
    EXPECT_EQ(manager().GetSkillIdFromReference(11), 0u);

    // An item skill is a separate object made from the same record, and it gets its own id. Item
    // skills are numbered from 4096, apart from the regular list.
    manager().AddItemSkill(cleave, 3);
    ASSERT_EQ(manager().GetItemSkillList().size(), 1u);
    const std::uint32_t item = manager().GetItemSkillList()[0];
    EXPECT_NE(item, cleave);
    EXPECT_EQ(manager().GetSkillReferenceNumber(item), 4096u);
    EXPECT_EQ(manager().GetSkillIdFromReference(4096), item);
    // The record lookup matches the path regardless of letter case and separator style.
    EXPECT_EQ(manager().FindItemSkillId("RECORDS\\SKILLMANAGER\\CLEAVE.DBR"), item);
    EXPECT_EQ(manager().GetUISkillList().back(), item);
    // Item skills stay off the active list.
    EXPECT_EQ(std::count(manager().GetActiveList().begin(), manager().GetActiveList().end(), item),
              0);
    EXPECT_TRUE(manager().IsSkillValidForUse(item, false));

    // Removing an item skill keeps its object and its place in the item list, but drops its level
    // to 0. After that it can be used only when the second argument allows it. Adding it again
    // reuses the same object and sets the new level.
    manager().RemoveItemSkill(cleave);
    auto* itemSkill = Singleton<ObjectManager>::Get().GetObject<Skill>(item);
    ASSERT_NE(itemSkill, nullptr);
    EXPECT_EQ(itemSkill->GetSkillLevel(), 0u);
    EXPECT_FALSE(manager().IsSkillValidForUse(item, false));
    EXPECT_TRUE(manager().IsSkillValidForUse(item, true));
    manager().AddItemSkill(cleave, 2);
    EXPECT_EQ(manager().GetItemSkillList(), Ids{item});
    EXPECT_EQ(itemSkill->GetSkillLevel(), 2u);

    // The same allowance does not let a level-0 regular skill through, and it does not make a
    // non-skill id usable.
    EXPECT_FALSE(manager().IsSkillValidForUse(Id(kBolt), true));  // level 0
    EXPECT_TRUE(manager().IsSkillValidForUse(cleave, false));
    EXPECT_FALSE(manager().IsSkillValidForUse(warrior->GetObjectId(), true));
    // Asked for just before, then destroyed: the reference names nothing.
    ASSERT_EQ(manager().GetSkillIdFromReference(1), cleave);
    // The answer for reference 1 was just asked for. Once the object is destroyed, the lookup must
    // see that and not return the id it gave last time.
    Singleton<ObjectManager>::Get().DestroyObject(
        Singleton<ObjectManager>::Get().GetObject(cleave));
    EXPECT_EQ(manager().GetSkillIdFromReference(1), 0u);
}

// The command names the skill by reference number, not by object id, and carries the new level and
// enabled state.
TEST_F(SkillManagerLoading, StateCommandsReachTheSkillByReferenceAndSkillsDieWithTheCharacter) {
    LoadSkills();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const std::uint32_t bolt = Id(kBolt);
    // A rise of a player's skill is paid with its skill points.
    warrior->GetExperienceLevelControl().AddSkillPoints(3);
    // Raising Bolt from 0 to 3 costs three points, and the now-levelled skill is appended to the
    // active list.
    const std::uint32_t points = warrior->GetSkillPoints();
    SkillStateUpdateConfigCmd command(warrior->GetObjectId(),
                                      manager().GetSkillReferenceNumber(bolt), SkillState{3, true});
    command.RunExecute();
    EXPECT_EQ(Get(kBolt)->GetSkillLevel(), 3u);
    EXPECT_EQ(warrior->GetSkillPoints(), points - 3);
    EXPECT_TRUE(Get(kBolt)->IsSkillEnabled());
    EXPECT_EQ(manager().GetActiveList().back(), bolt);

    // The list is copied before the destroy, because the manager's own list goes away with the
    // character. Each skill object must then be gone too.
    const Ids skills = manager().GetSkillList();
    objects.DestroyObject(warrior);
    for (std::uint32_t id : skills)
        EXPECT_EQ(objects.GetObject(id), nullptr);
}

// Covers what one frame does: the walk of the active list, the weapon in hand, mana checks, damage
// sources and death.
class SkillManagerFrame : public SkillManagerFixture {};

// A 1000 ms cooldown and one 400 ms frame: installed and item skills are walked and reach 600.
// Bolt is not on the active list, so it stays at 1000.
TEST_F(SkillManagerFrame, UpdateRunsInstalledAndItemSkillsAndReadsTheHands) {
    LoadSkills();
    Skill* cleave = Get(kCleave);
    Skill* bolt = Get(kBolt);  // level 0: not installed
    manager().AddItemSkill(Id(kCleave), 1);
    Skill* item = Singleton<ObjectManager>::Get().GetObject<Skill>(manager().GetItemSkillList()[0]);
    for (Skill* skill : {cleave, bolt, item})
        skill->ReplaceCooldownTime(1000.0f);
    test::SetHandState(*warrior, 3);  // a bow
    RunFrame(*warrior, 400);
    EXPECT_EQ(cleave->GetCooldownRemaining(), 600);
    EXPECT_EQ(item->GetCooldownRemaining(), 600);
    EXPECT_EQ(bolt->GetCooldownRemaining(), 1000);
    // The walk's generator is lent only while the skills run: a later draw outside a walk
    // must find the root's current one.
    EXPECT_EQ(manager().GetWalkRandom(), nullptr);
    // After the frame the manager reports whatever the hand state shows. Here hand state 3 is a
    // ranged weapon with the long reach profile, and both hands read weapon type 1.
    EXPECT_TRUE(manager().IsRangedWeapon());
    EXPECT_EQ(manager().GetWeaponRangeProfile(), Skill_RangeProfile::Long);
    Weapon_Type right{};
    Weapon_Type left{};
    manager().GetWeaponTypes(right, left);
    EXPECT_EQ(static_cast<int>(right), 1);
    EXPECT_EQ(static_cast<int>(left), 1);

    // A later frame with hand state 2 takes back the ranged reading, so the hands are read again
    // every frame.
    test::SetHandState(*warrior, 2);
    RunFrame(*warrior, 100);
    EXPECT_FALSE(manager().IsRangedWeapon());
    EXPECT_EQ(manager().GetWeaponRangeProfile(), Skill_RangeProfile::Melee);
}

// The walk updates the weapon kinds without the virtual call: they still follow the reach.
TEST_F(SkillManagerFrame, WeaponKindsFollowTheReachThroughTheWalkAndOthersDoNot) {
    // Each row is one skill class. It is loaded alone from an owner record with a single entry at
    // level 1, then walked for one frame with a bow in hand. Every row's cooldown runs, but only
    // the weapon-attack classes take the long reach.
    auto& records = Singleton<RecordDatabase>::Get();
    const struct {
        const char* kind;
        bool followsReach;
    } rows[] = {{"Skill_AttackWeapon", true},
                {"Skill_AttackWeaponCharge", true},
                {"Skill_WPAttack", true},
                {"Skill", false},
                {"Skill_AttackRadius", false}};
    for (const auto& row : rows) {
        const std::string name = std::string("Records/SkillManager/Walked_") + row.kind + ".dbr";
        const std::string owner = std::string("Records/SkillManager/WalkedBy_") + row.kind + ".dbr";
        ASSERT_TRUE(records.AddRecordText(
            name, std::string(R"({"Class": ")") + row.kind + R"(", "skillMaxLevel": 1})"));
        ASSERT_TRUE(records.AddRecordText(owner, R"({"Class": "Character", "skillName1": ")" +
                                                     name + R"(", "skillLevel1": [1, 1, 1]})"));
        // Each row loads its own owner into the same manager. The row's skill is found by its
        // record name, so skills from earlier rows do not interfere.
        manager().LoadSkills(owner.c_str(), 1);
        Skill* skill = Get(name.c_str());
        ASSERT_NE(skill, nullptr) << row.kind;
        skill->ReplaceCooldownTime(1000.0f);
        test::SetHandState(*warrior, 3);  // a bow
        RunFrame(*warrior, 400);
        EXPECT_EQ(skill->GetCooldownRemaining(), 600) << row.kind;
        EXPECT_EQ(skill->GetRangeProfile() == Skill_RangeProfile::Long, row.followsReach)
            << row.kind;
    }
}

// A walk that changed nothing is kept while nothing it reads moves: each change between two
// frames still reaches the skill (debug builds also walk, and abort where the kept walk differs).
TEST_F(SkillManagerFrame, KeptQuietWalksMeetEachChangeBetweenFrames) {
    // A single weapon-attack skill costing 10 mana. Every row settles it with two frames, makes
    // one change, and checks that the third frame reported that change.
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/SkillManager/Quiet.dbr", R"({"Class":
        "Skill_AttackWeapon", "skillMaxLevel": 1, "skillManaCost": [10]})"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/SkillManager/QuietOwner.dbr",
        R"({"Class": "Character", "skillName1": "Records/SkillManager/Quiet.dbr",
            "skillLevel1": [1, 1, 1]})"));
    manager().LoadSkills("Records/SkillManager/QuietOwner.dbr", 1);
    manager().SetAsControllingManager();
    Skill* skill = Get("Records/SkillManager/Quiet.dbr");
    ASSERT_NE(skill, nullptr);
    warrior->SubtractMana(0.0f);  // the vitals keep a mana set from now on
    enum class Change { None, Mana, Cooldown, Hands, AskedIgnoringMana };
    const struct {
        Change change;
        float mana;
        SkillReason reason;
        Skill_RangeProfile reach;
    } rows[] = {
        {Change::None, 100.0f, SkillReason::Available, Skill_RangeProfile::Melee},
        {Change::Mana, 100.0f, SkillReason::NotEnoughMana, Skill_RangeProfile::Melee},
        {Change::Cooldown, 100.0f, SkillReason::CoolingDown, Skill_RangeProfile::Melee},
        {Change::Hands, 100.0f, SkillReason::Available, Skill_RangeProfile::Long},
        // A test from outside the walk rewrites the verdict the quiet walk left.
        {Change::AskedIgnoringMana, 5.0f, SkillReason::NotEnoughMana, Skill_RangeProfile::Melee}};
    for (const auto& row : rows) {
        // Each row starts from the same baseline: the row's mana, hand state 0, and no cooldown.
        warrior->SetCurrentMana(row.mana);
        test::SetHandState(*warrior, 0);
        skill->EndCooldown();
        RunFrame(*warrior, 100);
        RunFrame(*warrior, 100);
        if (row.change == Change::Mana)
            warrior->SetCurrentMana(5.0f);
        else if (row.change == Change::Cooldown)
            skill->ReplaceCooldownTime(1000.0f);
        else if (row.change == Change::Hands)
            test::SetHandState(*warrior, 3);  // a bow
        else if (row.change == Change::AskedIgnoringMana) {
            // Asking with mana ignored passes at 5 mana. The next frame must still report
            // NotEnoughMana, not the verdict this call left behind.
            ASSERT_TRUE(skill->SetAvailability(true, false));
        }
        RunFrame(*warrior, 100);
        EXPECT_EQ(skill->GetReason(), row.reason) << static_cast<int>(row.change);
        EXPECT_EQ(skill->GetRangeProfile(), row.reach) << static_cast<int>(row.change);
    }
}

// Cooldowns of 10000 ms and 100 ms frames. Each row's list change is made before its frame, so the
// frame walks the list as it now stands. Removing Cleave holds it at 9600; adding it back resumes
// from there.
TEST_F(SkillManagerFrame, EachFrameWalksTheActiveListAsItIsThen) {
    LoadSkills();
    Skill* cleave = Get(kCleave);  // installed
    Skill* bolt = Get(kBolt);      // level 0: not installed
    for (Skill* skill : {cleave, bolt})
        skill->ReplaceCooldownTime(10000.0f);
    enum class Change { None, AddBolt, RemoveCleave, AddCleave };
    struct Step {
        Change change;
        int cleaveLeft;
        int boltLeft;
    };
    const Step steps[] = {
        {Change::None, 9900, 10000},        {Change::None, 9800, 10000},
        {Change::AddBolt, 9700, 9900},      {Change::None, 9600, 9800},
        {Change::RemoveCleave, 9600, 9700}, {Change::AddCleave, 9500, 9600},
    };
    for (const Step& step : steps) {
        if (step.change == Change::AddBolt)
            manager().AddToActiveList(bolt);
        else if (step.change == Change::RemoveCleave)
            manager().RemoveFromActiveList(cleave);
        else if (step.change == Change::AddCleave)
            manager().AddToActiveList(cleave);
        RunFrame(*warrior, 100);
        EXPECT_EQ(cleave->GetCooldownRemaining(), step.cleaveLeft);
        EXPECT_EQ(bolt->GetCooldownRemaining(), step.boltLeft);
    }
}

// The walk keeps each skill beside its id: one destroyed while listed is looked up again by
// that id and passed over, and the other still walks (ASan sees a kept pointer read late).
TEST_F(SkillManagerFrame, ASkillDestroyedWhileListedIsPassedOverAndTheOtherWalks) {
    // The test runs twice, destroying the first-listed skill in one run and the second-listed in
    // the other. This way the survivor is passed over both before and after the gap.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const bool destroyFirst : {true, false}) {
        Character* self = MakeCharacter(kWarrior);
        ASSERT_NE(self, nullptr);
        SkillManager& skills = self->GetSkillManager();
        // Each run makes a fresh character, so the two runs share no manager and no skill objects.
        skills.LoadSkills(objects.GetLoadTable(kWarrior), SkillManager::kMaxSkillEntries);
        Skill* cleave = objects.GetObject<Skill>(skills.FindSkillId(kCleave));  // installed
        Skill* bolt = objects.GetObject<Skill>(skills.FindSkillId(kBolt));
        ASSERT_TRUE(cleave && bolt);
        skills.AddToActiveList(bolt);
        for (Skill* skill : {cleave, bolt})
            skill->ReplaceCooldownTime(10000.0f);
        RunFrame(*self, 100);
        ASSERT_EQ(cleave->GetCooldownRemaining(), 9900);
        ASSERT_EQ(bolt->GetCooldownRemaining(), 9900);
        Skill* gone = destroyFirst ? cleave : bolt;
        Skill* left = destroyFirst ? bolt : cleave;
        const std::uint32_t goneId = gone->GetObjectId();
        objects.DestroyObject(gone);
        // Two frames after the destroy: one frame plus these two bring the survivor from 10000 to
        // 9700.
        RunFrame(*self, 100);
        RunFrame(*self, 100);
        EXPECT_EQ(left->GetCooldownRemaining(), 9700) << destroyFirst;
        EXPECT_EQ(objects.GetObject(goneId), nullptr);
    }
}

// The kept lookup a chase asks every frame answers as a fresh lookup would, as the table files
// and drops objects and the asked id changes.
TEST_F(SkillManagerFrame, TheKeptSkillLookupAnswersAsAFreshOneWhileObjectsComeAndGo) {
    // Each row may change the object table, then asks the kept lookup for an id. The answer must
    // equal a fresh GetObject, and asking a second time must return the same thing.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    LoadSkills();
    const std::uint32_t cleave = Id(kCleave);
    const std::uint32_t bolt = Id(kBolt);
    ASSERT_TRUE(cleave != 0 && bolt != 0 && cleave != bolt);
    const struct {
        const char* step;
        std::function<void()> apply;
        std::uint32_t asked;
        bool found;
    } rows[] = {
        {"no id", [] {}, 0, false},
        {"a skill", [] {}, cleave, true},
        {"the same skill again", [] {}, cleave, true},
        {"another skill", [] {}, bolt, true},
        {"the character, no skill", [] {}, warrior->GetObjectId(), false},
        {"a skill after an object was filed", [&] { ASSERT_NE(MakeCharacter(kWarrior), nullptr); },
         bolt, true},
        {"the first skill, destroyed", [&] { objects.DestroyObject(Get(kCleave)); }, cleave, false},
        {"the other skill after the drop", [] {}, bolt, true},
        {"the destroyed skill again", [] {}, cleave, false},
    };
    for (const auto& row : rows) {
        row.apply();
        const Skill* kept = manager().FindKept(row.asked);
        EXPECT_EQ(kept, row.asked != 0 ? objects.GetObject<Skill>(row.asked) : nullptr) << row.step;
        EXPECT_EQ(kept != nullptr, row.found) << row.step;
        // Asked twice in a row: the kept answer read back.
        EXPECT_EQ(manager().FindKept(row.asked), kept) << row.step;
    }
}

// A skill costing 10 mana, checked against mana values set below, at, and above its cost, below
// zero, and above the limit of 100.
TEST_F(SkillManagerFrame, SkillsWeighTheirManaCostAgainstTheParentsManaClampedAtZero) {
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(
        records.AddRecordText("Records/SkillManager/Costly.dbr",
                              R"({"Class": "Skill", "skillMaxLevel": 1, "skillManaCost": [10]})"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/SkillManager/CostlyOwner.dbr",
        R"({"Class": "Character", "skillName1": "Records/SkillManager/Costly.dbr",
            "skillLevel1": [1, 1, 1]})"));
    manager().LoadSkills("Records/SkillManager/CostlyOwner.dbr", 1);
    Skill* costly = Get("Records/SkillManager/Costly.dbr");
    ASSERT_NE(costly, nullptr);
    // One frame first, so the warrior's mana limit is in place before the rows set mana against
    // it.
    RunFrame(*warrior, 100);
    ASSERT_FLOAT_EQ(warrior->GetManaLimit(), 100.0f);
    const struct {
        float set;
        float mana;  // as the parent and its manager read it
        bool shortOfMana;
    } rows[] = {{100.0f, 100.0f, false},
                {10.0f, 10.0f, false},
                {9.5f, 9.5f, true},
                {-5.0f, 0.0f, true},
                {250.0f, 100.0f, false}};
    // Setting -5 reads back as 0 and 250 reads back as 100. 9.5 is short of the cost of 10, while
    // exactly 10 is enough.
    for (const auto& row : rows) {
        warrior->SetCurrentMana(row.set);
        EXPECT_FLOAT_EQ(warrior->GetCurrentMana(), row.mana) << row.set;
        EXPECT_FLOAT_EQ(manager().GetCurrentMana(), row.mana) << row.set;
        EXPECT_EQ(costly->SetAvailability(false, false), !row.shortOfMana) << row.set;
        EXPECT_EQ(costly->IsNotEnoughMana(), row.shortOfMana) << row.set;
    }
    // A manager with no character reads 0 mana.
    SkillManager orphan;
    EXPECT_FLOAT_EQ(orphan.GetCurrentMana(), 0.0f);
}

// The brawler's hand damage is fixed at 7, so the collected physical damage must be exactly 7
// whatever the draws. The three accumulators share one generator seeded with 5.
TEST_F(SkillManagerFrame, BareHandsDealTheCharactersHandDamageAndAWeaponItsOwn) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/SkillManager/Brawler.dbr",
        R"({"Class": "Character", "handHitDamageMin": 7, "handHitDamageMax": 7})"));
    Character* brawler = MakeCharacter("Records/SkillManager/Brawler.dbr");
    ASSERT_NE(brawler, nullptr);
    auto physical = [](const CombatAttributeAccumulator& accumulator) {
        float total = 0.0f;
        for (const auto& payload : accumulator.GetDamagePayloads()) {
            float absolute = 0.0f, duration = 0.0f;
            payload->GetTotalDamage(absolute, duration);
            total += absolute;
        }
        return total;
    };
    RandomUniform random;
    random.Seed(5);
    ParametersCombat bare(random);
    brawler->GetSkillManager().CollectAvailableOffensiveDamageAttributes(0, bare.accumulator);
    EXPECT_FLOAT_EQ(physical(bare.accumulator), 7.0f);
    // A weapon id that names no weapon brings nothing, not the hands.
    ParametersCombat armed(random);
    // The id given as the weapon is the brawler itself, which is not a weapon.
    brawler->GetSkillManager().CollectAvailableOffensiveDamageAttributes(brawler->GetObjectId(),
                                                                         armed.accumulator);
    EXPECT_TRUE(armed.accumulator.GetDamagePayloads().empty());
    // Without hand damage the hands bring nothing.
    ParametersCombat weak(random);
    // The fixture's warrior's record sets no hand damage.
    manager().CollectAvailableOffensiveDamageAttributes(0, weak.accumulator);
    EXPECT_TRUE(weak.accumulator.GetDamagePayloads().empty());
}

// The speed-update flag reads true once and is cleared by that read, so the second read is false.
TEST_F(SkillManagerFrame, DyingStopsSkillsAndActivatesOnDeathSkillsOnce) {
    LoadSkills();
    manager().SetAsControllingManager();
    manager().SetSpeedUpdateNeeded();
    EXPECT_TRUE(warrior->IsSkillSpeedUpdateNeeded());
    EXPECT_FALSE(warrior->IsSkillSpeedUpdateNeeded());
    // Its spawn names no record, so each activation leaves one failure line.
    Get("Records/SkillManager/LastBreath.dbr")->SetSkillLevel(1);
    // The spawn failure is counted once, so one death runs the on-death skill once.
    warrior->ImDying();
    EXPECT_EQ(tm.CountLog("Failed to spawn object (Records/SkillManager/Ghost.dbr)"), 1);
    // The skills stay with the character until it is destroyed.
    EXPECT_EQ(manager().GetSkillList().size(), 9u);
}

// Covers mastery and skill points, the masteries allowed, reclamation prices, and augments.
class SkillManagerPoints : public SkillManagerFixture {};

// The default skills loaded here stay out of every count below.
TEST_F(SkillManagerPoints, PointsLeaveOutDefaultsAndMasteriesCountWhenBought) {
    LoadSkills();
    manager().LoadDefaultSkills();
    // Warfare 1 (normal difficulty), Cleave 2.
    EXPECT_EQ(manager().GetNumMasteryPoints(), 1u);
    // Regular points are Cleave's 2. Warfare's 1 goes to mastery points instead.
    EXPECT_EQ(manager().GetNumRegularSkillPoints(), 2u);
    EXPECT_EQ(manager().GetNumOfNonMasterySkillsWithPoints(), 1u);
    std::vector<std::uint32_t> masteries;
    manager().GetSkillMasteries(masteries);
    EXPECT_EQ(masteries, Ids{7});

    manager().IncrementSkill(Id(kStorm), 1);
    manager().IncrementSkill(Id(kBolt), 3);
    // After the increments, regular points are Cleave's 10 plus Bolt's 3, making 13. Storm's 1
    // joins Warfare's 1 as mastery points. Cleave and Bolt are the two non-mastery skills with
    // points.
    manager().IncrementSkill(Id(kCleave), 50);  // held at its maximum, 10
    EXPECT_EQ(manager().GetSkillMasteriesActive(), 2u);
    masteries.clear();
    manager().GetSkillMasteries(masteries);
    EXPECT_EQ(masteries, (Ids{7, 4}));
    // Storm has no mastery above it, so it counts with the mastery points.
    EXPECT_EQ(manager().GetNumMasteryPoints(), 2u);
    EXPECT_EQ(manager().GetNumRegularSkillPoints(), 13u);
    EXPECT_EQ(manager().GetNumOfNonMasterySkillsWithPoints(), 2u);
}

// The threshold levels are used in order, at most one per call. A call unlocks the next mastery
// only if the given level reaches that entry's level.
TEST_F(SkillManagerPoints, MasteriesUnlockOneAtATimeUntilAZeroThreshold) {
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 0u);
    manager().UpdateMasteriesAllowed(1);
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 0u);
    manager().UpdateMasteriesAllowed(9);  // passes 2 and 8, unlocks one
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 1u);
    manager().UpdateMasteriesAllowed(9);
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 2u);
    // A 0 entry blocks the calls, so 50 adds nothing until the debug increment moves past it.
    manager().UpdateMasteriesAllowed(50);  // the 0 entry stops further masteries
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 2u);
    manager().DebugIncrementMasteriesAllowed();
    manager().UpdateMasteriesAllowed(50);  // past the 0: the 20 entry
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 4u);
    manager().UpdateMasteriesAllowed(50);  // every entry used
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 4u);
    // A 0 and then 30 are appended after every entry has been used. A call at level 30 then
    // unlocks one more.
    manager().AddMasteryAllowedIncrementLevel(0);
    manager().AddMasteryAllowedIncrementLevel(30);
    manager().UpdateMasteriesAllowed(30);
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 5u);
}

// The price per point goes up by tiers of ten points used: 100 for 0–9, 200 for 10–19, and 400
// from 20 on. Each point is charged at the tier it is taken from.
TEST_F(SkillManagerPoints, ReclamationIsPricedPerTierBothWays) {
    warrior->AddMoney(1000);
    EXPECT_EQ(manager().GetCurrentSkillReclamationCost(), 100u);
    test::SkillManagerTestAccess::SetReclamationPointsUsed(manager(), 9);
    EXPECT_EQ(manager().GetCurrentSkillReclamationCost(), 100u);
    EXPECT_TRUE(manager().UseReclamationPoints(2));  // 100 at 9, 200 at 10
    EXPECT_EQ(warrior->GetMoney(), 700u);
    EXPECT_EQ(manager().GetReclamationPointsUsed(), 11u);
    EXPECT_EQ(manager().GetCurrentSkillReclamationCost(), 200u);

    // Giving points back refunds each one at the tier it returns to: 200 for point 10 and 100 for
    // point 9, so the money is back to 1000.
    EXPECT_TRUE(manager().UseReclamationPoints(-2));  // 200 at 10, 100 at 9
    EXPECT_EQ(warrior->GetMoney(), 1000u);
    EXPECT_EQ(manager().GetReclamationPointsUsed(), 9u);

    test::SkillManagerTestAccess::SetReclamationPointsUsed(manager(), 19);
    // 200 + 400 * 2 = 1000 is affordable; one point more is not and changes nothing.
    EXPECT_FALSE(manager().UseReclamationPoints(4));
    EXPECT_EQ(manager().GetReclamationPointsUsed(), 19u);
    EXPECT_EQ(warrior->GetMoney(), 1000u);
    // From 19, three points cost 200 + 400 + 400, which is all of the 1000. A fourth would need
    // 400 more, and that failed call took nothing.
    EXPECT_TRUE(manager().UseReclamationPoints(3));
    EXPECT_EQ(warrior->GetMoney(), 0u);
    EXPECT_EQ(manager().GetCurrentSkillReclamationCost(), 400u);
    // Zero points is taken as done, with no charge.
    EXPECT_TRUE(manager().UseReclamationPoints(0));
    EXPECT_EQ(warrior->GetMoney(), 0u);
}

TEST_F(SkillManagerPoints, GivingBackNeverGoesBelowNoneAndShortCostListsAreSafe) {
    // Only one point is in use, so asking to give back three returns one. The count stops at 0.
    test::SkillManagerTestAccess::SetReclamationPointsUsed(manager(), 1);
    EXPECT_TRUE(manager().UseReclamationPoints(-3));
    EXPECT_EQ(manager().GetReclamationPointsUsed(), 0u);
    EXPECT_EQ(warrior->GetMoney(), 100u);  // only the one point bought back is refunded

    // An initialized manager whose record set no cost list prices every point at 0. It still takes
    // points for free.
    SkillManager bare;
    bare.Initialize(nullptr, warrior);
    EXPECT_EQ(bare.GetCurrentSkillReclamationCost(), 0u);
    EXPECT_TRUE(bare.UseReclamationPoints(2));
    EXPECT_EQ(warrior->GetMoney(), 100u);
    // Without a character a free reclamation is still taken.
    SkillManager orphan;
    EXPECT_TRUE(orphan.UseReclamationPoints(2));
    EXPECT_EQ(orphan.GetReclamationPointsUsed(), 2u);

    // More tiers than costs: the tiers past the list take the last cost.
    SkillManager shortList;
    shortList.Initialize(nullptr, warrior);
    // Here the cost list is read from a record, so tiers past its end reuse its last entry.
    LoadTable record =
        Singleton<ObjectManager>::Get().GetLoadTable("Records/SkillManager/ShortCosts.dbr");
    shortList.Load(record);
    test::SkillManagerTestAccess::SetReclamationPointsUsed(shortList, 25);
    EXPECT_EQ(shortList.GetCurrentSkillReclamationCost(), 150u);
    test::SkillManagerTestAccess::SetReclamationPointsUsed(shortList, 3);
    EXPECT_EQ(shortList.GetCurrentSkillReclamationCost(), 50u);
}

// Cleave has level 2 and the default attack has level 1 at normal difficulty. An all-skill augment
// of 2 raises each skill up to its ultimate level, and it leaves masteries alone.
TEST_F(SkillManagerPoints, AugmentsRaiseTheNamedSkillsOnly) {
    LoadSkills();
    manager().LoadDefaultSkills();
    Skill* cleave = Get(kCleave);
    Skill* echo = Get(kEcho);
    Skill* defaultAttack =
        Singleton<ObjectManager>::Get().GetObject<Skill>(manager().GetDefaultSkillId());
    manager().SetAllSkillAugment(2, "");
    EXPECT_EQ(cleave->GetCurrentLevel(), 4u);
    EXPECT_EQ(defaultAttack->GetCurrentLevel(), 1u);  // held at its ultimate level, 1
    EXPECT_TRUE(defaultAttack->IsAugmented());
    EXPECT_FALSE(Get(kWarfare)->IsAugmented());  // a mastery is never augmented
    // The record name passed with the removal is excepted from it: Cleave keeps its +2, and the
    // default attack loses its augment.
    manager().RemoveAllSkillAugment(2, kCleave);
    EXPECT_EQ(cleave->GetCurrentLevel(), 4u);
    EXPECT_FALSE(defaultAttack->IsAugmented());

    // A mastery augment raises only the skills under Warfare: Cleave goes from 2 + 2 + 5 to 9.
    // Storm has no mastery, so it is untouched.
    manager().SetMasteryAugment(kWarfare, 5);
    EXPECT_EQ(cleave->GetCurrentLevel(), 9u);
    manager().IncrementSkill(Id(kEcho), 1);
    EXPECT_EQ(echo->GetCurrentLevel(), 5u);  // 1 + 5, held at its maximum 5
    EXPECT_FALSE(Get(kStorm)->IsAugmented());
    manager().RemoveMasteryAugment(kWarfare, 5);
    // Removing the mastery augment and the all-skill augment brings Cleave back to its base level
    // of 2.
    manager().RemoveAllSkillAugment(2, "");  // takes what is left
    EXPECT_EQ(cleave->GetCurrentLevel(), 2u);

    // A single-skill augment finds its skill by the lowercase path. It is taken off again by the
    // path in its normal case.
    manager().SetSkillLevelAugment("records/skillmanager/cleave.dbr", 1);
    EXPECT_EQ(cleave->GetCurrentLevel(), 3u);
    manager().RemoveSkillLevelAugment(kCleave, 1);
    EXPECT_EQ(cleave->GetCurrentLevel(), 2u);
}

TEST_F(SkillManagerPoints, CharacterLevelsUnlockMasteriesThroughTheManager) {
    EXPECT_EQ(warrior->GetCharLevel(), 1u);
    // At level 1 no threshold is passed yet. Raising the character's level alone must reach the
    // manager and unlock a mastery.
    test::SetCharLevel(*warrior, 1);
    manager().UpdateMasteriesAllowed(warrior->GetCharLevel());
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 0u);
    warrior->IncrementCharLevel();
    EXPECT_EQ(manager().GetSkillMasteriesAllowed(), 1u);
}

// Records for the quiet-frame tests: two one-level weapon skills costing 10 mana, an owner for
// them, and an item record that makes a weapon.
constexpr const char* kQuiet = "Records/SkillManager/QuietFrame.dbr";
constexpr const char* kQuietSecond = "Records/SkillManager/QuietFrameSecond.dbr";
constexpr const char* kQuietOwner = "Records/SkillManager/QuietFrameOwner.dbr";
constexpr const char* kSword = "Records/Items/EpicSword.dbr";

// A frame that would change nothing is skipped; these check the test that says so against each
// thing the frame reads, and that the frame skipped owes the root exactly the walk's draws.
class SkillManagerQuietFrame : public SkillManagerFixture {
protected:
    // The owner lists both skills, but only the first has a level list. Loading two entries
    // therefore installs only the first.
    void SetUp() override {
        SkillManagerFixture::SetUp();
        auto& records = Singleton<RecordDatabase>::Get();
        for (const char* name : {kQuiet, kQuietSecond})
            ASSERT_TRUE(records.AddRecordText(name, R"({"Class": "Skill_AttackWeapon",
                "skillMaxLevel": 1, "skillManaCost": [10]})"));
        // The second is made without a level: not installed until a row adds it.
        ASSERT_TRUE(records.AddRecordText(kQuietOwner, R"({"Class": "Character",
            "skillName1": "Records/SkillManager/QuietFrame.dbr", "skillLevel1": [1, 1, 1],
            "skillName2": "Records/SkillManager/QuietFrameSecond.dbr"})"));
        manager().LoadSkills(kQuietOwner, 2);
        // A controlling manager, and mana held at 100, so the installed skill starts available
        // with nothing changing.
        manager().SetAsControllingManager();
        warrior->SubtractMana(0.0f);  // the vitals keep a mana set from now on
        warrior->SetCurrentMana(100.0f);
    }
    // Two frames: the first walks and marks the walk quiet, the second keeps it.
    void Settle() {
        // The first update walks and marks the walk quiet. The second finds nothing moved and
        // keeps the mark.
        manager().Update(100);
        manager().Update(100);
    }
    // The state of the engine's root random generator. The skip must move it just as a walk would.
    std::uint32_t RootState() { return gGameEngine->GetRandomGen().GetState(); }
    // Whether the cooldown had `left` ms to run; ended either way.
    static bool EndCooldownAt(Skill& skill, int left) {
        // This reads the remaining time before ending the cooldown. A running cooldown keeps every
        // frame busy, and ending it returns the next row to a quiet start.
        const bool at = skill.GetCooldownRemaining() == left;
        skill.EndCooldown();
        return at;
    }
};

// Each row settles, checks that the frame is quiet, records the attribute stamp, makes one change
// the frame reads, and checks that the frame is no longer quiet. Then one update must show the
// change.
TEST_F(SkillManagerQuietFrame, EachChangeTheFrameReadsEndsTheQuietFrame) {
    Skill* quiet = Get(kQuiet);
    ASSERT_NE(quiet, nullptr);
    ItemReplicaInfo swordRecord;
    swordRecord.baseName = kSword;
    Item* sword = Item::CreateItem(swordRecord);
    ASSERT_NE(sword, nullptr);
    const auto* weapon = dynamic_cast<const Weapon*>(sword);
    ASSERT_NE(weapon, nullptr);
    // The sword's type must differ from the generic type, so equipping it visibly changes the
    // right hand's reading.
    const Weapon_Type swordType = weapon->GetWeaponType();
    ASSERT_NE(swordType, SkillManager::kGenericWeapon);
    const auto rightWeapon = [&] {
        Weapon_Type right{};
        Weapon_Type left{};
        manager().GetWeaponTypes(right, left);
        return right;
    };
    // This is recorded before each row's change, so the attribute rows can tell whether the next
    // frame reworked attributes.
    std::uint32_t stamp = 0;

    // In this order: each row's change stays, and an item skill ends every quiet frame after it.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::function<bool()> seen;  // after the next frame
    } rows[] = {
        {"the attribute inputs", [&] { warrior->CharAttributeInputsChanged(); },
         [&] { return manager().GetSkillAttributesStamp() != stamp; }},
        {"the balance level", [&] { gGameEngine->SetGameBalanceLevel(1); },
         [&] { return manager().GetSkillAttributesStamp() != stamp; }},
        {"a sword in the right hand",
         [&] { warrior->AttachItemAction(sword->GetObjectId(), EquipLocation_RightHand); },
         [&] { return rightWeapon() == swordType; }},
        {"a bow in the hands", [&] { test::SetHandState(*warrior, 3); },
         [&] { return manager().IsRangedWeapon(); }},
        {"the mana", [&] { warrior->SetCurrentMana(5.0f); },
         [&] { return quiet->GetReason() == SkillReason::NotEnoughMana; }},
        // A running cooldown keeps the walk busy: each such row ends it once it was seen.
        {"a cooldown", [&] { quiet->ReplaceCooldownTime(1000.0f); },
         [&] { return EndCooldownAt(*quiet, 900); }},
        {"another active skill",
         [&] {
             // The second skill gets its cooldown before it is added, so its first walk already
             // ticks it to 900.
             Get(kQuietSecond)->ReplaceCooldownTime(1000.0f);
             manager().AddToActiveList(Get(kQuietSecond));
         },
         [&] { return EndCooldownAt(*Get(kQuietSecond), 900); }},
        {"an item skill", [&] { manager().AddItemSkill(quiet->GetObjectId(), 1); },
         [&] { return !manager().QuietFrameHolds(gGameEngine); }},
    };
    for (const auto& row : rows) {
        Settle();
        // Every change from earlier rows is still in place here. Settling again must reach quiet
        // for the row to test anything.
        ASSERT_TRUE(manager().QuietFrameHolds(gGameEngine)) << row.change;
        stamp = manager().GetSkillAttributesStamp();
        row.apply();
        EXPECT_FALSE(manager().QuietFrameHolds(gGameEngine)) << row.change;
        // Debug builds also abort where a frame called quiet changed anything.
        manager().Update(100);
        // One 100 ms frame has run since the change. The cooldown rows expect 900 and then end the
        // cooldown.
        EXPECT_TRUE(row.seen()) << row.change;
    }
}

// Adding the second skill makes at least two walked skills. A skipped frame must advance the root
// generator once per listed skill and keep the stamp.
TEST_F(SkillManagerQuietFrame, AQuietFrameDrawsOncePerWalkedSkill) {
    manager().AddToActiveList(Get(kQuietSecond));
    Settle();
    ASSERT_TRUE(manager().QuietFrameHolds(gGameEngine));
    const std::size_t walked = manager().GetActiveList().size();
    ASSERT_GE(walked, 2u);
    for (int frame = 0; frame < 3; ++frame) {
        // The expected state is found by stepping the current state forward once for each skill on
        // the active list.
        std::uint32_t expected = RootState();
        for (std::size_t i = 0; i < walked; ++i)
            expected = RandomUniform::NextState(expected);
        const std::uint32_t stamp = manager().GetSkillAttributesStamp();
        manager().Update(100);
        EXPECT_EQ(RootState(), expected) << frame;
        EXPECT_EQ(manager().GetSkillAttributesStamp(), stamp) << frame;
    }
}

// Each row fills one list the frame has to run, which ends the quiet frame. It then empties that
// list by some path, and after settling the frame must be quiet again with the buff gone and no
// pet waiting.
TEST_F(SkillManagerQuietFrame, AListTheFrameRunsEndsTheQuietFrameUntilItIsEmptyAgain) {
    constexpr const char* kWard = "Records/SkillManager/QuietWard.dbr";
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        kWard, R"({"Class": "SkillBuff_Passive", "skillMaxLevel": 3, "damageAbsorption": [5]})"));
    auto& objects = Singleton<ObjectManager>::Get();
    // A bare character object to queue as a pet. It is only queued and taken back, never placed.
    Character* pet = objects.CreateObject<Character>();
    ASSERT_NE(pet, nullptr);
    const auto give = [&](std::uint32_t level) {
        // A level of 0 removes the buff this call gave; any other level gives or replaces it.
        manager().CreateRemoveSkillBuff(0, kWard, level, "", 0, "", 0, 0, 0);
    };
    const auto replica = [&] {
        // A round trip that reads the buffs as replicas and writes them back. The buff is then set
        // from its replica before it is removed.
        std::vector<SkillManager::_SkillBuffReplica> replicas;
        manager().GetSkillBuffReplica(replicas);
        manager().SetSkillBuffReplica(replicas);
    };
    // Each row fills one of the lists the frame runs, then empties it by another path.
    const struct {
        const char* what;
        std::function<void()> fill;
        std::function<void()> empty;
    } rows[] = {
        {"a pet taken back", [&] { manager().PushPetInitialize(pet); },
         [&] { manager().PopPetInitialize(pet); }},
        {"a pet the frame starts", [&] { manager().PushPetInitialize(pet); }, [] {}},
        {"a buff removed", [&] { give(1); }, [&] { give(0); }},
        {"a buff replaced by its replica, then removed",
         [&] {
             give(2);
             replica();
         },
         [&] { give(0); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Settle();
        ASSERT_TRUE(manager().QuietFrameHolds(gGameEngine));
        row.fill();
        EXPECT_FALSE(manager().QuietFrameHolds(gGameEngine));
        // The second row's empty step does nothing: the pet stays queued until a frame starts it.
        row.empty();
        // Debug builds also abort where the mark disagrees with the lists.
        for (int frame = 0; frame < 3; ++frame)
            Settle();
        // Three settles, six updates in all: enough for the frame to drain whatever the row left
        // queued.
        EXPECT_FALSE(manager().IsSkillBuffActive(kWard));
        EXPECT_TRUE(manager().GetPetsToInitialize().empty());
        EXPECT_TRUE(manager().QuietFrameHolds(gGameEngine));
    }
}

}  // namespace
}  // namespace GAME::test
