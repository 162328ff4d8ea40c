// Buff objects and the buff table on one machine that controls its characters: commands run at
// once, so what the services decide shows in the table straight away.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/rules/combat/CombatAttributeType.h"
#include "Game/skills/buffs/SkillBuff.h"
#include "Game/skills/buffs/Skill_BuffSelf.h"
#include "Game/skills/manager/SkillBuffTransfer.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/modifiers/Skill_Modifier.h"
#include "skills/WeaponSkillTestSupport.h"
#include "skills/buffs/BuffTestSupport.h"

namespace GAME::test {
namespace {

// Ids of the two fighters; both are built from the Person record, and the buffs given below name
// kCaster as their caster.
constexpr std::uint32_t kCarrier = 0x0F000001;
constexpr std::uint32_t kCaster = 0x0F000100;
constexpr const char* kShield = "Records/Buffs/Shield.dbr";
constexpr const char* kPool = "Records/Buffs/Pool.dbr";
constexpr const char* kFireWard = "Records/Buffs/FireWard.dbr";
constexpr const char* kBoost = "Records/Buffs/Boost.dbr";
constexpr const char* kToggle = "Records/Buffs/Toggle.dbr";
constexpr const char* kGrow = "Records/Buffs/Grow.dbr";
constexpr const char* kCurseBuff = "Records/Buffs/Curse.dbr";
constexpr const char* kStubborn = "Records/Buffs/Stubborn.dbr";
constexpr const char* kWornGuard = "Records/Buffs/Guard.dbr";
constexpr const char* kWornWard = "Records/Buffs/Ward.dbr";
constexpr const char* kTrap = "Records/Buffs/Trap.dbr";
constexpr const char* kTrapWard = "Records/Buffs/TrapWard.dbr";
constexpr const char* kPlague = "Records/Buffs/Plague.dbr";
constexpr const char* kHorde = "Records/Buffs/Horde.dbr";

struct RecordText {
    const char* name;
    const char* text;
};
// Buff records registered in SetUp; the numbers in them drive the expected values in the tests
// below.
const RecordText kRecords[] = {
    {kShield, R"({"Class": "SkillBuff_Passive", "skillMaxLevel": 3, "damageAbsorption": [30],
        "damageAbsorptionPercent": [50]})"},
    {kPool, R"({"Class": "SkillBuff_PassiveShield", "skillMaxLevel": 3,
        "damageAbsorption": [100]})"},
    {kFireWard, R"({"Class": "SkillBuff", "skillMaxLevel": 3, "damageAbsorption": [40],
        "fireDamageQualifier": true})"},
    {kBoost, R"({"Class": "Skill_Modifier", "skillMaxLevel": 3, "characterStrength": [7]})"},
    {kToggle, R"({"Class": "Skill_BuffSelfToggled", "skillMaxLevel": 3, "skillManaCost": [20],
        "skillCooldownTime": [3.0], "skillActiveManaCost": [6.0], "characterStrength": [10]})"},
    {kGrow, R"({"Class": "Skill_BuffSelfColossus", "skillMaxLevel": 3,
        "skillActiveDuration": [5.0], "actorScale": 1.5, "actorScaleTime": 0})"},
    {kCurseBuff, R"({"Class": "SkillBuff_Debuf", "skillMaxLevel": 3})"},
    {kStubborn, R"({"Class": "SkillBuff_Passive", "skillMaxLevel": 3, "notDispelable": true})"},
    {kWornGuard, R"({"Class": "Skill_PassiveShield", "skillMaxLevel": 1,
        "damageAbsorption": [20]})"},
    {kWornWard, R"({"Class": "Skill_BuffSelfShield", "skillMaxLevel": 1,
        "damageAbsorption": [90]})"},
    {kTrap, R"({"Class": "SkillBuff_DebufTrap", "skillMaxLevel": 1})"},
    {kTrapWard, R"({"Class": "SkillBuff_Passive", "skillMaxLevel": 1,
        "defensiveTrap": [400]})"},
    {kPlague, R"({"Class": "SkillBuff_Contageous", "skillMaxLevel": 1,
        "contagionInterval": [-1e30], "contagionRadius": [5.0]})"},
    {kHorde, R"({"Class": "SkillBuff_Contageous", "skillMaxLevel": 1,
        "contagionInterval": [0.01], "contagionRadius": [5.0], "contagionLimit": [3e9],
        "contagionMaxSpread": [3e9]})"},
};

// Switched kinds that pay 20 to go on and drain 60 a second while on.
const char* const kDrainingToggles[] = {"Skill_BuffSelfToggled", "Skill_BuffAttackRadiusToggled",
                                        "Skill_OnHitAttackRadius", "Skill_OnHitBuffSelf"};

// Both fighters carry the toggle and the colossus at level 1, and start with 100 mana and 50
// strength.
constexpr const char* kPerson = R"({"Class": "Character", "characterLife": 300,
    "characterMana": 100, "characterStrength": 50,
    "combatManagerRecord": "Records/Combat/Standard.dbr",
    "skillName1": "Records/Buffs/Toggle.dbr", "skillLevel1": 1,
    "skillName2": "Records/Buffs/Grow.dbr", "skillLevel2": 1})";

class SkillBuffs : public ::testing::Test {
protected:
    // Registers every record before any object is made, then builds the two fighters, loads two
    // skill slots each, makes each controlling so commands run at once, and adds each to the
    // world.
    void SetUp() override {
        auto& records = Singleton<RecordDatabase>::Get();
        for (const RecordText& r : kRecords)
            ASSERT_TRUE(records.AddRecordText(r.name, r.text)) << r.name;
        ASSERT_TRUE(records.AddRecordText("Records/Buffs/Person.dbr", kPerson));
        InitializeObjects();
        carrier = MakeFighter(kCarrier, 10.0f, "Records/Buffs/Person.dbr");
        caster = MakeFighter(kCaster, 12.0f, "Records/Buffs/Person.dbr");
        ASSERT_TRUE(carrier && caster);
        for (Character* c : {carrier, caster}) {
            c->GetSkillManager().LoadSkills("Records/Buffs/Person.dbr", 2);
            c->GetSkillManager().SetAsControllingManager();
            World::Get().AddEntity(c, c->GetCoords(), true);
        }
        // One 10 ms frame runs before any test body.
        Frame(10);
    }
    void TearDown() override { ShutdownObjects(); }

    // Gives the carrier one toggle of each draining kind, "<prefix><kind>" with the record's extra
    // keys, at level 1; each is found again with Toggle.
    void LoadToggles(const std::string& prefix, const std::string& keys) {
        auto& records = Singleton<RecordDatabase>::Get();
        std::string owner = R"({"Class": "Character")";
        int slot = 0;
        for (const char* kind : kDrainingToggles) {
            const std::string name = prefix + kind + ".dbr";
            ASSERT_TRUE(records.AddRecordText(name, std::string(R"({"Class": ")") + kind +
                                                        R"(", "skillMaxLevel": 3)" + keys + "}"));
            const std::string n = std::to_string(++slot);
            owner += ", \"skillName" + n + "\": \"" + name + "\", \"skillLevel" + n + "\": 1";
        }
        ASSERT_TRUE(records.AddRecordText(prefix + ".dbr", owner + "}"));
        carrier->GetSkillManager().LoadSkills(prefix + ".dbr", slot);
    }
    // Finds a toggle by prefix and kind; the dynamic_cast gives null if the skill is not a self
    // buff.
    SkillActivatedBuffSelf* Toggle(const std::string& prefix, const char* kind) const {
        return dynamic_cast<SkillActivatedBuffSelf*>(
            Singleton<ObjectManager>::Get().GetObject<Skill>(
                carrier->GetSkillManager().FindSkillId(prefix + kind + ".dbr")));
    }

    // Advances game time first, then updates both characters by the same ms.
    void Frame(int ms) {
        gEngine->AdvanceGameTime(static_cast<std::uint32_t>(ms));
        for (Character* c : {carrier, caster}) {
            c->UpdateSelf(ms);
            c->PreAnimationUpdate(ms);
        }
    }
    // Adds a buff to the carrier as if the caster had cast it; a timeToLive of 0 never ends, as
    // tested below.
    void Give(const char* buff, std::uint32_t level, int timeToLive,
              const std::string& modifier = "", std::uint32_t modifierLevel = 0) {
        SkillBuffTransfer transfer;
        transfer.buffName = buff;
        transfer.level = level;
        transfer.modifier1Name = modifier;
        transfer.modifier1Level = modifierLevel;
        transfer.timeToLive = static_cast<std::uint32_t>(timeToLive);
        transfer.casterId = kCaster;
        carrier->ControllerAddSkillBuff(transfer, {}, false);
    }
    // Counts live objects, to see which buffs and modifiers are made and freed.
    static std::size_t Objects() { return Singleton<ObjectManager>::Get().GetObjectCount(); }
    template <class T>
    T* Carried(const char* record) const {
        return static_cast<T*>(Singleton<ObjectManager>::Get().GetObject<Skill>(
            carrier->GetSkillManager().FindSkillId(record)));
    }
    // The carrier's colossus, switched on a frame ago.
    Skill_BuffSelfColossus* Grown() {
        // Switches the colossus on and runs one 33 ms frame so the growth has applied; returns
        // null if the carrier lacks the skill.
        auto* grow = Carried<Skill_BuffSelfColossus>(kGrow);
        if (grow) {
            grow->ActivateNow(*carrier, Name(), 0, WorldVec3());
            Frame(33);
        }
        return grow;
    }

    TestMachine tm;
    Character* carrier = nullptr;
    Character* caster = nullptr;
};

TEST_F(SkillBuffs, ShieldsTakeTheirShareOfQualifyingHits) {
    struct Case {
        const char* buff;
        float damage;
        CombatAttributeType type;
        float passes;
    };
    const Case cases[] = {
        // 50 % off 100 leaves 50, of which 30 are absorbed.
        {kShield, 100.0f, CombatAttributeType::Physical, 20.0f},
        {kShield, 20.0f, CombatAttributeType::Fire, 0.0f},
        // Only fire qualifies for the ward.
        {kFireWard, 100.0f, CombatAttributeType::Fire, 60.0f},
        {kFireWard, 100.0f, CombatAttributeType::Cold, 100.0f},
    };
    // Each case gives its buff afresh; kShield halves 20 fire to 10 and absorbs all of it, while
    // kFireWard takes 40 off 100 fire and lets cold through whole.
    for (const Case& c : cases) {
        Give(c.buff, 1, 0);
        SkillBuff* buff = BuffOn(*carrier, c.buff);
        ASSERT_NE(buff, nullptr) << c.buff;
        EXPECT_FLOAT_EQ(buff->ModifyDamage(c.damage, c.type), c.passes) << c.buff;
    }
}

TEST_F(SkillBuffs, APassiveShieldEndsOnTheUpdateAfterItsPoolIsSpent) {
    // Pool of 100: the first 80 leaves 20, and the second 80 is still absorbed whole, leaving -60.
    Give(kPool, 1, 0);
    auto* pool = static_cast<SkillBuff_PassiveShield*>(BuffOn(*carrier, kPool));
    ASSERT_NE(pool, nullptr);
    // A non-qualifying hit never reaches the pool; each hit absorbs up to the full 100.
    EXPECT_FLOAT_EQ(pool->ModifyDamage(80.0f, CombatAttributeType::Physical), 0.0f);
    EXPECT_FLOAT_EQ(pool->ModifyDamage(80.0f, CombatAttributeType::Physical), 0.0f);
    EXPECT_FLOAT_EQ(pool->GetShieldPool(), -60.0f);
    EXPECT_TRUE(carrier->IsSkillBuffActive(kPool));
    // The spent shield stays until the next update, which removes it.
    Frame(33);
    EXPECT_FALSE(carrier->IsSkillBuffActive(kPool));
}

TEST_F(SkillBuffs, ATimeToLiveOfZeroNeverEndsAndOneEndsOnTheFirstFrame) {
    // A shield with 0 never ends; the ward with 1 still shows after the first 1 ms frame and is
    // gone after the second.
    Give(kShield, 1, 0);
    Give(kFireWard, 1, 1);
    Frame(1);
    EXPECT_TRUE(carrier->IsSkillBuffActive(kFireWard));
    Frame(1);
    EXPECT_FALSE(carrier->IsSkillBuffActive(kFireWard));
    // After 100 s of frames, the 0-lived shield is still on.
    for (int i = 0; i < 100; ++i)
        Frame(1000);
    EXPECT_TRUE(carrier->IsSkillBuffActive(kShield));
}

TEST_F(SkillBuffs, ATrapResistedPastItsWholeOverTwelveDaysEndsOnTheNextFrame) {
    Give(kTrapWard, 1, 0);
    // 12 days is 1,036,800,000 ms, inside int; the ward's 400 % takes off four times that, leaving
    // -3,110,400,000, which is below INT_MIN.
    Give(kTrap, 1, 12 * 24 * 3600 * 1000);
    SkillBuff* trap = BuffOn(*carrier, kTrap);
    ASSERT_NE(trap, nullptr);
    // Four times its whole taken off leaves minus three: past the int range, held at its end.
    EXPECT_EQ(trap->GetTimeToLive(), std::numeric_limits<int>::min());
    Frame(33);
    EXPECT_FALSE(carrier->IsSkillBuffActive(kTrap));
}

TEST_F(SkillBuffs, AContagionIntervalBelowTheIntRangeSpreadsAtEveryFrame) {
    // The interval -1e30 lies far below the int range; the plague is expected to reach the caster
    // within three frames.
    Give(kPlague, 1, 0);
    for (int i = 0; i < 3; ++i)
        Frame(33);
    EXPECT_TRUE(caster->IsSkillBuffActive(kPlague));
}

TEST_F(SkillBuffs, AContagionWhoseCountsPassTheIntRangeSpreadsWithoutEnd) {
    // An interval of 0.01 s, with limit and spread counts of 3e9 (past int); one frame is enough
    // for the plague to reach the caster.
    Give(kHorde, 1, 0);
    Frame(33);
    EXPECT_TRUE(caster->IsSkillBuffActive(kHorde));
}

TEST_F(SkillBuffs, TheTableHoldsOneEntryPerNameAndANewLevelReplacesTheOld) {
    SkillManager& table = carrier->GetSkillManager();
    // A different case and slash style still name the same table entry.
    table.CreateRemoveSkillBuff(0, "RECORDS/Buffs/Shield.DBR", 1, "", 0, "", 0, 0, kCaster);
    const std::uint32_t first = table.FindSkillId(kShield);
    const std::size_t count = Objects();
    // Replaces the level-1 buff: its old object is freed and a new one is made with a modifier, so
    // the object count rises by one.
    table.CreateRemoveSkillBuff(0, "records\\buffs\\shield.dbr", 3, kBoost, 2, "", 0, 0, kCaster);
    EXPECT_EQ(table.GetUITempSkillList().size(), 1u);
    EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(first), nullptr);
    SkillBuff* buff = BuffOn(*carrier, kShield);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->GetCurrentLevel(), 3u);
    EXPECT_EQ(Objects(), count + 1);  // the modifier
    // The modifier carries the caster's level and adds to the buff's attributes.
    EXPECT_EQ(buff->GetModifiers().size(), 1u);
    // Level 0 removes the buff and its modifier.
    table.CreateRemoveSkillBuff(0, kShield, 0, "", 0, "", 0, 0, 0);
    // Level 0 removes both the buff and its modifier, leaving one fewer object than after the
    // first call.
    EXPECT_EQ(Objects(), count - 1);
    EXPECT_TRUE(table.GetUITempSkillList().empty());
}

// A buff's all-skills levels reach every skill of its carrier and leave with it; a count past
// what a level holds stays at the top.
TEST_F(SkillBuffs, AllSkillsLevelsComeAndGoWithTheBuffEvenPastTheTop) {
    constexpr const char* kEnhance = "Records/Buffs/Enhance.dbr";
    // The second level's 5,000,000,000 exceeds UINT32_MAX (4,294,967,295), so it is held there.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        kEnhance, R"({"Class": "SkillBuff", "skillMaxLevel": 3,
            "allSkillEnhancement": [2, 5000000000]})"));
    SkillManager& table = carrier->GetSkillManager();
    const Skill* toggle =
        Singleton<ObjectManager>::Get().GetObject<Skill>(table.FindSkillId(kToggle));
    ASSERT_NE(toggle, nullptr);
    // Level 1 adds 2 to the toggle's augmented level and level 2 sets the top; each removal
    // returns it to 0.
    for (const auto& [level, levels] : {std::pair{1u, 2u}, std::pair{2u, UINT32_MAX}}) {
        table.CreateRemoveSkillBuff(0, kEnhance, level, "", 0, "", 0, 0, kCaster);
        EXPECT_EQ(toggle->GetAugmentedLevel(), levels);
        table.CreateRemoveSkillBuff(0, kEnhance, 0, "", 0, "", 0, 0, 0);
        EXPECT_EQ(toggle->GetAugmentedLevel(), 0u);
    }
}

TEST_F(SkillBuffs, ReplicasRebuildTheBuffsWithTheirCasterAndNeverLeakADuplicate) {
    // A level-2 buff for 5000 ms, with kBoost at level 1 as its modifier.
    Give(kShield, 2, 5000, kBoost, 1);
    std::vector<SkillManager::_SkillBuffReplica> replicas;
    carrier->GetSkillManager().GetSkillBuffReplica(replicas);
    ASSERT_EQ(replicas.size(), 1u);
    const SkillManager::_SkillBuffReplica read = replicas[0];
    EXPECT_EQ(read.casterId, kCaster);
    EXPECT_EQ(read.modifier1.state.level, 1u);

    // Rebuilds the buff on the caster from the read replica; the caster id, the level and the
    // modifier all come over.
    caster->GetSkillManager().SetSkillBuffReplica({read});
    SkillBuff* copy = BuffOn(*caster, kShield);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCasterId(), kCaster);
    EXPECT_EQ(copy->GetCurrentLevel(), 2u);
    EXPECT_EQ(copy->GetModifiers().size(), 1u);
    // Replicas keep no time to live: the deciding machine's removal ends them.
    EXPECT_EQ(copy->GetTimeToLiveTotal(), 0);
    // The same replica again replaces the entry; nothing is left without an owner.
    const std::size_t count = Objects();
    // Applying the same replica twice keeps the object count and a single entry.
    caster->GetSkillManager().SetSkillBuffReplica({read});
    EXPECT_EQ(Objects(), count);
    EXPECT_EQ(caster->GetSkillManager().GetUITempSkillList().size(), 1u);
}

TEST_F(SkillBuffs, ADisabledModifierAddsNothingEvenWhenItsOwnModifiersAreEnabled) {
    auto& objects = Singleton<ObjectManager>::Get();
    auto* outer = objects.CreateObjectFromFile<Skill_Modifier>(kBoost);
    auto* inner = objects.CreateObjectFromFile<Skill_Modifier>(kBoost);
    ASSERT_TRUE(outer && inner);
    // inner is enabled and attached to outer, but outer is still disabled, so nothing is
    // collected.
    outer->AddModifier(inner->GetObjectId());
    inner->ReceiveStateUpdate(SkillState(1, true), true);
    CharAttributeAccumulator disabled;
    outer->CollectModifierCharAttributes(disabled);
    EXPECT_FLOAT_EQ(disabled.GetValue(CharAttributeType::Strength), 0.0f);
    outer->ReceiveStateUpdate(SkillState(1, true), true);
    CharAttributeAccumulator both;
    outer->CollectModifierCharAttributes(both);
    // With both enabled, 7 comes from outer and 7 from inner.
    EXPECT_FLOAT_EQ(both.GetValue(CharAttributeType::Strength), 14.0f);
}

TEST_F(SkillBuffs, AToggledSelfBuffCostsItsUpkeepAndStopsWhenSwitchedAgain) {
    auto* toggle = Carried<Skill_BuffSelfToggled>(kToggle);
    ASSERT_NE(toggle, nullptr);
    const float strength = carrier->GetTotalCharAttribute(CharAttributeType::Strength);
    const float mana = carrier->GetCurrentMana();
    // Switching on costs 20 at once; the cooldown waits until the toggle is switched off.
    toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->IsUINotifiedActive());
    // The cooldown waits for the end.
    EXPECT_FALSE(toggle->IsCoolingDown());
    // The cost when switched on, then 6 a second (drains show on the next frame).
    for (int i = 0; i <= 30; ++i)
        Frame(33);
    // 31 frames of 33 ms make 1023 ms: 20 plus about 6 of upkeep, within 1.5.
    EXPECT_NEAR(carrier->GetCurrentMana(), mana - 20.0f - 6.0f, 1.5f);
    EXPECT_FLOAT_EQ(carrier->GetTotalCharAttribute(CharAttributeType::Strength), strength + 10.0f);
    // Switching again stops the toggle and starts its cooldown; strength drops back after one
    // frame.
    toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(toggle->GetActiveState().active);
    EXPECT_TRUE(toggle->IsCoolingDown());
    Frame(33);
    EXPECT_FLOAT_EQ(carrier->GetTotalCharAttribute(CharAttributeType::Strength), strength);
}

TEST_F(SkillBuffs, TheActiveStatusSkillsAreTheShownSkillsThenTheBuffs) {
    auto* toggle = Carried<Skill_BuffSelfToggled>(kToggle);
    ASSERT_NE(toggle, nullptr);
    // Collects the carrier's active status names in the order the carrier gives them.
    auto active = [&] {
        std::vector<std::string> names;
        carrier->GetActiveStatusSkills(names);
        return names;
    };
    using Names = std::vector<std::string>;
    // The buff table keeps a buff under its normalised record name.
    const std::string shield = "records\\buffs\\shield.dbr";
    const struct Step {
        const char* what;
        std::function<void()> act;
        Names expected;
    } steps[] = {
        {"nothing on", [] {}, Names{}},
        {"a buff", [&] { Give(kShield, 1, 0); }, Names{shield}},
        {"the toggle switched on (a skill of its own list comes first)",
         [&] { toggle->ActivateNow(*carrier, Name(), 0, WorldVec3()); }, Names{kToggle, shield}},
        {"the buff gone",
         [&] {
             carrier->GetSkillManager().CreateRemoveSkillBuff(0, kShield, 0, "", 0, "", 0, 0, 0);
         },
         Names{kToggle}},
        {"the toggle off", [&] { toggle->ActivateNow(*carrier, Name(), 0, WorldVec3()); }, Names{}},
    };
    // The steps run in order on one carrier, so each expects the state the previous steps left.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(active(), step.expected);
    }
}

TEST_F(SkillBuffs, DispelsRemoveTheirOwnFamilyAndStopTheSelfBuffsThatAllowIt) {
    auto* toggle = Carried<Skill_BuffSelfToggled>(kToggle);
    ASSERT_NE(toggle, nullptr);
    const struct Case {
        const char* what;
        bool buffs;  // else the debuffs
        std::vector<const char*> gone;
        std::vector<const char*> kept;
        bool toggleOn;
    } cases[] = {
        {"buffs", true, {kShield}, {kFireWard, kCurseBuff, kStubborn}, false},
        {"debuffs", false, {kCurseBuff}, {kShield, kFireWard, kStubborn}, true},
    };
    // Both cases share one carrier: the toggle, stopped by the buff dispel, is switched back on
    // for the debuff case, and all four buffs are given again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* buff : {kShield, kFireWard, kCurseBuff, kStubborn})
            Give(buff, 1, 0);
        if (!toggle->IsOn())
            toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
        if (c.buffs)
            carrier->DispelSkillBuffs();
        else
            carrier->DispelSkillDeBuffs();
        for (const char* buff : c.gone)
            EXPECT_FALSE(carrier->IsSkillBuffActive(buff)) << buff;
        for (const char* buff : c.kept)
            EXPECT_TRUE(carrier->IsSkillBuffActive(buff)) << buff;
        // A buff dispel stops the toggle; a debuff dispel leaves it on.
        EXPECT_EQ(toggle->IsOn(), c.toggleOn);
    }
}

TEST_F(SkillBuffs, AColossusWithoutAScaleTimeGrowsAtOnce) {
    Skill_BuffSelfColossus* grow = Grown();
    ASSERT_NE(grow, nullptr);
    // With actorScaleTime 0, the full 1.5 applies at once and no scaling is in progress.
    EXPECT_FLOAT_EQ(carrier->GetScale(), 1.5f);
    EXPECT_FALSE(grow->IsScaling());
    // Past the 5 s duration, one more frame ends the colossus and the scale returns to 1.0.
    Frame(6000);
    Frame(33);
    EXPECT_FALSE(grow->IsOn());
    EXPECT_FLOAT_EQ(carrier->GetScale(), 1.0f);
}

TEST_F(SkillBuffs, AColossusThatLosesItsLastPointShrinksBack) {
    Skill_BuffSelfColossus* grow = Grown();
    ASSERT_NE(grow, nullptr);
    ASSERT_FLOAT_EQ(carrier->GetScale(), 1.5f);
    ASSERT_FLOAT_EQ(carrier->GetExtents(), 1.75f);
    // Losing the only point takes the scale from 1.5 to 1.0 and the extents from 1.75 to 0.5,
    // after one frame.
    EXPECT_TRUE(grow->DecrementSkillLevel());
    Frame(33);
    EXPECT_FLOAT_EQ(carrier->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(carrier->GetExtents(), 0.5f);
    EXPECT_FALSE(grow->IsScaling());
}

TEST_F(SkillBuffs, AToggleThatRanOutOfManaNeedsItsManaToGoOnAgain) {
    // Each kind pays 20 to go on and drains 60 a second.
    LoadToggles("Records/Buffs/Dry", R"(, "skillManaCost": [20], "skillActiveManaCost": [60])");
    for (const char* kind : kDrainingToggles) {
        SCOPED_TRACE(kind);
        auto* toggle = Toggle("Records/Buffs/Dry", kind);
        ASSERT_NE(toggle, nullptr);
        // Refills mana before each kind, since the previous kind drained it.
        Bonus refill;
        refill.manaPoints = 100.0f;
        carrier->TakeBonus(refill, false, 0);
        Frame(33);
        ASSERT_TRUE(toggle->IsSkillEnabled());
        toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
        ASSERT_TRUE(toggle->IsOn());
        // At most 90 frames (2970 ms); with 100 mana, a cost of 20 and 60 a second, the toggle
        // runs dry after about 1.3 s.
        for (int i = 0; i < 90 && toggle->IsOn(); ++i)
            Frame(33);
        ASSERT_FALSE(toggle->IsOn());
        Frame(33);
        EXPECT_FALSE(toggle->IsSkillEnabled());
        // One frame after going off, the toggle is disabled for lack of mana.
        EXPECT_EQ(toggle->GetReason(), SkillReason::NotEnoughMana);
    }
}

TEST_F(SkillBuffs, ASwitchedSkillGoesOffWithItsLastPoint) {
    // A point taken back, or levels taken away (a quest's negative grant of that skill).
    const struct Way {
        const char* prefix;
        std::function<void(Skill&)> take;
    } ways[] = {
        {"Records/Buffs/Taken", [](Skill& skill) { EXPECT_TRUE(skill.DecrementSkillLevel()); }},
        {"Records/Buffs/Lowered",
         [&](Skill& skill) { carrier->GetSkillManager().IncrementSkill(skill.GetObjectId(), -5); }},
    };
    // Each way loads its own four toggles under its own prefix.
    for (const Way& way : ways) {
        LoadToggles(way.prefix, "");
        Frame(33);
        for (const char* kind : kDrainingToggles) {
            SCOPED_TRACE(std::string(way.prefix) + kind);
            auto* toggle = Toggle(way.prefix, kind);
            ASSERT_NE(toggle, nullptr);
            toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
            ASSERT_TRUE(toggle->IsOn());
            // Decrementing from 1, or IncrementSkill by -5, both must leave level 0, and the
            // toggle must be off and inactive.
            way.take(*toggle);
            EXPECT_EQ(toggle->GetSkillLevel(), 0u);
            EXPECT_FALSE(toggle->IsOn());
            EXPECT_FALSE(toggle->GetActiveState().active);
        }
    }
}

TEST_F(SkillBuffs, AnItemsShieldProtectsWhileTheItemIsWorn) {
    SkillManager& skills = carrier->GetSkillManager();
    // Life lost to one physical hit of 50.
    const auto taken = [&] {
        const float life = carrier->GetCurrentLife();
        carrier->ApplyDamage(50.0f, {}, CombatAttributeType::Physical);
        return life - carrier->GetCurrentLife();
    };
    // The passive guard takes 20 of each hit, the switched ward all of the first 90.
    for (auto [record, lost] : {std::pair{kWornGuard, 30.0f}, std::pair{kWornWard, 0.0f}}) {
        SCOPED_TRACE(record);
        const Skill* granting = Singleton<ObjectManager>::Get().CreateObjectFromFile<Skill>(record);
        ASSERT_NE(granting, nullptr);
        // Grants the item skill at level 1; the last entry of the carrier's item list is the skill
        // it holds for the item.
        skills.AddItemSkill(granting->GetObjectId(), 1);
        Frame(33);
        // Switches that item skill on when it is a Skill_BuffSelfShield, as the ward is.
        if (auto* ward = Singleton<ObjectManager>::Get().GetObject<Skill_BuffSelfShield>(
                skills.GetItemSkillList().back()))
            ward->ActivateNow(*carrier, Name(), 0, WorldVec3());
        EXPECT_FLOAT_EQ(taken(), lost);
        // Once the item skill is removed, the full 50 goes through.
        skills.RemoveItemSkill(granting->GetObjectId());
        EXPECT_FLOAT_EQ(taken(), 50.0f);
    }
}

TEST_F(SkillBuffs, AnItemsSwitchedSkillGoesOffWhenTheItemComesOff) {
    LoadToggles("Records/Buffs/Worn", "");
    SkillManager& skills = carrier->GetSkillManager();
    for (const char* kind : kDrainingToggles) {
        SCOPED_TRACE(kind);
        // The item grants the carrier's own toggle once more.
        const std::uint32_t granting = Toggle("Records/Buffs/Worn", kind)->GetObjectId();
        skills.AddItemSkill(granting, 1);
        auto* toggle = dynamic_cast<SkillActivatedBuffSelf*>(
            Singleton<ObjectManager>::Get().GetObject<Skill>(skills.GetItemSkillList().back()));
        ASSERT_NE(toggle, nullptr);
        Frame(33);
        toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
        ASSERT_TRUE(toggle->IsOn());
        // Removing the item switches its skill off.
        skills.RemoveItemSkill(granting);
        EXPECT_FALSE(toggle->IsOn());
        EXPECT_FALSE(toggle->GetActiveState().active);
    }
}

TEST_F(SkillBuffs, ASwitchTiedToAWeaponCanBeSwitchedOffWithoutIt) {
    // Switched on with a sword in hand; the carrier holds none now.
    LoadToggles("Records/Buffs/Sworn", R"(, "Sword": true)");
    Frame(33);
    for (const char* kind : kDrainingToggles) {
        SCOPED_TRACE(kind);
        auto* toggle = Toggle("Records/Buffs/Sworn", kind);
        ASSERT_NE(toggle, nullptr);
        // Without a sword, the toggle starts as NotQualifying.
        ASSERT_EQ(toggle->GetReason(), SkillReason::NotQualifying);
        // Switched on anyway; after a frame it stays enabled so it can be switched off, and once
        // off it is NotQualifying again.
        toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
        Frame(33);
        EXPECT_TRUE(toggle->IsSkillEnabled());
        toggle->ActivateNow(*carrier, Name(), 0, WorldVec3());
        Frame(33);
        EXPECT_FALSE(toggle->IsSkillEnabled());
        EXPECT_EQ(toggle->GetReason(), SkillReason::NotQualifying);
    }
}

}  // namespace
}  // namespace GAME::test
