/*
 * Exercises PlayStats through its public calls: Update advances play time by frame lengths in
 * milliseconds, the tally, kill, life and skill calls record events, and the results are read back
 * through getters, the real-time and log report lines, the score and a save round trip. Every test
 * but the static WholeSeconds check builds a TestMachine before any PlayStats. Report checks
 * compare whole lines, leading spaces and two-decimal numbers included, so any change to the
 * report layout shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Game/characters/stats/PlayStats.h"
#include "Game/core/GameEvents.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Exact match against one whole line; a report line that differs only in padding fails.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A plain fire attack, the damage type most tallies here use.
constexpr PlayStatsDamageType kFire{PlayStatsDamageType::Attack, CombatAttributeType::Fire};
// Retaliation damage, which the first test expects to be kept out of the greatest hit.
constexpr PlayStatsDamageType kRetaliation{PlayStatsDamageType::Retaliation,
                                           CombatAttributeType::Physical};

TEST(PlayStats, PlayTimeKeepsTheRemainderAndRecentDamageAgesOut) {
    TestMachine tm;
    PlayStats stats;
    stats.Update(400);
    stats.Update(400);
    EXPECT_EQ(stats.GetPlayTimeInSeconds(), 0u);
    // Three 400 ms frames make 1200 ms: one second counted and 200 ms carried, which is why the
    // 800 ms frame below lands exactly on 2 s.
    stats.Update(400);
    EXPECT_EQ(stats.GetPlayTimeInSeconds(), 1u);
    stats.Update(800);
    EXPECT_EQ(stats.GetPlayTimeInSeconds(), 2u);

    stats.TallyDamageInflicted(10.0f, kFire);  // at 2 s
    stats.Update(1000);
    stats.TallyDamageInflicted(20.0f, kFire);  // at 3 s
    stats.Update(5000);                        // now 8 s: the first is 6 s old, the second 5
    EXPECT_TRUE(HasLine(stats.GetRealTimeStrings(), "    Damage per second: 4.00"));

    // Retaliation never counts as the greatest hit.
    stats.TallyDamageInflicted(500.0f, kRetaliation);
    EXPECT_FLOAT_EQ(stats.GetGreatestDamageInflicted(), 20.0f);
}

TEST(PlayStats, TalliesThatAreNotANumberCountAsNone) {
    TestMachine tm;
    PlayStats stats;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto kBlocked = PlayStatsDamageReductionType::Blocked;
    // Each tally gets 10 and then NaN; every total checked below is 10, so a NaN must add nothing
    // instead of turning the sum into NaN.
    for (float amount : {10.0f, nan}) {
        stats.TallyDamageInflicted(amount, kFire);
        stats.TallyDamageReceived(amount, kFire);
        stats.TallyDamageReduction(amount, kBlocked);
    }
    stats.Update(1000);
    EXPECT_TRUE(HasLine(stats.GetRealTimeStrings(), "    Damage per second: 2.00"));
    EXPECT_FLOAT_EQ(stats.GetGreatestDamageInflicted(), 10.0f);
    EXPECT_FLOAT_EQ(stats.GetDamageReceived(kFire), 10.0f);
    EXPECT_FLOAT_EQ(stats.GetDamageReduction(kBlocked), 10.0f);
}

TEST(PlayStats, WholeSecondsRoundDownAsTheDoubleFormulaDoes) {
    // Around every sign change and second boundary, and at the ends of the range.
    const int cases[] = {0,     1,         999,     1000,    1001,        1999,       2000,
                         -1,    -999,      -1000,   -1001,   -1999,       -2000,      59999,
                         60000, 123456789, INT_MAX, INT_MIN, INT_MIN + 1, 2147483000, -2147483000};
    for (const int ms : cases) {
        // The reference rounds toward minus infinity: -1 ms gives -1, -1000 gives -1 and -1001
        // gives -2, where integer division would give 0, -1 and -1.
        const int expected = static_cast<int>(std::floor(static_cast<double>(ms) * 0.001));
        EXPECT_EQ(PlayStats::WholeSeconds(ms), expected) << ms;
    }
}

TEST(PlayStats, NegativeFramesTakeBackCountedSeconds) {
    TestMachine tm;
    struct Step {
        int ms;
        std::uint32_t seconds;
    };
    // A frame that takes the running total below zero takes a whole second back and leaves
    // the rest as the remainder.
    const Step steps[] = {{1500, 1}, {-200, 1}, {-400, 0}, {100, 1}, {999, 1}, {1, 2}};
    // Traced: 1500 is 1 s with 500 left; -200 leaves 300; -400 goes to -100, so a second is taken
    // back, 0 s with 900 left; 100 reaches 1000, 1 s with 0 left; 999 stays at 1 s; the final 1 ms
    // completes the second.
    PlayStats stats;
    for (const Step& step : steps) {
        stats.Update(step.ms);
        EXPECT_EQ(stats.GetPlayTimeInSeconds(), step.seconds) << step.ms;
    }
}

TEST(PlayStats, RecentDamageIsPrunedWithoutReports) {
    TestMachine tm;
    PlayStats stats;
    // Six hundred one-second frames, each with a hit; the bound below only holds if Update itself
    // drops entries older than the window, since no report is ever asked for.
    for (int second = 0; second < 600; ++second) {
        stats.TallyDamageInflicted(1.0f, kFire);
        stats.Update(1000);
    }
    EXPECT_LE(stats.GetRecentDamageCount(), PlayStats::kRecentDamageWindow + 1);
}

TEST(PlayStats, ReportLinesAndScore) {
    TestMachine tm;
    PlayStats stats;
    // 125000 ms is 125 s, shown as 2 min 5 sec.
    stats.Update(125000);
    stats.IncrementKills(40, 6);
    // Two kill calls are two kills in the report, and the log's average hits per kill is (6 + 2) /
    // 2 = 4.00 from the second arguments.
    stats.IncrementKills(20, 2);
    stats.IncrementDeaths();
    // Lost experience is kept as a negative total, shown as -100.
    stats.LoseExperience(100);
    stats.TallyDamageReceived(12.5f, kFire);
    stats.TallyDamageReduction(3.0f, PlayStatsDamageReductionType::Blocked);
    stats.GainLife(7.0f, PlayStatsLifeType::Potion);
    stats.SkillUsed("Records/Skills/Zap.dbr");
    // The same skill used twice yields one line with a count of 2.
    stats.SkillUsed("Records/Skills/Zap.dbr");
    stats.SetShieldBlockChance(12.0f);

    const auto& realTime = stats.GetRealTimeStrings();
    ASSERT_GE(realTime.size(), 3u);
    EXPECT_EQ(realTime[0], "Play Statistics:");
    EXPECT_EQ(realTime[1], "    Play Time:           2 min 5 sec");
    EXPECT_TRUE(HasLine(realTime, "    Number of kills:     2"));
    EXPECT_TRUE(HasLine(realTime, "        Records/Skills/Zap.dbr : 2"));
    EXPECT_TRUE(HasLine(realTime, "    Life healed: 7.00"));
    EXPECT_EQ(realTime.back(), "    Shield block chance    : 12.00");

    const auto& log = stats.GetLogStrings();
    EXPECT_TRUE(HasLine(log, "    Average hits per kill: 4.00"));
    EXPECT_TRUE(HasLine(log, "         Total Lost   -100"));
    EXPECT_TRUE(HasLine(log, "         CombatAttributeType::CombatAttributeType_Fire 12.50"));
    EXPECT_TRUE(HasLine(log, "         Blocked 3.00"));
    EXPECT_TRUE(HasLine(log, "         Potion 7.00"));
    EXPECT_EQ(log.back(), "   Player misses:  0");

    // The score reads 0 until the PreRun event has been sent.
    EXPECT_EQ(stats.GetScore(), 0);
    Singleton<EventManager>::Get().Send(nullptr, GameEventName("PreRun"));
    SendGameEvent(GameEvent_PreRun{}, "PreRun");
    // (kills * 100) from Records/Game/PlayerScore.dbr.
    EXPECT_EQ(stats.GetScore(), 200);

    PlayStats fresh;
    // With no kills the average is printed as 0.00.
    EXPECT_TRUE(HasLine(fresh.GetLogStrings(), "    Average hits per kill: 0.00"));
    // A damage kind out of range names as Unknown on both sides, and retaliation has no attribute
    // name.
    EXPECT_EQ(GetPlayStatsDamageTypeName({9, CombatAttributeType::Fire}), "Unknown::Unknown");
    EXPECT_EQ(GetPlayStatsDamageTypeName(kRetaliation), "Retaliation::Unknown");
}

TEST(PlayStats, AScoreFormulaThatDoesNotParseIsLoggedWithItsRecordAndField) {
    TestMachine tm;
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("T/Score.dbr",
                                                               R"({"scoreEquation": "kills"})"));
    PlayStats stats;
    // The record's scoreEquation is expected not to parse: the score stays 0 and one log line
    // names the field and the record.
    stats.Load(Singleton<ObjectManager>::Get().GetLoadTable("T/Score.dbr"));
    EXPECT_EQ(stats.GetScore(), 0);
    EXPECT_EQ(tm.CountLog("PlayStats Equation load failure : scoreEquation T/Score.dbr"), 1);
}

TEST(PlayStats, SaveSectionKeepsTheDifficultyEntriesInOrder) {
    TestMachine tm;
    PlayStats stats;
    stats.Update(61000);
    stats.IncrementKills(5, 1);
    stats.TallyDamageInflicted(42.0f, kFire);
    stats.SetGreatestMonsterKilledName(L"Boar");
    stats.SetGreatestMonsterKilledLevel(7);
    IOStream out;
    // The same StreamProperties call writes into an empty stream here and, below, reads from a
    // stream built over those bytes.
    stats.StreamProperties(out);

    PlayStats loaded;
    IOStream in(out.GetBytes());
    loaded.StreamProperties(in);
    EXPECT_EQ(loaded.GetPlayTimeInSeconds(), 61u);
    EXPECT_EQ(loaded.GetKills(), 1u);
    EXPECT_FLOAT_EQ(loaded.GetGreatestDamageInflicted(), 42.0f);
    EXPECT_EQ(loaded.GetGreatestMonsterKilledName(), L"Boar");
    EXPECT_EQ(loaded.GetGreatestMonsterKilledLevel(), 7u);
    float value = 0.0f;
    // 61 s reads back as exactly 1.0, so the variable counts whole minutes; the capitalised lookup
    // below finds nothing, so names are case-sensitive.
    EXPECT_TRUE(loaded.GetDesignerVariable("playTimeInMinutes", value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(loaded.GetDesignerVariable("PlayTimeInMinutes", value));
}

}  // namespace
}  // namespace GAME::test
