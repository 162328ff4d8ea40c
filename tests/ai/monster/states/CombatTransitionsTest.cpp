// Every transition of the table that starts in a combat state, in any state or in a state that
// uses the default responses, walked through a scenario of its own on a fresh world.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/media/physics/CollisionData.h"
#include "Engine/text/Name.h"
#include "Game/ai/monster/states/CombatStates.h"
#include "Game/characters/ambient/DynamicBarrier.h"
#include "Game/world/projectiles/ProjectileBase.h"
#include "MonsterCombatTestSupport.h"
#include "MonsterTransitionTable.h"
#include "support/CharacterSetUp.h"
#include "support/FloorPoint.h"

namespace GAME::test {
namespace {

// Picks the rows of the shared transition table whose starting state belongs to combat, to "any
// state", to the default responses or to temporary states. Rows keep the table's order.
std::vector<MonsterTransition> CombatRows() {
    // Built once on the first call; any "from" name not listed here is left to the other
    // transition suites.
    static const std::set<std::string> owned = {"any state",
                                                "default users",
                                                "Startup",
                                                "Idle",
                                                "Pursue",
                                                "EmoteBeforePursue",
                                                "NavigateObstacle",
                                                "Attack",
                                                "RepositionForAttack",
                                                "WaitToAttack",
                                                "DodgeAttack",
                                                "temporary states"};
    std::vector<MonsterTransition> rows;
    for (const MonsterTransition& row : kMonsterTransitions)
        if (owned.count(row.from))
            rows.push_back(row);
    return rows;
}

// One test per table row: each row's key selects a scenario, which sets up the world, drives the
// brain and returns the name of the state it ends in.
class CombatTransitions : public MonsterCombatTest,
                          public ::testing::WithParamInterface<MonsterTransition> {
protected:
    using Scenario = std::function<std::string()>;

    // A monster at (10, 25) after its first frame, and a hero at (x, z).
    void Ready(const std::string& behaviour = "", const std::string& extra = "",
               const char* attack = kClaw, float heroX = 16.0f, float heroZ = 25.0f) {
        // The third argument is true here; the "Pursue | cannot move" scenario passes false to get
        // a brute that cannot move.
        DefineBrute(behaviour, extra, true, attack);
        monster = SpawnMonster(10, 25);
        hero = SpawnHero(heroX, heroZ);
        // ASSERT_* in a void helper only returns from Ready, so a failed spawn stops the setup but
        // not the scenario that called it.
        ASSERT_NE(monster, nullptr);
        brain = Brain(monster);
        ASSERT_NE(brain, nullptr);
        // One frame takes the brute through start-up, and every scenario built on Ready begins
        // from "Idle".
        Frame();
        ASSERT_EQ(Now(), "Idle");
        heroId = hero->GetObjectId();
        self = monster->GetObjectId();
        // A monster already home would pass through "Return" straight on to "Idle".
        if (homeAway)
            monster->SetSpawnPoint(WorldCoords(meadow, Coords::FromOrigin(At(10, 32).local)));
    }
    // A hero standing in the cave, where no path from the meadow leads.
    void HeroInTheCave() {
        // The cave floor point is reached from the meadow by no path, which the unreachable rows
        // rely on.
        Region* cave = World::Get().GetRegion("Cave");
        WorldVec3 p = FloorPoint(cave, 10, 10);
        hero->SetPathPosition(p);
    }
    // Name of the state now executing; a temporary state on top is what this reports.
    std::string Now() const { return Executing(brain); }
    // Dereferenced without a check: the brain must have an executing state.
    ControllerAIState& State() const { return *brain->GetExecutingState(); }
    // Temporary states are dropped first so the state just set is the one Now reports.
    void Enter(const AIStateKey& name, const ControllerAIStateData& data = {}) {
        brain->ClearTemporaryStates();
        brain->SetState(name, data);
    }
    // Zero for enemy, ally or skill and the default point mean "none given".
    static ControllerAIStateData Data(std::uint32_t enemy, std::uint32_t ally = 0,
                                      std::uint32_t skill = 0, const WorldVec3& point = {}) {
        return ControllerAIStateData(
            {.enemy = enemy, .ally = ally, .skill = skill, .point = point});
    }
    std::uint32_t Skill(const char* record) const { return SkillId(monster, record); }
    // The current state beneath the temporary ones.
    std::string Beneath() {
        brain->ClearTemporaryStates();
        return Now();
    }
    Monster* Leader(float x, float z) {
        Monster* leader = SpawnMonster(x, z);
        // The brute joins the new monster as its leader; the check confirms the link took.
        monster->JoinMe(leader->GetObjectId(), -1, false);
        EXPECT_EQ(monster->GetLeaderId(), leader->GetObjectId());
        return leader;
    }
    // A scenario that cannot be built stores its reason here and returns; the test skips once it
    // sees a non-empty reason.
    void Skip(const char* why) { skipped = why; }
    bool homeAway = false;

    // Keyed by the row's Key(), so every owned row needs an entry with exactly that text.
    std::map<std::string, Scenario> Scenarios();

    // Set by Ready, or directly by the scenarios that cannot use Ready.
    Monster* monster = nullptr;
    Character* hero = nullptr;
    ControllerMonster* brain = nullptr;
    std::uint32_t heroId = 0;
    std::uint32_t self = 0;
    std::string skipped;
};

// The lambdas capture the fixture by reference and only run when the test calls them, each on the
// fixture's fresh world.
std::map<std::string, CombatTransitions::Scenario> CombatTransitions::Scenarios() {
    return {
        {"any state | BeginStun, StunMe",
         [&] {
             Ready();
             // The stun is started from both a resting and a fighting state, each time with a
             // temporary skill on top, and must clear that temporary state.
             for (const AIStateKey from : {AIStateId::Idle, AIStateId::Attack}) {
                 Enter(from, Data(heroId, 0, Skill(kClaw)));
                 brain->AddTemporaryState("UseSkillOnAlly", Data(0, self, Skill(kBuff)));
                 brain->BeginStun();
                 EXPECT_EQ(brain->GetActiveTemporaryStateCount(), 0u) << from.GetName();
                 EXPECT_EQ(Now(), "Stunned") << from.GetName();
             }
             Enter("Idle");
             // The fractional part of 1500.7 is dropped: the stun time reads 1500.
             brain->StunMe(1500.7f);
             EXPECT_EQ(brain->GetStunTime(), 1500);
             return Now();
         }},
        {"any state | BeginTrap",
         [&] {
             Ready();
             brain->BeginTrap();
             return Now();
         }},
        {"any state | BeginImmobilize",
         [&] {
             Ready();
             brain->BeginImmobilize();
             return Now();
         }},
        {"any state | CharacterIsDying",
         [&] {
             Ready();
             Enter("Attack", Data(heroId, 0, Skill(kClaw)));
             brain->CharacterIsDying();
             return Now();
         }},
        {"any state | CharacterIsDead",
         [&] {
             Ready();
             brain->CharacterIsDead();
             return Now();
         }},
        {"any state | Panic(enemy)",
         [&] {
             // The hero west of the monster: it runs east, into the open meadow.
             Ready("", "", kClaw, 4.0f, 25.0f);
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             // The panic keeps the hero as its current enemy.
             brain->Panic(heroId);
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             return Now();
         }},
        {"default users | EnemyFound: new valid enemy",
         [&] {
             Ready();
             // A monster of its own side at (12, 28) is not taken as an enemy; the monster stays
             // "Idle".
             Monster* friendly = SpawnMonster(12, 28);
             State().EnemyFound(friendly->GetObjectId());
             EXPECT_EQ(Now(), "Idle");
             State().EnemyFound(heroId);
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             // The hero is taken with the brute's default skill, the claw.
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kClaw));
             return Now();
         }},
        {"default users | Attacked: FleeOnDamage, CanFlee",
         [&] {
             Ready(R"("FleeBehavior": "FleeOnDamage")");
             // Hits from the enemy it already fights do not scare it off.
             Enter("Idle", Data(heroId));
             State().Attacked(heroId);
             EXPECT_EQ(Now(), "Idle");
             // Entered again without data, the monster has no enemy, so the same hit now counts as
             // damage from a new foe.
             Enter("Idle");
             State().Attacked(heroId);
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             return Now();
         }},
        {"default users | AllyAttacked: distress roll passes, enemy valid",
         [&] {
             Ready();
             Monster* ally = SpawnMonster(12, 28);
             State().AllyAttacked(ally->GetObjectId(), heroId);
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             // Both the attacked ally and its attacker are recorded.
             EXPECT_EQ(brain->GetCurrentAlly(), ally->GetObjectId());
             return Now();
         }},
        {"default users | AllyNeedsHelp: distress roll passes, enemy valid",
         [&] {
             Ready();
             Monster* ally = SpawnMonster(12, 28);
             // Help against a friend is no help.
             State().AllyNeedsHelp(ally->GetObjectId(), ally->GetObjectId());
             EXPECT_EQ(Now(), "Idle");
             // Argument order is enemy first, then the ally asking for help.
             State().AllyNeedsHelp(heroId, ally->GetObjectId());
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             return Now();
         }},
        {"default users | ClosestEnemyFound: FleeWhenEnemyClose, CanFlee",
         [&] {
             Ready(R"("FleeBehavior": "FleeWhenEnemyClose")");
             // The hero is reported as the closest enemy at a distance of 2.
             State().ClosestEnemyFound(heroId, 2.0f);
             return Now();
         }},
        {"default users | LowHealth: FleeOnLowHealth, CanFlee",
         [&] {
             Ready(R"("FleeBehavior": "FleeOnLowHealth")");
             // An enemy is set before the low-health report, and it is still the current enemy
             // afterwards.
             Enter("Idle", Data(heroId));
             State().LowHealth();
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             return Now();
         }},
        {"default users | LowHealth: berserk skill and enemy",
         [&] {
             // Hero at (10, 45), 20 units away, and the berserk skill is the bite.
             Ready("", R"("berserkSkillName": "Records/Test/Bite.dbr")", kClaw, 10, 45);
             State().LowHealth();  // no enemy yet: nothing to be berserk about
             EXPECT_EQ(Now(), "Idle");
             Enter("Idle", Data(heroId));
             State().LowHealth();
             // With an enemy set, low health switches the monster to the berserk bite.
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kBite));
             return Now();
         }},
        {"default users | Confused: longer confusion",
         [&] {
             Ready();
             // A current confusion of 5000 outlasts the new 3000, so nothing changes; from 0 the
             // 3000 is taken.
             brain->SetConfusedTime(5000);
             State().Confused(3000);
             EXPECT_EQ(Now(), "Idle");
             brain->SetConfusedTime(0);
             State().Confused(3000);
             EXPECT_EQ(brain->GetConfusedTime(), 3000);
             return Now();
         }},
        {"default users | RequestAttack from the leader",
         [&] {
             Ready();
             Monster* stranger = SpawnMonster(14, 30);
             Monster* leader = Leader(12, 28);
             // Only the monster's leader may order an attack; the stranger's order is ignored.
             State().RequestAttack(stranger->GetObjectId(), heroId);
             EXPECT_EQ(Now(), "Idle");
             State().RequestAttack(leader->GetObjectId(), heroId);
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             // The leader's target becomes both the current and the most hated enemy.
             EXPECT_EQ(brain->GetMostHatedEnemy(), heroId);
             return Now();
         }},
        {"default users | RequestMove from the leader",
         [&] {
             Ready();
             Monster* leader = Leader(12, 28);
             const WorldVec3 there = At(14, 20);
             // A move request from the hero, who is not the leader, is ignored.
             State().RequestMove(heroId, there);
             EXPECT_EQ(Now(), "Idle");
             State().RequestMove(leader->GetObjectId(), there);
             EXPECT_EQ(brain->GetMoveTerrainPoint(), there);
             // The leader becomes the current ally along with the requested point.
             EXPECT_EQ(brain->GetCurrentAlly(), leader->GetObjectId());
             return Now();
         }},
        {"default users | RequestConversation from a non-foe",
         [&] {
             Ready();
             Monster* friendly = SpawnMonster(12, 28);
             // The hero is a foe and is refused; the friendly monster is accepted.
             EXPECT_FALSE(State().RequestConversation(heroId));
             EXPECT_TRUE(State().RequestConversation(friendly->GetObjectId()));
             return Now();
         }},
        {"default users | ProjectileNotification: dodge roll and point found",
         [&] {
             // A dodge chance of 100 makes the roll always pass.
             Ready(R"("DodgeChance": 100, "DodgeDistance": 4.0)");
             Record("Records/Test/Arrow.dbr", R"({"Class": "ProjectileArrowLike"})");
             auto* arrow = Singleton<ObjectManager>::Get().CreateObjectFromFile<ProjectileBase>(
                 "Records/Test/Arrow.dbr");
             ProjectileInfo info;
             info.casterId = heroId;
             // The hero's arrow starts at (20, 25), to the east of the monster at (10, 25).
             info.start = WorldCoords(meadow, Coords::FromOrigin(At(20, 25).local));
             arrow->LoadInfo(info, 1);
             State().ProjectileNotification(arrow->GetObjectId());
             return Now();
         }},
        {"default users | quest move",
         [&] {
             Ready();
             tm.ClearLog();
             WorldVec3 cave = FloorPoint(World::Get().GetRegion("Cave"), 10, 10);
             // The unreachable cave point is refused with exactly one log line and the monster
             // stays "Idle"; a reachable point is then taken as the move point.
             State().QuestCommandMove(0, cave);
             EXPECT_EQ(tm.CountLog("Quest cannot move Records/Test/Brute.dbr to point"), 1);
             EXPECT_EQ(Now(), "Idle");
             State().QuestCommandMove(0, At(14, 20));
             EXPECT_EQ(brain->GetMoveTerrainPoint(), At(14, 20));
             return Now();
         }},
        {"default users | quest walk",
         [&] {
             Ready();
             State().QuestCommandWalk(0, At(14, 20));
             return Now();
         }},
        {"default users | quest play animation",
         [&] {
             Ready();
             // The quest animation and its looping flag are both kept on the brain.
             State().QuestCommandPlayAnimation(AnimationSet_Type::Special, true);
             EXPECT_EQ(brain->GetQuestAnimation(), AnimationSet_Type::Special);
             EXPECT_TRUE(brain->GetQuestAnimationLooping());
             return Now();
         }},
        {"default users | quest use skill",
         [&] {
             Ready();
             // A quest skill use names one target, which becomes both the current enemy and the
             // current ally.
             State().QuestCommandUseSkill(Skill(kClaw), heroId);
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             EXPECT_EQ(brain->GetCurrentAlly(), heroId);
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kClaw));
             return Now();
         }},
        {"Startup | no Spawn animation",
         [&] {
             // Built without Ready, which asserts "Idle" after the first frame; here a temporary
             // skill sits on top instead.
             DefineBrute("", R"("initialSkillName": "Records/Test/Roar.dbr")");
             monster = SpawnMonster(10, 25);
             brain = Brain(monster);
             Frame();
             // Straight to "Idle", with the initial skill in front of it.
             EXPECT_EQ(Now(), "UseSkillOnAlly");
             EXPECT_EQ(brain->GetCurrentAlly(), monster->GetObjectId());
             // The initial skill shows up as a temporary "UseSkillOnAlly" on the monster itself
             // with the kBuff skill; Beneath gives the state under it.
             EXPECT_EQ(brain->GetCurrentSkillID(), SkillId(monster, kBuff));
             return Beneath();
         }},
        {"Startup | End",
         [&] {
             // With a spawn animation the monster is still in "Startup" after its first frame.
             DefineBrute("", R"("unarmedSpawnAnim": "Creatures/Anims/Human_Stun.anm")");
             monster = SpawnMonster(10, 25);
             brain = Brain(monster);
             Frame();
             EXPECT_EQ(Now(), "Startup");
             // At most 31 more frames (ms 0, 33, …, 990) are run, stopping as soon as the state
             // changes.
             for (int ms = 0; ms < 1000 && Now() == "Startup"; ms += 33)
                 Frame();
             return Now();
         }},
        {"Idle | OnBegin: leader alive",
         [&] {
             Ready();
             Leader(12, 28);
             Enter("Idle");
             return Now();
         }},
        {"Idle | roam countdown over: has leader",
         [&] {
             // Equal min and max fix the roam countdown at 100; the hero at (10, 45) stays out of
             // the way.
             Ready(R"("RoamBehavior": "Roam", "MinTimeBeforeRoam": 100,
                      "MaxTimeBeforeRoam": 100)",
                   "", kClaw, 10, 50);
             Monster* leader = Leader(12, 28);
             // The leader is dead, yet the monster still has a leader when the countdown ends.
             leader->SetLifeState(Character_LifeState::Dead);
             Enter("Idle");
             // The first 60 leave 40 of the countdown; the second 60 runs it out.
             State().OnUpdate(60);
             EXPECT_EQ(Now(), "Idle");
             State().OnUpdate(60);
             return Now();
         }},
        {"Idle | roam countdown over: no patrol points",
         [&] {
             Ready(R"("RoamBehavior": "Roam", "MinTimeBeforeRoam": 100,
                      "MaxTimeBeforeRoam": 100)",
                   "", kClaw, 10, 50);
             Enter("Idle");
             State().OnUpdate(100);  // down to 0: not yet
             EXPECT_EQ(Now(), "Idle");
             // The countdown has to go below zero, so one more unit ends it.
             State().OnUpdate(1);
             return Now();
         }},
        {"Idle | roam countdown over: patrol points",
         [&] {
             Skip("patrol routes come from the level's instance groups, which are not built");
             return std::string();
         }},
        {"Pursue | cannot move",
         [&] {
             // False for the third argument: this brute cannot move; Ready is not used because it
             // always passes true.
             DefineBrute("", "", false);
             monster = SpawnMonster(10, 25);
             hero = SpawnHero(16, 25);
             brain = Brain(monster);
             Frame();
             // The state is set directly, so no temporary states are cleared first.
             brain->SetState("Pursue", Data(hero->GetObjectId(), 0, SkillId(monster, kClaw)));
             return Now();
         }},
        {"Pursue | not at point and cannot reach it",
         [&] {
             // A point short of the hero in the cave, to which no path leads.
             Ready("", "", kPoke);
             HeroInTheCave();
             Enter("Pursue", Data(heroId, 0, Skill(kPoke)));
             return Now();
         }},
        {"Pursue | enemy invalid",
         [&] {
             Ready();
             // A monster of its own side is not a valid enemy to pursue.
             Enter("Pursue", Data(SpawnMonster(12, 28)->GetObjectId(), 0, Skill(kClaw)));
             return Now();
         }},
        {"Pursue | pursuit time over",
         [&] {
             // After exactly 100 the pursuit goes on; the extra 1 puts it past the time.
             Ready(R"("PursuitTime": 100)", "", kClaw, 10, 45);
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             EXPECT_EQ(Now(), "Pursue");
             State().OnUpdate(100);
             EXPECT_EQ(Now(), "Pursue");
             State().OnUpdate(1);
             return Now();
         }},
        {"Pursue | path end not in range",
         [&] {
             // The hero 20 away is beyond the claw's reach when the path ends.
             Ready("", "", kClaw, 10, 45);
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             EXPECT_EQ(Now(), "Pursue");
             State().EndOfPathReached();
             return Now();
         }},
        {"Pursue | emote chance",
         [&] {
             Ready(R"("EmoteBeforePursuingChance": 100)");
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             EXPECT_EQ(brain->GetCurrentEnemy(), heroId);
             return Now();
         }},
        {"Pursue | no free slot",
         [&] {
             Ready(R"("EmoteWhenWaitingChance": 100)");
             // With no attack slots on the hero, the monster cannot get one when it starts to
             // pursue.
             hero->GetAttackSlots().SetNumSlots(0);
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             return Now();
         }},
        {"Pursue | lost slot without a new one",
         [&] {
             Ready(R"("EmoteWhenWaitingChance": 100)");
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             EXPECT_EQ(Now(), "Pursue");
             State().LostSlot();  // the slot is still free for it
             EXPECT_EQ(Now(), "Pursue");
             // Once the hero has no slots left, the lost slot cannot be replaced.
             hero->GetAttackSlots().SetNumSlots(0);
             State().LostSlot();
             return Now();
         }},
        {"Pursue | in range, path clear",
         [&] {
             // The hero 4 units away is within reach of the shot, with nothing in between.
             Ready("", "", kShot, 14, 25);
             Enter("Pursue", Data(heroId, 0, Skill(kShot)));
             return Now();
         }},
        {"Pursue | in range, path blocked",
         [&] {
             // The monster is moved to (17, 25) and the hero to (26, 25), so the stone wall at x
             // 20..22 stands between them.
             Ready("", "", kShot, 26, 25);
             monster->SetPathPosition(At(17, 25));
             Enter("Pursue", Data(heroId, 0, Skill(kShot)));
             return Now();
         }},
        {"Pursue | better skill while running",
         [&] {
             // The pursuit starts with the bite; at 200 of its 300 the skill is unchanged, and one
             // update later the claw is chosen.
             Ready(R"("PursuitTime": 300)", "", kClaw, 10, 45);
             Enter("Pursue", Data(heroId, 0, Skill(kBite)));
             State().OnUpdate(200);
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kBite));
             State().OnUpdate(1);
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kClaw));
             // Begun again: the pursuit has its whole time once more.
             State().OnUpdate(250);
             return Now();
         }},
        {"Pursue | blocking barrier",
         [&] {
             Ready("", "", kClaw, 30, 25);
             // A barrier of the hero's side on the way: the monster turns on it. A friendly or
             // a dead one on the line, or one off the line, is passed by. (The stone wall at
             // x 20..22 stands between the two; a barrier on it would stand above the line.)
             auto make = [&](float x, float z, const Team& team) {
                 Record("Records/Test/Barrier.dbr",
                        R"({"Class": "DynamicBarrier", "characterLife": 50,
                     "combatManagerRecord": "Records/Combat/Standard.dbr"})");
                 auto* barrier =
                     Singleton<ObjectManager>::Get().CreateObjectFromFile<DynamicBarrier>(
                         "Records/Test/Barrier.dbr");
                 barrier->InitialUpdate();
                 test::SetLife(*barrier, 50.0f, 50.0f);
                 barrier->SetTeam(team);
                 PlaceOnFloor(barrier, meadow, x, z);
                 return barrier->GetObjectId();
             };
             // Three barriers that are passed by: one of the monster's own team on the line, a
             // hostile one off the line at z 40, and a hostile one on the line that is dead.
             make(15, 25, monster->GetTeam());
             make(15, 40, TeamManager::DefaultPlayerTeam());
             Singleton<ObjectManager>::Get()
                 .GetObject<DynamicBarrier>(make(12, 25, TeamManager::DefaultPlayerTeam()))
                 ->SetLifeState(Character_LifeState::Dead);
             Enter("Pursue", Data(heroId, 0, Skill(kClaw)));
             State().OnUpdate(1);
             EXPECT_EQ(DynamicBarrier::FindBlocking(self, heroId), nullptr);
             // Of two hostile ones on the line the nearer is the one in the way.
             make(18, 25, TeamManager::DefaultPlayerTeam());
             const std::uint32_t blocking = make(15, 25, TeamManager::DefaultPlayerTeam());
             auto* found = DynamicBarrier::FindBlocking(self, heroId);
             EXPECT_EQ(found ? found->GetObjectId() : 0u, blocking);
             State().OnUpdate(1);
             // After the next update the blocking barrier becomes the most hated enemy.
             EXPECT_EQ(brain->GetMostHatedEnemy(), blocking);
             return Now();
         }},
        {"EmoteBeforePursue | End",
         [&] {
             Ready();
             Enter("EmoteBeforePursue", Data(heroId));
             EXPECT_EQ(Now(), "EmoteBeforePursue");
             State().HandleEvent(Name::Create("End"));
             // When the emote ends, the monster has the claw ready for the pursuit.
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kClaw));
             return Now();
         }},
        {"EmoteBeforePursue | enemy invalid",
         [&] {
             Ready();
             // Enemy id 0: there is no enemy to emote at.
             Enter("EmoteBeforePursue", Data(0));
             return Now();
         }},
        {"NavigateObstacle | in range and clear",
         [&] {
             // The hero 4 units away is in the shot's reach with a clear line; one update of 33
             // decides the move.
             Ready("", "", kShot, 14, 25);
             Enter("NavigateObstacle", Data(heroId, 0, Skill(kShot)));
             EXPECT_EQ(Now(), "NavigateObstacle");
             State().OnUpdate(33);
             return Now();
         }},
        {"NavigateObstacle | clear only",
         [&] {
             // The same distance with the claw: the line is clear but the hero is not within the
             // claw's reach.
             Ready("", "", kClaw, 14, 25);
             Enter("NavigateObstacle", Data(heroId, 0, Skill(kClaw)));
             EXPECT_EQ(Now(), "NavigateObstacle");
             State().OnUpdate(33);
             return Now();
         }},
        {"NavigateObstacle | no living enemy",
         [&] {
             Ready();
             // The hero is dead before the state is entered.
             hero->SetLifeState(Character_LifeState::Dead);
             Enter("NavigateObstacle", Data(heroId, 0, Skill(kClaw)));
             return Now();
         }},
        {"NavigateObstacle | cannot move there",
         [&] {
             Ready();
             HeroInTheCave();
             Enter("NavigateObstacle", Data(heroId, 0, Skill(kClaw)));
             return Now();
         }},
        {"Attack | enemy invalid",
         [&] {
             // The hero dies after the attack has begun; the next update notices.
             Ready("", "", kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             EXPECT_EQ(Now(), "Attack");
             hero->SetLifeState(Character_LifeState::Dead);
             State().OnUpdate(33);
             return Now();
         }},
        {"Attack | End: far from leader (teleports)",
         [&] {
             // The leader at (40, 40) is about 33 units away, well past the teleport distance of
             // 10.
             Ready(R"("TeleportToLeaderDistance": 10)", "", kShot, 14, 25);
             Leader(40, 40);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             State().HandleEvent(Name::Create("End"));
             // Beside its leader now, and guarding it.
             EXPECT_LT(monster->GetPathPosition().DistanceTo(At(40, 40)), 10.0f);
             return Now();
         }},
        {"Attack | End: self-buff",
         [&] {
             // A self-buff when idle puts a temporary "UseSkillOnAlly" with kBuff on top after the
             // attack ends; Beneath gives the state under it.
             Ready(R"("BuffSelfBehavior": "WhenIdle")",
                   R"("buffSelfSkillName": "Records/Test/Roar.dbr")", kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             State().HandleEvent(Name::Create("End"));
             EXPECT_EQ(Now(), "UseSkillOnAlly");
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kBuff));
             return Beneath();
         }},
        {"Attack | End: chain on the enemy",
         [&] {
             // The shot is the chain's first skill, so ending it moves on to the bite against the
             // same enemy.
             Ready("",
                   R"("chainInitialSkill": "Records/Test/Shot.dbr",
                      "chainNextSkill": "Records/Test/Bite.dbr")",
                   kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             State().HandleEvent(Name::Create("End"));
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kBite));
             return Now();
         }},
        {"Attack | End: chain on leader or self",
         [&] {
             // With UseOnSelf the chained skill goes to the monster itself as ally, with kBuff.
             Ready("",
                   R"("chainInitialSkill": "Records/Test/Shot.dbr",
                      "chainNextSkill": "Records/Test/Roar.dbr", "chainBehavior": "UseOnSelf")",
                   kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             State().HandleEvent(Name::Create("End"));
             EXPECT_EQ(brain->GetCurrentAlly(), self);
             EXPECT_EQ(brain->GetCurrentSkillID(), Skill(kBuff));
             return Now();
         }},
        {"Attack | End: in range and clear",
         [&] {
             Ready("", "", kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             State().HandleEvent(Name::Create("End"));
             return Now();
         }},
        {"Attack | End: reposition wanted",
         [&] {
             // A reposition chance of 100 makes the roll always pass once a reason to reposition
             // exists.
             Ready(R"("RepositionChance": 100)", "", kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             // The monster's own shot struck a wall.
             ProjectileInfo info;
             // A collision of the monster's own projectile with empty collision data stands for
             // the shot hitting a wall.
             info.casterId = self;
             State().ProjectileCollisionCallback(info, CollisionData{});
             State().HandleEvent(Name::Create("End"));
             return Now();
         }},
        {"Attack | End: else",
         [&] {
             // The claw cannot reach the hero 20 away, so none of the earlier End cases apply.
             Ready("", "", kClaw, 10, 45);
             Enter("Attack", Data(heroId, 0, Skill(kClaw)));
             State().HandleEvent(Name::Create("End"));
             return Now();
         }},
        {"Attack | LostSlot",
         [&] {
             Ready("", "", kClaw, 10, 45);
             Enter("Attack", Data(heroId, 0, Skill(kClaw)));
             State().LostSlot();
             return Now();
         }},
        {"Attack | Attacked: FleeOnDamage, CanFlee",
         [&] {
             Ready(R"("FleeBehavior": "FleeOnDamage")", "", kShot, 14, 25);
             Enter("Attack", Data(heroId, 0, Skill(kShot)));
             State().Attacked(heroId);
             return Now();
         }},
        {"RepositionForAttack | no point",
         [&] {
             Ready();
             // Enemy 0 gives the reposition no point to move to.
             Enter("RepositionForAttack", Data(0));
             return Now();
         }},
        {"RepositionForAttack | path end not in range",
         [&] {
             // The path ends 20 units from the hero, out of the claw's reach.
             Ready("", "", kClaw, 10, 45);
             Enter("RepositionForAttack", Data(heroId, 0, Skill(kClaw)));
             EXPECT_EQ(Now(), "RepositionForAttack");
             State().EndOfPathReached();
             return Now();
         }},
        {"RepositionForAttack | path end in range",
         [&] {
             // The path ends with the hero within the shot's reach.
             Ready("", "", kShot, 14, 25);
             Enter("RepositionForAttack", Data(heroId, 0, Skill(kShot)));
             EXPECT_EQ(Now(), "RepositionForAttack");
             State().EndOfPathReached();
             return Now();
         }},
        {"WaitToAttack | slot free again",
         [&] {
             Ready(R"("EmoteWhenWaitingChance": 100)");
             // The wait starts with no free slot. The first 334 checks and finds none. After slots
             // are freed, 300 is too soon; the next 34 brings the time since the last check to 334
             // again.
             hero->GetAttackSlots().SetNumSlots(0);
             Enter("WaitToAttack", Data(heroId, 0, Skill(kClaw)));
             State().OnUpdate(334);
             EXPECT_EQ(Now(), "WaitToAttack");  // still none free
             hero->GetAttackSlots().SetNumSlots(4);
             State().OnUpdate(300);
             EXPECT_EQ(Now(), "WaitToAttack");  // not counted again yet
             State().OnUpdate(34);
             return Now();
         }},
        {"WaitToAttack | enemy invalid",
         [&] {
             Ready(R"("EmoteWhenWaitingChance": 100)");
             hero->GetAttackSlots().SetNumSlots(0);
             Enter("WaitToAttack", Data(heroId, 0, Skill(kClaw)));
             // The hero dies while the monster waits, and the next check sees it.
             hero->SetLifeState(Character_LifeState::Dead);
             State().OnUpdate(334);
             return Now();
         }},
        {"WaitToAttack | nothing to do",
         [&] {
             // No enemy and no chance to emote leave the wait nothing to do.
             Ready(R"("EmoteWhenWaitingChance": 0)");
             Enter("WaitToAttack", Data(0));
             return Now();
         }},
        {"DodgeAttack | path end",
         [&] {
             Ready();
             // Dodging towards (12, 30); reaching the end of the path ends the dodge.
             Enter("DodgeAttack", Data(heroId, 0, 0, At(12, 30)));
             EXPECT_EQ(Now(), "DodgeAttack");
             State().EndOfPathReached();
             return Now();
         }},
        {"DodgeAttack | cannot move",
         [&] {
             Ready();
             // The dodge point lies in the cave, which no path from the meadow reaches.
             WorldVec3 cave = FloorPoint(World::Get().GetRegion("Cave"), 10, 10);
             Enter("DodgeAttack", Data(heroId, 0, 0, cave));
             return Now();
         }},
        {"temporary states | done",
         [&] {
             Ready();
             // A temporary skill on the monster itself goes on top of "Idle".
             brain->AddTemporaryState("UseSkillOnAlly", Data(0, self, Skill(kBuff)));
             EXPECT_EQ(Now(), "UseSkillOnAlly");
             State().HandleEvent(Name::Create("End"));
             Frame();
             // Coming back to "Idle" after the temporary state is reported in the table's words
             // for the state beneath.
             return Now() == "Idle" ? std::string("the state below") : Now();
         }},
    };
}

TEST_P(CombatTransitions, LeadsWhereTheTableSays) {
    const MonsterTransition& row = GetParam();
    auto scenarios = Scenarios();
    // Keys must match a scenario exactly; a row without one fails here instead of passing
    // silently.
    const auto found = scenarios.find(row.Key());
    ASSERT_NE(found, scenarios.end()) << "no scenario for the row " << row.Key();
    // Read by Ready, so it is set before the scenario runs.
    homeAway = row.to == std::string("Return");
    const std::string observed = found->second();
    // The skip is decided after the scenario has run, because the reason is only stored while it
    // runs.
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
    EXPECT_EQ(observed, row.to) << row.Key();
}

// Test names are the row key with every non-alphanumeric character replaced by '_', plus the row's
// index, so two keys that read the same after the replacement still get distinct names.
INSTANTIATE_TEST_SUITE_P(Rows, CombatTransitions, ::testing::ValuesIn(CombatRows()),
                         [](const ::testing::TestParamInfo<MonsterTransition>& info) {
                             std::string name;
                             for (char c : info.param.Key())
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace GAME::test
