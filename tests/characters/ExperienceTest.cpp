/*
 * Checks how a character gains and loses experience, levels and points. The ExperienceLevelControl
 * takes its thresholds from the character's level record. EventCounter listens for named game
 * events so the tests can count skill-up and level-up events. Several tests add their own records
 * to RecordDatabase before MakeCharacter, to exercise bonuses, point ranges, a flat curve capped
 * at 1000 levels, and losses beyond the int range. The last test streams the level section from
 * one character into another and reads the level table dump through the log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CharacterTestSupport.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Engine/world/World.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/stats/PlayStats.h"
#include "Game/core/players/Bonus.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Counts the events of one name.
class EventCounter : public EventHandlerInterface {
public:
    // Registration lasts from construction to destruction, so only events raised while the counter
    // lives are counted. The name is kept so the counter unregisters under the same name.
    explicit EventCounter(const char* happening) : mName(GameEventName(happening)) {
        Singleton<EventManager>::Get().Register(mName, this);
    }
    ~EventCounter() override { Singleton<EventManager>::Get().UnRegister(mName, this); }
    // Only payloads carrying a character id are recorded; any other event of the name is ignored.
    void HandleEvent(const GameEvent* payload) override {
        if (const auto* id = dynamic_cast<const GameEvent_CharacterId*>(payload))
            ids.push_back(id->objectId);
    }
    std::vector<std::uint32_t> ids;

private:
    std::string mName;
};

// The test reads the thresholds as 100 per level: level 2 at 100, 3 at 200, 4 at 300, 5 at 400. A
// gain of 350 crosses three of them and lands on level 4. That yields 9 modifier points (3 per
// level) and 7 skill points (1 initial plus 2 per level). Each level raises one skill-up event,
// but the whole gain raises a single level-up event.
TEST(ExperienceLevels, OneGainCrossingThreeThresholdsRaisesThreeLevels) {
    TestMachine tm;
    Character* hero = MakeCharacter(kHeroRecord);
    ASSERT_NE(hero, nullptr);
    ExperienceLevelControl& levels = hero->GetExperienceLevelControl();
    EXPECT_EQ(levels.GetLastLevelExperience(), 0u);
    EXPECT_EQ(levels.GetNextLevelExperience(), 100u);
    EXPECT_EQ(hero->GetSkillPoints(), 1u);  // the level record's initial points

    EventCounter skillUps("PlayerSkillUp");
    EventCounter levelUps("PlayerLevelUp");
    RunFrame(*hero, 10);
    hero->SubtractLife(60.0f, {});
    hero->ReceiveExperience(350);
    EXPECT_EQ(hero->GetCharLevel(), 4u);
    EXPECT_EQ(hero->GetExperiencePoints(), 350u);
    EXPECT_EQ(hero->GetModifierPoints(), 9u);
    EXPECT_EQ(hero->GetSkillPoints(), 7u);
    EXPECT_EQ(skillUps.ids.size(), 3u);
    ASSERT_EQ(levelUps.ids.size(), 1u);
    EXPECT_EQ(levelUps.ids[0], hero->GetObjectId());
    EXPECT_EQ(hero->GetPlayStats().GetExperienceGained(), 350u);
    EXPECT_EQ(hero->GetPlayStats().GetMaxLevel(), 4u);
    // A level refills life at once: the other machines apply a kill's experience by packet,
    // before or after their update of the character.
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), hero->GetLifeLimit());
    RunFrame(*hero, 10);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), hero->GetLifeLimit());

    // At the maximum level experience stops at the last threshold.
    hero->ReceiveExperience(10000);
    EXPECT_EQ(hero->GetCharLevel(), 5u);
    EXPECT_EQ(hero->GetExperiencePoints(), 400u);
    EXPECT_TRUE(levels.IsMaxLevel());
}

// The record adds a level-up sound and effect to the hero. Effects are counted as children
// attached to the hero.
TEST(ExperienceLevels, ALevelGainedAloudShowsItsEffectAndABonusItsOwn) {
    TestMachine tm;
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Characters/LoudHero.dbr",
        R"({"Class": "Character", "characterLife": 200,
            "levelFileName": "Records/Characters/HeroLevels.dbr",
            "levelUpSound": "Records/Test/Sound/Pak.dbr", "levelUpFx": "Records/Fx/AbsFireSmall.dbr"})"));
    Character* hero = MakeCharacter("Records/Characters/LoudHero.dbr");
    ASSERT_NE(hero, nullptr);
    // Effects show in the world only.
    Region* region = World::Get().AddRegion(std::make_unique<Region>("Hall"));
    World::Get().AddEntity(hero, WorldCoords(region, Coords::Identity()), true);
    const std::size_t before = hero->GetAttachedChildren().size();
    // Without a level, and for a quiet level, nothing shows.
    hero->ReceiveExperience(10);
    hero->IncrementCharLevel();
    ASSERT_EQ(hero->GetCharLevel(), 2u);
    EXPECT_EQ(hero->GetAttachedChildren().size(), before);
    // The gain is exactly the distance to the next threshold, which gives level 3 and attaches one
    // effect entity.
    hero->ReceiveExperience(hero->GetExperienceLevelControl().GetNextLevelExperience() -
                            hero->GetExperiencePoints());
    ASSERT_EQ(hero->GetCharLevel(), 3u);
    ASSERT_EQ(hero->GetAttachedChildren().size(), before + 1);
    EXPECT_NE(
        Singleton<ObjectManager>::Get().GetObject<EffectEntity>(hero->GetAttachedChildren().back()),
        nullptr);
    // The sound is the local main player's only.
    SoundPak* sound = hero->GetSoundPak(Character::LevelUpSound);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetPlayCount(), 0u);

    // A bonus naming an effect attaches a second child.
    Bonus shown;
    shown.effectName = "Records/Fx/AbsFireSmall.dbr";
    hero->TakeBonus(shown, false, 0);
    EXPECT_EQ(hero->GetAttachedChildren().size(), before + 2);
}

// A character whose equipment grants an experience bonus.
class BoostedHero : public Character {
public:
    // The bonus percent is added as IncreasedExperience from equipment.
    void GetEquipCharAttributes(CharAttributeAccumulator& accumulator) override {
        accumulator.AddValue(CharAttributeType::IncreasedExperience, bonus);
    }
    // A source that changes says so, as worn items do.
    void SetBonus(float value) {
        // CharAttributeInputsChanged flags the inputs as changed. The tests follow each SetBonus
        // with a RunFrame before receiving experience.
        bonus = value;
        CharAttributeInputsChanged();
    }
    float bonus = 0.0f;
};

TEST(ExperienceLevels, BonusesPenaltiesAndDeathLossesStayInRange) {
    TestMachine tm;
    auto boosted = std::make_unique<BoostedHero>();
    boosted->Load(Singleton<ObjectManager>::Get().GetLoadTable(kHeroRecord));
    boosted->InitialUpdate();
    BoostedHero* hero = boosted.get();
    // With +50 %, a gain of 100 becomes 150, which passes the level 2 threshold of 100. At -250 %
    // the gain becomes 0, not negative.
    hero->SetBonus(50.0f);
    RunFrame(*hero, 10);
    hero->ReceiveExperience(100);
    EXPECT_EQ(hero->GetExperiencePoints(), 150u);
    EXPECT_EQ(hero->GetCharLevel(), 2u);
    // A penalty beyond -100 % takes the whole gain and no more.
    hero->SetBonus(-250.0f);
    RunFrame(*hero, 10);
    hero->ReceiveExperience(100);
    EXPECT_EQ(hero->GetExperiencePoints(), 150u);
    hero->SetBonus(0.0f);
    RunFrame(*hero, 10);

    ExperienceLevelControl& levels = hero->GetExperienceLevelControl();
    EXPECT_EQ(hero->GetCharLevel(), 2u);
    // Losing 500 from 150 stops at level 2's floor of 100. Raising the level directly then sets
    // experience to level 3's threshold of 200.
    levels.LoseExperience(500);
    EXPECT_EQ(hero->GetExperiencePoints(), 100u);

    hero->IncrementCharLevel();
    EXPECT_EQ(hero->GetCharLevel(), 3u);
    EXPECT_EQ(hero->GetExperiencePoints(), 200u);

    const std::uint32_t points = hero->GetModifierPoints();
    const float strength = hero->GetTotalCharAttribute(CharAttributeType::Strength);
    // One point buys +4 strength, which shows after a frame. Once the points are spent on life,
    // further strength and life increments change nothing.
    hero->IncrementBaseStrength();
    RunFrame(*hero, 10);
    EXPECT_EQ(hero->GetModifierPoints(), points - 1);
    EXPECT_FLOAT_EQ(hero->GetTotalCharAttribute(CharAttributeType::Strength), strength + 4.0f);
    while (hero->GetModifierPoints() > 0)
        hero->IncrementBaseLife();
    RunFrame(*hero, 10);
    const float life = hero->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Life);
    hero->IncrementBaseStrength();
    hero->IncrementBaseLife();
    RunFrame(*hero, 10);
    EXPECT_FLOAT_EQ(hero->GetCharacterBio().GetBaseCharAttribute(CharAttributeType::Life), life);

    // Subtracting a skill point at zero leaves zero rather than wrapping.
    while (hero->GetSkillPoints() > 0)
        levels.SubtractSkillPoint();
    levels.SubtractSkillPoint();
    EXPECT_EQ(hero->GetSkillPoints(), 0u);

    // The reward adds 30 gold, 2 skill points and 1 attribute point, with no experience.
    Bonus reward;
    reward.experience = 0;
    reward.gold = 30;
    reward.skillPoints = 2;
    reward.attributePoints = 1;
    hero->TakeBonus(reward, false, 0);
    EXPECT_EQ(hero->GetMoney(), 30u);
    EXPECT_EQ(hero->GetSkillPoints(), 2u);
    EXPECT_EQ(hero->GetModifierPoints(), 1u);
}

// Without a level record, 70 + 30 accumulate to 100 and the level stays 3. A gain of the full
// uint32 range saturates instead of wrapping.
TEST(ExperienceLevels, WithoutALevelRecordExperienceAccumulatesAndNoLevelIsGained) {
    TestMachine tm;
    Character* brute = MakeCharacter("Records/Characters/Brute.dbr");
    ASSERT_NE(brute, nullptr);
    EXPECT_EQ(brute->GetCharLevel(), 3u);  // difficulty 0 of the list
    brute->ReceiveExperience(70);
    brute->ReceiveExperience(30);
    EXPECT_EQ(brute->GetExperiencePoints(), 100u);
    EXPECT_EQ(brute->GetCharLevel(), 3u);
    // Past the top of the range it stays there instead of wrapping round to almost nothing.
    brute->ReceiveExperience(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(brute->GetExperiencePoints(), std::numeric_limits<std::uint32_t>::max());
}

// Points per level below zero give none rather than a fortune; piled past the top, they stay
// there rather than wrap round to a few.
TEST(ExperienceLevels, PointsPerLevelStayWithinTheirRange) {
    constexpr std::uint32_t kTop = std::numeric_limits<std::uint32_t>::max();
    const struct {
        const char* points;
        std::uint32_t expected;
    } rows[] = {{"-3", 0u}, {"2000000000", kTop}};
    for (const auto& row : rows) {
        TestMachine tm;
        auto& records = Singleton<RecordDatabase>::Get();
        ASSERT_TRUE(records.AddRecordText(
            "Records/Characters/Levels.dbr",
            std::string(R"({"characterModifierPoints": )") + row.points +
                R"(, "skillModifierPoints": )" + row.points +
                R"(, "experienceLevelEquation": "playerLevel*100", "maxPlayerLevel": 5})"));
        ASSERT_TRUE(records.AddRecordText(
            "Records/Characters/Hero.dbr",
            R"({"Class": "Character", "levelFileName": "Records/Characters/Levels.dbr"})"));
        Character* hero = MakeCharacter("Records/Characters/Hero.dbr");
        ASSERT_NE(hero, nullptr);
        hero->ReceiveExperience(350);
        ASSERT_EQ(hero->GetCharLevel(), 4u);
        EXPECT_EQ(hero->GetModifierPoints(), row.expected) << row.points;
        EXPECT_EQ(hero->GetSkillPoints(), row.expected) << row.points;
    }
}

// The flat equation "1" lets a gain of 5 pass every threshold. The 3e9 maximum is held at 1000 and
// logged once. With one skill point per level, levels 2..1000 give 999.
TEST(ExperienceLevels, AFlatCurveToABillionLevelsStopsAtTheLimit) {
    // Every level is climbed in turn: a flat curve climbed a billion in one gain.
    TestMachine tm;
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText(
        "Records/Characters/FlatLevels.dbr",
        R"({"experienceLevelEquation": "1", "maxPlayerLevel": 3e9, "skillModifierPoints": 1})"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/Characters/FlatHero.dbr",
        R"({"Class": "Character", "levelFileName": "Records/Characters/FlatLevels.dbr"})"));
    Character* hero = MakeCharacter("Records/Characters/FlatHero.dbr");
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->GetExperienceLevelControl().GetMaxLevel(), 1000u);
    hero->ReceiveExperience(5);
    EXPECT_EQ(hero->GetCharLevel(), 1000u);
    EXPECT_EQ(hero->GetSkillPoints(), 999u);
    EXPECT_EQ(tm.CountLog("FlatLevels.dbr): \"maxPlayerLevel\" is 3000000000; held at 1000"), 1);
}

// Level 2's floor is 100. 4000000000 - 1000000000 leaves 3000000000, which is beyond int32.
// 4000000000 - 3999999999 would leave 1, so the result is held at the floor. Three losses of
// 1000000000 in the statistic would pass -3000000000, so it stops at the int32 minimum.
TEST(ExperienceLevels, LossesPastTheIntRangeNeitherWrapNorGoBelowTheLevel) {
    TestMachine tm;
    Character* hero = MakeCharacter(kHeroRecord);
    ASSERT_NE(hero, nullptr);
    ExperienceLevelControl& levels = hero->GetExperienceLevelControl();
    levels.SetLevel(2);  // its floor is 100
    const struct {
        std::uint32_t had, lost, left;
    } cases[] = {{4000000000u, 1000000000u, 3000000000u}, {4000000000u, 3999999999u, 100}};
    for (const auto& c : cases) {
        levels.SetExperiencePoints(c.had);
        levels.LoseExperience(c.lost);
        EXPECT_EQ(hero->GetExperiencePoints(), c.left) << c.had << " - " << c.lost;
    }
    // The statistic counts down and stops at the bottom of its range.
    PlayStats stats;
    for (int death = 0; death < 3; ++death)
        stats.LoseExperience(1000000000u);
    EXPECT_EQ(stats.GetExperienceLost(), std::numeric_limits<std::int32_t>::min());
}

// A gain of 230 reaches level 3, with 6 modifier points and 5 skill points. StreamProperties
// writes into the output stream and reads from the input stream. Using it on other with hero's
// bytes carries all four values across.
TEST(ExperienceLevels, SaveSectionRoundTripsAndTheTableDumps) {
    TestMachine tm;
    Character* hero = MakeCharacter(kHeroRecord);
    ASSERT_NE(hero, nullptr);
    hero->ReceiveExperience(230);
    IOStream out;
    hero->GetExperienceLevelControl().StreamProperties(out);
    Character* other = MakeCharacter(kHeroRecord);
    IOStream in(out.GetBytes());
    other->GetExperienceLevelControl().StreamProperties(in);
    EXPECT_EQ(other->GetCharLevel(), 3u);
    EXPECT_EQ(other->GetExperiencePoints(), 230u);
    EXPECT_EQ(other->GetModifierPoints(), 6u);
    EXPECT_EQ(other->GetSkillPoints(), 5u);

    // The dump logs a header and one row per level. The row for level 5 and its 400 threshold is
    // matched with the same field widths.
    hero->GetExperienceLevelControl().DumpLevelTable();
    EXPECT_EQ(tm.CountLog("Level                       Experience"), 1);
    char line[64];
    std::snprintf(line, sizeof line, "%3d                              %8d", 5, 400);
    EXPECT_EQ(tm.CountLog(line), 1);
}

}  // namespace
}  // namespace GAME::test
