// Attacking, stepping aside between attacks, dodging, and the one-skill temporary states.
#include "Engine/text/Name.h"
#include "Game/ai/monster/states/CombatStates.h"
#include "Game/characters/actions/ActionSupport.h"

namespace GAME {

namespace {
std::uint16_t Seed() {
    return static_cast<std::uint16_t>(crt_rand());
}
}  // namespace

// Clears any reposition wish left from an earlier run of this state, so only a projectile
// collision during this attack can set it. With a valid enemy, the current skill is used at the
// enemy's path position; otherwise the monster returns.
void ControllerMonsterStateAttack::OnBegin() {
    mRepositionWanted = false;
    const std::uint32_t enemy = GetCurrentEnemy();
    if (Ctl().IsEnemyValid(enemy))
        UseSkill(enemy, PathPositionOf(enemy), GetCurrentSkillID(), Seed());
    else
        Go("Return");
}

// Checked on every update, so an enemy that stops being valid sends the monster back at once,
// without waiting for the attack's end event.
void ControllerMonsterStateAttack::OnUpdate(int) {
    if (!Ctl().IsEnemyValid(GetCurrentEnemy()))
        Go("Return");
}

// Only the end of the attack animation decides what comes next. The three checks run in order, and
// the first that acts ends the decision: a teleport to the leader skips the buff and the chain.
// Failing all three, the best skill is chosen again and the monster attacks again or pursues.
void ControllerMonsterStateAttack::HandleEvent(const Name& name) {
    if (name != action_support::EndEvent())
        return;
    if (TeleportToFarLeader() || BuffSelfAndReturn() || ContinueChain())
        return;
    const std::uint32_t enemy = GetCurrentEnemy();
    const std::uint32_t skill = Ctl().ChooseBestSkill(enemy, false);
    // The sight of the enemy is checked with the newly chosen skill, which may differ from the one
    // just used.
    if (CloseEnoughToUseSkill(enemy, skill) && IsPathClear(enemy)) {
        // A controller without the state (the Cyclops) would stand in a finished attack.
        const bool reposition = mRepositionWanted && skill == GetCurrentSkillID() &&
                                Ctl().HasState(AIStateId::RepositionForAttack);
        Go(reposition ? AIStateId::RepositionForAttack : AIStateId::Attack,
           Data({.enemy = enemy, .skill = skill}));
    } else {
        Go("Pursue", Data({.enemy = enemy, .skill = skill}));
    }
}

// True only after teleporting. It needs the character, a leader found by its id, the ability to
// move and a non-zero limit; a limit of zero turns this off. With a limit of 20, a distance of 25
// teleports and a distance of exactly 20 does not.
bool ControllerMonsterStateAttack::TeleportToFarLeader() {
    ControllerMonster& ctl = Ctl();
    const float limit = ctl.GetTeleportToLeaderDistance();
    const Monster* self = GetCharacter();
    Character* leader = FindCharacter(LeaderId());
    if (!self || !leader || !ctl.CanMove() || limit == 0.0f)
        return false;
    const float distance =
        self->GetCoords().GetPosition().DistanceTo(leader->GetCoords().GetPosition());
    if (distance <= limit)
        return false;
    ctl.TeleportToLeader(leader);
    return true;
}

// False when the behaviour never buffs or no self-buff skill is ready (0), letting the chain check
// run. Otherwise it queues the buff on itself in front of the current state and returns.
bool ControllerMonsterStateAttack::BuffSelfAndReturn() {
    if (!ShouldBuffSelf())
        return false;
    const std::uint32_t skill = Ctl().ChooseBestBuffSelfSkill();
    if (skill == 0)
        return false;
    UseSkillOnAlly(SelfId(), skill);
    Go("Return");
    return true;
}

// Acts only when the skill just used was the chain's first one and a next skill exists. The
// behaviour picks the target: the leader or itself through the temporary state, any other value a
// new Attack on the current enemy. It is true in every one of these cases, so the normal choice of
// a new skill is skipped.
bool ControllerMonsterStateAttack::ContinueChain() {
    ControllerMonster& ctl = Ctl();
    const std::uint32_t first = ctl.GetChainInitialSkill();
    const std::uint32_t next = ctl.GetChainNextSkill();
    if (first == 0 || GetCurrentSkillID() != first || next == 0)
        return false;
    switch (ctl.GetChainBehavior()) {
        case ControllerMonster::ChainUseOnLeader:
            UseSkillOnAlly(LeaderId(), next);
            break;
        case ControllerMonster::ChainUseOnSelf:
            UseSkillOnAlly(SelfId(), next);
            break;
        default:
            Go("Attack", Data({.enemy = GetCurrentEnemy(), .skill = next}));
            break;
    }
    return true;
}

// Only a monster that flees on damage and can flee leaves the attack, fleeing from the attacker;
// any other hit is ignored here.
void ControllerMonsterStateAttack::Attacked(std::uint32_t attacker) {
    ControllerMonster& ctl = Ctl();
    if (ctl.GetFleeBehavior() == ControllerMonster::FleeOnDamage && ctl.CanFlee())
        Go("Flee", Data({.enemy = attacker}));
}

// Each collision rolls again and may clear an earlier wish. With a chance of 30, rolls 0 to 29 of
// 0 to 99 set it, 30 in 100. A monster that cannot move never wants it.
void ControllerMonsterStateAttack::ProjectileCollisionCallback(const ProjectileInfo&,
                                                               const CollisionData&) {
    const bool rolled = crt_rand() % 100 < Ctl().GetRepositionChance();
    mRepositionWanted = rolled && Ctl().CanMove();
}

// Looks for a random point near its own path position, with the given radii and the vertical view
// distance as limits, and moves to the controller's closest move point to it. No character, no
// valid enemy or no point found means it returns instead.
void ControllerMonsterStateRepositionForAttack::OnBegin() {
    ControllerMonster& ctl = Ctl();
    Monster* self = GetCharacter();
    WorldVec3 point;
    if (self && ctl.IsEnemyValid(GetCurrentEnemy()) &&
        PickRandomPointInVicinity(point, *self, self->GetPathPosition(), 3.0f, 5.0f, 3.0f,
                                  ctl.GetMaxYViewDistance()))
        MoveTo(ctl.GetClosestMovePoint(point), 0, 0);
    else
        Go("Return");
}

// On arrival, reach and a clear path are checked again with the same skill: it attacks again or
// returns.
void ControllerMonsterStateRepositionForAttack::EndOfPathReached() {
    const std::uint32_t enemy = GetCurrentEnemy();
    const std::uint32_t skill = GetCurrentSkillID();
    if (CloseEnoughToUseSkill(enemy, skill) && IsPathClear(enemy))
        Go("Attack", Data({.enemy = enemy, .skill = skill}));
    else
        Go("Return");
}

// The point of interest comes from the state data the projectile response filled. If the monster
// cannot move there, it returns at once.
void ControllerMonsterStateDodgeAttack::OnBegin() {
    Monster* self = GetCharacter();
    const WorldVec3 point = GetPointOfInterest();
    if (self && self->CanMoveTo(point, 0.5f))
        MoveTo(point, 0, 0);
    else
        Go("Return");
}

// Any end event ends the temporary state, whichever skill's animation it ended.
void ControllerMonsterStateUseSkillTemporary::HandleEvent(const Name& name) {
    if (name == action_support::EndEvent())
        SetDone(true);
}

// Looks the skill up by the id in the state data. A missing skill, or one whose reason is not
// Available, marks the state done and yields 0, which callers take as nothing to use.
std::uint32_t ControllerMonsterStateUseSkillTemporary::ReadySkillOrDone() {
    const std::uint32_t skillId = GetCurrentSkillID();
    const Skill* skill = Singleton<ObjectManager>::Get().GetObject<Skill>(skillId);
    // A skill that is gone would never end its animation and would hold the monster here.
    if (!skill || skill->GetReason() != SkillReason::Available) {
        SetDone(true);
        return 0;
    }
    return skillId;
}

// The ally must still exist; the skill targets its path position. If the ally is gone, the state
// is marked done without using the skill.
void ControllerMonsterStateUseSkillOnAlly::OnBegin() {
    const std::uint32_t skill = ReadySkillOrDone();
    if (skill == 0)
        return;
    const std::uint32_t ally = GetCurrentAlly();
    if (FindCharacter(ally))
        UseSkill(ally, PathPositionOf(ally), skill, Seed());
    else
        SetDone(true);
}

// A point skill is used with target id 0 at the point of interest. A result of 0 was already
// marked done by ReadySkillOrDone.
void ControllerMonsterStateUseSkillOnPoint::OnBegin() {
    if (const std::uint32_t skill = ReadySkillOrDone())
        UseSkill(0, GetPointOfInterest(), skill, Seed());
}

}  // namespace GAME
