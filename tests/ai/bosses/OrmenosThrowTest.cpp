// Ormenos's attack goes on once its telekinesis object is thrown, even when the throw clip's hit
// and end fall in one long step.
#include <gtest/gtest.h>

#include "Game/characters/monster/Ormenos.h"
#include "Game/skills/spell/Skill_AttackTelekinesis.h"
#include "ai/monster/states/MonsterCombatTestSupport.h"

namespace GAME::test {
namespace {

TEST_F(MonsterCombatTest, OrmenosThrowsAgainAfterAThrowWhoseHitAndEndShareAStep) {
    // The boulder's class is one the telekinesis skill can lift. Two boulders are placed below, so
    // once the first is thrown there is still another for the skill to reach for.
    Record("Records/Test/Boulder.dbr", R"({"Class": "ProjectileTelekinesis"})");
    // The skill names its lift loop and its throw end by clip reference. The Ormenos record below
    // maps "OrmenosLift" and "OrmenosThrow" to animation files, so the throw plays
    // Human_Attack.anm.
    Record("Records/Test/Hurl.dbr", R"({"Class": "Skill_AttackTelekinesis", "skillMaxLevel": 1,
        "distanceProfile": "Long", "skillManaCost": [0], "headVelocity": 10.0,
        "liftSpeed": 20.0, "moveOverHeadVelocity": 30.0,
        "specialLoopingAnimationName": "OrmenosLift",
        "specialEndingAnimationName": "OrmenosThrow"})");
    Record("Records/Test/OrmenosBrain.dbr", R"({"Class": "ControllerOrmenos"})");
    Record("Records/Test/Ormenos.dbr", R"({"Class": "Ormenos", "characterLife": 500,
        "characterSpellCastSpeed": 1.0,
        "controller": "Records/Test/OrmenosBrain.dbr",
        "skillName1": "Records/Test/Hurl.dbr", "skillLevel1": 1,
        "attackSkillName": "Records/Test/Hurl.dbr",
        "unarmedSpellAttackAnim": "Creatures/Anims/Human_Hurl.anm",
        "unarmedSpecialAnim1": "Creatures/Anims/Human_Cast.anm",
        "unarmedSpecialAnimRef1": "OrmenosLift",
        "unarmedSpecialAnim2": "Creatures/Anims/Human_Attack.anm",
        "unarmedSpecialAnimRef2": "OrmenosThrow"})");
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const auto put = [&](Entity* entity, float x, float z) { PlaceOnFloor(entity, meadow, x, z); };
    auto* ormenos = objects.CreateObjectFromFile<Ormenos>("Records/Test/Ormenos.dbr");
    put(ormenos, 20, 20);
    ormenos->InitialUpdate();
    characters.push_back(ormenos);
    const Character* hero = SpawnHero(28, 20);
    // Both boulders sit two metres off Ormenos's z of 20, one at each side of its x of 20, so
    // either one is in reach.
    for (const float x : {22.0f, 18.0f})
        put(objects.CreateObjectFromFile<Entity>("Records/Test/Boulder.dbr"), x, 22);
    Frame();
    auto* hurl =
        objects.GetObject<Skill_AttackTelekinesis>(SkillId(ormenos, "Records/Test/Hurl.dbr"));
    ASSERT_NE(hurl, nullptr);
    // The brain is put straight into Attack with the hero as enemy and Hurl as skill, rather than
    // waiting for it to pick a target.
    Brain(ormenos)->SetState("Attack", ControllerAIStateData({.enemy = hero->GetObjectId(),
                                                              .skill = hurl->GetObjectId()}));
    // This waits at most 200 frames of 50 ms, which is 10 s, for the skill to reach Wobbling. The
    // ASSERT after it tells a timeout apart from success.
    for (int i = 0; i < 200 && hurl->GetState() != Skill_AttackTelekinesis::Wobbling; ++i)
        Frame(50);
    ASSERT_EQ(hurl->GetState(), Skill_AttackTelekinesis::Wobbling);
    Frame(1100);  // the throw clip's hit and its end
    // One more 50 ms frame runs after the long step, and by then the first telekinesis must count
    // as finished.
    Frame(50);
    ASSERT_TRUE(hurl->IsTelkineFinished());
    // This allows at most 60 frames of 50 ms, 3 s, for a new telekinesis to start. The loop stops
    // on the frame where IsTelkineFinished turns false.
    for (int i = 0; i < 60 && hurl->IsTelkineFinished(); ++i)
        Frame(50);
    EXPECT_EQ(hurl->GetState(), Skill_AttackTelekinesis::BeamReaching) << "reaches for the other";
}

}  // namespace
}  // namespace GAME::test
