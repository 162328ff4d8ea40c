// On-hit skills across a server and two clients. A hostile client's trigger of its player's
// on-hit buff or wave is taken only while the skill is on, in answer to an attack on the player
// that the server resolved lately, once per attack; what its wave struck only while that wave
// runs; its passive self buffs go on only when off and cooled down, the on-hit one only in
// answer to such an attack. An honest client's triggers and wave pass everywhere.
#include <gtest/gtest.h>

#include <vector>

#include "Game/skills/SkillActivated.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "skills/net/NetSkillTestSupport.h"

namespace GAME::test {
namespace onhit_net {

constexpr std::uint32_t kBrute = 0x0F000100;
constexpr const char* kFury = "Records/NetOnHit/Fury.dbr";
constexpr const char* kNova = "Records/NetOnHit/Nova.dbr";
constexpr const char* kSlam = "Records/NetOnHit/Slam.dbr";
constexpr const char* kGuard = "Records/NetOnHit/Guard.dbr";
constexpr const char* kRally = "Records/NetOnHit/Rally.dbr";

const std::pair<const char*, const char*> kRecords[] = {
    {kFury, R"({"Class": "Skill_OnHitBuffSelf", "skillMaxLevel": 1,
        "onHitActivationChance": [100], "skillActiveDuration": [5]})"},
    {kNova, R"({"Class": "Skill_OnHitAttackRadius", "skillMaxLevel": 1,
        "onHitActivationChance": [100], "skillTargetRadius": [10], "radiusTime": [0.5],
        "offensivePhysicalMin": [10], "offensivePhysicalMax": [10]})"},
    {kGuard, R"({"Class": "Skill_PassiveOnHitBuffSelf", "skillMaxLevel": 1,
        "onHitActivationChance": [100], "skillActiveDuration": [5], "skillLifeBonus": [50]})"},
    {kRally, R"({"Class": "Skill_PassiveOnLifeBuffSelf", "skillMaxLevel": 1,
        "lifeMonitorPercent": [100], "skillActiveDuration": [5], "skillCooldownTime": [3],
        "skillLifeBonus": [50]})"},
    {kSlam, R"({"Class": "Skill_AttackRadius", "skillMaxLevel": 1, "skillTargetRadius": [5],
        "offensivePhysicalMin": [1], "offensivePhysicalMax": [1]})"},
    {"Records/NetOnHit/Brute.dbr", R"({"Class": "Character", "characterLife": 300,
        "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetOnHit/Slam.dbr", "skillLevel1": 1})"},
    {"Records/NetOnHit/Hero.dbr", R"({"Class": "Character", "characterLife": 300,
        "characterMana": 100, "combatManagerRecord": "Records/Combat/Standard.dbr",
        "skillName1": "Records/NetOnHit/Fury.dbr", "skillLevel1": 1,
        "skillName2": "Records/NetOnHit/Nova.dbr", "skillLevel2": 1,
        "skillName3": "Records/NetOnHit/Guard.dbr", "skillLevel3": 1,
        "skillName4": "Records/NetOnHit/Rally.dbr", "skillLevel4": 1})"},
};

class OnHitOverNetwork : public NetSkillTest {
protected:
    OnHitOverNetwork() : NetSkillTest(2) {
        Stage(kRecords,
              {{kBrute, "Records/NetOnHit/Brute.dbr", 12.0f, Monsters()},
               {kHero, "Records/NetOnHit/Hero.dbr", 10.0f, Humans()}},
              4);
        Control({kBrute});
        updated = {kBrute, kHero};
        Frames(1);
    }
    // The server's brute slams the ground around it: every machine resolves its attack on the hero.
    void Slam() {
        ON_MACHINE(game.Server()) {
            static_cast<SkillActivated*>(SkillOf(kBrute, kSlam))
                ->ActivateNow(*Find(kBrute), Name(), 0, Find(kBrute)->GetPosition());
        }
        Frames(2);
    }
    // The hero's active state of the skill, from the hostile client.
    bool SendState(const char* record, bool on, bool trigger) {
        const std::uint32_t reference = OnMachine(game.Client(0), [&] {
            return Find(kHero)->GetSkillManager().GetSkillReferenceNumber(
                SkillOf(kHero, record)->GetObjectId());
        });
        SkillActiveStateUpdateConfigCmd command(kHero, reference, SkillActiveState(0, on, trigger));
        return game.SendFromClient(command);
    }
    // What the hero's wave struck, from the hostile client.
    bool SendWaveHit() {
        std::uint32_t reference = 0;
        WorldCoords at;
        ON_MACHINE(game.Client(0)) {
            reference = Find(kHero)->GetSkillManager().GetSkillReferenceNumber(
                SkillOf(kHero, kNova)->GetObjectId());
            at.SetPosition(Find(kHero)->GetPosition());
        }
        SkillTargetResultConfigCmd command(kHero, reference, {kBrute}, at, 7, 0, false, 0);
        return game.SendFromClient(command);
    }
};

TEST_F(OnHitOverNetwork, AClientsTriggerAnswersOnlyAnAttackTheServerResolved) {
    struct Row {
        const char* record;
        bool slam;  // the brute attacks first
        int framesBefore;
        bool on;
        bool trigger;
        bool taken;
    };
    const Row rows[] = {
        {kFury, false, 0, true, true, false},   // off
        {kFury, false, 0, true, false, true},   // switched on
        {kFury, false, 0, true, true, false},   // no attack
        {kFury, true, 0, true, true, true},     // in answer to the brute's
        {kFury, true, 0, true, true, false},    // its buff runs
        {kFury, false, 40, true, false, true},  // the buff ends
        {kFury, false, 0, true, true, false},   // the last attack is old
        {kFury, true, 60, true, true, false},   // two seconds after the attack
        {kNova, false, 0, true, false, true},   // switched on
        {kNova, true, 0, true, true, true},
        {kNova, false, 0, true, true, false},  // that attack was answered
    };
    for (const Row& row : rows) {
        if (row.slam)
            Slam();
        Frames(row.framesBefore);
        EXPECT_EQ(SendState(row.record, row.on, row.trigger), row.taken)
            << row.record << " " << row.slam << " " << row.framesBefore;
    }
    EXPECT_EQ(game.Server().CountLog("no attack on its owner to answer"), 1);
    EXPECT_EQ(game.Server().CountLog("a trigger while it is off"), 1);
    EXPECT_EQ(game.Server().CountLog("a trigger while its buff runs"), 1);
}

// Each switch on of a passive self buff heals: only when off and cooled down, the on-hit one only
// in answer to an attack.
TEST_F(OnHitOverNetwork, AClientsPassiveBuffGoesOnOnlyWhenDueAndOnHitOnlyAsAnAnswer) {
    struct Row {
        const char* record;
        bool slam;
        int framesBefore;
        bool on;
        bool taken;
    };
    const Row rows[] = {
        {kGuard, false, 0, true, false},  // no attack
        {kGuard, true, 0, true, true},
        {kGuard, true, 0, true, false},  // it runs
        {kGuard, false, 0, false, true},
        {kRally, false, 0, true, true},
        {kRally, false, 0, true, false},  // it runs
        {kRally, false, 0, false, true},
        {kRally, false, 0, true, false},  // it cools down
        {kRally, false, 2100 / kFrameMs, true, true},
    };
    for (const Row& row : rows) {
        if (row.slam)
            Slam();
        Frames(row.framesBefore);
        EXPECT_EQ(SendState(row.record, row.on, false), row.taken)
            << row.record << " " << row.slam << " " << row.framesBefore;
    }
    EXPECT_EQ(game.Server().CountLog("no attack on its owner to answer"), 1);
    EXPECT_EQ(game.Server().CountLog("it is on already"), 2);
}

TEST_F(OnHitOverNetwork, AClientsWaveStrikesOnlyWhileTheWaveItsTriggerStartedRuns) {
    EXPECT_TRUE(SendState(kNova, true, false));
    EXPECT_FALSE(SendWaveHit());  // no wave
    Slam();
    EXPECT_TRUE(SendState(kNova, true, true));
    Frames(30);  // the front reaches the brute two metres away in a second
    EXPECT_TRUE(SendWaveHit());
    EXPECT_FALSE(SendWaveHit());  // struck already
    EXPECT_EQ(game.Server().CountLog("no wave of the skill running"), 1);
    EXPECT_EQ(game.Server().CountLog("a foe its wave struck already"), 1);
}

TEST_F(OnHitOverNetwork, AnHonestClientsTriggersAndWavePassEverywhere) {
    ON_MACHINE(game.Client(0)) {
        Find(kHero)->GetSkillManager().SetAsControllingManager();
        for (const char* record : {kFury, kNova})
            static_cast<SkillActivated*>(SkillOf(kHero, record))
                ->ActivateNow(*Find(kHero), Name(), 0, Find(kHero)->GetPosition());
    }
    Frames(2);
    const std::vector<float> before = Lives(kBrute);
    Slam();
    Frames(60);
    EXPECT_EQ(game.OnEach([] {
        const SkillActiveState& state = SkillOf(kHero, kFury)->GetActiveState();
        return state.active && state.transition &&
               SkillOf(kHero, kGuard)->GetActiveState().active &&
               SkillOf(kHero, kRally)->GetActiveState().active;
    }),
              (std::vector<bool>{true, true, true}));
    const std::vector<float> after = Lives(kBrute);
    for (std::size_t m = 0; m < after.size(); ++m)
        EXPECT_EQ(before[m] - after[m], 10.0f) << "machine " << m;
    EXPECT_EQ(game.Server().CountLog("Net: refused"), 0);
}

}  // namespace onhit_net
}  // namespace GAME::test
