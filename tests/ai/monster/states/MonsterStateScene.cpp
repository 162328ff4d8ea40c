/*
 * Builds a test scene on a private copy of the sample world. The constructor writes a walking
 * monster, its two skills, a roaming and fleeing brain of the scene's controller class and a plain
 * foe, then opens a test machine on that root. SetUp loads the sample level, finds the Meadow
 * region and spawns one monster at (30, 30), failing the test if either is missing; TearDown shuts
 * the objects down. The spawn helpers give monsters and foes 100 life on opposing teams. Ctl
 * reaches a monster's controller, and SeedNextRoll sets up the next random roll for a test.
 */
#include "ai/monster/states/MonsterStateScene.h"

#include "Engine/sys/Machine.h"
#include "Game/core/players/Team.h"
#include "support/CharacterSetUp.h"
#include "support/FloorPoint.h"

namespace GAME::test {

RTTI_IMPLEMENT(StateSceneController, ControllerMonster)
RTTI_IMPLEMENT(ActivationWitnessSkill, SkillActivated)

MonsterStateScene::MonsterStateScene() {
    root.CopySample({"Levels", "Animations", "Records", "Text"});
    root.Write("Records/AI/Walker.dbr",
               R"({"Class": "Monster", "controller": "Records/AI/WalkerBrain.dbr",
              "characterLife": 100, "charLevel": [5], "characterRunSpeed": 100,
              "unarmedWalkAnim": "Creatures/Anims/Human_Walk.anm",
              "unarmedRunAnim": "Creatures/Anims/Human_Run.anm",
              "unarmedStunAnim": "Creatures/Anims/Human_Stun.anm",
              "skillName1": "Records/AI/Blast.dbr", "skillLevel1": 1,
              "skillName2": "Records/AI/LastGasp.dbr", "skillLevel2": 1})");
    root.Write("Records/AI/Blast.dbr", R"({"Class": "Skill", "skillMaxLevel": 5})");
    root.Write("Records/AI/LastGasp.dbr",
               R"({"Class": "ActivationWitnessSkill", "skillMaxLevel": 1})");
    root.Write("Records/AI/WalkerBrain.dbr",
               R"({"Class": "StateSceneController", "RoamBehavior": "Roam", "RoamDistance": 8.0,
              "MinRoamDistance": 2.0, "ChanceToIdleOnPatrol": 0, "FleeTime": 3000,
              "fleeDistance": 6.0, "ResetOriginAfterFleeing": true})");
    root.Write("Records/AI/Foe.dbr", R"({"Class": "Character", "characterLife": 100})");
    tm = std::make_unique<TestMachine>(root.Root());
}

void MonsterStateScene::SetUp() {
    InitializeObjects();
    ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
    meadow = World::Get().GetRegion("Meadow");
    ASSERT_NE(meadow, nullptr);
    monster = SpawnMonster(30, 30);
    ASSERT_NE(monster, nullptr);
}

void MonsterStateScene::TearDown() {
    ShutdownObjects();
}

WorldVec3 MonsterStateScene::At(float x, float z) const {
    return FloorPoint(meadow, x, z);
}

WorldVec3 MonsterStateScene::InCave() const {
    return FloorPoint(World::Get().GetRegion("Cave"), 16, 16);
}

Monster* MonsterStateScene::SpawnMonster(float x, float z, const char* record, const char* mark) {
    auto* spawned = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(record);
    if (!spawned)
        return nullptr;
    // The monster stands on the meadow floor point for (x, z), and that same place becomes its
    // spawn point.
    const WorldCoords coords(meadow, Coords::FromOrigin(At(x, z).local));
    World::Get().AddEntity(spawned, coords, true);
    spawned->InitialUpdate();
    // Characters come into the world with no life until something heals them.
    test::SetLife(*spawned, 100.0f, 100.0f);
    spawned->SetTeam(TeamManager::DefaultMonsterTeam());
    spawned->SetSpawnPoint(coords);
    // The mark is set before the zero-length update, so the controller's first run already carries
    // it; that update gives the monster a state before any frame runs.
    Ctl(spawned).mark = mark;
    Ctl(spawned).Update(0);
    return spawned;
}

Character* MonsterStateScene::SpawnFoe(float x, float z) {
    auto* foe =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>("Records/AI/Foe.dbr");
    PlaceOnFloor(foe, meadow, x, z);
    foe->InitialUpdate();
    test::SetLife(*foe, 100.0f, 100.0f);
    foe->SetTeam(TeamManager::BuildTeam(Team::Human, 0));
    return foe;
}

StateSceneController& MonsterStateScene::Ctl(const Monster* of) const {
    auto* controller =
        Singleton<ObjectManager>::Get().GetObject<StateSceneController>(of->GetControllerId());
    EXPECT_NE(controller, nullptr);
    return *controller;
}

Monster* MonsterStateScene::GiveLeader(Monster* follower, float x, float z) {
    Monster* leader = SpawnMonster(x, z);
    follower->JoinMe(leader->GetObjectId(), -1, false);
    return leader;
}

// Tries seeds 1, 2 and so on until the first roll modulo 100 is below bound exactly when below
// asks for it: with bound 30 and below true, the first seed whose roll falls in 0 to 29 wins.
void MonsterStateScene::SeedNextRoll(int bound, bool below) {
    for (unsigned seed = 1;; ++seed) {
        crt_srand(seed);
        if ((crt_rand() % 100 < bound) == below) {
            // Seeding again replays that roll, which the probe has just used up, as the next one
            // the code under test draws.
            crt_srand(seed);
            return;
        }
    }
}

}  // namespace GAME::test
