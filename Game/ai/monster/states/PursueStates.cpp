// Startup, Idle and the states that bring a monster to its enemy.
#include <cstdlib>

#include "Engine/text/Name.h"
#include "Engine/world/Math.h"
#include "Game/ai/monster/states/CombatStates.h"
#include "Game/characters/actions/ActionSupport.h"

namespace GAME {

namespace {
// Skills are weighed again this often while running, in milliseconds.
constexpr int kSkillRecheckInterval = 200;
}  // namespace

void ControllerMonsterStateStartup::OnBegin() {
    Monster* self = GetCharacter();
    // Without a monster or a spawn animation, the state goes straight to Idle and uses the initial
    // skill.
    if (!self || !self->CanPlayAnimation(AnimationSet_Type::Spawn)) {
        Go("Idle");
        UseInitialSkillIfSet();
        return;
    }
    // Guards against restarting the spawn animation when OnBegin runs again.
    if (mSpawnAnimationStarted)
        return;
    mSpawnAnimationStarted = true;
    PlayAnimation(AnimationSet_Type::Spawn, Name(), 1.0f, false, 0);
}

void ControllerMonsterStateStartup::HandleEvent(const Name& name) {
    // Only the end event counts. The initial skill follows only when this state started the
    // animation.
    if (name != action_support::EndEvent())
        return;
    Go("Idle");
    if (mSpawnAnimationStarted)
        UseInitialSkillIfSet();
}

void ControllerMonsterStateStartup::UseInitialSkillIfSet() {
    // An id of 0 means no initial skill. The skill is used with the monster itself as the ally.
    if (const std::uint32_t skill = Ctl().GetInitialSkillId())
        UseSkillOnAlly(SelfId(), skill);
}

void ControllerMonsterStateIdle::OnBegin() {
    const std::uint32_t leader = LeaderId();
    // A living leader takes precedence over idling: the monster guards it.
    if (leader != 0 && IsAlive(leader)) {
        Go("DefendLeader", Data({.ally = leader}));
        return;
    }
    Idle();
    // The countdown is drawn between the controller's min and max times before roaming, for
    // example 5000 to 15000 ms.
    mRoamCountdown =
        SaturatedInt(MonsterRandomFloat(static_cast<float>(Ctl().GetMinTimeBeforeRoam()),
                                        static_cast<float>(Ctl().GetMaxTimeBeforeRoam())));
}

void ControllerMonsterStateIdle::StartedRoaming(int ms) {
    ControllerMonster& ctl = Ctl();
    // The kept setting first: most never roam, and CanMove reads the animation set.
    if (ctl.GetRoamBehavior() == 0 || !ctl.CanMove())
        return;
    // The subtraction is done in 64 bits, so a large ms cannot overflow int before saturating.
    mRoamCountdown = SaturatedInt(std::int64_t{mRoamCountdown} - ms);
    if (mRoamCountdown >= 0)
        return;
    // A trap refuses the walk and no end of it comes: the roam waits until the trap lets go.
    if (const Monster* self = GetCharacter(); self && self->DisallowsMovement())
        return;
    // A follower wanders round its leader; otherwise the monster patrols when it has points and
    // roams when it has none.
    if (LeaderId() != 0)
        Go("Wander");
    else if (ctl.GetPatrolPoints().empty())
        Go("Roam");
    else
        Go("Patrol");
}

void ControllerMonsterStatePursue::OnBegin() {
    ControllerMonster& ctl = Ctl();
    // A monster that cannot move gives up the chase at once.
    if (!ctl.CanMove()) {
        Go("Idle");
        return;
    }
    const std::uint32_t enemy = GetCurrentEnemy();
    // A state that answered a call for help or found an enemy has just asked: most pursuits
    // begin so.
    const Character* enemyCharacter = ctl.HandedValidEnemy(enemy);
#ifndef NDEBUG
    // Debug builds check that the enemy handed over still matches a fresh ValidEnemy lookup, and
    // abort if not.
    if (enemyCharacter && ctl.ValidEnemy(enemy) != enemyCharacter) {
        gEngine->Log(0, "Pursue: the enemy handed to %s is no longer valid",
                     GetCharacter() ? GetCharacter()->GetObjectName().c_str() : "");
        std::abort();
    }
#endif
    // Without a handed enemy, the full validity check is made here.
    if (!enemyCharacter)
        enemyCharacter = ctl.ValidEnemy(enemy);
    if (!enemyCharacter) {
        Go("Return");
        return;
    }
    // Emoted is set before the switch, and EmoteBeforePursue re-enters the chase when its
    // animation ends.
    if (ctl.ShouldEmoteBeforePursuing()) {
        ctl.SetEmoted(true);
        Go("EmoteBeforePursue", Data({.enemy = enemy}));
        return;
    }
    Monster* self = GetCharacter();
    const std::uint32_t skill = GetCurrentSkillID();
    // Asking for the point also claims an attack slot around the enemy.
    const std::uint64_t slotLosses = ControllerAI::GetSlotLossCount();
    // The enemy validated above: nothing since has filed or dropped an object. The skill as the
    // character's manager keeps it for the chase (GetMoveToPointOf checks it in debug builds).
    const WorldVec3 point = self->GetMoveToPointOf(const_cast<Character&>(*enemyCharacter), skill,
                                                   self->GetSkillManager().FindKept(skill),
                                                   enemyCharacter->GetPathPosition());
    // An invalid point means no attack slot was got, so the monster waits for one.
    if (!point.IsValid()) {
        Go("WaitToAttack", Data({.enemy = enemy, .skill = skill}));
        return;
    }
    // A holder the request displaced may have answered by changing the ring.
    const bool inReach = slotLosses == ControllerAI::GetSlotLossCount()
                             ? CloseEnoughToUseSkillAt(*enemyCharacter, skill, point)
                             : CloseEnoughToUseSkill(enemy, skill);
    // While the global slot-loss count is unchanged, reach is measured from the point just
    // claimed. If it changed, reach is measured afresh from the enemy id.
    if (inReach) {
        // A blocked path takes the monster round the obstacle rather than straight to Attack.
        Go(IsPathClear(enemy) ? AIStateId::Attack : AIStateId::NavigateObstacle,
           Data({.enemy = enemy, .skill = skill}));
        return;
    }
    // The pursuit and skill-recheck countdowns start only when a move is actually issued.
    if (!self->AlreadyThere(point) && self->CanMoveTo(point, GetSkillUseTolerance(enemy))) {
        MoveTo(point, enemy, skill);
        mPursuitCountdown = ctl.GetPursuitTime();
        mSkillRecheckCountdown = kSkillRecheckInterval;
        return;
    }
    // A point already reached but out of reach, or an unreachable point, ends the chase.
    Go("Idle");
}

void ControllerMonsterStatePursue::OnUpdate(int ms) {
    ControllerMonster& ctl = Ctl();
    Monster* self = GetCharacter();
    const std::uint32_t enemy = GetCurrentEnemy();
    const std::uint32_t skill = GetCurrentSkillID();
    // The controller and the character are compared only with networking off, and a mismatch is
    // logged, not corrected.
    if (self && !gEngine->IsNetworkEnabled()) {
        std::uint32_t target = 0, characterSkill = 0;
        WorldVec3 position;
        self->GetCurrentAttackTarget(target, position, characterSkill);
        if (characterSkill != skill)
            gEngine->Log(2,
                         "Pursue - controller skill (%d) doesn't match character skill (%d) in "
                         "monster %s",
                         static_cast<int>(skill), static_cast<int>(characterSkill),
                         self->GetObjectName().c_str());
    }
    // A pursuit time of 0 means the chase has no time limit.
    if (ctl.GetPursuitTime() != 0) {
        mPursuitCountdown = SaturatedInt(std::int64_t{mPursuitCountdown} - ms);
        if (mPursuitCountdown < 0) {
            Go("Return");
            return;
        }
    }
    const Character* enemyCharacter = ctl.ValidEnemy(enemy);
    if (!enemyCharacter) {
        Go("Return");
        return;
    }
    // Every 200 ms, a skill that allows interruption is weighed again, and Pursue restarts when a
    // different nonzero skill is best.
    mSkillRecheckCountdown -= ms;
    if (mSkillRecheckCountdown < 0) {
        const Skill* current = Singleton<ObjectManager>::Get().GetObject<Skill>(skill);
        if (current && current->ShouldMonsterSkillBeInterruptedWhilePursuing()) {
            const std::uint32_t better = ctl.ChooseBestSkill(enemy, false);
            if (better != 0 && better != skill) {
                Go("Pursue", Data({.enemy = enemy, .skill = better}));
                return;
            }
        }
        mSkillRecheckCountdown = kSkillRecheckInterval;
    }
    // A blocking barrier becomes the most-hated enemy and the target of the chase, unless it is
    // the enemy itself.
    if (const Character* barrier = IsBarrierBlocking(enemy)) {
        const std::uint32_t barrierId = barrier->GetObjectId();
        if (barrierId != enemy) {
            ctl.SetMostHatedEnemy(barrierId);
            PursueWithBestSkill(barrierId);
            return;
        }
    }
    if (CloseEnoughToUseSkillOn(*enemyCharacter, skill))
        Go(IsPathClear(enemy) ? AIStateId::Attack : AIStateId::NavigateObstacle,
           Data({.enemy = enemy, .skill = skill}));
}

void ControllerMonsterStatePursue::EndOfPathReached() {
    const std::uint32_t enemy = GetCurrentEnemy();
    const std::uint32_t skill = GetCurrentSkillID();
    // At the end of the path, both reach and a clear path are needed. Anything else returns home
    // rather than navigating.
    if (CloseEnoughToUseSkill(enemy, skill) && IsPathClear(enemy))
        Go("Attack", Data({.enemy = enemy, .skill = skill}));
    else
        Go("Return");
}

void ControllerMonsterStatePursue::LostSlot() {
    Monster* self = GetCharacter();
    const std::uint32_t enemy = GetCurrentEnemy();
    // Losing the slot asks again for a point; when none is valid, the monster waits, and no skill
    // is passed on.
    if (self && !self->GetMoveToPoint(enemy, GetCurrentSkillID(), PathPositionOf(enemy)).IsValid())
        Go("WaitToAttack", Data({.enemy = enemy}));
}

void ControllerMonsterStateEmoteBeforePursue::OnBegin() {
    // The emote plays only while the enemy is still valid.
    if (Ctl().IsEnemyValid(GetCurrentEnemy()))
        PlayAnimation(AnimationSet_Type::Special, Name::Create("Emote"), 1.0f, false, 0);
    else
        Go("Return");
}

void ControllerMonsterStateEmoteBeforePursue::HandleEvent(const Name& name) {
    // The chase starts with the best skill only once the emote has ended.
    if (name == action_support::EndEvent())
        PursueWithBestSkill(GetCurrentEnemy());
}

void ControllerMonsterStateNavigateObstacle::OnBegin() {
    const std::uint32_t enemy = GetCurrentEnemy();
    if (!IsAlive(enemy)) {
        Go("Return");
        return;
    }
    Monster* self = GetCharacter();
    const WorldVec3 at = PathPositionOf(enemy);
    // The monster moves straight to the enemy's position with no target id and no skill, to get
    // round the obstacle.
    if (self && self->CanMoveTo(at, 0.5f) && !self->AlreadyThere(at))
        MoveTo(at, 0, 0);
    else
        Go("Idle");
}

void ControllerMonsterStateNavigateObstacle::OnUpdate(int) {
    const std::uint32_t enemy = GetCurrentEnemy();
    const std::uint32_t skill = GetCurrentSkillID();
    const bool inReach = CloseEnoughToUseSkill(enemy, skill);
    // The state holds until the path is clear, then attacks when in reach or otherwise pursues.
    if (IsPathClear(enemy))
        Go(inReach ? AIStateId::Attack : AIStateId::Pursue, Data({.enemy = enemy, .skill = skill}));
}

}  // namespace GAME
