// Secondary skills on one machine: what the controlling machine decides (chains, pulses) and
// what every machine does with it (bonuses, buffs, the ignored second chain), and that a base
// skill's landing runs its secondary skills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/skills/secondary/SkillSecondary.h"
#include "Game/skills/secondary/SkillSecondary_BuffRadius.h"
#include "Game/skills/secondary/SkillSecondary_Chain.h"
#include "Game/world/lightning/Lightning.h"
#include "skills/WeaponSkillTestSupport.h"
#include "support/RecordingUI.h"
#include "support/Records.h"

namespace GAME::test {
namespace secondary_skills {

constexpr std::uint32_t kCaster = 0x0F000100;
// Placed at 13, 16 and 19, three units apart, going out from the caster at 10.
constexpr std::uint32_t kOthers[] = {0x0F000001, 0x0F000002, 0x0F000003};

// Records keyed by path. Each test builds its skill from one of them through MakeAttackSkill.
const std::pair<const char*, const char*> kSecondaryRecords[] = {
    {"Records/Secondary/NoSpark.dbr", R"({"Class": "SkillSecondary_ChainLightning",
        "skillMaxLevel": 1, "sparkGap": [10], "sparkChance": [0], "sparkMaxNumber": [5]})"},
    {"Records/Secondary/Spark.dbr", R"({"Class": "SkillSecondary_ChainBonus",
        "skillMaxLevel": 1, "sparkGap": [10], "sparkChance": [100], "sparkMaxNumber": [2],
        "skillLifeBonus": [7]})"},
    {"Records/Secondary/Bolt.dbr", R"({"Class": "Lightning", "numberOfBolts": 1,
        "timeMin": 300.0, "timeMax": 500.0, "travelTime": 200.0})"},
    {"Records/Secondary/Zap.dbr", R"({"Class": "SkillSecondary_ChainLightning",
        "skillMaxLevel": 1, "lightningName": "Records/Secondary/Bolt.dbr"})"},
    {"Records/Secondary/Fork.dbr", R"({"Class": "SkillSecondary_ForkLightning",
        "skillMaxLevel": 1, "offensivePhysicalMin": [10], "offensivePhysicalMax": [20]})"},
    {"Records/Secondary/Gift.dbr", R"({"Class": "SkillSecondary_Bonus", "skillMaxLevel": 1,
        "skillLifeBonus": [12]})"},
    {"Records/Secondary/Plain.dbr", R"({"Class": "SkillSecondary", "skillMaxLevel": 1})"},
    {"Records/Secondary/WardBuff.dbr", R"({"Class": "SkillBuff_Passive", "skillMaxLevel": 3,
        "skillTargetRadius": [5], "skillActiveDuration": [4]})"},
    {"Records/Secondary/Ward.dbr", R"({"Class": "SkillSecondary_BuffRadius", "skillMaxLevel": 1,
        "buffSkillName": "Records/Secondary/WardBuff.dbr"})"},
};

class SecondarySkills : public ::testing::Test {
protected:
    // The caster and the others share the monster team, so the others count as the caster's
    // allies.
    SecondarySkills() {
        AddRecordTexts(kSecondaryRecords);
        InitializeObjects();
        caster = MakeFighter(kCaster, 10.0f);
        float x = 13.0f;
        for (std::uint32_t id : kOthers) {
            Character* other = MakeFighter(id, x);
            x += 3.0f;
            other->SetTeam(TeamManager::DefaultMonsterTeam());
            World::Get().AddEntity(other, other->GetCoords(), true);
        }
        caster->SetTeam(TeamManager::DefaultMonsterTeam());
        World::Get().AddEntity(caster, caster->GetCoords(), true);
        // The manager stands in for the caster's skill manager. What a skill sends shows up in its
        // attack.results.
        manager.SetParent(caster);
        // Starts as the controlling machine; the chain test switches this per case.
        manager.SetControlling(true);
    }
    ~SecondarySkills() override { ShutdownObjects(); }

    template <class T>
    T* Make(const char* record) {
        return MakeAttackSkill<T>(record, manager);
    }
    // Returns lives in kOthers order, so index i is the fighter at 13 + 3i.
    std::vector<float> Lives() {
        std::vector<float> lives;
        for (std::uint32_t id : kOthers)
            lives.push_back(Find(id)->GetCurrentLife());
        return lives;
    }

    TestMachine tm;
    AttackSkillManager manager;
    Character* caster = nullptr;
};

TEST_F(SecondarySkills, TheControllingMachineSendsAChainOnlyWhenItsDrawsAddHops) {
    struct Case {
        const char* record;
        bool controlling;
        std::size_t sent;
    };
    // NoSpark never draws a spark (chance 0), and Spark sends only when controlling, so only the
    // third case sends a result.
    for (const Case& c : {Case{"Records/Secondary/NoSpark.dbr", true, 0},
                          Case{"Records/Secondary/Spark.dbr", false, 0},
                          Case{"Records/Secondary/Spark.dbr", true, 1}}) {
        // Results are cleared for each case, so each size counts only its own activation.
        manager.attack.results.clear();
        manager.SetControlling(c.controlling);
        // Cast to the chain base so both record classes can be activated the same way. A non-chain
        // skill would give null.
        auto* chain = dynamic_cast<SkillSecondaryChain*>(Make<SkillSecondary>(c.record));
        ASSERT_NE(chain, nullptr) << c.record;
        chain->ActivateNow(*caster, kCaster, {}, caster->GetCoords());
        ASSERT_EQ(manager.attack.results.size(), c.sent) << c.record;
        if (c.sent == 0)
            continue;
        // Two allies within reach, never the caster named as the target.
        const auto& hops = manager.attack.results.front().targets;
        // sparkMaxNumber is 2, so two of the three others are chosen.
        EXPECT_EQ(hops.size(), 2u);
        EXPECT_EQ(std::count(hops.begin(), hops.end(), kCaster), 0);
    }
}

TEST_F(SecondarySkills, ASecondChainWhileOnePlaysIsIgnoredAndEachHopGivesItsBonus) {
    auto* chain = Make<SkillSecondary_ChainBonus>("Records/Secondary/Spark.dbr");
    for (std::uint32_t id : kOthers)
        Find(id)->SubtractLife(50.0f, PlayStatsDamageType{});
    const std::vector<float> before = Lives();
    // Without a bolt each hop is reached in its turn: the first at once, the next a frame on.
    chain->TargetResult(*caster, {kOthers[0], kOthers[1]}, caster->GetCoords(), 5, 0, false);
    // This chain arrives while the first one plays and is dropped: the chain keeps its two links
    // and the third fighter gains nothing.
    chain->TargetResult(*caster, {kOthers[2]}, caster->GetCoords(), 6, 0, false);
    ASSERT_EQ(chain->GetChain().size(), 2u);
    // Before any update, only the first hop has been reached.
    EXPECT_FLOAT_EQ(Lives()[1], before[1]);
    // One 33 ms update reaches the second hop.
    chain->Update(*caster, 33);
    const std::vector<float> after = Lives();
    EXPECT_FLOAT_EQ(after[0], before[0] + 7.0f);
    EXPECT_FLOAT_EQ(after[1], before[1] + 7.0f);
    EXPECT_FLOAT_EQ(after[2], before[2]);
    // Past its last link it decays, and then the next chain may come.
    chain->Update(*caster, 33);
    EXPECT_TRUE(chain->IsDecaying());
    chain->Update(*caster, 33);
    EXPECT_TRUE(chain->GetChain().empty());
}

TEST_F(SecondarySkills, ABoltHeldAtItsTargetEndsWhenItsChainSkillIsDestroyed) {
    auto* chain = Make<SkillSecondary_ChainLightning>("Records/Secondary/Zap.dbr");
    // With a bolt record, each link spawns a Lightning object whose id the link keeps.
    chain->TargetResult(*caster, {kOthers[0]}, caster->GetCoords(), 5, 0, false);
    ASSERT_EQ(chain->GetChain().size(), 1u);
    const std::uint32_t boltId = chain->GetChain()[0].effectId;
    auto& objects = Singleton<ObjectManager>::Get();
    // Updates the bolt only while it still exists, since the chain's own update does not run here.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (auto* bolt = objects.GetObject<Lightning>(boltId))
                bolt->UpdateSelf(100);
    };
    // The caster no longer updates its skills (it died): the bolt waits at its target.
    frames(20);
    ASSERT_NE(objects.GetObject<Lightning>(boltId), nullptr);
    // Destroying the chain skill is what lets the bolt end.
    objects.DestroyObjectEx(chain, "test", __LINE__);
    frames(20);
    EXPECT_EQ(objects.GetObject<Lightning>(boltId), nullptr);
}

TEST_F(SecondarySkills, AChainUnderWayWhenItsCasterDiesLetsItsBoltGoAndStrikesNoMore) {
    auto* chain = Make<SkillSecondary_ChainLightning>("Records/Secondary/Zap.dbr");
    chain->TargetResult(*caster, {kOthers[0], kOthers[1]}, caster->GetCoords(), 5, 0, false);
    ASSERT_EQ(chain->GetChain().size(), 2u);
    const std::uint32_t boltId = chain->GetChain()[0].effectId;
    auto& objects = Singleton<ObjectManager>::Get();
    // Stopping the skill, as a death does, lets the bolt go and clears the chain.
    chain->StopSkill(*caster);
    for (int i = 0; i < 20; ++i)
        if (auto* bolt = objects.GetObject<Lightning>(boltId))
            bolt->UpdateSelf(100);
    EXPECT_EQ(objects.GetObject<Lightning>(boltId), nullptr);
    EXPECT_TRUE(chain->GetChain().empty());
}

TEST_F(SecondarySkills, AForkUnderWayWhenItsCasterDiesStrikesNoOneOnceTheCasterIsBack) {
    auto* fork = Make<SkillSecondary_ForkLightning>("Records/Secondary/Fork.dbr");
    fork->TargetResult(*caster, {kOthers[0]}, caster->GetCoords(), 5, 0, false);
    ASSERT_EQ(fork->GetForks().size(), 1u);
    // The death stops the skill, which the dead caster no longer updates until it is back.
    fork->StopSkill(*caster);
    const std::vector<float> before = Lives();
    // After the stop, the next update empties the fork list and changes no life.
    fork->Update(*caster, 100);
    EXPECT_TRUE(fork->GetForks().empty());
    EXPECT_EQ(Lives(), before);
}

TEST_F(SecondarySkills, ABonusReachesEachTargetOnceAndABaseSkillRunsItsSecondaries) {
    auto* gift = Make<SkillSecondary_Bonus>("Records/Secondary/Gift.dbr");
    auto* plain = Make<SkillSecondary>("Records/Secondary/Plain.dbr");
    for (std::uint32_t id : kOthers)
        Find(id)->SubtractLife(50.0f, PlayStatsDamageType{});
    const std::vector<float> before = Lives();
    RecordingUI ui;
    // The UI is set only for the activation and reset before ui goes out of scope.
    gGameEngine->SetUI(&ui);
    // The plain secondary hangs from the bonus and tells the host when it fires.
    gift->AddSecondarySkill(plain->GetObjectId());
    // The fourth id belongs to no fighter made here. Only the three real targets are checked, each
    // gaining 12 exactly once.
    gift->ActivateNow(*caster, 0, {kOthers[0], kOthers[1], kOthers[2], 0x0EEEEEEE},
                      caster->GetCoords());
    gGameEngine->SetUI(nullptr);
    const std::vector<float> after = Lives();
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_FLOAT_EQ(after[i], before[i] + 12.0f) << i;
    // The hung secondary fires once and reports its object id through the UI.
    EXPECT_EQ(ui.calls,
              std::vector<std::string>{"secondary " + std::to_string(plain->GetObjectId())});
}

TEST_F(SecondarySkills, APulseWithNobodyInReachSendsNothingButGoesOn) {
    auto* ward = Make<SkillSecondary_BuffRadius>("Records/Secondary/Ward.dbr");
    ASSERT_NE(ward, nullptr);
    // The buff name comes back in lower case with backslashes, not as written in the record.
    EXPECT_EQ(ward->GetBuffName(), "records\\secondary\\wardbuff.dbr");
    for (std::uint32_t id : kOthers)
        Find(id)->SetCoords(WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(60, 0, 60))));
    ward->PrimaryActivateNow(*caster, 0, {}, caster->GetCoords());
    EXPECT_TRUE(ward->IsPulsing());
    // The caster is its own ally within reach.
    ASSERT_EQ(manager.attack.results.size(), 1u);
    // The first pulse sends one result, naming only the caster.
    EXPECT_EQ(manager.attack.results[0].targets, std::vector<std::uint32_t>{kCaster});
    caster->SetCoords(WorldCoords(MakeArena(), Coords::FromOrigin(Vec3(90, 0, 10))));
    // Two 1000 ms updates send nothing new, yet pulsing continues until PrimaryStop.
    ward->Update(*caster, 1000);
    ward->Update(*caster, 1000);
    EXPECT_EQ(manager.attack.results.size(), 1u);
    EXPECT_TRUE(ward->IsPulsing());
    ward->PrimaryStop(*caster);
    EXPECT_FALSE(ward->IsPulsing());
}

}  // namespace secondary_skills
}  // namespace GAME::test
