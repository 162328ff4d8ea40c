/*
 * Checks how a character takes attacks and derives its speeds. Strike builds a ParametersCombat on
 * a caller-supplied generator and passes it to TakeAttack. The first test checks life, attacker
 * and statistics, then shows that god mode and zero damage change nothing. The speed tests use a
 * subclass that injects equipment attributes and a table of cap cases. The last test plays one
 * scripted run on two TestMachines and requires exactly equal life and mana. Each test creates its
 * TestMachine before any character.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

#include "CharacterTestSupport.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/rules/combat/CombatAttribute.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using T = CombatAttributeType;

// An attack of fire and physical damage from the given attacker.
void Strike(Character& target, std::uint32_t attacker, RandomUniform& random) {
    // Any randomness of the attack comes from the caller's generator, so a seeded generator makes
    // the outcome repeatable.
    ParametersCombat attack(random);
    attack.attackerId = attacker;
    // The strike always carries 40 fire and 10 cold absolute damage. The EXPECT_TRUE requires the
    // target to accept it.
    attack.accumulator.AddDamage(std::make_unique<CombatAttributeAbsDamage>(T::Fire, 40.0f));
    attack.accumulator.AddDamage(std::make_unique<CombatAttributeAbsDamage>(T::Cold, 10.0f));
    EXPECT_TRUE(target.TakeAttack(attack));
}

TEST(CharacterCombat, PayloadsOfAnAttackTakeLifeThroughTheDefenses) {
    TestMachine tm;
    Character* hero = MakeCharacter("Records/Characters/Hero.dbr");
    ASSERT_NE(hero, nullptr);
    RunFrame(*hero, 10);
    RandomUniform random;
    random.Seed(99);
    Strike(*hero, 4242, random);
    // Fire resisted by 25 %, cold taken whole.
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 200.0f - 30.0f - 10.0f);
    EXPECT_EQ(hero->GetAttackerId(), 4242u);
    EXPECT_EQ(hero->GetPlayStats().GetHitsReceived(), 1u);
    // The statistic holds the 30 fire damage left after resistance, not the 40 sent.
    EXPECT_FLOAT_EQ(hero->GetPlayStats().GetDamageReceived({1, T::Fire}), 30.0f);
    EXPECT_EQ(hero->GetDistressCallsLeft(), 0);
    // A blow landing on the dying is refused and leaves the kill with the one who dealt it.
    hero->SetLifeState(Character_LifeState::Dying);
    RandomUniform lateRandom;
    ParametersCombat late(lateRandom);
    late.attackerId = 5151;
    // TakeAttack returns false for a dying target, and the attacker id stays 4242, not 5151.
    EXPECT_FALSE(hero->TakeAttack(late));
    EXPECT_EQ(hero->GetAttackerId(), 4242u);
    hero->SetLifeState(Character_LifeState::Alive);

    // In god mode a further strike leaves life at 160 and adds nothing to the fire-damage
    // statistic.
    hero->SetGod(true);
    Strike(*hero, 4242, random);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 160.0f);
    EXPECT_FLOAT_EQ(hero->GetPlayStats().GetDamageReceived({1, T::Fire}), 30.0f);
    // Damage of nothing changes nothing.
    hero->SetGod(false);
    hero->ApplyDamage(0.0f, {1, T::Fire}, T::Fire);
    EXPECT_FLOAT_EQ(hero->GetCurrentLife(), 160.0f);
}

TEST(CharacterCombat, SpeedsHalveTheBaseAttackSpeedWhenDualWielding) {
    // Swift supplies 20 attack speed and 100 base attack speed from equipment.
    struct Swift : Character {
        void GetEquipCharAttributes(CharAttributeAccumulator& accumulator) override {
            accumulator.AddValue(CharAttributeType::AttackSpeed, 20.0f);
            accumulator.AddValue(CharAttributeType::BaseAttackSpeed, 100.0f);
        }
    };
    TestMachine tm;
    Swift swift;
    swift.Load(Singleton<ObjectManager>::Get().GetLoadTable("Records/Characters/Hero.dbr"));
    swift.InitialUpdate();
    // Single-handed, the speed is 100 + 20 = 120. With hand state 2 the base is halved: 100 / 2 +
    // 20 = 70.
    EXPECT_FLOAT_EQ(swift.GetAttackSpeed(), 120.0f);
    test::SetHandState(swift, 2);
    EXPECT_FLOAT_EQ(swift.GetAttackSpeed(), 70.0f);
    // No root: no absolute cap for a warming-up character.
    test::SetWarmUpSpeed(swift, true);
    EXPECT_FLOAT_EQ(swift.GetRunSpeed(), 100.0f);
}

// The one cap rule of the player, monster and absolute run speed caps (percent of the base 100).
TEST(CharacterCombat, SpeedCapsHoldTheSpeedBetweenPercentsOfItsBaseAndAMaximumBelowTheMinimumWins) {
    TestMachine tm;
    Character hero;
    hero.Load(Singleton<ObjectManager>::Get().GetLoadTable("Records/Characters/Hero.dbr"));
    hero.InitialUpdate();
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float speed, capMin, capMax, expected;
    } cases[] = {
        {10.0f, 0.0f, 150.0f, 10.0f},    {10.0f, 50.0f, -1.0f, 10.0f},
        {10.0f, 50.0f, 150.0f, 50.0f},   {120.0f, 50.0f, 150.0f, 120.0f},
        {400.0f, 50.0f, 150.0f, 150.0f}, {10.0f, 80.0f, 60.0f, 60.0f},
        {70.0f, 80.0f, 60.0f, 60.0f},    {100.0f, 80.0f, 60.0f, 60.0f},
        {10.0f, kNan, 150.0f, 10.0f},    {10.0f, 50.0f, kNan, 10.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(
            hero.CapSpeedToBase(c.speed, c.capMin, c.capMax, CharAttributeType::RunSpeed),
            c.expected)
            << c.speed << " capped by " << c.capMin << ".." << c.capMax;
}

// Vitals of a fixed script of frames, attacks and regeneration on one machine.
std::pair<float, float> PlayScript() {
    Character* hero = MakeCharacter("Records/Characters/Hero.dbr");
    RandomUniform random;
    random.Seed(7);
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 25 == 3)
            Strike(*hero, 1, random);
        if (frame == 40)
            hero->SubtractMana(35.0f);
        RunFrame(*hero, 33);
    }
    return {hero->GetCurrentLife(), hero->GetCurrentMana()};
}

// Exact equality, not nearness, is required. The first check makes sure the strikes actually
// lowered life below 200.
TEST(CharacterCombat, TheSameScriptOnTwoMachinesEndsInIdenticalVitals) {
    TestMachine first;
    TestMachine second;
    const std::pair<float, float> a = OnMachine(first, PlayScript);
    const std::pair<float, float> b = OnMachine(second, PlayScript);
    EXPECT_LT(a.first, 200.0f);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

}  // namespace
}  // namespace GAME::test
