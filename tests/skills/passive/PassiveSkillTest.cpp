// Passive and on-hit skills on a character of their own, in a single-player game: attributes
// while enabled, the dual-wield gate, the passive shield between hits and life, the self buffs
// that an attack or low life switches on, the on-hit shock wave and the spawning skills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/players/Team.h"
#include "Game/rules/CharAttributeAccumulator.h"
#include "Game/rules/combat/CombatAttribute.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/passive/Skill_Passive.h"
#include "Game/skills/passive/Skill_PassiveBuffSelf.h"
#include "Game/skills/radius/Skill_AttackRadius.h"
#include "Game/skills/triggered/Skill_OnHit.h"
#include "Game/skills/triggered/Skill_Spawners.h"
#include "skills/WeaponSkillTestSupport.h"
#include "support/Records.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace passive_skills {

// Ids of the two fighters. Hit names kFoe as the attacker, so every blow in these tests comes from
// the foe.
constexpr std::uint32_t kOwner = 0x0F000010;
constexpr std::uint32_t kFoe = 0x0F000020;

// The owner's skills, one record each; the owner's record lists them in this order.
constexpr const char* kStone = "Records/Passive/StoneSkin.dbr";
constexpr const char* kTwin = "Records/Passive/TwinBlades.dbr";
constexpr const char* kWard = "Records/Passive/Ward.dbr";
constexpr const char* kFury = "Records/Passive/Fury.dbr";
constexpr const char* kLast = "Records/Passive/LastStand.dbr";
constexpr const char* kQuake = "Records/Passive/Quake.dbr";
constexpr const char* kBlink = "Records/Passive/Blink.dbr";

// Seven skill records, then the owner record that lists them as skillName1 to skillName7, each at
// level 1. Per-level arrays give the value at each level, so StoneSkin's strength is 5 at level 1
// and 10 at level 2.
const std::pair<const char*, const char*> kRecords[] = {
    {kStone, R"({"Class": "Skill_Passive", "skillMaxLevel": 3, "characterStrength": [5, 10],
        "characterDexterity": [2, 4]})"},
    {kTwin, R"({"Class": "Skill_PassiveDualWieldWeapon", "skillMaxLevel": 3})"},
    {kWard, R"({"Class": "Skill_PassiveShield", "skillMaxLevel": 3,
        "damageAbsorption": [10], "damageAbsorptionPercent": [50],
        "physicalDamageQualifier": true})"},
    {kFury, R"({"Class": "Skill_PassiveOnHitBuffSelf", "skillMaxLevel": 3,
        "onHitActivationChance": [100], "skillActiveDuration": [2.0],
        "skillCooldownTime": [1.0], "skillLifeBonus": [25], "characterStrength": [7], "damageAbsorption": [5]})"},
    {kLast, R"({"Class": "Skill_PassiveOnLifeBuffSelf", "skillMaxLevel": 3,
        "lifeMonitorPercent": [50], "skillActiveDuration": [1.0], "characterStrength": [9]})"},
    {kQuake, R"({"Class": "Skill_OnHitAttackRadius", "skillMaxLevel": 3,
        "onHitActivationChance": [100], "expansionTime": [0.5], "skillTargetRadius": [10],
        "skillCooldownTime": [3.0], "offensivePhysicalMin": [5], "offensivePhysicalMax": [5]})"},
    {kBlink, R"({"Class": "Skill_OnHitBuffSelf", "skillMaxLevel": 3,
        "onHitActivationChance": [100], "skillActiveDuration": [1.0],
        "skillCooldownTime": [2.0], "characterStrength": [11]})"},
    {"Records/Passive/Owner.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterStrength": 50, "characterDexterity": 40,
        "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/Passive/StoneSkin.dbr", "skillLevel1": 1,
        "skillName2": "Records/Passive/TwinBlades.dbr", "skillLevel2": 1,
        "skillName3": "Records/Passive/Ward.dbr", "skillLevel3": 1,
        "skillName4": "Records/Passive/Fury.dbr", "skillLevel4": 1,
        "skillName5": "Records/Passive/LastStand.dbr", "skillLevel5": 1,
        "skillName6": "Records/Passive/Quake.dbr", "skillLevel6": 1,
        "skillName7": "Records/Passive/Blink.dbr", "skillLevel7": 1})"},
};

class PassiveSkills : public ::testing::Test {
protected:
    // Records must be registered before the objects are initialized and the owner is built from
    // its record. The owner stands at 10 and the foe at 14: these are the four units the wave test
    // times.
    PassiveSkills() {
        AddRecordTexts(kRecords);
        InitializeObjects();
        owner = MakeFighter(kOwner, 10.0f, "Records/Passive/Owner.dbr");
        foe = MakeFighter(kFoe, 14.0f);
        // If either build fails, the rest is skipped so nothing is called through a null pointer.
        // The test then fails on this expectation.
        EXPECT_TRUE(owner && foe);
        if (!owner || !foe)
            return;
        // The count matches the seven skillName entries of the owner record.
        owner->GetSkillManager().LoadSkills("Records/Passive/Owner.dbr", 7);
        owner->GetSkillManager().SetAsControllingManager();
        owner->SetTeam(TeamManager::DefaultPlayerTeam());
        foe->SetTeam(TeamManager::DefaultMonsterTeam());
        for (Character* c : {owner, foe})
            World::Get().AddEntity(c, c->GetCoords(), true);
        // The first frame enables what is available.
        Frames(1);
    }
    // Takes the skills of those records out of the way of the one under test.
    void Silence(std::initializer_list<const char*> records) {
        // Level 0 leaves the skill loaded but switched off. The shield test shows a level-0 skill
        // no longer acting on hits.
        for (const char* record : records)
            Get<Skill>(record)->SetSkillLevel(0);
    }
    ~PassiveSkills() override { ShutdownObjects(); }

    template <class T>
    T* Get(const char* record) {
        // Looks a skill up, through the owner's manager, by the record it was loaded from. Callers
        // assert the result is not null before using it.
        return Singleton<ObjectManager>::Get().GetObject<T>(
            owner->GetSkillManager().FindSkillId(record));
    }
    // A plain blow of physical damage from the foe.
    void Hit(float damage) {
        // Each blow gets a fresh random source. The damage is a fixed absolute amount, so the draw
        // cannot change it.
        RandomUniform random;
        ParametersCombat attack(random);
        attack.attackerId = kFoe;
        attack.combatStyle = ParametersCombatStyle::Direct;
        attack.accumulator.AddDamage(
            std::make_unique<CombatAttributeAbsDamage>(CombatAttributeType::Physical, damage));
        // The damage is processed with the foe as attacker before the owner takes the attack.
        // Taking the attack is where shields and on-hit triggers act.
        attack.accumulator.ProcessDamage(*foe, 0.0f, 0.0f, 0.0f, 0.0f);
        owner->TakeAttack(attack);
    }
    // At the default 100 ms a frame, ten frames make one second of skill time. All timings below
    // count in these steps.
    void Frames(int count, int ms = 100) {
        for (int i = 0; i < count; ++i)
            owner->GetSkillManager().Update(ms);
    }
    // Sums only what the skills contribute, not the owner's own strength of 50. With every
    // strength skill off it reads 0.
    float Strength() {
        CharAttributeAccumulator accumulator;
        owner->GetSkillManager().GetCharAttributes(accumulator);
        return accumulator.GetValue(CharAttributeType::Strength);
    }

    TestMachine tm;
    Character* owner = nullptr;
    Character* foe = nullptr;
};

TEST_F(PassiveSkills, APassiveAddsItsAttributesOnlyWhileEnabled) {
    struct Case {
        std::uint32_t level;
        bool enabled;
        float strength;
    };
    // Fury, LastStand and Blink also give strength and could switch on, so they are silenced. The
    // other skills give no strength.
    Silence({kFury, kLast, kBlink});
    auto* stone = Get<Skill_Passive>(kStone);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->GetTypeText(), "^bPassive Skill");
    // The level picks the entry of the per-level array (5, then 10). When disabled, the skill
    // gives nothing whatever its level.
    for (const Case& c : {Case{1, true, 5.0f}, Case{2, true, 10.0f}, Case{1, false, 0.0f}}) {
        stone->ReceiveStateUpdate(SkillState(c.level, c.enabled), true);
        EXPECT_FLOAT_EQ(Strength(), c.strength) << c.level << " " << c.enabled;
    }
}

TEST_F(PassiveSkills, DualWieldIsAvailableOnlyWithAMeleeWeaponInEachHand) {
    struct Case {
        int handState;
        std::uint32_t level;
        bool available;
    };
    RecordingSkillManager hands;
    // Built on a recording manager rather than the owner's, so the test can set handState
    // directly.
    auto* twin = MakeAttackSkill<Skill_PassiveDualWieldWeapon>(kTwin, hands);
    ASSERT_NE(twin, nullptr);
    // Only handState 2 with a nonzero level is available. States 0 and 1 are not, and neither is
    // level 0 even with state 2.
    for (const Case& c :
         {Case{2, 1, true}, Case{0, 1, false}, Case{1, 1, false}, Case{2, 0, false}}) {
        hands.handState = c.handState;
        twin->ReceiveStateUpdate(SkillState(c.level, true), true);
        EXPECT_EQ(twin->SetAvailability(false, false), c.available)
            << c.handState << " " << c.level;
        if (!c.available) {
            // Each refusal, the level-0 one included, is reported as not qualifying.
            EXPECT_EQ(twin->GetReason(), SkillReason::NotQualifying);
        }
    }
}

TEST_F(PassiveSkills, APassiveShieldTakesItsShareOfEachQualifyingHit) {
    // Fury's own absorption, or any buff switching on, would change the losses, so only the ward
    // acts.
    Silence({kFury, kLast, kBlink});
    struct Case {
        float damage;
        float lost;
    };
    // 50 % off, then up to 10 absorbed per hit (never used up).
    for (const Case& c : {Case{100.0f, 40.0f}, Case{8.0f, 0.0f}, Case{100.0f, 40.0f}}) {
        const float before = owner->GetCurrentLife();
        Hit(c.damage);
        // A blow of 100 halves to 50 and loses 10 more, giving 40. A blow of 8 halves to 4, under
        // the 10 absorbed, giving 0. The repeated 100 again gives 40.
        EXPECT_FLOAT_EQ(before - owner->GetCurrentLife(), c.lost) << c.damage;
    }
    // Without its level the shield lets everything through.
    Silence({kWard});
    const float before = owner->GetCurrentLife();
    Hit(30.0f);
    // With nothing left to reduce it, the full 30 comes through.
    EXPECT_FLOAT_EQ(before - owner->GetCurrentLife(), 30.0f);
}

TEST_F(PassiveSkills, AnAttackSwitchesTheOnHitBuffOnForItsDurationAndNotAgainWhileItRuns) {
    // Only Fury may act. StoneSkin is off, so Strength reads Fury's 7 alone.
    Silence({kStone, kWard, kLast, kBlink});
    auto* fury = Get<Skill_PassiveOnHitBuffSelf>(kFury);
    ASSERT_NE(fury, nullptr);
    EXPECT_FALSE(fury->GetActiveState().active);
    // The activation chance is 100, so the first hit always switches the buff on.
    Hit(50.0f);
    ASSERT_TRUE(fury->GetActiveState().active);
    EXPECT_FLOAT_EQ(Strength(), 7.0f);
    EXPECT_FLOAT_EQ(fury->GetDamageAbsorption(), 5.0f);
    // Five frames are 500 ms into the 2 s duration.
    Frames(5);
    // A second hit neither rolls again nor lengthens the buff.
    Hit(50.0f);
    // 2000 ms total less the 500 ms already run leaves 1500 remaining, unchanged by the second
    // hit.
    EXPECT_EQ(fury->TrackableRemainingTime(0), 1500);
    EXPECT_EQ(fury->TrackableTotalTime(0), 2000);
    // 1500 ms more end the 2 s duration exactly.
    Frames(15);
    EXPECT_FALSE(fury->GetActiveState().active);
    EXPECT_FLOAT_EQ(Strength(), 0.0f);
    EXPECT_TRUE(fury->IsCoolingDown());
    // Cooling down it is not enabled; afterwards it rolls again on the next hit.
    Frames(1);
    Hit(50.0f);
    EXPECT_FALSE(fury->GetActiveState().active);
    // 1100 ms have now passed since the buff ended, past the 1 s cooldown, so the next hit rolls
    // and wins again.
    Frames(10);
    Hit(50.0f);
    EXPECT_TRUE(fury->GetActiveState().active);
}

TEST_F(PassiveSkills, LowLifeSwitchesTheOnLifeBuffOnUntilLifeHasBeenBackLongEnough) {
    // Ward would cut the blow and Fury would add strength, so both are off.
    Silence({kStone, kWard, kFury, kBlink});
    auto* last = Get<Skill_PassiveOnLifeBuffSelf>(kLast);
    ASSERT_NE(last, nullptr);
    // Half of full life, taken in one unshielded blow, leaves life exactly at the 50 percent the
    // record monitors.
    const float full = owner->GetCurrentLife();
    // Exactly at the threshold triggers.
    Hit(full / 2.0f);
    // The buff is asserted only after a frame's update has run.
    Frames(1);
    ASSERT_TRUE(last->GetActiveState().active);
    EXPECT_FLOAT_EQ(Strength(), 9.0f);
    // It stays while life stays low, however long.
    Frames(30);
    // Thirty frames are three seconds, three times the 1 s duration, and the buff still holds
    // while life stays low.
    EXPECT_TRUE(last->GetActiveState().active);
    Bonus heal;
    // A quarter of full life back brings it to 75 percent, above the threshold, which starts the 1
    // s countdown.
    heal.lifePoints = full / 4.0f;
    owner->TakeBonus(heal, false, 0);
    // 900 ms of the 1 s leave 100 ms.
    Frames(9);
    EXPECT_TRUE(last->GetActiveState().active);
    EXPECT_EQ(last->TrackableRemainingTime(0), 100);
    Frames(1);
    EXPECT_FALSE(last->GetActiveState().active);
    // Once off, the skill is no longer marked triggered.
    EXPECT_FALSE(last->IsTriggered());
}

TEST_F(PassiveSkills, TheOnHitWaveStrikesEachFoeOnceWhenItReachesIt) {
    // Ward and the self buffs are off, so nothing else reacts to the hits.
    Silence({kWard, kFury, kLast, kBlink});
    auto* quake = Get<Skill_OnHitAttackRadius>(kQuake);
    ASSERT_NE(quake, nullptr);
    // Switched off, a hit does nothing.
    Hit(10.0f);
    // Before ActivateNow, a hit does not arm a wave.
    EXPECT_FALSE(quake->IsWavePending());
    quake->ActivateNow(*owner, Name(), 0, owner->GetPosition());
    ASSERT_TRUE(quake->IsSkillOnHitActive());
    Hit(10.0f);
    ASSERT_TRUE(quake->IsWavePending());
    // A pending wave shows as a transition in the active state.
    EXPECT_TRUE(quake->GetActiveState().transition);
    // 0.5 s per unit: the foe 4 units away is reached after 2 s.
    const float foeLife = foe->GetCurrentLife();
    // 19 frames are 1900 ms, short of the 2000 ms needed for 4 units at 0.5 s each.
    Frames(19);
    EXPECT_FLOAT_EQ(foe->GetCurrentLife(), foeLife);
    Frames(1);
    // The 20th frame reaches the foe, which loses the fixed 5 given by the record's equal min and
    // max.
    EXPECT_FLOAT_EQ(foe->GetCurrentLife(), foeLife - 5.0f);
    EXPECT_FALSE(quake->IsWavePending());
    Frames(5);
    // Five more frames do not strike the foe a second time.
    EXPECT_FLOAT_EQ(foe->GetCurrentLife(), foeLife - 5.0f);
    // Within the 3 s cooldown no hit starts a wave.
    Hit(10.0f);
    // This hit comes 2500 ms after the one that triggered the wave, inside the 3 s cooldown.
    EXPECT_FALSE(quake->IsWavePending());
    // Six more frames bring that to 3100 ms, past the cooldown.
    Frames(6);
    Hit(10.0f);
    EXPECT_TRUE(quake->IsWavePending());
}

TEST_F(PassiveSkills, AnOnHitWaveUnderWayWhenItsOwnerDiesStrikesNoOneOnceTheOwnerIsBack) {
    Silence({kWard, kFury, kLast, kBlink});
    auto* quake = Get<Skill_OnHitAttackRadius>(kQuake);
    quake->ActivateNow(*owner, Name(), 0, owner->GetPosition());
    Hit(10.0f);
    ASSERT_TRUE(quake->IsWavePending());
    // The corpse updates no skill; the frames run once the owner is back.
    owner->GetSkillManager().ImDead();
    const float foeLife = foe->GetCurrentLife();
    // Twenty-five frames are 2500 ms, past the 2 s reach, yet the foe takes nothing and the wave
    // is dropped.
    Frames(25);
    EXPECT_FLOAT_EQ(foe->GetCurrentLife(), foeLife);
    EXPECT_FALSE(quake->IsWavePending());
}

TEST_F(PassiveSkills, AWaveThatFindsNoFoeEndsAtOnceAndStillCoolsDown) {
    Silence({kWard, kFury, kLast, kBlink});
    auto* quake = Get<Skill_OnHitAttackRadius>(kQuake);
    // Moves the foe 30 units further along x, beyond the radius of 10.
    foe->SetCoords(WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(40, 0, 10))));
    quake->ActivateNow(*owner, Name(), 0, owner->GetPosition());
    Hit(10.0f);
    EXPECT_FALSE(quake->IsWavePending());
    EXPECT_TRUE(quake->GetActiveState().transition);
    // The 3.0 s cooldown reads as 3000 ms right after the hit, although no foe was struck.
    EXPECT_EQ(quake->GetCooldownTimer(), 3000);
}

// Record times past the int range in milliseconds are held at its top, not wrapped below zero:
// the waves crawl and the cooldown holds.
TEST_F(PassiveSkills, WavesOfEndlessTimesNeitherReachAtOnceNorSkipTheirCooldown) {
    // Quake is silenced too, so only the slow records below act.
    Silence({kWard, kFury, kLast, kBlink, kQuake});
    // 3,000,000 s is 3,000,000,000 ms, above the int top of 2,147,483,647.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Passive/SlowQuake.dbr", R"({"Class": "Skill_OnHitAttackRadius",
        "skillMaxLevel": 1, "onHitActivationChance": [100], "expansionTime": [3000000],
        "skillTargetRadius": [10], "skillCooldownTime": [3000000],
        "offensivePhysicalMin": [5], "offensivePhysicalMax": [5]})"));
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Passive/SlowWave.dbr", R"({"Class": "Skill_AttackRadius", "skillMaxLevel": 1,
        "expansionTime": [3000000], "skillTargetRadius": [10],
        "offensivePhysicalMin": [5], "offensivePhysicalMax": [5]})"));
    // Lists just the two slow skills, matching the count of 2 passed to LoadSkills.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Passive/SlowOwner.dbr",
        R"({"skillName1": "Records/Passive/SlowQuake.dbr", "skillLevel1": 1,
        "skillName2": "Records/Passive/SlowWave.dbr", "skillLevel2": 1})"));
    owner->GetSkillManager().LoadSkills("Records/Passive/SlowOwner.dbr", 2);
    auto* wave = Get<Skill_AttackRadius>("Records/Passive/SlowWave.dbr");
    ASSERT_NE(wave, nullptr);
    // A plain radius wave, started at once beside the on-hit one.
    wave->ActivateNow(*owner, Name(), 0, owner->GetPosition());
    auto* quake = Get<Skill_OnHitAttackRadius>("Records/Passive/SlowQuake.dbr");
    ASSERT_NE(quake, nullptr);
    quake->ActivateNow(*owner, Name(), 0, owner->GetPosition());
    const float foeLife = foe->GetCurrentLife();
    Hit(10.0f);
    Frames(1);
    // One frame later nobody is struck: at capped times the wave only crawls.
    EXPECT_FLOAT_EQ(foe->GetCurrentLife(), foeLife);
    EXPECT_TRUE(quake->IsWavePending());
    EXPECT_TRUE(wave->IsWaveRunning());
    // A cooldown that had wrapped below zero would not read as positive here.
    EXPECT_GT(quake->GetCooldownTimer(), 0);
}

TEST_F(PassiveSkills, TheOnHitSelfBuffRunsItsDurationThenCoolsDownBeforeTheNextTrigger) {
    // Only Blink acts, so Strength reads its 11 alone.
    Silence({kStone, kWard, kFury, kLast});
    auto* blink = Get<Skill_OnHitBuffSelf>(kBlink);
    ASSERT_NE(blink, nullptr);
    blink->ActivateNow(*owner, Name(), 0, owner->GetPosition());
    // Switched on, only the penalties (none here) count.
    EXPECT_FLOAT_EQ(Strength(), 0.0f);
    Hit(10.0f);
    EXPECT_FLOAT_EQ(Strength(), 11.0f);
    // Ten frames are the 1 s duration: the buff ends while the skill stays switched on.
    Frames(10);
    EXPECT_FLOAT_EQ(Strength(), 0.0f);
    EXPECT_TRUE(blink->GetActiveState().active);
    // The 2 s cooldown reads full once the buff has run.
    EXPECT_EQ(blink->GetCooldownTimer(), 2000);
    Hit(10.0f);
    // A hit during the cooldown gives no strength.
    EXPECT_FLOAT_EQ(Strength(), 0.0f);
    // Twenty frames run the 2000 ms cooldown out.
    Frames(20);
    Hit(10.0f);
    EXPECT_FLOAT_EQ(Strength(), 11.0f);
}

}  // namespace passive_skills
}  // namespace GAME::test
