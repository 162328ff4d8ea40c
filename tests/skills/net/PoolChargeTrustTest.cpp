// A client's charging weapon pools: a charge rises on the server only by one for each hit of the
// pool the server saw, and a finale strikes only at the full charge; an honest client's swings
// charge them and bring the finale on everywhere.
#include <gtest/gtest.h>

#include <vector>

#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/actions/CharacterActionNetwork.h"
#include "Game/characters/actions/CharacterActions.h"
#include "Game/skills/manager/SkillCommands.h"
#include "characters/anim/AnimationTestClips.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace pool_charge_net {

constexpr std::uint32_t kVictim = 0x0F000001;
// The victim's object id; its record gives it 100000 life, so no hit in these tests ends it.
constexpr std::uint32_t kPool = 0;  // the hero's skill references
// The finale is the hero's third skill, after the pool and the swing.
constexpr std::uint32_t kFinale = 2;
constexpr int kFramesToHit = 13;  // the test swing's "Hit" at 400 ms

// The pool charges up to three and the finale up to two. The swing's large chance weight and the
// finale's flat 200 damage let a strike show as a drop in the victim's life.
const std::pair<const char*, const char*> kRecords[] = {
    {"Records/NetCharge/Pool.dbr", R"({"Class": "Skill_WeaponPool_ChargedLinear",
        "skillMaxLevel": 1, "skillChargeLevel": [3], "skillChargeDuration": [30, 30, 30]})"},
    {"Records/NetCharge/Finale.dbr", R"({"Class": "Skill_WeaponPool_ChargedFinale",
        "skillMaxLevel": 1, "skillChargeLevel": [2], "skillChargeDuration": [30, 30],
        "offensivePhysicalMin": [200], "offensivePhysicalMax": [200]})"},
    {"Records/NetCharge/Swing.dbr", R"({"Class": "Skill_WPAttack_BasicAttack",
        "skillMaxLevel": 1, "skillChanceWeight": [100000], "offensivePhysicalMin": [5],
        "offensivePhysicalMax": [5]})"},
    {"Records/NetCharge/Hero.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterMana": 100, "characterOffensiveAbility": 100, "characterAttackSpeed": 1.0,
        "combatManagerRecord": "Records/Combat/Standard.dbr",
        "unarmedAttackAnim1": "AnimTest/Swing.anm", "unarmedAttackAnimWeight1": 100,
        "skillName1": "Records/NetCharge/Pool.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetCharge/Swing.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetCharge/Finale.dbr", "skillLevel3": 1})"},
    {"Records/NetCharge/Victim.dbr", R"({"Class": "Character", "characterLife": 100000,
        "combatManagerRecord": "Records/Combat/Standard.dbr"})"},
};

class PoolChargeOverNetwork : public NetSkillTest {
protected:
    // The server and two clients, so each per-machine vector below holds three values.
    PoolChargeOverNetwork() : NetSkillTest(2) {
        Stage(kRecords,
              {{kVictim, "Records/NetCharge/Victim.dbr", 10.0f, Monsters()},
               {kHero, "Records/NetCharge/Hero.dbr", 11.0f, Humans()}},
              3, [] { AddAnimationTestClips(); });
        // Only client 0 decides the hero's skills. Its commands reach the server, which judges
        // them before passing them on.
        ON_MACHINE(game.Client(0)) {
            Find(kHero)->GetSkillManager().SetAsControllingManager();
        }
        updated = {kHero, kVictim};
        Frames(1);
    }
    // The attack is sent as a character action and run on client 0. The pump delivers it, and the
    // extra 20 frames past the hit let the resulting skill commands settle on every machine.
    void Swing(std::uint32_t pool = kPool) {
        ON_MACHINE(game.Client(0)) {
            auto attack = std::make_unique<AttackAction>(
                kHero, kVictim, Find(kVictim)->GetPosition(), pool, std::uint16_t{5});
            ASSERT_TRUE(SendCharacterAction(*attack));
            Find(kHero)->GetActionHandler().Execute(std::move(attack));
        }
        game.Pump();
        Frames(kFramesToHit + 20);
    }
    // Forges an active-state update for the pool with the given charge and both flags off. The
    // tests take the result as the server's answer, so false means refused.
    bool SendCharge(int charge) {
        SkillActiveStateUpdateConfigCmd command(kHero, kPool,
                                                SkillActiveState(charge, false, false));
        return game.SendFromClient(command);
    }
    // Forges the finale's target result on the victim, placed at the hero's position as client 0
    // sees it.
    bool SendFinaleHit() {
        WorldCoords at;
        OnMachine(game.Client(0), [&] { at.SetPosition(Find(kHero)->GetPosition()); });
        SkillTargetResultConfigCmd command(kHero, kFinale, {kVictim}, at, 7, 0, true, 0);
        return game.SendFromClient(command);
    }
    // The pool's charge (its active state's sub-level) as each machine holds it.
    std::vector<int> Charges(const char* pool = "Records/NetCharge/Pool.dbr") {
        return game.OnEach([pool] { return SkillOf(kHero, pool)->GetActiveState().subLevel; });
    }
};

TEST_F(PoolChargeOverNetwork, AChargeRisesOnlyByOneForEachHitOfThePool) {
    EXPECT_FALSE(SendCharge(1));  // no hit
    Swing();
    // The honest swing's hit raised the charge from 0 to 1 on all three machines.
    EXPECT_EQ(Charges(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 1);  // the honest rise passed
    EXPECT_FALSE(SendCharge(2));                           // that hit was answered
    // Resending the current charge is not a rise, so no hit has to earn it.
    EXPECT_TRUE(SendCharge(1));
    Swing();
    EXPECT_EQ(Charges(), (std::vector<int>{2, 2, 2}));
    EXPECT_FALSE(SendCharge(3));
    // A lower charge needs no hit, so it is taken.
    EXPECT_TRUE(SendCharge(0));  // a fall
    // The three refused rises: one before any hit, one after the first hit was already answered,
    // and one past the second hit.
    EXPECT_EQ(game.Server().CountLog("a charge no pooled hit earned"), 3);
}

TEST_F(PoolChargeOverNetwork, AFinaleStrikesOnlyAtItsFullCharge) {
    // At charge 0 the finale is refused.
    EXPECT_FALSE(SendFinaleHit());
    Swing(kFinale);
    // After one swing the charge is 1 of 2, still short.
    EXPECT_FALSE(SendFinaleHit());
    Swing(kFinale);
    // Measured after the charging swings, so the comparison below sees only the finale's swing.
    const float before = Lives(kVictim).front();
    Swing(kFinale);  // the finale
    // At full charge the finale strikes and the charge falls back to 0 everywhere.
    EXPECT_EQ(Charges("Records/NetCharge/Finale.dbr"), (std::vector<int>{0, 0, 0}));
    for (float life : Lives(kVictim))
        EXPECT_LT(life, before);
    EXPECT_EQ(game.Server().CountLog("a finale short of its full charge"), 2);
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 2);
}

}  // namespace pool_charge_net
}  // namespace GAME::test
