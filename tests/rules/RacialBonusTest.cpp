/*
 * Checks a racial bonus loaded from a record: its percent damage per level, how damage and defense
 * bonuses are added for a list of target races, that an empty path, an empty record and an absent
 * record all give no object, and the description lines for one level and for the step to the next
 * level.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Game/rules/RacialBonus.h"
#include "Game/rules/RacialBonusRaces.h"
#include "rules/AttributeTestRecords.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

TEST(RacialBonus, MatchesExactRacesOnlyAndAddsOnce) {
    TestMachine tm;
    std::unique_ptr<RacialBonus> bonus(
        RacialBonus::CreateFromFile("Records/Attributes/RacialBonus.dbr"));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->GetPercentDamage(0), 0.0f);
    EXPECT_EQ(bonus->GetPercentDamage(1), 10.0f);
    EXPECT_EQ(bonus->GetPercentDamage(3), 30.0f);
    // The test expects level 7 to give the same 30 as level 3, while level 0 gives nothing.
    EXPECT_EQ(bonus->GetPercentDamage(7), 30.0f);

    RacialBonus_Damage damage;
    // Both races are listed, yet at level 2 the percent is 20 and not twice that: one bonus per
    // call, however many races match.
    bonus->ContributeDamage({"Beastman", "Undead"}, damage, 2);
    EXPECT_EQ(damage.percent, 20.0f);
    EXPECT_EQ(damage.absolute, 5.0f);
    // Differently cased race names leave the percent at 20, so races match only by exact spelling.
    bonus->ContributeDamage({"undead", "BEASTMAN"}, damage, 2);
    EXPECT_EQ(damage.percent, 20.0f);
    RacialBonus_Defense defense;
    bonus->ContributeDefense({"Beastman"}, defense, 3);
    EXPECT_EQ(defense.percent, 0.0f);
    EXPECT_EQ(defense.absolute, 6.0f);
}

TEST(RacialBonus, EmptyOrMissingRecordsGiveNoBonus) {
    TestMachine tm;
    EXPECT_EQ(RacialBonus::CreateFromFile(""), nullptr);
    EXPECT_EQ(RacialBonus::CreateFromFile("Records/Attributes/Empty.dbr"), nullptr);
    EXPECT_EQ(RacialBonus::CreateFromFile("Records/Attributes/NoSuchRecord.dbr"), nullptr);
}

TEST(RacialBonus, DescriptionLinesPerValueAndRace) {
    TestMachine tm;
    test::LoadAttributeTexts();
    // Each race maps to a plural text tag, which gives the "Beastmen" of the lines below.
    SetMonsterRaceTagPluralSource(
        [](const std::string& race) { return "tagRace" + race + "Plural"; });
    std::unique_ptr<RacialBonus> bonus(
        RacialBonus::CreateFromFile("Records/Attributes/RacialBonus.dbr"));
    ASSERT_NE(bonus, nullptr);
    std::vector<GameTextLine> lines;
    bonus->GetUIDisplayText(1, GameTextClass_SkillStatsCurrent, lines);
    std::vector<std::wstring> texts;
    for (const auto& line : lines) {
        EXPECT_EQ(line.textClass, GameTextClass_SkillStatsCurrent);
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::wstring>{
                         L"+10% Damage to Undead", L"+10% Damage to Beastmen",
                         L"+5 Damage to Undead", L"+5 Damage to Beastmen",
                         L"4 Less Damage from Undead", L"4 Less Damage from Beastmen"}));

    lines.clear();
    bonus->GetUINextParameterText(2, 3, GameTextClass_SkillStatsNext, lines);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, L"+30% Damage to Undead");
    EXPECT_EQ(lines[3].text, L"6 Less Damage from Beastmen");
    lines.clear();
    bonus->GetUINextParameterText(3, 4, GameTextClass_SkillStatsNext, lines);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace GAME::test
