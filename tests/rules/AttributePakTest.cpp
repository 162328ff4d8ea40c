/*
 * Tests AttributePak and the equipment attribute stores by loading attribute records, then
 * checking the display text, accumulated values and cost dumps they produce. Each test builds its
 * own TestMachine first. Any test that reads display text calls LoadAttributeTexts before any text
 * is created. EquipmentReport feeds one seeded generator to four stores and flattens their text
 * and cost dumps into a single list. Two machines given the same seed must produce identical
 * lists, and a different seed must change the list.
 */
#include <gtest/gtest.h>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/rules/AttributePak.h"
#include "Game/rules/CharAttributeAccumulator.h"
#include "Game/rules/CharAttributeStore.h"
#include "Game/rules/CostInfo.h"
#include "Game/rules/DefenseAttributeRootAccess.h"
#include "Game/rules/DefenseAttributeStore.h"
#include "Game/rules/SkillAttribute.h"
#include "Game/rules/combat/CombatAttribute.h"
#include "Game/rules/combat/CombatAttributeAccumulator.h"
#include "Game/rules/damage/RetaliationAttributeStore.h"
#include "rules/AttributeTestRecords.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Narrows each localized line for comparison with plain literals, keeping the input order.
std::vector<std::string> Texts(const std::vector<GameTextLine>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.push_back(LocalizationManager::ToChar(line.text));
    return texts;
}

// Same conversion for raw wide-string lists, which the stores' CreateText methods fill.
std::vector<std::string> Texts(const std::vector<std::wstring>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.push_back(LocalizationManager::ToChar(line));
    return texts;
}

// The indices fix the section order: damage at 0, defense at 1–2, retaliation at 3, character at
// 4–5, skill at 6. The assertions are listed out of order on purpose, so a reordering fails on a
// named slot.
TEST(AttributePak, DisplayOrderIsDamageDefenseRetaliationCharacterSkill) {
    TestMachine tm;
    LoadAttributeTexts();
    AttributePak pak;
    pak.LoadFromDatabase("Records/Attributes/SkillPack.dbr");
    // Loading by database path keeps the path as the record name. Loading from a table, as in the
    // next test, leaves the name empty.
    EXPECT_EQ(pak.GetRecordName(), "Records/Attributes/SkillPack.dbr");
    std::vector<GameTextLine> lines;
    // The requested text class must reach every line, not just the first.
    pak.GetUIDisplayText(1, GameTextClass_ItemBonuses, lines);
    for (const auto& line : lines)
        EXPECT_EQ(line.textClass, GameTextClass_ItemBonuses);
    const auto texts = Texts(lines);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "5-9 Fire Damage");
    EXPECT_EQ(texts[3], "3-4 Cold Retaliation");
    EXPECT_EQ(texts[1], "30 Armor");
    EXPECT_EQ(texts[2], "50% Chance of +15% Poison Resistance");
    EXPECT_EQ(texts[4], "+5 Strength");
    EXPECT_EQ(texts[5], "+10% Attack Speed");
    EXPECT_EQ(texts[6], "25% Chance of -5% Energy Cost");
}

TEST(AttributePak, DefenseOnlyPackShowsTheDefenseStoreAlone) {
    TestMachine tm;
    LoadAttributeTexts();
    AttributePak pak;
    pak.LoadFromTable(Record("Records/Attributes/SkillPack.dbr"));
    pak.LoadFromTable(Record("Records/Attributes/DefenseOnly.dbr"));  // replaces every store
    EXPECT_TRUE(pak.GetRecordName().empty());
    std::vector<GameTextLine> lines;
    // Only the three DefenseOnly lines appear, so nothing from the earlier SkillPack load remains.
    pak.GetUIDisplayText(1, GameTextClass_Default, lines);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"+12% Lightning Resistance",
                                                      "+10% Lightning Resistance Bonus",
                                                      "30% Freeze Reduction"}));
}

// One retaliation call must add both payloads and modifiers, with no separate modifier call
// needed.
TEST(AttributePak, RetaliationAddsDamageAndModifiersInOneCall) {
    TestMachine tm;
    AttributePak pak;
    pak.LoadFromTable(Record("Records/Attributes/RetaliationOther.dbr"));
    CombatAttributeAccumulator accumulator;
    accumulator.SetSeed(5);
    pak.GetRetaliationAttributes(accumulator, 1);
    EXPECT_EQ(accumulator.GetDamagePayloads().size(), 4u);
    EXPECT_EQ(accumulator.GetDamageModifiers().size(), 2u);

    CombatAttributeAccumulator offensive;
    pak.GetOffensiveDamageAttributes(offensive, 1);
    pak.GetOffensiveModifierAttributes(offensive, 1);
    // A pure retaliation record adds no offensive damage, even with both offensive getters called.
    EXPECT_TRUE(offensive.GetDamagePayloads().empty());
}

// Level 2 doubles the SkillPack character values: Strength goes from +5 at level 1 to 10, and the
// attack speed modifier from 10 to 20.
TEST(AttributePak, AccumulatesEveryStoreAtTheGivenLevel) {
    TestMachine tm;
    AttributePak pak;
    pak.LoadFromTable(Record("Records/Attributes/SkillPack.dbr"));
    CharAttributeAccumulator character;
    pak.GetCharAttributes(character, 2);
    EXPECT_EQ(character.GetValue(CharAttributeType::Strength), 10.0f);
    EXPECT_EQ(character.GetModifier(CharAttributeType::BaseAttackSpeed), 20.0f);
    CombatAttributeAccumulator defense;
    defense.SetSeed(3);
    pak.GetDefenseAttributes(defense, 2);
    EXPECT_FALSE(defense.GetDefensePayloads().empty());
    CombatAttributeAccumulator damage;
    damage.SetSeed(3);
    // Damage is taken at level 1 here, where the one payload is the 5–9 Fire entry shown in the
    // display test.
    pak.GetOffensiveDamageAttributes(damage, 1);
    ASSERT_EQ(damage.GetDamagePayloads().size(), 1u);
    EXPECT_EQ(damage.GetDamagePayloads()[0]->GetType(), CombatAttributeType::Fire);
}

// Everything an item shows and costs, loaded from our records with one seeded generator.
std::vector<std::string> EquipmentReport(TestMachine& tm, std::uint32_t seed) {
    // Text lookups need the attribute strings loaded before any CreateText below.
    LoadAttributeTexts();
    // Pins the absorption that the defense store reads to 0.5, so defense text and costs don't
    // depend on other state.
    SetRootArmorDefensiveAbsorptionSource([] { return 0.5f; });
    const LoadTable helm = Record("Records/Attributes/Helm.dbr");
    const LoadTable prefix = Record("Records/Attributes/PrefixStout.dbr");
    const LoadTable suffix = Record("Records/Attributes/SuffixEmbers.dbr");
    // One generator is shared by all four stores. The Load calls draw from it in order (character,
    // skill, retaliation, defense), so reordering them shifts every jittered value in the report.
    RandomUniform random;
    random.Seed(seed);
    CharAttributeStore_Equipment character;
    SkillAttributeStore_Equipment skill;
    RetaliationAttributeStore_Equipment retaliation;
    DefenseAttributeStore_Equipment defense;
    character.SetRandomGen(&random);
    skill.SetRandomGen(&random);
    retaliation.SetRandomGen(&random);
    defense.SetRandomGen(&random);
    character.Load(helm, &prefix, &suffix, true);
    skill.Load(helm, &prefix, &suffix, true);
    retaliation.Load(helm, &prefix, &suffix, true);
    // Only the defense store takes a body region. Head is used for a helm.
    defense.Load(helm, &prefix, &suffix, true, CombatAttributeRegion::Head);

    std::vector<std::string> report;
    // Appends converted lines in call order, so the report's order is the order of the CreateText
    // calls below.
    auto add = [&](const std::vector<std::wstring>& lines) {
        for (const auto& line : Texts(lines))
            report.push_back(line);
    };
    TextList first, second;
    character.CreateText(first, second, 1);
    add(first);
    add(second);
    std::vector<std::wstring> skillLines;
    skill.CreateText(skillLines, 1);
    add(skillLines);
    DamageTextList one, two, three;
    retaliation.CreateText(one, two, three, 1);
    add(one);
    add(two);
    add(three);
    DefenseTextList base, attributes;
    defense.CreateText(base, attributes, 1);
    add(base);
    add(attributes);

    CostInfo_CharacterAttributes characterCost;
    CostInfo_SkillAttributes skillCost;
    CostInfo_RetaliationAttributes retaliationCost;
    CostInfo_DefenseAttributes defenseCost;
    character.GetCostInfo(characterCost);
    skill.GetCostInfo(skillCost);
    retaliation.GetCostInfo(retaliationCost);
    defense.GetCostInfo(defenseCost);
    // The Dump methods write to the machine log rather than returning text. The log is cleared
    // first so only the four dumps are captured.
    tm.ClearLog();
    characterCost.Dump();
    skillCost.Dump();
    retaliationCost.Dump();
    defenseCost.Dump();
    for (const auto& line : tm.Log())
        report.push_back(line.text);
    return report;
}

// OnMachine runs each report on its own machine. Equality shows the result depends only on the
// records and the seed.
TEST(AttributePakRecords, EquipmentRecordLoadsTheSameOnTwoMachines) {
    TestMachine first, second;
    const std::vector<std::string> a =
        OnMachine(first, [&] { return EquipmentReport(first, 1337); });
    const std::vector<std::string> b =
        OnMachine(second, [&] { return EquipmentReport(second, 1337); });
    EXPECT_EQ(a, b);
    // Seed 1337: the character, skill, retaliation and defense lines, then the cost dumps.
    const std::vector<std::string> expected = {
        "+19 Strength",
        "+5 Dexterity",
        "+40 Health",
        "+10% Total Speed",
        "-2 Level Requirement",
        "-8% Recharge",
        "50% Chance of -5% Recharge",
        "-3% Energy Cost",
        "10-21 Physical Retaliation",
        "10-20 Physical Retaliation",
        "40 Armor",
        "+11 Armor",
        "+14% Fire Resistance",
        "+5% Fire Resistance",
        "+7% Cold Resistance",
        "25% Chance of 20% Stun Reduction",
        "Character Cost Attributes",
        "   primaryAtt     (24.000000)   primaryAttCount       (2)",
        "   secondaryAtt   (40.000000)   secondaryAttCount     (1)",
        "   bonus          (2.000000)   bonusCount            (1)",
        "   attackSpeedMod (20.000000)   attackSpeedModCount   (2)",
        "   otherSpeedMod  (10.000000)   otherSpeedModCount    (1)",
        "Skill Cost Attributes",
        "   bonus       = 8.000000",
        "   bonusCount  = 2",
        "Retaliation Cost Attributes",
        "   avgBonus        = 30.500000",
        "   count           = 2",
        "Defense Cost Attributes",
        "   armor           = 51.000000",
        "   base            = 31.000000",
        "   count           = 5",
    };
    // The cost figures follow from the lines above. primaryAtt 24 is Strength 19 plus Dexterity 5.
    // secondaryAtt 40 is Health. bonus 2 is the level requirement. The total speed of 10 is booked
    // as 20 over two attack speeds and 10 as one other speed. avgBonus 30.5 is the midpoints 15.5
    // and 15 of the two retaliation ranges. armor 51 is 40 plus 11.
    EXPECT_EQ(a, expected);

    // A fresh machine with seed 7 must differ, showing the expected list really depends on the
    // draws.
    TestMachine other;
    std::vector<std::string> c = OnMachine(other, [&] { return EquipmentReport(other, 7); });
    EXPECT_NE(c, a);  // another seed moves the jittered values
}

// The character record feeds two stores. Bio puts every line in the second list. The defense store
// puts resistances in its attributes list and nothing that this test checks in its base list.
TEST(AttributePakRecords, CharacterAndSkillRecordsLoadIntoTheirStores) {
    TestMachine tm;
    LoadAttributeTexts();
    const LoadTable character = Record("Records/Attributes/Character.dbr");
    CharAttributeStore_Bio bio;
    bio.Load(character);
    DefenseAttributeStore_Character resistances;
    resistances.Load(character);
    TextList first, second;
    bio.CreateText(first, second, 2);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(Texts(second),
              (std::vector<std::string>{"+50 Strength", "+45 Dexterity", "+400 Health",
                                        "+1.5 Health Regeneration", "+100 Energy", "100 Run Speed",
                                        "+90 Offensive Ability"}));
    DefenseTextList base, attributes;
    resistances.CreateText(base, attributes, 2);
    EXPECT_EQ(Texts(attributes),
              (std::vector<std::string>{"+5% Physical Resistance", "+20% Fire Resistance"}));

    AttributePak pak;
    pak.LoadFromDatabase("Records/Attributes/SkillPack.dbr");
    std::vector<GameTextLine> lines;
    // At level 2 the per-level values rise: 30 to 40 armor, 3–4 to 6–8 cold, +5 to +10 strength,
    // 10% to 20% attack speed, and −5% to −10% energy. The fire range and the poison chance stay
    // the same.
    pak.GetUIDisplayText(2, GameTextClass_SkillStatsCurrent, lines);
    EXPECT_EQ(Texts(lines),
              (std::vector<std::string>{"5-9 Fire Damage", "40 Armor",
                                        "50% Chance of +15% Poison Resistance",
                                        "6-8 Cold Retaliation", "+10 Strength", "+20% Attack Speed",
                                        "25% Chance of -10% Energy Cost"}));

    CostInfo_DefenseAttributes cost;
    // The cost reports 30 armor, the level-1 figure, not the 40 shown at level 2. So GetCostInfo
    // takes no level.
    pak.GetDefenseStore().GetCostInfo(cost);
    tm.ClearLog();
    cost.Dump();
    std::vector<std::string> dump;
    for (const auto& line : tm.Log())
        dump.push_back(line.text);
    EXPECT_EQ(dump, (std::vector<std::string>{
                        "Defense Cost Attributes", "   armor           = 30.000000",
                        "   base            = 7.500000", "   count           = 2"}));
}

}  // namespace
}  // namespace GAME::test
