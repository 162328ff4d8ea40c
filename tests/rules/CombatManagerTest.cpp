/*
 * Pins the combat manager's rules through whole characters. What a record sets up (region chances,
 * formulas, thresholds, designer variables) is checked, and how swings resolve through hits,
 * misses, dodges, fumbles, reflection, retaliation, filters and life leech. Make and Swing build
 * settled characters and a seeded physical-plus-fire melee attack. Trace gathers the lines logged
 * on the trace channel, which are only written while a TraceOn lives, and Contains matches them
 * whole. Small Character subclasses add reflection, dodging or retaliation through their hooks,
 * and HalfFilter scales damage or grants invulnerability. Fight runs one seeded duel on a fresh
 * machine; it is run twice, and its trace is compared against a pinned file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/sys/RecycledBlocks.h"
#include "Game/characters/Character.h"
#include "Game/characters/stats/PlayStats.h"
#include "Game/rules/CharAttributeAccumulator.h"
#include "Game/rules/combat/CombatAttribute.h"
#include "Game/rules/combat/CombatFilter.h"
#include "Game/rules/combat/CombatManager.h"
#include "Game/rules/combat/CombatRandom.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "rules/CombatantSetup.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using T = CombatAttributeType;
using Style = ParametersCombatStyle;

// Returns null when the record cannot be made, and callers assert on that. Otherwise the character
// has run its first update and settled before any attack.
Character* Make(const std::string& record) {
    auto* character = Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>(record);
    if (character) {
        character->InitialUpdate();
        Settle(*character);
    }
    return character;
}

// Reflects half of every hit it takes, as its armour would.
class Mirror : public Character {
public:
    // Every attack this character receives gains a 50 percent reflect defense. It shows in the
    // trace as "^b50.000000% Damage Reflected".
    void ContributeGameBalanceDefenseAttributes(CombatAttributeAccumulator& accumulator) override {
        accumulator.AddDefense(std::make_unique<CombatAttributeDefenseMisc>(T::Reflect, 50.0f));
    }
};

// Dodges every melee swing, as its boots would let it.
class Acrobat : public Character {
public:
    // A dodge of 100 percent: every probability swing at it is dodged.
    void GetEquipCharAttributes(CharAttributeAccumulator& accumulator) override {
        accumulator.AddValue(CharAttributeType::DodgePercent, 100.0f);
    }
};

// The trace is switched on for one test and off again after it.
struct TraceOn {
    // Tests declare it before their TestMachine, so tracing is on before the machine exists and is
    // switched off only after the machine is gone.
    TraceOn() { CombatManager::SetTraceEnabled(true); }
    ~TraceOn() { CombatManager::SetTraceEnabled(false); }
};

// Keeps the order the lines were logged in. Each text keeps its trailing newline, which is why
// expected lines end in "\n".
std::vector<std::string> Trace(const TestMachine& tm) {
    std::vector<std::string> lines;
    for (const LogLine& line : tm.Log()) {
        if (line.channel == CombatManager::kTraceChannel)
            lines.push_back(line.text);
    }
    return lines;
}

// A whole-line comparison, not a substring search. Expected texts must include their leading
// spaces and newline.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines) {
        if (line == text)
            return true;
    }
    return false;
}

// A melee swing of physical and fire damage from `attacker`, with the attacker's formulas.
bool Swing(Character& attacker, Character& defender, RandomUniform& random, Style style,
           float fumble = 0.0f) {
    // fumbleChance is a percentage, so 100 always fumbles. ProcessDamage runs the attacker's own
    // formulas over the payloads before the defender sees them.
    ParametersCombat attack(random);
    attack.attackerId = attacker.GetObjectId();
    attack.combatStyle = style;
    attack.fumbleChance = fumble;
    attack.manaCost = 20.0f;
    attack.offensiveAbility = attacker.GetCombatManager().DesignerCalculateOffensiveAbility(0.0f);
    attack.accumulator.AddDamage(
        std::make_unique<CombatAttributeDamage_BasePhysical>(T::Physical, 30.0f, 0.0f, true));
    attack.accumulator.AddDamage(std::make_unique<CombatAttributeAbsDamage>(T::Fire, 20.0f));
    attack.accumulator.ProcessDamage(attacker, 0.0f, 0.0f, 0.0f, 0.0f);
    return defender.TakeAttack(attack);
}

// One entry per swing in hits and both life lists, pushed together so they stay the same length.
struct FightResult {
    std::vector<std::string> trace;
    std::vector<float> knightLife;
    std::vector<float> mirrorLife;
    std::vector<bool> hits;
};

FightResult Fight() {
    // TraceOn first and a fresh TestMachine for each call. Two calls then compare like two
    // machines, each starting from nothing.
    TraceOn traceOn;
    TestMachine tm;
    FightResult result;
    Character* knight = Make("Records/Combat/Knight.dbr");
    EXPECT_NE(knight, nullptr);
    if (!knight)
        return result;
    // The mirror lives on the stack for this call and is prepared from its record. The pointer
    // only lets the loop treat both fighters alike.
    Mirror mirrorBody;
    Prepare(mirrorBody, "Records/Combat/Mirror.dbr");
    Character* mirror = &mirrorBody;
    RandomUniform random;
    random.Seed(20261207);
    // At most 12 swings, ending early if either dies. This bounds the trace that the pinned file
    // holds.
    for (int i = 0; i < 12 && knight->IsAlive() && mirror->IsAlive(); ++i) {
        result.hits.push_back(Swing(*knight, *mirror, random, Style::Probability));
        result.knightLife.push_back(knight->GetCurrentLife());
        result.mirrorLife.push_back(mirror->GetCurrentLife());
    }
    result.trace = Trace(tm);
    return result;
}

TEST(CombatManager, RecordGivesRegionsFormulasThresholdsAndVariables) {
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    ASSERT_NE(knight, nullptr);
    CombatManager& manager = knight->GetCombatManager();
    // The same chance can be read through the manager or through the character. The fully
    // protected region has none.
    EXPECT_FLOAT_EQ(manager.GetRegionChance(CombatAttributeRegion::FullyProtected), 0.0f);
    EXPECT_FLOAT_EQ(manager.GetRegionChance(CombatAttributeRegion::Torso), 40.0f);
    EXPECT_FLOAT_EQ(knight->GetCombatRegionChance(CombatAttributeRegion::Legs), 15.0f);
    // The unparsable formula is logged by key and left out; the empty one is never made.
    EXPECT_EQ(
        tm.CountLog("-=- Combat Manager Equation load failure : elementalDurationDamageEquation"),
        1);
    // The empty pierce formula is never parsed, so no failure is logged for it.
    EXPECT_EQ(tm.CountLog("load failure : pierceDamageEquation"), 0);
    EXPECT_FALSE(manager.HasFormula(CombatFormula::ElementalDurationDamage));
    EXPECT_FALSE(manager.HasFormula(CombatFormula::PierceDamage));
    EXPECT_TRUE(manager.HasFormula(CombatFormula::ArmorDLEP));
    // With no formula, the calculation hands its input back unchanged: 7 gives 7.
    EXPECT_FLOAT_EQ(manager.DesignerCalculateElementalDurationDamage(7.0f), 7.0f);
    EXPECT_FLOAT_EQ(manager.DesignerCalculatePierceDamage(7.0f), 7.0f);

    // Variables nothing has set yet read 0; the character's own are read at the moment.
    float value = -1.0f;
    ASSERT_TRUE(manager.GetDesignerVariable("shieldAbsorptionDV", value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    ASSERT_TRUE(manager.GetDesignerVariable("strengthDV", value));
    EXPECT_FLOAT_EQ(value, 100.0f);
    // Variable names are case-sensitive: "StrengthDV" is not found where "strengthDV" is.
    EXPECT_FALSE(manager.GetDesignerVariable("StrengthDV", value));
    // The calculation also stores its input: after 10 gives 20, physicalDamageDV reads 10.
    EXPECT_FLOAT_EQ(manager.DesignerCalculatePhysicalDamage(10.0f), 20.0f);
    ASSERT_TRUE(manager.GetDesignerVariable("physicalDamageDV", value));
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FLOAT_EQ(manager.DesignerCalculateElementalDamage(10.0f),
                    10.0f + static_cast<float>(knight->GetCharLevel()));

    // The misspelt key holds the armour formula for damage at most the protection.
    EXPECT_FLOAT_EQ(manager.DesignerCalculatePhysicalDamageDefense(40.0f, 50.0f, 10.0f, 0.0f),
                    4.0f);
    EXPECT_FLOAT_EQ(manager.DesignerCalculatePhysicalDamageDefense(80.0f, 50.0f, 10.0f, 0.2f),
                    20.0f);
    EXPECT_FLOAT_EQ(manager.DesignerCalculatePhysicalDamageDefense(80.0f, 0.0f, 10.0f, 0.2f),
                    80.0f);
    // Only one shield formula: the other case passes the damage untouched.
    EXPECT_FLOAT_EQ(manager.DesignerCalculateShieldBlockDamageReduction(50.0f, 20.0f, 0.0f), 30.0f);
    EXPECT_FLOAT_EQ(manager.DesignerCalculateShieldBlockDamageReduction(10.0f, 20.0f, 0.0f), 10.0f);
}

// What the character's armour and shield formulas take off is tallied in its play statistics.
TEST(CombatManager, TheCharactersDefenseFormulasTallyTheirReduction) {
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    ASSERT_NE(knight, nullptr);
    using R = PlayStatsDamageReductionType;
    // Each case pairs a reduction kind with a defense call and the damage fed into it.
    struct Case {
        R kind;
        std::function<float()> reduce;
        float damage;
    };
    const Case cases[] = {
        {R::Unknown,
         [&] { return knight->DesignerCalculatePhysicalDamageDefense(100.0f, 40.0f, 0.5f, 0.0f); },
         100.0f},
        {R::Blocked,
         [&] { return knight->DesignerCalculateShieldBlockDamageReduction(50.0f, 20.0f, 0.0f); },
         50.0f},
    };
    for (const Case& c : cases) {
        const float before = knight->GetPlayStats().GetDamageReduction(c.kind);
        const float left = c.reduce();
        EXPECT_LT(left, c.damage) << static_cast<int>(c.kind);
        // The tally grows by what was taken off. For example, 50 blocked down to 30 adds 20.
        // Measuring from `before` makes earlier tallies irrelevant.
        EXPECT_FLOAT_EQ(knight->GetPlayStats().GetDamageReduction(c.kind) - before, c.damage - left)
            << static_cast<int>(c.kind);
    }
}

TEST(CombatManager, ProbabilityToHitMissesHitsOrdinarilyAndUberHits) {
    TraceOn traceOn;
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    ASSERT_NE(knight, nullptr);
    CombatManager& manager = knight->GetCombatManager();
    // Cleared so that Trace sees only the lines of the calls below.
    tm.ClearLog();
    // A probability to hit of 98 with a roll of 0.99 is a miss: the modifier is 0, and both
    // numbers are traced with six decimals.
    EXPECT_FLOAT_EQ(manager.CalculateDamageModifier(98.0f, 0.99f), 0.0f);
    EXPECT_TRUE(Contains(Trace(tm), "    PTH Missed Hit\n"));
    EXPECT_TRUE(Contains(Trace(tm), "    PTH 98.000000, Rand Seed 0.990000\n"));
    // Ordinary hit: normalPTHEquation = pth / 100.
    EXPECT_FLOAT_EQ(manager.CalculateDamageModifier(80.0f, 0.5f), 0.8f);
    EXPECT_TRUE(Contains(Trace(tm), "    PTH Modifier Equation result 0.800000\n"));
    // Above the first threshold: r = pth * roll picks the highest threshold it exceeds.
    EXPECT_FLOAT_EQ(manager.CalculateDamageModifier(150.0f, 0.0f), 1.0f);
    // The same pth with rolls of 0, 0.5 and 1 gives 1, 2 and 4. A higher roll clears a higher
    // threshold.
    EXPECT_FLOAT_EQ(manager.CalculateDamageModifier(150.0f, 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(manager.CalculateDamageModifier(150.0f, 1.0f), 4.0f);
    EXPECT_TRUE(Contains(Trace(tm), "    PTH Uber Hit\n"));
    EXPECT_TRUE(Contains(Trace(tm), "    PTH Modifier value 4.000000\n"));

    // Region weights walk in order: the first region whose running sum reaches the draw.
    CombatRandom gen;
    gen.Seed(5);
    int counts[CombatManager::kRegions] = {};
    for (int i = 0; i < 2000; ++i)
        ++counts[static_cast<int>(manager.PickRegion(gen))];
    EXPECT_EQ(counts[0], 0);
    EXPECT_GT(counts[3], counts[2]);
    EXPECT_GT(counts[2], counts[1]);
}

// Region chances a record gets wrong: a negative one is none (wrapped round, its region would
// take nearly every blow); ones summed past the int range are held where the total still holds
// them (else the draw falls below 1, onto a region of no chance). Blows land only where a chance
// is.
TEST(CombatManager, RegionChancesARecordGetsWrongNeverPickARegionOfNoChance) {
    using R = CombatAttributeRegion;
    // Each case holds the record text, the region to check and the chance it must read back. For
    // the second case, 2147483647 − 2000000000 = 147483647 is left for the torso.
    const struct {
        const char* chances;
        R region;
        float held;
    } cases[] = {
        {R"("combatRegionHeadChance": -1, "combatRegionTorsoChance": 50)", R::Head, 0.0f},
        {R"("combatRegionHeadChance": 2000000000, "combatRegionTorsoChance": 2000000000)", R::Torso,
         static_cast<float>(std::numeric_limits<int>::max() - 2000000000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chances);
        // Each case gets its own machine, records and character.
        TestMachine tm;
        auto& records = Singleton<RecordDatabase>::Get();
        ASSERT_TRUE(records.AddRecordText("Records/Combat/Regions.dbr",
                                          std::string("{") + c.chances + "}"));
        ASSERT_TRUE(records.AddRecordText(
            "Records/Combat/Struck.dbr",
            R"({"Class": "Character", "combatManagerRecord": "Records/Combat/Regions.dbr"})"));
        Character* struck = Make("Records/Combat/Struck.dbr");
        ASSERT_NE(struck, nullptr);
        CombatManager& manager = struck->GetCombatManager();
        EXPECT_FLOAT_EQ(manager.GetRegionChance(c.region), c.held);
        CombatRandom gen;
        gen.Seed(5);
        // Every pick must land on a region whose chance is above 0.
        for (int i = 0; i < 50; ++i) {
            const R region = manager.PickRegion(gen);
            EXPECT_GT(manager.GetRegionChance(region), 0.0f) << static_cast<int>(region);
        }
    }
}

TEST(CombatManager, MissDodgeAndFumbleTakeNoLifeAndLeaveCombatLater) {
    TraceOn traceOn;
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    ASSERT_NE(knight, nullptr);
    Acrobat acrobatBody;
    Prepare(acrobatBody, "Records/Combat/Acrobat.dbr");
    Character* acrobat = &acrobatBody;
    RandomUniform random;
    random.Seed(7);
    tm.ClearLog();
    EXPECT_FALSE(Swing(*knight, *acrobat, random, Style::Probability));
    // The dodged acrobat keeps all 300 life, yet it is still put in combat.
    EXPECT_FLOAT_EQ(acrobat->GetCurrentLife(), 300.0f);
    auto trace = Trace(tm);
    EXPECT_TRUE(Contains(trace, "    ^yDodge Chance (100.000000) caused a miss\n"));
    EXPECT_TRUE(Contains(trace, "    Miss occured\n"));
    EXPECT_EQ(acrobat->GetCombatManager().GetCombatState(), CombatManager_State::InCombat);

    // The mirror fumbles against the knight.
    Character* mirror = Make("Records/Combat/Mirror.dbr");
    ASSERT_NE(mirror, nullptr);
    tm.ClearLog();
    // A fumble of 100 always misses, so the knight keeps its 500.
    EXPECT_FALSE(Swing(*mirror, *knight, random, Style::Probability, 100.0f));
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 500.0f);
    EXPECT_TRUE(Contains(Trace(tm), "    ^yFumble Chance (100.000000) caused a miss\n"));
    // The knight has no reflection of its own.
    EXPECT_FALSE(Contains(Trace(tm), "    ^b50.000000% Damage Reflected\n"));
    // 50 updates of 200 ms give 10 s, enough to leave combat.
    for (int i = 0; i < 50; ++i)
        knight->GetCombatManager().Update(200);
    EXPECT_EQ(knight->GetCombatManager().GetCombatState(), CombatManager_State::NotInCombat);
    // Weeks out of combat: the countdown stops at the int range's end, never wraps.
    for (int i = 0; i < 3; ++i)
        knight->GetCombatManager().Update(std::numeric_limits<int>::max());
    EXPECT_EQ(knight->GetCombatManager().GetCombatState(), CombatManager_State::NotInCombat);
}

std::string GoldenPath() {
    return TestMachine::TestDataDir() + "/Records/Combat/KnightAgainstMirrorTrace.txt";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line;
    return text;
}

TEST(CombatManager, AFightIsIdenticalOnTwoMachinesAndReflectionEnds) {
    const FightResult first = Fight();
    const FightResult second = Fight();
    // The pinned trace: any change of draw order, formula or text shows here.
    std::ifstream golden(GoldenPath(), std::ios::binary);
    ASSERT_TRUE(golden.good()) << GoldenPath();
    const std::string expected((std::istreambuf_iterator<char>(golden)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(Joined(first.trace), expected);
    ASSERT_FALSE(first.hits.empty());
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.knightLife, second.knightLife);
    EXPECT_EQ(first.mirrorLife, second.mirrorLife);
    EXPECT_EQ(first.hits, second.hits);
    // Each swing, landed or missed, is reflected once at half strength, and the reflection is
    // not reflected.
    int reflected = 0;
    int attacks = 0;
    for (const auto& line : first.trace) {
        reflected += line == "    ^b50.000000% Damage Reflected\n";
        attacks += line == "combat\n";
    }
    int hits = 0;
    for (bool hit : first.hits)
        hits += hit;
    EXPECT_GT(hits, 0);
    // The seeded fight must hold at least one hit and at least one miss.
    EXPECT_LT(hits, static_cast<int>(first.hits.size()));
    EXPECT_EQ(reflected, static_cast<int>(first.hits.size()));
    EXPECT_EQ(attacks, 2 * static_cast<int>(first.hits.size()));
    EXPECT_LT(first.knightLife.back(), 500.0f);
    EXPECT_LT(first.mirrorLife.back(), 400.0f);
    EXPECT_TRUE(Contains(first.trace, "    combatType = Direct Attack\n"));
    EXPECT_TRUE(Contains(first.trace, "    combatType = Probability Attack\n"));
    // When this variable is set, the pinned file is rewritten from this run after the comparison.
    // This is how a deliberate change is re-pinned.
    if (std::getenv("COMBAT_WRITE_GOLDEN"))
        std::ofstream(GoldenPath(), std::ios::binary) << Joined(first.trace);
}

class Thorns : public Acrobat {
public:
    // Every melee swing at this character earns 15 fire back at the attacker.
    void GetEquipRetaliationAttributes(CombatAttributeAccumulator& accumulator) override {
        accumulator.AddDamage(std::make_unique<CombatAttributeAbsDamage>(T::Fire, 15.0f));
    }
};

class HalfFilter : public CombatFilter {
public:
    float ModifyDamage(float damage, CombatAttributeType) override { return damage * factor; }
    bool ProvidesInvulnerability(const std::vector<std::string>& races) override {
        // Invulnerability applies only against an attacker that has at least one race.
        return invulnerable && !races.empty();
    }
    float factor = 0.5f;
    bool invulnerable = false;
};

TEST(CombatManager, RetaliationStrikesOnceAndFiltersGuardLife) {
    TraceOn traceOn;
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    ASSERT_NE(knight, nullptr);
    Thorns thorns;
    Prepare(thorns, "Records/Combat/Acrobat.dbr");
    RandomUniform random;
    random.Seed(3);
    // Dodged, yet the thorns strike back: 15 fire through the knight's defenses, once.
    tm.ClearLog();
    EXPECT_FALSE(Swing(*knight, thorns, random, Style::Probability));
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 500.0f - 15.0f);
    int attacks = 0;
    for (const auto& line : Trace(tm))
        attacks += line == "combat\n";
    // Two "combat" lines: the swing and the retaliation. There is no retaliation to the
    // retaliation.
    EXPECT_EQ(attacks, 2);
    // Bare hands: one draw within the record's range.
    ParametersCombat bare(random);
    // Bare-hand damage is a single payload drawn from the record's range of 4 to 9.
    knight->GetCombatManager().GetHandHitDamage(bare.accumulator);
    ASSERT_EQ(bare.accumulator.GetDamagePayloads().size(), 1u);
    float absolute = 0.0f;
    float overTime = 0.0f;
    bare.accumulator.GetTotalDamage(absolute, overTime);
    EXPECT_GE(absolute, 4.0f);
    EXPECT_LE(absolute, 9.0f);
    // A projectile earns no retaliation.
    Swing(*knight, thorns, random, Style::Projectile);
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 485.0f);

    HalfFilter filter;
    CombatManager& manager = knight->GetCombatManager();
    manager.AddCombatFilter(&filter);
    // Added twice, yet 20 fire costs 10 (485 → 475): the duplicate does not halve it a second
    // time.
    manager.AddCombatFilter(&filter);
    EXPECT_TRUE(manager.ApplyDamage(20.0f, {}, T::Fire));
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 475.0f);
    filter.factor = 0.0f;
    // Wholly filtered damage reports false. Damage that was 0 from the start reports true. Neither
    // costs life.
    EXPECT_FALSE(manager.ApplyDamage(20.0f, {}, T::Fire));
    EXPECT_TRUE(manager.ApplyDamage(0.0f, {}, T::Fire));
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 475.0f);
    // A formula's 0 / 0 is no damage: none of it reaches the statistics.
    const float received = knight->GetPlayStats().GetDamageReceived({});
    // NaN damage reports true but adds nothing to the damage-received tally.
    EXPECT_TRUE(manager.ApplyDamage(std::numeric_limits<float>::quiet_NaN(), {}, T::Fire));
    EXPECT_FLOAT_EQ(knight->GetPlayStats().GetDamageReceived({}), received);

    // An invulnerable defender takes nothing from an attacker with a race.
    filter.factor = 1.0f;
    filter.invulnerable = true;
    Character* mirror = Make("Records/Combat/Mirror.dbr");
    ASSERT_NE(mirror, nullptr);
    tm.ClearLog();
    // The mirror has a race, so the ward blocks the direct swing and traces its shield. Once the
    // filter is removed, the same kind of swing lands.
    EXPECT_FALSE(Swing(*mirror, *knight, random, Style::Direct));
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 475.0f);
    EXPECT_TRUE(Contains(Trace(tm), "    ^bInvulnerable Shield in place\n"));
    manager.RemoveCombatFilter(&filter);
    EXPECT_TRUE(Swing(*mirror, *knight, random, Style::Direct));
    EXPECT_LT(knight->GetCurrentLife(), 475.0f);
}

TEST(CombatManager, AHitMultiplierThatIsNotANumberIsAMissEvenThroughAWard) {
    TraceOn traceOn;
    TestMachine tm;
    auto& records = Singleton<RecordDatabase>::Get();
    // The normal equation divides a quantity by itself, so it is 1 except where both are 0. The
    // swing must then count as a miss, even though the defender's ward would otherwise be what
    // stops it.
    ASSERT_TRUE(records.AddRecordText(
        "Records/Combat/NotANumber.dbr",
        R"x({"probabilityToHitEquation": "offensiveAbilityDV+50", "pthThreshold1": 200, )x"
        R"x("normalPTHEquation": "(probabilityToHitDV-150)/(probabilityToHitDV-150)"})x"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/Combat/Warded.dbr", R"({"Class": "Character", "characterLife": 300, )"
                                     R"("combatManagerRecord": "Records/Combat/NotANumber.dbr"})"));
    Character* knight = Make("Records/Combat/Knight.dbr");
    Character* warded = Make("Records/Combat/Warded.dbr");
    ASSERT_TRUE(knight && warded);
    HalfFilter ward;
    ward.invulnerable = true;
    warded->GetCombatManager().AddCombatFilter(&ward);
    RandomUniform random;
    random.Seed(11);
    tm.ClearLog();
    EXPECT_FALSE(Swing(*knight, *warded, random, Style::Probability));
    EXPECT_FLOAT_EQ(warded->GetCurrentLife(), 300.0f);
    EXPECT_TRUE(Contains(Trace(tm), "    Miss occured\n"));
}

// A mirror returns half of what the attack carried whether the swing landed, missed or met a
// ward: the reflection is of the attack, not of the damage taken.
TEST(CombatManager, ReflectionReturnsItsShareOfMissedAndWardedAttacks) {
    struct Case {
        const char* name;
        Style style;
        float fumble;
        bool warded;
        bool hits;
    };
    // In all three cases the knight must lose life to the reflection. Only the landed case costs
    // the mirror life.
    for (const Case& c : {Case{"landed", Style::Direct, 0.0f, false, true},
                          Case{"fumbled", Style::Probability, 100.0f, false, false},
                          Case{"warded", Style::Direct, 0.0f, true, false}}) {
        TestMachine tm;
        Character* knight = Make("Records/Combat/Knight.dbr");
        ASSERT_NE(knight, nullptr);
        Mirror mirror;
        Prepare(mirror, "Records/Combat/Mirror.dbr");
        HalfFilter ward;
        // A factor of 1 means only invulnerability, not scaling, can stop the damage.
        ward.factor = 1.0f;
        ward.invulnerable = true;
        if (c.warded)
            mirror.GetCombatManager().AddCombatFilter(&ward);
        RandomUniform random;
        random.Seed(5);
        const float mirrorLife = mirror.GetCurrentLife();
        EXPECT_EQ(Swing(*knight, mirror, random, c.style, c.fumble), c.hits) << c.name;
        EXPECT_EQ(mirror.GetCurrentLife() < mirrorLife, c.hits) << c.name;
        EXPECT_LT(knight->GetCurrentLife(), 500.0f) << c.name;
        // Removed before the iteration ends. The ward, declared after the mirror, is destroyed
        // first, and the mirror still holds its address.
        mirror.GetCombatManager().RemoveCombatFilter(&ward);
    }
}

TEST(CombatManager, LifeLeechReturnsItsShareOfTheLifeTakenAndReflectionCarriesNoLeech) {
    TraceOn traceOn;
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    Character* target = Make("Records/Combat/Mirror.dbr");
    ASSERT_NE(knight, nullptr);
    ASSERT_NE(target, nullptr);
    // Takes 200 so the knight, at 300, has room to gain from the leech.
    knight->GetCombatManager().ApplyDamage(200.0f, {}, T::Fire);
    ASSERT_FLOAT_EQ(knight->GetCurrentLife(), 300.0f);
    RandomUniform random;
    random.Seed(11);
    ParametersCombat attack(random);
    attack.attackerId = knight->GetObjectId();
    attack.combatStyle = Style::Direct;
    attack.accumulator.AddDamage(std::make_unique<CombatAttributeAbsDamage>(T::Fire, 40.0f));
    attack.accumulator.AddDamage(
        std::make_unique<CombatAttributeAbsDamage_LifeLeech>(T::LifeLeech, 50.0f));
    ASSERT_TRUE(target->TakeAttack(attack));
    // Loss measured from the mirror record's 400 life. A 50 percent leech returns half of it to
    // the knight.
    const float lost = 400.0f - target->GetCurrentLife();
    EXPECT_GT(lost, 0.0f);
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), 300.0f + lost * 0.5f);
    EXPECT_EQ(tm.CountLog("% Life Leech return"), 1);

    // Reflected back, the same attack brings no leech to the reflecting character.
    Mirror mirror;
    Prepare(mirror, "Records/Combat/Mirror.dbr");
    // Brought down to 300 so a gain would show, then hit for 40 to reach 260.
    mirror.GetCombatManager().ApplyDamage(100.0f, {}, T::Fire);
    ParametersCombat again(random);
    again.attackerId = knight->GetObjectId();
    again.accumulator.AddDamage(std::make_unique<CombatAttributeAbsDamage>(T::Fire, 40.0f));
    again.accumulator.AddDamage(
        std::make_unique<CombatAttributeAbsDamage_LifeLeech>(T::LifeLeech, 50.0f));
    const float knightBefore = knight->GetCurrentLife();
    ASSERT_TRUE(mirror.TakeAttack(again));
    EXPECT_FLOAT_EQ(mirror.GetCurrentLife(), 300.0f - 40.0f);
    // The knight takes half the fire back, and leeches half of what the mirror lost.
    EXPECT_FLOAT_EQ(knight->GetCurrentLife(), knightBefore - 20.0f + 20.0f);
    // One leech line per attack. The reflection adds none.
    EXPECT_EQ(tm.CountLog("% Life Leech return"), 2);
}

TEST(CombatManager, AttacksInSteadyStateTakeNoNewPayloadStorage) {
    // Tracing must be off, since earlier TraceOn scopes switch it back off on exit. Trace lines
    // would otherwise use storage of their own.
    ASSERT_FALSE(CombatManager::IsTraceEnabled());
    // Block recycling is switched on for this test only.
    const RecyclingScope recycling(true);
    TestMachine tm;
    Character* knight = Make("Records/Combat/Knight.dbr");
    ASSERT_NE(knight, nullptr);
    Mirror mirror;
    Prepare(mirror, "Records/Combat/Mirror.dbr");
    RandomUniform random;
    random.Seed(5);
    // The warm-up holds a miss: a missed swing is still reflected, and its reflection keeps the
    // most payloads alive at once.
    for (int i = 0; i < 12; ++i)
        Swing(*knight, mirror, random, Style::Probability);
    // The heap-take counter after warm-up. The 20 further swings must reuse recycled blocks only.
    const std::uint64_t before = RecycledBlocks::HeapTakes();
    for (int i = 0; i < 20; ++i)
        Swing(*knight, mirror, random, Style::Probability);
    EXPECT_EQ(RecycledBlocks::HeapTakes(), before);
    // Nothing was traced, and the fight went on.
    EXPECT_EQ(tm.CountLog("combatType"), 0);
    EXPECT_LT(mirror.GetCurrentLife(), 400.0f);
}

}  // namespace
}  // namespace GAME::test
