// Weapon and inherent attacks: the hand the animation names picks the weapon, the controlling
// machine decides the targets and the seed, and every machine applies the same damage.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/records/RecordDatabase.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/modifiers/Skill_Modifier.h"
#include "Game/skills/weapon/Skill_AttackInherent.h"
#include "Game/skills/weapon/Skill_AttackWeapon.h"
#include "Game/skills/weapon/Skill_AttackWeaponCharge.h"
#include "WeaponSkillTestSupport.h"
#include "support/CharacterSetUp.h"

namespace GAME::test {
namespace {

// Object ids for the attacker and its two victims; every Arena makes the same three, so both
// arenas of the two-machine test hold matching ids.
constexpr std::uint32_t kAttacker = 0x500;
constexpr std::uint32_t kFirstVictim = 0x501;
constexpr std::uint32_t kSecondVictim = 0x502;

// One machine with a running root, an attacker and two victims beside it.
struct Arena {
    // Builds the three fighters on the arena's own machine, then makes the attacker the manager's
    // parent, so skills the manager creates act for it.
    explicit Arena(AttackSkillManager& manager) {
        ON_MACHINE(tm) {
            InitializeObjects();
            attacker = MakeFighter(kAttacker, 10.0f);
            MakeFighter(kFirstVictim, 11.0f);
            MakeFighter(kSecondVictim, 10.5f);
            manager.SetParent(attacker);
        }
    }
    // Shuts the objects down on the same machine that made them.
    ~Arena() {
        OnMachine(tm, [&] { ShutdownObjects(); });
    }
    // Reads a fighter's life on this arena's machine, so each arena of the two-machine test
    // reports its own copy.
    float Life(std::uint32_t id) {
        return OnMachine(tm, [&] { return Find(id)->GetCurrentLife(); });
    }

    TestMachine tm;
    Character* attacker = nullptr;
};

class WeaponSkillAttack : public ::testing::Test {
protected:
    // The weapon ids 7 (right hand) and 9 (left hand) are the values the hand events are checked
    // against below.
    WeaponSkillAttack() : arena(manager) {
        ON_MACHINE(arena.tm) {
            strike = MakeAttackSkill<Skill_AttackWeapon>(kStrike, manager);
        }
        manager.rightWeapon = 7;
        manager.leftWeapon = 9;
    }
    // Fires the skill with the given animation event; the aim point is always the first victim's
    // position, whatever target is passed.
    void Hit(Skill_AttackWeapon& skill, const char* event, std::uint32_t target = kFirstVictim) {
        ON_MACHINE(arena.tm) {
            skill.ActivateNow(*arena.attacker, Name::Create(event), target,
                              Find(kFirstVictim)->GetPosition());
        }
    }

    // Declared before arena, so the manager already exists when the arena's constructor calls
    // SetParent on it; swapping the two members would hand the arena an unbuilt manager.
    AttackSkillManager manager;
    Arena arena;
    Skill_AttackWeapon* strike = nullptr;
};

TEST_F(WeaponSkillAttack, TheHandEventPicksTheWeaponInMeleeAndAtRange) {
    ASSERT_NE(strike, nullptr);
    // Each hit records one SentTargetResult in manager.attack.results: right hand gives 7, left
    // hand 9, a plain Hit 0, all with useWeapon set.
    Hit(*strike, "RightHandHit");
    Hit(*strike, "LeftHandHit");
    Hit(*strike, "Hit");
    ASSERT_EQ(manager.attack.results.size(), 3u);
    const std::uint32_t expected[] = {7, 9, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(manager.attack.results[i].weaponId, expected[i]) << i;
        EXPECT_TRUE(manager.attack.results[i].useWeapon);
    }

    // A ranged weapon launches from the hand that hits, facing as the attacker does.
    manager.SetReach(true, Skill_RangeProfile::Long);
    // With long reach, the left hand's hit becomes a projectile instead: results stay at 3, and
    // one projectile carries weapon 9 from the L Hand attachment.
    Hit(*strike, "LeftHandHit");
    EXPECT_EQ(manager.attack.results.size(), 3u);
    ASSERT_EQ(manager.attack.projectiles.size(), 1u);
    const SentProjectile& sent = manager.attack.projectiles[0];
    EXPECT_EQ(sent.weaponId, 9u);
    EXPECT_EQ(sent.origin.GetPosition(), arena.attacker->GetAttachedCoords("L Hand").GetPosition());
    // Only the x axis of the projectile's orientation is compared with the attacker's own coords.
    EXPECT_EQ(sent.origin.GetRegionCoords().xAxis,
              arena.attacker->GetCoords().GetRegionCoords().xAxis);
}

TEST_F(WeaponSkillAttack, TheInherentAttackNeverUsesAWeaponAndSplitsItsDamage) {
    // Made on the arena's machine through OnMachine, which hands the created pointer back out.
    Skill_AttackInherent* claws =
        OnMachine(arena.tm, [&] { return MakeAttackSkill<Skill_AttackInherent>(kClaws, manager); });
    ASSERT_NE(claws, nullptr);
    ON_MACHINE(arena.tm) {
        claws->ActivateNow(*arena.attacker, Name::Create("RightHandHit"), kFirstVictim,
                           Find(kFirstVictim)->GetPosition());
    }
    ASSERT_EQ(manager.attack.results.size(), 1u);
    const SentTargetResult sent = manager.attack.results[0];
    // Even from a RightHandHit, with weapon 7 set on the manager, the inherent attack sends weapon
    // 0.
    EXPECT_EQ(sent.weaponId, 0u);

    // Alone, the victim takes the full damage; with a second target each takes half, from the
    // same first draws of the seed.
    ON_MACHINE(arena.tm) {
        // Applies the sent seed to one target; whole is the life it took, checked below to be at
        // least 30.
        claws->TargetResult(*arena.attacker, {kFirstVictim}, sent.origin, sent.seed, 0, true);
    }
    const float whole = kFighterLife - arena.Life(kFirstVictim);
    ON_MACHINE(arena.tm) {
        // Restores full life so the two-target pass starts from the same value.
        test::SetLife(*Find(kFirstVictim), kFighterLife, kFighterLife);
        claws->TargetResult(*arena.attacker, {kFirstVictim, kSecondVictim}, sent.origin, sent.seed,
                            0, true);
    }
    EXPECT_GE(whole, 30.0f);
    // With the same seed and two targets, the first victim loses half of whole (15 if whole were
    // 30), within 0.01; the second only has to lose something.
    EXPECT_NEAR(kFighterLife - arena.Life(kFirstVictim), whole / 2.0f, 0.01f);
    EXPECT_LT(arena.Life(kSecondVictim), kFighterLife);
}

// Runs each strike as soon as it is sent, as a game alone does.
class StrikeAtOnceManager : public AttackSkillManager {
public:
    // Routes the manager's attack services to atOnce, so each SendTargetResult is also applied
    // locally during the strike.
    StrikeAtOnceManager() { ControlWith(atOnce); }
    struct AtOnce : AttackServices {
        void SendTargetResult(std::uint32_t skillId, const std::vector<std::uint32_t>& targets,
                              const WorldCoords& origin, std::uint32_t seed, std::uint32_t weaponId,
                              bool useWeapon) override {
            // The base call still records the result, which the test reads back through
            // atOnce.results.
            AttackServices::SendTargetResult(skillId, targets, origin, seed, weaponId, useWeapon);
            // Looks the skill up by the sent id; an id with no Skill object is recorded but not
            // applied.
            if (auto* skill = Singleton<ObjectManager>::Get().GetObject<Skill>(skillId))
                skill->TargetResult(*caster, targets, origin, seed, weaponId, useWeapon);
        }
        // Must be set to the attacker before the first strike, because TargetResult is called on
        // it.
        Character* caster = nullptr;
    } atOnce;
};

TEST(WeaponSkillCharge, AChargedHitThatStrikesAtOnceStillAddsItsMeleeModifiersAttack) {
    // Runs once charged and once uncharged, each with a fresh manager and arena.
    for (const bool charged : {true, false}) {
        SCOPED_TRACE(charged ? "charged" : "uncharged");
        StrikeAtOnceManager manager;
        Arena arena(manager);
        ON_MACHINE(arena.tm) {
            manager.atOnce.caster = arena.attacker;
            auto* charge = MakeAttackSkill<Skill_AttackWeaponCharge>(kCharge, manager);
            // Registers a sweep record so that a melee modifier can be attached to the charge
            // skill.
            Singleton<RecordDatabase>::Get().AddRecordText(
                "Records/Skills/Weapon/Sweep.dbr", R"({"Class": "Skill_MeleeModifierRadius"})");
            auto* sweep = MakeAttackSkill<Skill_MeleeModifierRadius>(
                "Records/Skills/Weapon/Sweep.dbr", manager);
            ASSERT_TRUE(charge && sweep);
            charge->AddModifier(sweep->GetObjectId());
            // WarmUpStart followed by WarmUpEnd marks the coming hit as charged.
            if (charged) {
                ASSERT_TRUE(charge->WarmUpStart());
                charge->WarmUpEnd();
            }
            charge->ActivateNow(*arena.attacker, Name::Create("RightHandHit"), kFirstVictim,
                                Find(kFirstVictim)->GetPosition());
            const auto& sent = manager.atOnce.results;
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent[0].skillId, charge->GetObjectId());
            // Charged: the charge's result, then a second one from the sweep, both sent during the
            // same strike; uncharged: only the charge's result.
            EXPECT_EQ(sent.size(), charged ? 2u : 1u);
            if (sent.size() > 1) {
                EXPECT_EQ(sent[1].skillId, sweep->GetObjectId());
            }
        }
    }
}

// The decision is taken once, on the first machine; both apply it.
TEST(WeaponSkillTwoMachines, AWeaponAttackTakesTheSameLifeOnBothMachines) {
    AttackSkillManager deciding;
    AttackSkillManager receiving;
    // The receiving manager does not control, so its activation sends nothing and waits for the
    // deciding machine's result.
    receiving.SetControlling(false);
    Arena first(deciding);
    // Each arena has its own machine with its own copies of the same three ids.
    Arena second(receiving);
    Skill_AttackWeapon* skills[2] = {};
    ON_MACHINE(first.tm) {
        skills[0] = MakeAttackSkill<Skill_AttackWeapon>(kStrike, deciding);
        skills[0]->ActivateNow(*first.attacker, Name::Create("Hit"), kFirstVictim,
                               Find(kFirstVictim)->GetPosition());
    }
    ON_MACHINE(second.tm) {
        skills[1] = MakeAttackSkill<Skill_AttackWeapon>(kStrike, receiving);
        skills[1]->ActivateNow(*second.attacker, Name::Create("Hit"), kFirstVictim,
                               Find(kFirstVictim)->GetPosition());
    }
    ASSERT_EQ(deciding.attack.results.size(), 1u);
    EXPECT_TRUE(receiving.attack.results.empty());
    const SentTargetResult sent = deciding.attack.results[0];

    Arena* arenas[2] = {&first, &second};
    // Both machines apply the one deciding result, with the same targets, origin, seed, weapon and
    // useWeapon, so their damage rolls match.
    for (int i = 0; i < 2; ++i) {
        ON_MACHINE(arenas[i]->tm) {
            skills[i]->TargetResult(*arenas[i]->attacker, sent.targets, sent.origin, sent.seed,
                                    sent.weaponId, sent.useWeapon);
        }
    }
    // Exact equality of the lives holds because both machines used the same seed; the second
    // victim was not targeted on either machine.
    EXPECT_LT(first.Life(kFirstVictim), kFighterLife - 19.0f);
    EXPECT_EQ(first.Life(kFirstVictim), second.Life(kFirstVictim));
    EXPECT_EQ(first.Life(kSecondVictim), kFighterLife);
    EXPECT_EQ(second.Life(kSecondVictim), kFighterLife);
}

// Through the character's own manager on the controlling machine: every hit strikes, only the
// first hit of a use pays, and a charge cancelled through the manager pays once.
TEST(WeaponSkillThroughTheManager, EveryHitStrikesAndOnlyTheFirstHitOfAUsePays) {
    TestMachine tm;
    InitializeObjects();
    Character* duelist = MakeFighter(kAttacker, 10.0f, "Records/Skills/Weapon/Duelist.dbr");
    Character* victim = MakeFighter(kFirstVictim, 11.0f);
    ASSERT_NE(duelist, nullptr);
    SkillManager& skills = duelist->GetSkillManager();
    skills.LoadSkills("Records/Skills/Weapon/Duelist.dbr", 1);
    // Controlling, so each animation callback strikes and pays on this machine.
    skills.SetAsControllingManager();
    const std::uint32_t id = skills.FindSkillId(kStrike);
    auto* strike = Singleton<ObjectManager>::Get().GetObject<Skill_AttackWeapon>(id);
    ASSERT_NE(strike, nullptr);
    // Sets level 1, enabled, before any callback reaches the skill.
    strike->ReceiveStateUpdate(SkillState(1, true), true);
    // Callbacks address the skill by this reference number, not by its object id.
    const std::uint32_t reference = skills.GetSkillReferenceNumber(id);
    // The mana paid so far (the character drains it over the next frames).
    auto paid = [&] { return duelist->GetPlayStats().GetManaUsed(); };
    auto hit = [&] {
        skills.HandleSkillAnimationCallback(Name::Create("Hit"), reference, kFirstVictim,
                                            victim->GetPosition());
    };

    // First hit of the use: it deals damage, pays 10 mana and starts a 2000 cooldown.
    hit();
    const float afterFirst = victim->GetCurrentLife();
    EXPECT_LT(afterFirst, kFighterLife);
    EXPECT_FLOAT_EQ(paid(), 10.0f);
    EXPECT_EQ(strike->GetCooldownRemaining(), 2000);
    // Second hit of the same use: more damage, nothing more paid.
    hit();
    EXPECT_LT(victim->GetCurrentLife(), afterFirst);
    EXPECT_FLOAT_EQ(paid(), 10.0f);

    // Clears the cooldown so that the warm-up can start.
    strike->EndCooldown();
    // Starts a charge, then makes the true call; the two cancels that follow pay only once: 20 in
    // total, with the cooldown back at 2000.
    ASSERT_TRUE(skills.SkillWarmUp(reference, false));
    skills.SkillWarmUp(reference, true);
    skills.CancelSkillAction(reference);
    skills.CancelSkillAction(reference);
    EXPECT_FLOAT_EQ(paid(), 20.0f);
    EXPECT_EQ(strike->GetCooldownRemaining(), 2000);
    ShutdownObjects();
}

}  // namespace
}  // namespace GAME::test
