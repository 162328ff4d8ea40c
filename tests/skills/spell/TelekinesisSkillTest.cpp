// The telekinesis attack on one machine: polling its availability draws nothing, it needs a
// loose throwable near its user, and it carries the object it claims through its states until
// the throw, letting everything go when the object disappears.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/spell/Skill_AttackTelekinesis.h"
#include "Game/world/projectiles/ProjectileTelekinesis.h"
#include "skills/SkillTestSupport.h"
#include "support/Records.h"
#include "support/RegionTest.h"

namespace GAME::test {
namespace telekinesis {

const std::pair<const char*, const char*> kRecords[] = {
    {"Records/Telekine/Boulder.dbr", R"({"Class": "ProjectileTelekinesis"})"},
    {"Records/Telekine/Beam.dbr", R"({"Class": "ChaosBeam"})"},
    {"Records/Telekine/Hand.dbr", R"({"Class": "Puppet"})"},
    {"Records/Telekine/Hurl.dbr", R"({"Class": "Skill_AttackTelekinesis", "skillMaxLevel": 1,
        "headVelocity": 10.0, "liftSpeed": 20.0, "moveOverHeadVelocity": 30.0,
        "chaosBeamName": "Records/Telekine/Beam.dbr", "puppetName": "Records/Telekine/Hand.dbr"})"},
};

class Telekinesis : public RegionTest {
protected:
    // The caster stands at (50, 50) in a 100 by 100 hall, and the skill is set to level 1 before
    // any test uses it.
    Telekinesis() {
        AddRecordTexts(kRecords);
        OpenRegion("Hall", Vec3(0, 0, 0), Vec3(100, 50, 100));
        caster = Objects().CreateObject<Character>();
        World::Get().AddEntity(caster, At(50, 50), true);
        caster->InitialUpdate();
        manager.SetParent(caster);
        hurl = Objects().CreateObjectFromFile<Skill_AttackTelekinesis>("Records/Telekine/Hurl.dbr");
        hurl->SetManager(&manager);
        hurl->SetSkillLevel(1);
    }
    ~Telekinesis() override { ShutdownObjects(); }

    ProjectileTelekinesis* Boulder(float x, float z) {
        // Each boulder comes from its record and is added to the world at (x, z), where the
        // skill's search can find it.
        auto* boulder =
            Objects().CreateObjectFromFile<ProjectileTelekinesis>("Records/Telekine/Boulder.dbr");
        World::Get().AddEntity(boulder, At(x, z), true);
        return boulder;
    }
    void Claim(std::uint32_t seed) {
        // The seed is given to StartAction and SwipeAction then claims an object, so a seed
        // repeated over the same boulders gives the same pick.
        hurl->StartAction(*caster, 0, WorldVec3(), seed);
        hurl->SwipeAction(*caster, Name(), 0, WorldVec3());
    }

    RecordingSkillManager manager;
    Character* caster = nullptr;
    Skill_AttackTelekinesis* hurl = nullptr;
};

TEST_F(Telekinesis, PollingDrawsNothingAndNeedsALooseThrowableWithinTwelve) {
    Boulder(63, 50);
    // The only boulder is 13 away, past the reach of twelve, so the skill is unavailable with
    // reason NothingAround and its sequence reads as finished.
    EXPECT_FALSE(hurl->SetAvailability(true, true));
    EXPECT_EQ(hurl->GetReason(), SkillReason::NothingAround);
    EXPECT_TRUE(hurl->IsTelkineFinished());

    // These two boulders are 8 and 9 away, inside the reach.
    Boulder(58, 50);
    Boulder(50, 41);
    // The base test's costs draw from the root as every skill's do; the search for a throwable
    // adds no draw of its own, so a thousand polls leave the root where a plain spell's do.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Telekine/Plain.dbr", R"({"Class": "Skill_AttackSpell", "skillMaxLevel": 1})"));
    auto* plain = Objects().CreateObjectFromFile<Skill>("Records/Telekine/Plain.dbr");
    plain->SetManager(&manager);
    plain->SetSkillLevel(1);
    RandomUniformLocked& root = gGameEngine->GetRandomGen();
    // The lambda reseeds the root to 77, polls 1000 times and then returns the next draw. Equal
    // values for hurl and plain show that the search for a throwable takes nothing from the root.
    const auto rootAfterPolls = [&](Skill& skill) {
        root.Seed(77);
        for (int i = 0; i < 1000; ++i)
            EXPECT_TRUE(skill.SetAvailability(true, true));
        return root.IGenerate(0, 1000000);
    };
    EXPECT_EQ(rootAfterPolls(*hurl), rootAfterPolls(*plain));
}

TEST_F(Telekinesis, TheUsesSeedPicksTheSameObjectAndTheSequenceRunsToTheThrow) {
    // The three boulders are 8, 9 and 6 away, so there are several candidates for the seed to
    // choose from.
    for (const auto& [x, z] : {std::pair{58.0f, 50.0f}, {50.0f, 41.0f}, {44.0f, 50.0f}})
        Boulder(x, z);
    Claim(9);
    const std::uint32_t first = hurl->GetCarriedId();
    ASSERT_NE(first, 0u);
    // ReleaseObject marks the boulder as not in use, so the second claim can take the same boulder
    // again.
    hurl->ReleaseObject();
    EXPECT_EQ(Objects().GetObject<ProjectileTelekinesis>(first)->IsInUse(), false);
    Claim(9);
    EXPECT_EQ(hurl->GetCarriedId(), first) << "same seed, same pick";
    EXPECT_EQ(hurl->GetState(), Skill_AttackTelekinesis::BeamReaching);
    EXPECT_TRUE(hurl->SetAvailability(true, true)) << "carrying needs no other test";

    std::vector<int> states;
    // The loop runs at most 60 updates of 50 ms each and records each state only when it changes.
    // EndAction reports false for as long as the object is being carried.
    for (int i = 0; i < 60 && hurl->GetState() != Skill_AttackTelekinesis::Wobbling; ++i) {
        EXPECT_FALSE(hurl->EndAction(*caster));
        hurl->Update(*caster, 50);
        if (states.empty() || states.back() != hurl->GetState())
            states.push_back(hurl->GetState());
    }
    EXPECT_EQ(states.front(), Skill_AttackTelekinesis::BeamReaching);
    EXPECT_EQ(states.back(), Skill_AttackTelekinesis::Wobbling);
    // Activating with a target point throws the boulder: the skill lets go of its id and the
    // boulder enters Thrown. After that EndAction reports true, and one more update finishes the
    // sequence.
    hurl->ActivateNow(*caster, Name(), 0, At(50, 70).GetPosition());
    EXPECT_EQ(hurl->GetCarriedId(), 0u);
    EXPECT_EQ(Objects().GetObject<ProjectileTelekinesis>(first)->GetState(),
              ProjectileTelekinesis::Thrown);
    EXPECT_TRUE(hurl->EndAction(*caster));
    hurl->Update(*caster, 50);
    EXPECT_TRUE(hurl->IsTelkineFinished());
}

TEST_F(Telekinesis, AnObjectDestroyedMidLiftEndsTheSequenceWithEverythingReleased) {
    Boulder(58, 50);
    Claim(3);
    // Steps of 10 ms stop as soon as the Lifting state is reached. Destroying the boulder there
    // makes the next update release everything and end the sequence.
    while (hurl->GetState() != Skill_AttackTelekinesis::Lifting)
        hurl->Update(*caster, 10);
    Objects().DestroyObject(Objects().GetObject(hurl->GetCarriedId()));
    hurl->Update(*caster, 10);
    EXPECT_TRUE(hurl->IsTelkineFinished());
    EXPECT_EQ(hurl->GetCarriedId(), 0u);
    EXPECT_TRUE(hurl->EndAction(*caster));
}

}  // namespace telekinesis
}  // namespace GAME::test
