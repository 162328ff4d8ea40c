/*
 * Runs a monster's out-of-combat movement states. Each state picks a destination in OnBegin, hands
 * it to WalkTo or RunOrWalkTo, and chooses the next state by name through Go when EndOfPathReached
 * arrives. Roam and Wander draw random reachable points through PickRandomPointInVicinity, around
 * the spawn point or around the leader, and WanderPause idles between strolls. Return picks among
 * leader, enemy, home and spawn point; Patrol steps round the controller's patrol point list; Move
 * heads for the controller's move terrain point. While movement is disallowed, Return and Move set
 * mAwaitingRelease, and OnUpdate reruns OnBegin once the monster is free.
 */
#include "Game/ai/monster/states/MovementStates.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/monster/states/MonsterStateHelpers.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"

namespace GAME {

namespace {

// Compared with crt_rand() % 100, so rolls 0 to 19 of 100 pass: a 20 percent chance to walk on.
constexpr int kRoamOnChance = 20;
// A patrol point this close to the monster counts as reached.
constexpr float kPatrolPointReach = 1.0f;

}  // namespace

// Roam

void ControllerMonsterStateRoam::OnBegin() {
    // When no point is found, the state gives way to Idle at once.
    if (!StartRoaming())
        Go("Idle");
}

void ControllerMonsterStateRoam::OnEnd() {
    // Runs whenever the state is left, so the controller's move goal is dropped whether the walk
    // ended or another state took over.
    GetController()->ReleaseMoveGoal();
}

void ControllerMonsterStateRoam::EndOfPathReached() {
    // StartRoaming runs only when the roll passes, and a passed roll whose pick fails still ends
    // in Idle.
    if (crt_rand() % 100 < kRoamOnChance && StartRoaming())
        return;
    Go("Idle");
}

bool ControllerMonsterStateRoam::StartRoaming() {
    Monster* monster = GetCharacter();
    if (!monster)
        return false;
    ControllerMonster* controller = GetController();
    WorldVec3 point;
    // The ring runs from twice the monster's extents out to the roam distance around the spawn
    // point. With extents 1 and roam distance 10, the radius is drawn in [2, 10]. A max Y view
    // distance of 0 turns off the height check.
    if (!PickRandomPointInVicinity(point, *monster, monster->GetSpawnPoint().GetPosition(),
                                   2.0f * monster->GetExtents(), controller->GetRoamDistance(),
                                   controller->GetMinRoamDistance(),
                                   controller->GetMaxYViewDistance()))
        return false;
    // The point is snapped to the controller's closest move point, and the walk carries no target
    // object (id 0).
    WalkTo(controller->GetClosestMovePoint(point), 0);
    return true;
}

// Wander

void ControllerMonsterStateWander::OnBegin() {
    Monster* monster = GetCharacter();
    // When there is no monster or no leader, the state falls through to Idle.
    const Character* leader = monster ? FindCharacter(monster->GetLeaderId()) : nullptr;
    if (leader) {
        ControllerMonster* controller = GetController();
        WorldVec3 point;
        // The inner radius covers both bodies. A leader with extents 1.5 and a monster with 0.5
        // give a minimum radius of 2.
        if (PickRandomPointInVicinity(
                point, *monster, leader->GetPathPosition(),
                leader->GetExtents() + monster->GetExtents(), controller->GetWanderDistance(),
                controller->GetMinWanderDistance(), controller->GetMaxYViewDistance())) {
            WalkTo(controller->GetClosestMovePoint(point), 0);
            return;
        }
    }
    Go("Idle");
}

void ControllerMonsterStateWander::OnEnd() {
    GetController()->ReleaseMoveGoal();
}

void ControllerMonsterStateWander::EndOfPathReached() {
    // Each arrival is followed by a pause, and WanderPause's OnBegin draws a fresh countdown.
    Go("WanderPause");
}

bool ControllerMonsterStateWander::CheckLeaderAndWanderDistance() {
    Monster* monster = GetCharacter();
    const std::uint32_t leaderId = monster ? monster->GetLeaderId() : 0;
    const Character* leader = FindCharacter(leaderId);
    if (!leader) {
        Go("Idle");
        return true;
    }
    // Beyond the wander distance, Return is entered with the leader as ally. Return's OnBegin
    // sends a monster that has a leader straight on to FollowLeader.
    if (monster->GetPathPosition().DistanceTo(leader->GetPathPosition()) >
        GetController()->GetWanderDistance()) {
        Go("Return", Data({.ally = leaderId}));
        return true;
    }
    return false;
}

// WanderPause

void ControllerMonsterStateWanderPause::OnBegin() {
    Idle();
    // crt_rand() % 9997 gives 0 to 9996, so the pause lasts 3 to 9999 ms.
    mPauseCountdown = crt_rand() % 9997 + 3;
}

void ControllerMonsterStateWanderPause::OnUpdate(int ms) {
    // The leader is checked before the countdown, so a pause is cut short when the leader is gone
    // or too far away.
    if (CheckLeaderAndWanderDistance())
        return;
    mPauseCountdown -= ms;
    if (mPauseCountdown < 0)
        Go("Wander");
}

// Return

void ControllerMonsterStateReturn::OnBegin() {
    // Cleared on every run, since OnUpdate calls OnBegin again after a release.
    mAwaitingRelease = false;
    Monster* monster = GetCharacter();
    if (!monster)
        return;
    ControllerMonster* controller = GetController();
    // A follower's home is its leader: any nonzero leader id takes precedence over every other
    // choice.
    if (const std::uint32_t leader = monster->GetLeaderId()) {
        Go("FollowLeader", Data({.ally = leader}));
        return;
    }
    const WorldVec3 home = controller->GetHomePosition();
    const float maxPursuit = controller->GetMaxPursuitDistance();
    // A maxPursuit of 0 turns off this branch. Otherwise a monster farther than that from a
    // reachable home drops its anger and heads home.
    if (maxPursuit != 0.0f && WorldDistance(home, monster->GetPathPosition()) > maxPursuit &&
        monster->CanMoveTo(home, kMonsterMoveTolerance)) {
        // The check comes before ClearAnger, so a trapped monster keeps its anger until the rerun
        // after release.
        if (AwaitRelease(*monster))
            return;
        controller->ClearAnger();
        // A walker without a run walks: its refused run would send no end, and home it never got.
        if (!RunOrWalkTo(home))
            ControllerMonsterStateReturn::EndOfPathReached();
        return;
    }
    // Still within range, a valid most-hated enemy sends the monster back into Pursue with its
    // best skill.
    const std::uint32_t enemy = controller->GetMostHatedEnemy();
    if (enemy && controller->IsEnemyValid(enemy)) {
        Go("Pursue", Data({.enemy = enemy, .skill = controller->ChooseBestSkill(enemy, false)}));
        return;
    }
    // Already at home, there is nowhere to go.
    if (monster->AlreadyThere(home)) {
        Go("Idle");
        return;
    }
    const WorldVec3 spawn = monster->GetSpawnPoint().GetPosition();
    // ShouldWalk picks walking; ControllerMonsterStateReturnFast overrides it to run.
    if (monster->CanMoveTo(spawn, kMonsterMoveTolerance)) {
        if (AwaitRelease(*monster))
            return;
        if (ShouldWalk())
            WalkTo(spawn, 0);
        else if (!RunOrWalkTo(spawn))
            ControllerMonsterStateReturn::EndOfPathReached();
        return;
    }
    // Neither home nor spawn point can be reached.
    gEngine->Log(2, "Monster %s can't return home.", monster->GetObjectName().c_str());
    // Home is wherever the monster got stuck, so it does not try again at once.
    monster->SetSpawnPoint(monster->GetCoords());
    // The qualified call runs this class's EndOfPathReached directly, not whatever a subclass
    // overrides it with.
    ControllerMonsterStateReturn::EndOfPathReached();
}

// OnBegin reruns the whole choice, because leader, enemy and distances may have changed during the
// hold.
void ControllerMonsterStateReturn::OnUpdate(int) {
    if (const Monster* monster = GetCharacter();
        mAwaitingRelease && monster && !monster->DisallowsMovement())
        OnBegin();
}

void ControllerMonsterStateReturn::EndOfPathReached() {
    Go("Idle");
}

// A trap refuses the move and no end of it comes (a stun that wore off inside the trap sends
// the monster home still held).
bool ControllerMonsterStateReturn::AwaitRelease(const Monster& monster) {
    // Stored on every call, so a check made once the monster is free clears the flag.
    mAwaitingRelease = monster.DisallowsMovement();
    return mAwaitingRelease;
}

// Patrol

void ControllerMonsterStatePatrol::OnBegin() {
    // 0 means walking: OnUpdate does nothing until EndOfPathReached sets an idle time.
    mIdleCountdown = 0;
    ControllerMonster* controller = GetController();
    Monster* monster = GetCharacter();
    const auto& points = controller->GetPatrolPoints();
    if (monster && !points.empty()) {
        // The index is stored even when negative; the check that follows then sends the monster to
        // Return.
        const int closest = GetClosestEntityIndex(points, monster->GetPosition());
        controller->SetCurrentPatrolPoint(closest);
        if (closest >= 0 && MoveToCurrentPatrolPoint()) {
            // Followers are called only once the first walk has actually started.
            if (controller->GetLeaderBehavior() == ControllerMonster::LeadOnPatrol)
                CallForFollowers();
            return;
        }
    }
    Go("Return");
}

void ControllerMonsterStatePatrol::OnUpdate(int ms) {
    if (mIdleCountdown <= 0)
        return;
    mIdleCountdown -= ms;
    // With a countdown of 500 and frames of 300 ms, it drops to 200 and then to -100, which is
    // below 1, so the next point is taken.
    if (mIdleCountdown < 1) {
        mIdleCountdown = 0;
        MoveToNextPatrolPoint();
    }
}

void ControllerMonsterStatePatrol::EndOfPathReached() {
    ControllerMonster* controller = GetController();
    // The roll is 0 to 99. A chance of 30 idles on rolls 0 to 29, that is 30 percent of arrivals.
    const int roll = crt_rand() % 100;
    mIdleCountdown = roll < controller->GetChanceToIdleOnPatrol()
                         ? MonsterRandomInt(controller->GetMinPatrolIdleTime(),
                                            controller->GetMaxPatrolIdleTime())
                         : 0;
    // A draw of 0 (possible with a minimum of 0, or a crossed range whose minimum is 0) skips the
    // idle and moves on at once.
    if (mIdleCountdown != 0)
        Idle();
    else
        MoveToNextPatrolPoint();
}

bool ControllerMonsterStatePatrol::MoveToCurrentPatrolPoint() {
    Monster* monster = GetCharacter();
    const auto& points = GetController()->GetPatrolPoints();
    const int count = static_cast<int>(points.size());
    const int start = GetController()->GetCurrentPatrolPoint();
    // Without a walk every walk ends at once, and its end asks for the next point within it:
    // round the route for ever within one frame.
    if (!monster || !monster->CanWalk() || count == 0 || start < 0 || start >= count)
        return false;
    // Each index is visited once, wrapping round: with 4 points and a start of 2, the order is 2,
    // 3, 0, 1.
    int index = start;
    do {
        const Entity* point = FindEntityByUniqueId(points[index]);
        // A point is skipped when its entity is missing, has no region, lies within 1 m, or cannot
        // be reached.
        if (point && point->GetRegion() &&
            WorldDistance(point->GetPosition(), monster->GetPosition()) > kPatrolPointReach &&
            monster->CanMoveTo(point->GetPosition(), kMonsterMoveTolerance)) {
            WalkTo(point->GetPosition(), point->GetObjectId());
            return true;
        }
        index = (index + 1) % count;
    } while (index != start);
    return false;
}

void ControllerMonsterStatePatrol::MoveToNextPatrolPoint() {
    ControllerMonster* controller = GetController();
    const int count = static_cast<int>(controller->GetPatrolPoints().size());
    // With no points, the index stays as it is and MoveToCurrentPatrolPoint fails, so the monster
    // returns.
    if (count > 0)
        controller->SetCurrentPatrolPoint((controller->GetCurrentPatrolPoint() + 1) % count);
    if (!MoveToCurrentPatrolPoint())
        Go("Return");
}

// Move

void ControllerMonsterStateMove::OnBegin() {
    mAwaitingRelease = false;
    Monster* monster = GetCharacter();
    // A trap refuses the run and no end of it comes: the monster sets out once freed.
    if (monster && monster->DisallowsMovement()) {
        mAwaitingRelease = true;
        return;
    }
    const WorldVec3 target = GetController()->GetMoveTerrainPoint();
    if (monster && monster->CanMoveTo(target, kMonsterMoveTolerance)) {
        // The acknowledge sound plays before the run is tried, even when a refused run then ends
        // in Idle.
        monster->PlayNetSound(monster->GetPetAcknowledgeSound());
        if (RunOrWalkTo(target))
            return;
    }
    Go("Idle");
}

void ControllerMonsterStateMove::OnUpdate(int) {
    // Same release pattern as Return: once movement is allowed again, the move is tried afresh.
    if (const Monster* monster = GetCharacter();
        mAwaitingRelease && monster && !monster->DisallowsMovement())
        OnBegin();
}

void ControllerMonsterStateMove::EndOfPathReached() {
    Go("Idle");
}

}  // namespace GAME
