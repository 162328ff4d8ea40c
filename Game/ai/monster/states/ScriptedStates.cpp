/*
 * Runs the states a quest script drives: moving a monster to a point, playing an animation, and
 * using a skill. Each reports completion by enqueueing a config command from OnEnd. QuestMove
 * passes each event to the default response only when Interruptible holds, so an uninterruptible
 * quest move ignores enemies, attacks and orders. QuestUseSkill retries a skill that is not yet
 * available on every update until mWaitLeft runs out. It falls to Idle when the skill did not
 * start an active attack action, since no end event would come to leave by.
 */
#include "Game/ai/monster/states/ScriptedStates.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/skills/Skill.h"

namespace GAME {

// QuestMove, QuestWalk

void ControllerMonsterStateQuestMove::OnBegin() {
    // Cleared on every run, since OnUpdate calls OnBegin again after a release.
    mAwaitingRelease = false;
    Monster* monster = GetCharacter();
    if (!monster)
        return;
    // A trapped monster's move is refused and no end of it comes: it sets out once freed.
    if (monster->DisallowsMovement()) {
        mAwaitingRelease = true;
        return;
    }
    // The quest's terrain point is snapped to the controller's closest move point.
    const WorldVec3 point =
        GetController()->GetClosestMovePoint(GetController()->GetMoveTerrainPoint());
    // When the point is unreachable or GoTo fails, the monster is placed at the point, so the
    // quest move still ends at its destination.
    if (monster->CanMoveTo(point, kMonsterMoveTolerance) && GoTo(point))
        return;
    monster->SetPathPosition(point);
    Go("Idle");
}

void ControllerMonsterStateQuestMove::OnUpdate(int) {
    if (const Monster* monster = GetCharacter();
        mAwaitingRelease && monster && !monster->DisallowsMovement())
        OnBegin();
}

void ControllerMonsterStateQuestMove::OnEnd() {
    // Leaving reports the move as complete, and the spawn point moves to where the monster stands,
    // so a later Return comes back here.
    GetController()->ReleaseMoveGoal();
    Monster* monster = GetCharacter();
    if (!monster)
        return;
    monster->Enqueue(std::make_unique<QuestMoveCompletedConfigCmd>(monster->GetObjectId()));
    monster->SetSpawnPoint(monster->GetCoords());
}

void ControllerMonsterStateQuestMove::EndOfPathReached() {
    // Arrival makes the destination the new spawn point.
    if (Monster* monster = GetCharacter())
        monster->SetSpawnPoint(monster->GetCoords());
    Go("Idle");
}

void ControllerMonsterStateQuestMove::EnemyFound(std::uint32_t enemy) {
    // Each event handler below follows this same gate: the default response only while
    // Interruptible holds.
    if (Interruptible())
        DefaultEnemyFoundResponse(enemy);
}

void ControllerMonsterStateQuestMove::ClosestEnemyFound(std::uint32_t enemy, float distance) {
    if (Interruptible())
        DefaultClosestEnemyFoundResponse(enemy, distance);
}

void ControllerMonsterStateQuestMove::Attacked(std::uint32_t attacker) {
    if (Interruptible())
        DefaultAttackedResponse(attacker);
}

void ControllerMonsterStateQuestMove::AllyAttacked(std::uint32_t ally, std::uint32_t attacker) {
    if (Interruptible())
        DefaultAllyAttackedResponse(ally, attacker);
}

void ControllerMonsterStateQuestMove::LowHealth() {
    if (Interruptible())
        DefaultLowHealthResponse();
}

void ControllerMonsterStateQuestMove::AllyDied(std::uint32_t ally) {
    if (Interruptible())
        DefaultAllyDiedResponse(ally);
}

void ControllerMonsterStateQuestMove::AllyNeedsHelp(std::uint32_t enemy, std::uint32_t ally) {
    if (Interruptible())
        DefaultAllyNeedsHelpResponse(enemy, ally);
}

void ControllerMonsterStateQuestMove::RequestAttack(std::uint32_t requester, std::uint32_t target) {
    if (Interruptible())
        DefaultRequestAttackResponse(requester, target);
}

void ControllerMonsterStateQuestMove::RequestMove(std::uint32_t requester, const WorldVec3& point) {
    if (Interruptible())
        DefaultRequestMoveResponse(requester, point);
}

void ControllerMonsterStateQuestMove::ProjectileNotification(std::uint32_t projectile) {
    if (Interruptible())
        DefaultProjectileNotificationResponse(projectile);
}

void ControllerMonsterStateQuestMove::Confused(int duration) {
    if (Interruptible())
        DefaultConfusedResponse(duration);
}

// QuestPlayAnimation

void ControllerMonsterStateQuestPlayAnimation::OnBegin() {
    ControllerMonster* controller = GetController();
    // An animation that fails to play ends the state at once.
    if (!PlayQuestAnimation(controller->GetQuestAnimation(),
                            controller->GetQuestAnimationLooping()))
        Go("Idle");
}

void ControllerMonsterStateQuestPlayAnimation::OnEnd() {
    // Completion is reported on leaving, whatever ended the animation.
    if (Monster* monster = GetCharacter())
        monster->Enqueue(
            std::make_unique<QuestAnimationCompletedConfigCmd>(monster->GetObjectId()));
}

void ControllerMonsterStateQuestPlayAnimation::HandleEvent(const Name& event) {
    // A looping animation ignores its end events and stays until another state takes over.
    if (IsEndEvent(event) && !GetController()->GetQuestAnimationLooping())
        Go("Idle");
}

// QuestUseSkill

void ControllerMonsterStateQuestUseSkill::OnBegin() {
    mWaiting = false;
    // A skill used at once needs no waiting.
    if (TryUseSkill()) {
        EndUnlessStarted();
        return;
    }
    const Monster* monster = GetCharacter();
    gEngine->Log(2, "Skill is not ready in ControllerMonsterStateQuestUseSkill - %s",
                 monster ? monster->GetObjectName().c_str() : "");
    // From here on, OnUpdate retries the skill until it is ready or mWaitLeft runs out.
    mWaiting = true;
    mWaitLeft = kMaxSkillWait;
}

void ControllerMonsterStateQuestUseSkill::OnEnd() {
    mWaiting = false;
    if (Monster* monster = GetCharacter())
        monster->Enqueue(
            std::make_unique<QuestAnimationCompletedConfigCmd>(monster->GetObjectId()));
}

void ControllerMonsterStateQuestUseSkill::OnUpdate(int ms) {
    if (!mWaiting)
        return;
    if (TryUseSkill()) {
        mWaiting = false;
        EndUnlessStarted();
        return;
    }
    // The state gives up once mWaitLeft reaches 0 or below.
    mWaitLeft -= ms;
    if (mWaitLeft > 0)
        return;
    const Monster* monster = GetCharacter();
    gEngine->Log(2, "Quest skill of %s never became ready; giving up",
                 monster ? monster->GetObjectName().c_str() : "");
    Go("Idle");
}

void ControllerMonsterStateQuestUseSkill::HandleEvent(const Name& event) {
    if (IsEndEvent(event))
        Go("Idle");
}

bool ControllerMonsterStateQuestUseSkill::TryUseSkill() {
    Monster* monster = GetCharacter();
    // A missing monster counts as done, and EndUnlessStarted then returns at once.
    if (!monster)
        return true;
    const std::uint32_t skillId = GetCurrentSkillID();
    const Skill* skill = Singleton<ObjectManager>::Get().GetObject<Skill>(skillId);
    // Only a skill object that exists but is not Available delays use; a missing skill object is
    // still passed to UseSkill.
    if (skill && skill->GetReason() != SkillReason::Available)
        return false;
    // A 16-bit seed is taken from crt_rand for the skill use.
    const auto seed = static_cast<std::uint16_t>(crt_rand());
    // The skill targets the current enemy when it exists, and otherwise the monster itself.
    if (const Character* target = FindCharacter(GetCurrentEnemy()))
        UseSkill(target->GetObjectId(), target->GetPathPosition(), skillId, seed);
    else
        UseSkill(monster->GetObjectId(), monster->GetPathPosition(), skillId, seed);
    return true;
}

// A skill the monster lacks, or one that could not start, sends no end to leave by.
void ControllerMonsterStateQuestUseSkill::EndUnlessStarted() {
    Monster* monster = GetCharacter();
    // Nothing is done once another state is executing.
    if (!monster || GetController()->GetExecutingState() != this)
        return;
    CharacterActionHandler& actions = monster->GetActionHandler();
    // Without an active attack action, no end event would arrive, so the state leaves for Idle
    // itself.
    if (actions.GetActionType() != CharacterActionType_Attack || !actions.IsActive())
        Go("Idle");
}

}  // namespace GAME
