/*
 * Checks how a character's bio keeps life and mana: regeneration from formulas, slow-heal and
 * drain pools, clamping at zero and at the totals, values that are not numbers, copies, saves and
 * replicas, record stores shared between characters, difficulty tiers, kept regeneration values,
 * and the skipped update of a settled character. Each test builds a TestMachine, makes characters
 * from a record, and advances game time with RunFrame in milliseconds. Expected numbers come from
 * the hero record as these tests read it: life 200, mana 100, strength 50, dexterity 40, life
 * regeneration 2 per second and mana regeneration 1 per second. A 100 ms frame therefore adds 0.2
 * life and 0.1 mana.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "CharacterTestSupport.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// A character of the hero record on a machine of its own.
class HeroBio : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test before its body runs, so the tests below can use hero
    // without checking it.
    void SetUp() override {
        hero = MakeCharacter(kHeroRecord);
        ASSERT_NE(hero, nullptr);
    }
    // Declared before hero and built first, so the machine exists before the character is made on
    // it.
    TestMachine tm;
    Character* hero = nullptr;
};

// One 100 ms frame lifts an untouched bio to 200 life and 100 mana. A 50-point hit brings life to
// 150. Ten more frames add 2 life, and the Regeneration stat records the same 2.
TEST_F(HeroBio, FollowsItsTotalsUntilTaintedThenRegeneratesFromTheFormulas) {
    CharacterBio& bio = hero->GetCharacterBio();
    EXPECT_TRUE(bio.HasLifeRegenFormula());
    RunFrame(*hero, 100);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 200.0f);
    EXPECT_FLOAT_EQ(hero->GetCurrentMana(), 100.0f);

    // The hit taints the bio, so from here on life follows regeneration rather than the total.
    hero->SubtractLife(50.0f, {PlayStatsDamageType::Attack, CombatAttributeType::Fire});
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 150.0f);
    // lifeRegen 2 per second over ten frames of 100 ms.
    for (int i = 0; i < 10; ++i)
        RunFrame(*hero, 100);
    EXPECT_NEAR(hero->GetCurrentLife(), 152.0f, 1e-3f);
    // The Regeneration play stat counts only life actually restored, 2 here, the same amount life
    // rose by.
    EXPECT_NEAR(hero->GetPlayStats().GetLifeHealed(PlayStatsLifeType::Regeneration), 2.0f, 1e-3f);
    // No game time passed: nothing regenerates.
    hero->UpdateSelf(0);
    // Both update paths run with zero elapsed time, and neither may add life.
    hero->PreAnimationUpdate(0);
    EXPECT_NEAR(hero->GetCurrentLife(), 152.0f, 1e-3f);
}

TEST_F(HeroBio, PoolsFeedAndDrainAtTheirRatesAndNeverPassTheTotals) {
    // The first frame brings the bio to its totals before the loss, so the numbers below start
    // from 200.
    RunFrame(*hero, 10);
    hero->SubtractLife(100.0f, {});
    // Over-storage 2: the pool holds at most 400.
    hero->AddLifeSlow(1000.0f, PlayStatsLifeType::Potion);
    // 1000 was offered, but the pool holds at most 2 × 200 = 400.
    EXPECT_FLOAT_EQ(hero->GetCharacterBio().GetSlowLifePool(), 400.0f);
    // Feed rate 2 s: 200 / 2000 per ms, 10 per 100 ms, plus 0.2 regeneration.
    RunFrame(*hero, 100);
    EXPECT_NEAR(hero->GetCurrentLife(), 110.2f, 1e-3f);
    // 400 − 10 fed out in the frame = 390.
    EXPECT_NEAR(hero->GetCharacterBio().GetSlowLifePool(), 390.0f, 1e-3f);
    // Thirty frames would feed another 300, but life stops at the total of 200.
    for (int i = 0; i < 30; ++i)
        RunFrame(*hero, 100);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 200.0f);

    // Mana spent leaves at the drain rate (1 s for the whole total).
    hero->SubtractMana(40.0f);
    RunFrame(*hero, 100);
    // The 40 spent goes into the drain pool, which empties at 100 / 1000 per ms, 10 per frame. 100
    // − 10 + 0.1 regeneration gives 90.1.
    EXPECT_NEAR(hero->GetCurrentMana(), 100.0f - 10.0f + 0.1f, 1e-3f);
    // 40 − 10 drained = 30 left in the pool.
    EXPECT_NEAR(hero->GetCharacterBio().GetManaDrainPool(), 30.0f, 1e-3f);
    // While omnipotent, spending mana adds nothing to the drain pool, so it stays at 30.
    hero->SetOmnipotent(true);
    hero->SubtractMana(50.0f);
    EXPECT_NEAR(hero->GetCharacterBio().GetManaDrainPool(), 30.0f, 1e-3f);
}

TEST_F(HeroBio, NegativeRegenerationNeverKillsAndTheDeadDoNotRegenerate) {
    CharacterBio& bio = hero->GetCharacterBio();
    RunFrame(*hero, 10);
    // Leaves 0.5 of the 200 total.
    bio.SubtractLife(199.5f);
    // A negative regeneration passes through the formula unchanged: −5 per second over 1 second
    // gives −5.
    EXPECT_FLOAT_EQ(bio.GetLifeRegenValue(-5.0f, 0.0f, 1.0f), -5.0f);
    hero->IncrementBaseAttribute(CharAttributeType::LifeRegen, -1000.0f);
    // One second at about −1000 per second would take far more than the 0.5 left, yet life is held
    // at 0.5 and the character lives.
    RunFrame(*hero, 1000);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 0.5f);
    // The whole-number reading of 0.5 life is 1, not 0.
    EXPECT_EQ(hero->GetCurrentLifeInt(), 1);
    // 0.5 − 5 leaves life at or below zero, and the whole-number reading becomes 0.
    bio.SubtractLife(5.0f);
    EXPECT_EQ(hero->GetCurrentLifeInt(), 0);
    hero->IncrementBaseAttribute(CharAttributeType::LifeRegen, 2000.0f);
    // Net regeneration is now about +1000 per second, but a dead character regains nothing.
    RunFrame(*hero, 1000);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 0.0f);
}

TEST_F(HeroBio, WholeLifePastTheIntRangeIsHeldAtItsTop) {
    // 5e9 is beyond the largest int, about 2.1e9.
    hero->IncrementBaseAttribute(CharAttributeType::Life, 5e9f);
    RunFrame(*hero, 10);
    ASSERT_GT(hero->GetCurrentLife(), 4e9f);
    // The whole-number reading saturates at the int maximum rather than wrapping.
    EXPECT_EQ(hero->GetCurrentLifeInt(), std::numeric_limits<int>::max());
}

// A regeneration formula of 0 / 0 (per level, for a creature of level 0 without regeneration)
// is not a number: it regenerates nothing instead of leaving life and mana not a number for good.
TEST(CharacterBio, ARegenerationThatIsNotANumberRegeneratesNothing) {
    TestMachine tm;
    auto& records = Singleton<RecordDatabase>::Get();
    // Replaces the regeneration record so that both formulas divide by charLevel.
    ASSERT_TRUE(records.AddRecordText(CharacterBio::kRegenRecord,
                                      R"({"lifeRegenEquation": "lifeRegen*[elapsedTime/charLevel]",
            "manaRegenEquation": "manaRegen*[elapsedTime/charLevel]"})"));
    // A record with level 0, which makes the formulas' division undefined.
    ASSERT_TRUE(records.AddRecordText(
        "Records/Test/Unlevelled.dbr",
        R"({"Class": "Character", "characterLife": 100, "characterMana": 50, "charLevel": 0})"));
    Character* creature = MakeCharacter("Records/Test/Unlevelled.dbr");
    ASSERT_NE(creature, nullptr);
    RunFrame(*creature, 100);
    // 100 → 70 life and 50 → 30 mana. Both stay there for the 2 seconds that follow.
    creature->SubtractLife(30.0f, {});
    creature->SubtractMana(20.0f);
    for (int i = 0; i < 20; ++i)
        RunFrame(*creature, 100);
    EXPECT_FLOAT_EQ(creature->GetCurrentLife(), 70.0f);
    EXPECT_FLOAT_EQ(creature->GetCurrentMana(), 30.0f);
    // The potential must stay finite as well, not just the values read above.
    EXPECT_TRUE(std::isfinite(creature->GetCharacterBio().GetLifePotential()));
}

// Reductions of the mana reserve that add up past 100 % free the whole reserve and no more: the
// reserve does not turn into mana above the total.
class ReservingHero : public Character {
public:
    // Every equipment pass adds a reserve of 20 and a 150 % reduction of it, more than the whole
    // reserve.
    void GetEquipCharAttributes(CharAttributeAccumulator& accumulator) override {
        accumulator.AddValue(CharAttributeType::ManaLimitReserve, 20.0f);
        accumulator.AddValue(CharAttributeType::ManaLimitReserveReduction, 150.0f);
    }
};

TEST(CharacterBio, AReserveReducedPastItsWholeFreesNoManaAboveTheTotal) {
    TestMachine tm;
    auto hero = std::make_unique<ReservingHero>();
    // Built by hand, so it is loaded from the hero record's table and initialised before its first
    // frame.
    hero->Load(Singleton<ObjectManager>::Get().GetLoadTable(kHeroRecord));
    hero->InitialUpdate();
    RunFrame(*hero, 10);
    // A zero spend touches mana without lowering it, so regeneration now decides mana.
    hero->SubtractMana(0.0f);
    for (int i = 0; i < 10; ++i)
        RunFrame(*hero, 1000);
    // A 150 % reduction of 20 clamps the reserve at 0 instead of going negative.
    EXPECT_FLOAT_EQ(hero->GetCharacterBio().GetManaReserve(), 0.0f);
    // The freed reserve lifts mana to the limit and no further.
    EXPECT_FLOAT_EQ(hero->GetCurrentMana(), hero->GetManaLimit());
}

// Placed and brought to life, a character may be touched in its first frame before its first
// update: it starts from its totals, not from nothing.
TEST(CharacterBio, ATouchBeforeTheFirstUpdateStartsFromTheTotals) {
    // Each row is a touch applied before any update, with the life and mana expected after one 100
    // ms frame. Mana spent: 100 − 40 into the drain pool, 10 drained + 0.1 regenerated → 90.1.
    const struct {
        const char* what;
        void (*touch)(Character&);
        float life;
        float mana;
    } touches[] = {
        {"hit", [](Character& c) { c.SubtractLife(50.0f, {}); }, 150.0f, 100.0f},
        {"mana spent", [](Character& c) { c.SubtractMana(40.0f); }, 200.0f, 90.1f},
        {"empty bonus", [](Character& c) { c.TakeBonus(Bonus(), false, 0); }, 200.0f, 100.0f},
    };
    for (const auto& c : touches) {
        SCOPED_TRACE(c.what);
        // A fresh machine and hero per row, so one touch cannot affect the next.
        TestMachine tm;
        Character* hero = MakeCharacter(kHeroRecord);
        ASSERT_NE(hero, nullptr);
        c.touch(*hero);
        RunFrame(*hero, 100);
        // A tolerance of 0.5 absorbs the 0.2 of regeneration in the hit row.
        EXPECT_NEAR(hero->GetCurrentLife(), c.life, 0.5f);
        EXPECT_NEAR(hero->GetCurrentMana(), c.mana, 0.5f);
    }
}

TEST_F(HeroBio, FractionsOfAZeroTotalStayFiniteAndCopiesOwnTheirFormulas) {
    CharacterBio& bio = hero->GetCharacterBio();
    // Life values of zero must not give a fraction that is not finite once the bio recomputes.
    test::SetLife(*hero, 0.0f, 0.0f);
    bio.BalanceHasChanged();
    RunFrame(*hero, 100);
    EXPECT_TRUE(std::isfinite(hero->GetCurrentLife()));
    // With 80 and 120, life must stay finite and at most 120.
    test::SetLife(*hero, 80.0f, 120.0f);
    bio.BalanceHasChanged();
    RunFrame(*hero, 100);
    EXPECT_TRUE(std::isfinite(hero->GetCurrentLife()));
    EXPECT_LE(hero->GetCurrentLife(), 120.0f);

    // Copy construction and copy assignment each give the new bio a formula of its own.
    auto copy = std::make_unique<CharacterBio>(bio);
    CharacterBio assigned;
    assigned = bio;
    EXPECT_TRUE(copy->HasLifeRegenFormula());
    EXPECT_FLOAT_EQ(copy->GetCurrentLife(), bio.GetCurrentLife());
    // The copy's formula reads the copy's variables, not the original's.
    EXPECT_FLOAT_EQ(copy->GetLifeRegenValue(3.0f, 0.0f, 2.0f), 6.0f);
    // Destroying the copy must leave the original's formula usable: 1 × 2 = 2.
    copy.reset();
    EXPECT_FLOAT_EQ(bio.GetLifeRegenValue(1.0f, 0.0f, 2.0f), 2.0f);
    // The assigned bio works alone as well: 1 × 4 = 4.
    EXPECT_FLOAT_EQ(assigned.GetLifeRegenValue(1.0f, 0.0f, 4.0f), 4.0f);
}

// A potion whose record gives its amounts as "nan" heals nothing, and its drinker still dies.
TEST_F(HeroBio, ABonusRecordsAmountsThatAreNotNumbersLeaveLifeAndManaNumbers) {
    // Every amount field holds "nan".
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Test/NanPotion.dbr",
                                                               R"({"Class": "OneShot_PotionHealth",
            "bonusLifePoints": "nan", "bonusLifePercent": "nan",
            "bonusManaPoints": "nan", "bonusManaPercent": "nan"})"));
    Bonus potion;
    potion.Load(Singleton<ObjectManager>::Get().GetLoadTable("Records/Test/NanPotion.dbr"));
    RunFrame(*hero, 10);
    // 150 life and 60 mana before the potion.
    hero->SubtractLife(50.0f, {});
    hero->SubtractMana(40.0f);
    // The potion is taken both slow and at once, so both paths meet the "nan" amounts.
    for (bool slow : {true, false})
        hero->TakeBonus(potion, slow, static_cast<int>(PlayStatsLifeType::Potion));
    RunFrame(*hero, 100);
    // 150 + 0.2 regeneration: the potion added nothing.
    EXPECT_NEAR(hero->GetCurrentLife(), 150.2f, 1e-3f);
    EXPECT_TRUE(std::isfinite(hero->GetCurrentMana()));
    hero->SubtractLife(1000.0f, {});
    // A 1000-point hit still kills; life that is not a number would fail this comparison.
    EXPECT_LE(hero->GetCurrentLife(), 0.0f);
}

TEST_F(HeroBio, BonusesSavesAndReplicasKeepTheBaseValues) {
    RunFrame(*hero, 10);
    // 200 → 170, so a 100-point potion can restore only 30.
    hero->SubtractLife(30.0f, {});
    Bonus potion;
    potion.lifePoints = 100.0f;
    hero->TakeBonus(potion, false, static_cast<int>(PlayStatsLifeType::Potion));
    // 170 + 100 is capped at the total of 200.
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 200.0f);
    // The stat counts the 30 restored, not the 100 offered.
    EXPECT_FLOAT_EQ(hero->GetPlayStats().GetLifeHealed(PlayStatsLifeType::Potion), 30.0f);

    IOStream out;
    // Saves the hero's bio into out for the loads below.
    hero->GetCharacterBio().StreamProperties(out);
    Character* other = MakeCharacter(kHeroRecord);
    // Strength becomes 57, and loading the save brings back the saved base of 50.
    other->IncrementBaseAttribute(CharAttributeType::Strength, 7.0f);
    IOStream in(out.GetBytes());
    other->GetCharacterBio().StreamProperties(in);
    CharacterBioReplicaInfo info;
    other->GetCharacterBio().GetCurrentBioStats(info);
    EXPECT_EQ(info.baseStrength, 50u);
    EXPECT_EQ(info.baseLife, 200u);

    // Zeros in a save leave the loaded values alone.
    IOStream zeros;
    zeros.BeginBlock("characterBio");
    // Five zero floats inside a characterBio block, read the same way as a real save.
    for (int i = 0; i < 5; ++i) {
        float zero = 0.0f;
        zeros.StreamFloat("temp", zero);
    }
    zeros.EndBlock();
    IOStream readZeros(zeros.GetBytes());
    other->GetCharacterBio().StreamProperties(readZeros);
    other->GetCharacterBio().GetCurrentBioStats(info);
    EXPECT_EQ(info.baseDexterity, 40u);

    // A replica carrying a current life, a taint flag and a base mana that differ from the bio's
    // own.
    info.currentLife = 17;
    info.tainted = true;
    info.baseMana = 130;
    other->GetCharacterBio().RestoreCurrentBioStats(info, true);
    CharacterBioReplicaInfo back;
    other->GetCharacterBio().GetCurrentBioStats(back);
    EXPECT_EQ(back.currentLife, 17u);
    EXPECT_EQ(back.baseMana, 130u);
    EXPECT_TRUE(back.tainted);

    // The totals follow base values restored or loaded after the sums were last worked out.
    RunFrame(*other, 10);
    // After a frame, the mana sum follows the restored base of 130.
    EXPECT_FLOAT_EQ(other->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Mana), 130.0f);
    info.baseStrength = 61;
    other->GetCharacterBio().RestoreCurrentBioStats(info, true);
    RunFrame(*other, 10);
    EXPECT_FLOAT_EQ(other->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Strength),
                    61.0f);
    // Reloading the first save puts strength back to its saved 50 over the restored 61.
    IOStream reload(out.GetBytes());
    other->GetCharacterBio().StreamProperties(reload);
    RunFrame(*other, 10);
    EXPECT_FLOAT_EQ(other->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Strength),
                    50.0f);
}

// Spent before the first frame (a driver's or a controller's click as the character enters),
// an attribute point leaves life and mana at their totals; spent later, it marks them touched.
TEST(CharacterBio, AnAttributeSpentBeforeTheFirstFrameLeavesLifeAndManaFull) {
    // A member-function pointer to the spend and the attribute it raises. Each runs once before
    // and once after InitialUpdate: 3 × 2 = 6 runs.
    const struct {
        void (Character::*spend)();
        CharAttributeType type;
    } spends[] = {{&Character::IncrementBaseStrength, CharAttributeType::Strength},
                  {&Character::IncrementBaseDexterity, CharAttributeType::Dexterity},
                  {&Character::IncrementBaseIntelligence, CharAttributeType::Intelligence}};
    for (const auto& c : spends)
        for (bool beforeInitialUpdate : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << beforeInitialUpdate);
            TestMachine tm;
            // Created without InitialUpdate, so a spend can come before it.
            auto* hero =
                Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(kHeroRecord);
            ASSERT_NE(hero, nullptr);
            // Two points: one spent in the case under test and one after the first frame.
            hero->GetExperienceLevelControl().AddModifierPoints(2);
            const float base = hero->GetCharacterBio().GetBaseCharAttribute(c.type);
            if (!beforeInitialUpdate)
                hero->InitialUpdate();
            (hero->*c.spend)();
            if (beforeInitialUpdate)
                hero->InitialUpdate();
            RunFrame(*hero, 100);
            EXPECT_GT(hero->GetCharacterBio().GetBaseCharAttribute(c.type), base);
            // Spent before or after InitialUpdate, the point leaves life at its total of 200 after
            // the first frame.
            EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 200.0f);
            EXPECT_FLOAT_EQ(hero->GetCurrentMana(), hero->GetManaLimit());
            EXPECT_GT(hero->GetCurrentMana(), 0.0f);
            (hero->*c.spend)();
            EXPECT_TRUE(hero->GetCharacterBio().GetTaintedBio());
        }
}

// A record's stores are loaded once and shared; a bio whose base values change takes a copy,
// the others keep the record's values. Setting what a bio already holds copies nothing.
TEST(CharacterBio, OneRecordsBiosShareTheirStoresUntilABaseValueChanges) {
    // Each row changes one bio and states whether that bio must leave the shared store, and the
    // strength and life it should then read.
    const struct {
        const char* what;
        void (*change)(CharacterBio&);
        bool copies;
        float strength;
        float life;
    } cases[] = {
        {"a point spent",
         [](CharacterBio& bio) { bio.IncrementBaseAttribute(CharAttributeType::Strength, 1.0f); },
         true, 51.0f, 200.0f},
        {"a vital set",
         [](CharacterBio& bio) { bio.SetBaseVital(CharAttributeType::Life, 250.0f); }, true, 50.0f,
         250.0f},
        {"the values it holds restored",
         [](CharacterBio& bio) {
             CharacterBioReplicaInfo info;
             bio.GetCurrentBioStats(info);
             bio.RestoreCurrentBioStats(info, true);
         },
         false, 50.0f, 200.0f},
        {"another strength restored",
         [](CharacterBio& bio) {
             CharacterBioReplicaInfo info;
             bio.GetCurrentBioStats(info);
             info.baseStrength = 61;
             bio.RestoreCurrentBioStats(info, true);
         },
         true, 61.0f, 200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestMachine tm;
        // Three heroes of one record. Only the middle one is changed.
        Character* heroes[] = {MakeCharacter(kHeroRecord), MakeCharacter(kHeroRecord),
                               MakeCharacter(kHeroRecord)};
        for (Character* hero : heroes)
            ASSERT_NE(hero, nullptr);
        const CharacterBio& first = heroes[0]->GetCharacterBio();
        CharacterBio& changed = heroes[1]->GetCharacterBio();
        // Before the change, the bio reads the record's store and not a copy.
        EXPECT_EQ(&changed.GetBaseStore(), &first.GetBaseStore());
        c.change(changed);
        for (Character* hero : heroes)
            RunFrame(*hero, 10);
        // SharesRecordBase and the store address must agree with each other.
        EXPECT_EQ(changed.SharesRecordBase(), !c.copies);
        EXPECT_EQ(&changed.GetBaseStore() != &first.GetBaseStore(), c.copies);
        EXPECT_FLOAT_EQ(changed.GetBaseCharAttribute(CharAttributeType::Strength), c.strength);
        EXPECT_FLOAT_EQ(changed.GetBaseCharAttribute(CharAttributeType::Life), c.life);
        // The copy keeps what the record gave otherwise.
        EXPECT_FLOAT_EQ(changed.GetBaseCharAttribute(CharAttributeType::Dexterity), 40.0f);
        // The untouched heroes keep the record's store and its values, whatever the middle one
        // did.
        for (Character* hero : {heroes[0], heroes[2]}) {
            const CharacterBio& bio = hero->GetCharacterBio();
            EXPECT_EQ(&bio.GetBaseStore(), &first.GetBaseStore());
            EXPECT_FLOAT_EQ(bio.GetBaseCharAttribute(CharAttributeType::Strength), 50.0f);
            EXPECT_FLOAT_EQ(bio.GetBaseCharAttribute(CharAttributeType::Life), 200.0f);
        }
        // Only the base store is copied. The defense store stays shared by every bio, the changed
        // one included.
        for (Character* hero : heroes)
            EXPECT_EQ(&hero->GetCharacterBio().GetDefenseStore(), &first.GetDefenseStore());
    }
}

// Loaded once, a record's bad fields are still reported for every character made from it, in
// the order of its own load.
TEST(CharacterBio, ARecordsBadFieldsAreReportedForEveryCharacterMadeFromIt) {
    TestMachine tm;
    // Both fields hold lists of text where numbers are expected.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/BadBio.dbr", R"({"Class": "Character", "characterLife": 90,
            "characterStrength": ["ten"], "defensiveFire": ["hot"]})"));
    // Clears earlier lines so that only the three makes below are counted.
    tm.ClearLog();
    const std::string strength = "\"characterStrength\" is not";
    const std::string fire = "\"defensiveFire\" is not";
    std::vector<Character*> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(MakeCharacter("Records/Test/BadBio.dbr"));
    std::vector<std::string> reported;
    // Walks the log in order and keeps each line that names one of the two fields.
    for (const test::LogLine& line : tm.Log())
        for (const std::string* field : {&strength, &fire})
            if (line.text.find(*field) != std::string::npos)
                reported.push_back(*field);
    // Both fields, in load order, for each of the three characters, though the record itself is
    // loaded once.
    EXPECT_EQ(reported, (std::vector<std::string>{strength, fire, strength, fire, strength, fire}));
    // The valid life field still loads despite the bad ones.
    EXPECT_FLOAT_EQ(made[2]->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Life),
                    90.0f);
}

// Bios sharing a record read its base sums at the game's difficulty; one that spent a point reads
// its own, which follow the difficulty as well.
TEST(CharacterBio, SharedAndOwnBaseSumsFollowTheDifficulty) {
    TestMachine tm;
    // Life has one value per difficulty; strength has one for all.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/Tiered.dbr", R"({"Class": "Character", "characterLife": [100, 200, 300],
            "characterStrength": 10})"));
    // Paired with ShutdownObjects at the end of the test.
    InitializeObjects();
    Character* shared[] = {MakeCharacter("Records/Test/Tiered.dbr"),
                           MakeCharacter("Records/Test/Tiered.dbr")};
    Character* spender = MakeCharacter("Records/Test/Tiered.dbr");
    // The spender leaves the shared store, yet its life must still follow the difficulty.
    spender->IncrementBaseAttribute(CharAttributeType::Strength, 1.0f);
    const struct {
        int difficulty;
        float life;
    } levels[] = {{1, 200.0f}, {0, 100.0f}, {2, 300.0f}, {5, 300.0f}, {0, 100.0f}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.difficulty);
        gGameEngine->SetGameDifficulty(c.difficulty);
        // A frame per character so each works out its sums at the new difficulty.
        for (Character* character : {shared[0], shared[1], spender})
            RunFrame(*character, 10);
        for (Character* character : {shared[0], shared[1], spender})
            EXPECT_FLOAT_EQ(
                character->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Life), c.life);
        for (Character* character : shared)
            EXPECT_FLOAT_EQ(
                character->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Strength),
                10.0f);
        EXPECT_FLOAT_EQ(
            spender->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Strength), 11.0f);
    }
    ShutdownObjects();
}

// A regeneration value is kept while the variables its formula reads stay the same: each change of
// one of them, the ones the update sets included, gives a fresh value. A formula naming an unknown
// variable is worked out (and logged) at every evaluation.
TEST(CharacterBio, KeptRegenerationFollowsEveryVariableItsFormulaReads) {
    TestMachine tm;
    // The life formula reads four variables. The mana formula names one that does not exist.
    constexpr const char* kRegen =
        "{\"lifeRegenEquation\": \"(lifeRegen*elapsedTime)+(intelligence*charLevel)\","
        " \"manaRegenEquation\": \"(manaRegen*elapsedTime)+(unknownName*1)\"}";
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(CharacterBio::kRegenRecord, kRegen));
    Character* hero = MakeCharacter(kHeroRecord);
    ASSERT_NE(hero, nullptr);
    CharacterBio& bio = hero->GetCharacterBio();
    ASSERT_TRUE(bio.HasLifeRegenFormula());
    RunFrame(*hero, 10);
    const float intelligence = bio.GetAttribute(CharAttributeType::Intelligence);
    const float level = static_cast<float>(hero->GetCharLevel());
    const struct {
        float regen, seconds, addedIntelligence;
    } steps[] = {{1.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {3.0f, 2.0f, 0.0f}, {3.0f, 5.0f, 0.0f},
                 {3.0f, 5.0f, 0.0f}, {3.0f, 5.0f, 4.0f}, {3.0f, 5.0f, 0.0f}, {1.0f, 2.0f, 0.0f}};
    float added = 0.0f;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.regen * step.seconds + step.addedIntelligence);
        if (step.addedIntelligence != 0.0f) {
            hero->IncrementBaseAttribute(CharAttributeType::Intelligence, step.addedIntelligence);
            added += step.addedIntelligence;
            // A frame so the intelligence sum includes the added points before the formula reads
            // it.
            RunFrame(*hero, 10);
        }
        EXPECT_FLOAT_EQ(bio.GetLifeRegenValue(step.regen, 0.0f, step.seconds),
                        step.regen * step.seconds + (intelligence + added) * level);
    }
    tm.ClearLog();
    // 2 × 3 = 6, so the unknown name adds 0.
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(bio.GetManaRegenValue(2.0f, 0.0f, 3.0f), 6.0f);
    const auto logged = std::count_if(tm.Log().begin(), tm.Log().end(), [](const LogLine& line) {
        return line.text.find("unknownName") != std::string::npos;
    });
    // Two evaluations give two log lines: a formula with an unknown name is not kept.
    EXPECT_EQ(logged, 2);
}

// A character standing at full life skips its update until something changes it: every change
// must reach the next frame as a full update would (a debug build also reruns a skipped update).
TEST(CharacterBio, EveryChangeReachesASettledCharacter) {
    // The change, the frame length in ms, and the expected life, mana and change in the
    // Regeneration stat. Pool filled: 150 + 10 fed + 0.2 = 160.2, and the stat counts 10.2.
    // Regeneration −12 over 1 s: 2 − 12 = −10 per second, giving 190.
    const struct Case {
        const char* name;
        void (*change)(Character&);
        int ms;
        float life, mana, healed;
    } cases[] = {
        {"life lost", [](Character& c) { c.GetCharacterBio().SubtractLife(50.0f); }, 100, 150.2f,
         100.0f, 0.2f},
        {"mana spent", [](Character& c) { c.GetCharacterBio().SubtractMana(40.0f); }, 100, 200.0f,
         90.1f, 0.0f},
        {"pool filled after a loss",
         [](Character& c) {
             c.GetCharacterBio().SubtractLife(50.0f);
             c.GetCharacterBio().AddLifeSlow(100.0f);
         },
         100, 160.2f, 100.0f, 10.2f},
        {"regeneration turned negative",
         [](Character& c) { c.IncrementBaseAttribute(CharAttributeType::LifeRegen, -12.0f); }, 1000,
         190.0f, 100.0f, -10.0f},
        {"longer frame after a loss", [](Character& c) { c.GetCharacterBio().SubtractLife(50.0f); },
         1000, 152.0f, 100.0f, 2.0f},
        {"values reloaded after a loss",
         [](Character& c) {
             c.GetCharacterBio().SubtractLife(50.0f);
             c.GetCharacterBio().ReloadValues();
         },
         100, 200.0f, 100.0f, 0.0f},
        {"no time passes", [](Character&) {}, 0, 200.0f, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine tm;
        Character* hero = MakeCharacter(kHeroRecord);
        ASSERT_NE(hero, nullptr);
        CharacterBio& bio = hero->GetCharacterBio();
        // The bio is tainted, then three frames let the character settle at full life, where it
        // skips updates.
        RunFrame(*hero, 100);
        bio.BioIsTainted();
        for (int i = 0; i < 3; ++i)
            RunFrame(*hero, 100);
        ASSERT_FLOAT_EQ(hero->GetCurrentLife(), 200.0f);
        // The stat's value before the change, so only the change's frame is compared.
        const float healed = hero->GetPlayStats().GetLifeHealed(PlayStatsLifeType::Regeneration);
        c.change(*hero);
        // A 0 ms frame in the last row checks that a settled character stays as it was.
        RunFrame(*hero, c.ms);
        EXPECT_NEAR(hero->GetCurrentLife(), c.life, 1e-3f);
        EXPECT_NEAR(hero->GetCurrentMana(), c.mana, 1e-3f);
        EXPECT_NEAR(hero->GetPlayStats().GetLifeHealed(PlayStatsLifeType::Regeneration) - healed,
                    c.healed, 1e-3f);
    }
}
}  // namespace
}  // namespace GAME::test
