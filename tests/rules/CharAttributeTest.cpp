/*
 * Tests character attributes from the raw math upward: jitter and scale through a probe subclass,
 * accumulator modifiers, the total-speed fan-out, per-level values, and the Bio, Equipment and
 * skill stores. Expected jitter is computed by replaying a second generator with the same seed.
 * Each Draw call must mirror one draw of the code under test, in the same order. Comparing
 * generator states afterwards proves the exact number of draws. Tests that load records build a
 * TestMachine first, and those that make text also load the attribute strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/rules/CharAttribute.h"
#include "Game/rules/CharAttributeAccumulator.h"
#include "Game/rules/CharAttributeStore.h"
#include "Game/rules/CostInfo.h"
#include "rules/AttributeTestRecords.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The generator's draws replayed by hand, for the expected jitter.
int Draw(RandomUniform& replay, int spread) {
    // Returns one integer in [-spread, spread]. Calls must follow the tested code's draw order, or
    // the replay generator falls out of step.
    return replay.IGenerate(-spread, spread);
}

// Exposes the protected Jitter and Scale so the math can be tested without a store. The type and
// names passed to the base constructor are fixed placeholders.
struct JitterProbe : CharAttributeVal {
    JitterProbe() : CharAttributeVal(CharAttributeType::Strength, "probe", "probe") {}
    using CharAttribute::Jitter;
    using CharAttribute::Scale;
};

// 15% of 90 is 13.5, so each of the 50 draws uses spread 13. The first assertion checks every
// value against the replay.
TEST(CharAttributeMath, JitterSpreadsByTheTruncatedPercentAndAtLeastOne) {
    TestMachine tm;
    RandomUniform random, replay;
    random.Seed(77);
    replay.Seed(77);
    for (int i = 0; i < 50; ++i) {
        const float jittered = JitterProbe::Jitter(90.0f, 15.0f, random);
        EXPECT_EQ(jittered, 90.0f + static_cast<float>(Draw(replay, 13)));  // 13.5 truncates
        EXPECT_LE(std::abs(jittered - 90.0f), 13.0f);
    }
    // A percentage of 0 still spreads by one (the generator's rounding never reaches -1).
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        const float jittered = JitterProbe::Jitter(10.0f, 0.0f, random);
        EXPECT_EQ(jittered, 10.0f + static_cast<float>(Draw(replay, 1)));
        seen.insert(jittered);
    }
    EXPECT_TRUE(seen.count(10.0f) && seen.count(11.0f));
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](float v) { return v >= 9 && v <= 11; }));
}

// 20% of 0.5 truncates to a spread of 0, which is raised to 1. The test expects 1.5 only for a
// draw of 1. A draw of 0 or −1 leaves 0.5 as it is.
TEST(CharAttributeMath, SmallResultsKeepTheValueAndZeroDrawsNothing) {
    TestMachine tm;
    RandomUniform random, replay;
    random.Seed(5);
    replay.Seed(5);
    for (int i = 0; i < 100; ++i) {
        const int r = Draw(replay, 1);
        const float jittered = JitterProbe::Jitter(0.5f, 20.0f, random);
        EXPECT_EQ(jittered, r == 1 ? 1.5f : 0.5f);
    }
    // The generator state is captured so the test can show that a value of 0 consumes no draw.
    const auto state = random.GetState();
    EXPECT_EQ(JitterProbe::Jitter(0.0f, 50.0f, random), 0.0f);
    EXPECT_EQ(random.GetState(), state);
}

// The increase is truncated toward zero: 50% of 7 is 3.5, which becomes 3, giving 10. For −7 the
// increase is −3, giving −10.
TEST(CharAttributeMath, ScalingTruncatesTheIncrease) {
    EXPECT_EQ(JitterProbe::Scale(7.0f, 50.0f), 10.0f);
    EXPECT_EQ(JitterProbe::Scale(-7.0f, 50.0f), -10.0f);
    EXPECT_EQ(JitterProbe::Scale(100.0f, 20.0f), 120.0f);  // single precision keeps 20
}

// A share past the integer range (a broken record) must neither wrap nor overflow.
TEST(CharAttributeMath, HugeValuesJitterAndScaleWithoutWrapping) {
    TestMachine tm;
    RandomUniform random;
    random.Seed(3);
    // 20% of 1e12 would be 2e11. The 2.2e9 bound sits just above the 32-bit int maximum, so the
    // spread must stay within int range.
    for (int i = 0; i < 20; ++i) {
        const float jittered = JitterProbe::Jitter(1e12f, 20.0f, random);
        EXPECT_LE(std::fabs(jittered - 1e12f), 2.2e9f);
        const float negative = JitterProbe::Jitter(-1e12f, 20.0f, random);
        EXPECT_LE(std::fabs(negative + 1e12f), 2.2e9f);
    }
    // Scaling stays in floating point, so huge values scale by the full percentage.
    EXPECT_FLOAT_EQ(JitterProbe::Scale(1e12f, 20.0f), 1.2e12f);
    EXPECT_FLOAT_EQ(JitterProbe::Scale(-1e12f, 50.0f), -1.5e12f);
    EXPECT_EQ(JitterProbe::Scale(-7.0f, 50.0f), -10.0f);
}

// The percentage applies to the value's magnitude and is added: −20 plus 50% of 20 gives −10, and
// 20 plus 10 gives 30. Clear resets both values and modifiers.
TEST(CharAttributeAccumulator, ModifiersWorkOnTheMagnitude) {
    CharAttributeAccumulator accumulator;
    accumulator.AddValue(CharAttributeType::Life, -20.0f);
    accumulator.AddModifier(CharAttributeType::Life, 50.0f);
    EXPECT_FLOAT_EQ(accumulator.GetValue(CharAttributeType::Life), -10.0f);
    accumulator.AddValue(CharAttributeType::Mana, 20.0f);
    accumulator.AddModifier(CharAttributeType::Mana, 50.0f);
    EXPECT_FLOAT_EQ(accumulator.GetValue(CharAttributeType::Mana), 30.0f);
    EXPECT_FLOAT_EQ(accumulator.GetModifier(CharAttributeType::Mana), 50.0f);
    accumulator.Clear();
    EXPECT_EQ(accumulator.GetValue(CharAttributeType::Mana), 0.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::Life), 0.0f);
}

// A total speed of 10 adds 10 to each of the four speed modifiers and nothing to TotalSpeed
// itself.
TEST(CharAttribute, TotalSpeedFansOutToTheFourSpeeds) {
    CharAttributeMod_TotalSpeed total;
    total.SetBaseValue(10.0f);
    CharAttributeAccumulator accumulator;
    total.AddToAccumulator(accumulator, 1);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::RunSpeed), 10.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::AttackSpeed), 10.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::BaseAttackSpeed), 10.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::SpellCastSpeed), 10.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::TotalSpeed), 0.0f);

    // Attack speed 5 reaches AttackSpeed and BaseAttackSpeed (10 + 5 = 15) but not SpellCastSpeed,
    // which stays at 10.
    CharAttributeMod_AttackSpeed attack;
    attack.SetBaseValue(5.0f);
    attack.AddToAccumulator(accumulator, 1);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::AttackSpeed), 15.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::BaseAttackSpeed), 15.0f);
    EXPECT_EQ(accumulator.GetModifier(CharAttributeType::SpellCastSpeed), 10.0f);

    // The single total-speed value is booked twice under attack speed (20, count 2) and once under
    // other speed (10, count 1).
    CostInfo_CharacterAttributes cost;
    total.GetCostInfo(cost);
    EXPECT_EQ(cost.attackSpeedMod, 20.0f);
    EXPECT_EQ(cost.attackSpeedModCount, 2);
    EXPECT_EQ(cost.otherSpeedMod, 10.0f);
    EXPECT_EQ(cost.otherSpeedModCount, 1);
}

// Level 0 must add nothing to any type from 1 upward. Level 7 is past the record's last level but
// still yields Life 500, which repeats the last entry. GetBaseValue still reports the base of 300.
TEST(CharAttribute, PerLevelValuesRepeatTheLastAndLevelZeroIsNothing) {
    TestMachine tm;
    CharAttributeStore_Bio bio;
    bio.Load(Record("Records/Attributes/Character.dbr"));
    CharAttributeAccumulator accumulator;
    bio.AddToAccumulator(accumulator, 0);
    for (unsigned type = 1; type < kCharAttributeTypeCount; ++type)
        EXPECT_EQ(accumulator.GetValue(static_cast<CharAttributeType>(type)), 0.0f);
    bio.AddToAccumulator(accumulator, 7);
    EXPECT_EQ(accumulator.GetValue(CharAttributeType::Life), 500.0f);
    EXPECT_EQ(accumulator.GetValue(CharAttributeType::Dexterity), 45.0f);
    EXPECT_EQ(bio.GetBaseValue(CharAttributeType::Life), 300.0f);
}

// Intelligence keeps its slot in the list even though its record holds a single 0.
TEST(CharAttributeStore, BioKeepsItsFiveBasicsEvenWhenEmpty) {
    TestMachine tm;
    CharAttributeStore_Bio bio;
    bio.Load(Record("Records/Attributes/Character.dbr"));
    std::vector<CharAttributeType> types;
    for (const auto& attribute : bio.GetAttributes())
        types.push_back(attribute->GetType());
    using T = CharAttributeType;
    EXPECT_EQ(types, (std::vector<T>{T::Strength, T::Intelligence, T::Dexterity, T::Life,
                                     T::LifeRegen, T::Mana, T::RunSpeed, T::OffensiveAbility}));
    EXPECT_FALSE(bio.GetAttributes()[1]->IsNotEmpty());  // a single 0 counts as nothing

    bio.SetBaseValue(CharAttributeType::Intelligence, 33.0f);
    EXPECT_EQ(bio.GetBaseValue(CharAttributeType::Intelligence), 33.0f);
    // DodgePercent has no slot in Bio, so setting it logs once, with the type's number in the
    // message, and reading it back gives 0.
    bio.SetBaseValue(CharAttributeType::DodgePercent, 3.0f);
    EXPECT_EQ(tm.CountLog("CharAttributeStore_Bio: Could not find type (21) to set base values"),
              1);
    EXPECT_EQ(bio.GetBaseValue(CharAttributeType::DodgePercent), 0.0f);
}

// The replays below must follow the store's draw order exactly. The state check after them proves
// that no other draw happened.
TEST(CharAttributeStore, EquipmentLoadsInOrderWithJitterFromTheStoreGenerator) {
    TestMachine tm;
    LoadAttributeTexts();
    const LoadTable helm = Record("Records/Attributes/Helm.dbr");
    const LoadTable prefix = Record("Records/Attributes/PrefixStout.dbr");
    const LoadTable suffix = Record("Records/Attributes/SuffixEmbers.dbr");
    RandomUniform random, replay;
    random.Seed(4242);
    replay.Seed(4242);
    CharAttributeStore_Equipment store;
    store.SetRandomGen(&random);
    store.Load(helm, &prefix, &suffix, false);

    // Strength: the prefix's 6 jitters by its own 10 percent (spread 1) while loading, then
    // the base 12 by 20 percent (spread 2).
    const float prefixStrength = 6.0f + static_cast<float>(Draw(replay, 1));
    const float baseStrength = 12.0f + static_cast<float>(Draw(replay, 2));
    // Dexterity exists only through the suffix, whose jitter of 0 still spreads by one; its
    // empty per-level list draws nothing.
    const float suffixDexterity = 5.0f + static_cast<float>(Draw(replay, 1));
    // Life is never jittered; the total speed modifier by 20 percent of 10 (spread 2).
    const float totalSpeed = 10.0f + static_cast<float>(Draw(replay, 2));
    // Matching states prove exactly four draws, in the order replayed above.
    EXPECT_EQ(random.GetState(), replay.GetState());

    using T = CharAttributeType;
    std::vector<T> types;
    for (const auto& attribute : store.GetAttributes())
        types.push_back(attribute->GetType());
    // BaseAttackSpeed comes first even though it is unset, and LevelReqReduction comes last.
    EXPECT_EQ(types, (std::vector<T>{T::BaseAttackSpeed, T::Strength, T::Dexterity, T::Life,
                                     T::TotalSpeed, T::LevelReqReduction}));

    CharAttributeAccumulator accumulator;
    store.AddToAccumulator(accumulator, 1);
    EXPECT_EQ(accumulator.GetValue(T::Strength), baseStrength + prefixStrength);
    EXPECT_EQ(accumulator.GetValue(T::Dexterity), suffixDexterity);
    EXPECT_EQ(accumulator.GetValue(T::Life), 40.0f);
    EXPECT_EQ(accumulator.GetModifier(T::RunSpeed), totalSpeed);

    TextList first, second;
    store.CreateText(first, second, 1);
    // The unset base attack speed yields a placeholder line in the first list. Every other line
    // goes to the second list.
    EXPECT_EQ(first, (TextList{L"Attack Speed Unknown"}));
    ASSERT_EQ(second.size(), 5u);
    // The text shows the jittered sum cast to int. Index 3, the total speed line, is not checked.
    EXPECT_EQ(second[0], L"+" + std::to_wstring(static_cast<int>(baseStrength + prefixStrength)) +
                             L" Strength");
    EXPECT_EQ(second[1], L"+" + std::to_wstring(static_cast<int>(suffixDexterity)) + L" Dexterity");
    EXPECT_EQ(second[2], L"+40 Health");
    EXPECT_EQ(second[4], L"-2 Level Requirement");

    CostInfo_CharacterAttributes cost;
    store.GetCostInfo(cost);
    // primaryAtt sums Strength and Dexterity, so the count is 2. Life alone is secondary at 40,
    // and bonus 2 comes from the level requirement.
    EXPECT_EQ(cost.primaryAtt, baseStrength + prefixStrength + suffixDexterity);
    EXPECT_EQ(cost.primaryAttCount, 2);
    EXPECT_EQ(cost.secondaryAtt, 40.0f);
    EXPECT_EQ(cost.bonus, 2.0f);
    EXPECT_EQ(cost.attackSpeedModCount, 2);
    EXPECT_EQ(cost.attackSpeedCount, 0);  // the unset base attack speed counts nothing
}

TEST(CharAttributeStore, ARandomizerWithoutJitterStillSpreadsByOneButOnlyWithAGenerator) {
    TestMachine tm;
    const LoadTable suffix = Record("Records/Attributes/SuffixEmbers.dbr");  // jitter 0, dex 5
    std::set<float> seen;
    // The suffix record is loaded both as a suffix and as a prefix. Each load draws once at spread
    // 1 even though its jitter is 0. Sixty seeds must show both 5 and 6, and every value must stay
    // within 4–6.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        RandomUniform random, replay;
        random.Seed(seed);
        replay.Seed(seed);
        CharAttributeVal_Dexterity dexterity;
        dexterity.LoadSuffixTable(suffix, &random);
        dexterity.LoadPrefixTable(suffix, &random);
        const float suffixValue = 5.0f + static_cast<float>(Draw(replay, 1));
        const float prefixValue = 5.0f + static_cast<float>(Draw(replay, 1));
        EXPECT_EQ(dexterity.GetSuffixValue(), suffixValue);
        EXPECT_EQ(dexterity.GetPrefixValue(), prefixValue);
        EXPECT_EQ(random.GetState(), replay.GetState());
        seen.insert(suffixValue);
    }
    EXPECT_TRUE(seen.count(5.0f) && seen.count(6.0f));
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](float v) { return v >= 4 && v <= 6; }));
    // No generator: the record's value as it stands.
    CharAttributeVal_Dexterity plain;
    // With a null generator, no draw happens and the record value is kept.
    plain.LoadSuffixTable(suffix, nullptr);
    EXPECT_EQ(plain.GetSuffixValue(), 5.0f);
}

TEST(CharAttributeStore, SkillStoresSplitTheManaReserveOff) {
    TestMachine tm;
    LoadAttributeTexts();
    const LoadTable pack = Record("Records/Attributes/SkillPack.dbr");
    CharAttributeStore_Skill skill;
    skill.Load(pack);
    CharAttributeStore_SkillPenalty penalty;
    penalty.Load(pack);
    // SkillPack splits into two stores. The skill store holds Strength then AttackSpeed, and the
    // penalty store holds only ManaLimitReserve.
    ASSERT_EQ(skill.GetAttributes().size(), 2u);
    EXPECT_EQ(skill.GetAttributes()[0]->GetType(), CharAttributeType::Strength);
    EXPECT_EQ(skill.GetAttributes()[1]->GetType(), CharAttributeType::AttackSpeed);
    ASSERT_EQ(penalty.GetAttributes().size(), 1u);
    EXPECT_EQ(penalty.GetAttributes()[0]->GetType(), CharAttributeType::ManaLimitReserve);

    CostInfo_CharacterAttributes cost;
    penalty.GetCostInfo(cost);
    // The mana reserve adds nothing to the cost counts.
    EXPECT_EQ(cost.GetTotalCount(), 0);

    TextList first, second;
    // Going from level 1 to 2 lists the level-2 values. Between levels 3 and 4 the test expects no
    // lines at all.
    skill.CreateNextText(first, second, 1, 2);
    EXPECT_EQ(second, (TextList{L"+10 Strength", L"+20% Attack Speed"}));
    second.clear();
    skill.CreateNextText(first, second, 3, 4);
    EXPECT_TRUE(second.empty());

    // Scaling by 50% truncates the increase: level-3 Strength 15 gains 7 (7.5 cut down), giving
    // 22.
    skill.ScaleAttributes(50.0f);
    CharAttributeAccumulator accumulator;
    skill.AddToAccumulator(accumulator, 3);
    EXPECT_EQ(accumulator.GetValue(CharAttributeType::Strength), 22.0f);  // 15 + 7
}

}  // namespace
}  // namespace GAME::test
