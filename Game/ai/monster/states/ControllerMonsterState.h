/*
 * Gives each monster state a bitmask of MonsterDefaults, set at construction. Each event handler
 * runs its matching Default...Response only when its bit is set. Those responses mostly pick the
 * next state through Go, with enemy, ally and skill in the state data. Derived states override
 * single handlers and reuse the protected helpers, so every Pursue and Attack carries the same
 * data shape. The hold events and panic bypass the mask, and SkillUsed starts the controller's
 * reuse or heal timers. Chances are rolled as crt_rand() % 100 against a percentage.
 */
#pragma once
// The base of every monster state, over the monster controller kind and its character class.
// It answers stun, trap, immobilisation, panic and skill use the same way in every state, and
// holds the default responses. A state names the events it answers with the defaults; any other
// event it does not handle itself, it ignores.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/ControllerAIStateT.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/ai/monster/states/MonsterStateHelpers.h"
#include "Game/ai/monster/states/MonsterStateProjectiles.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"
#include "Game/characters/ambient/DynamicBarrier.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Team.h"
#include "Game/skills/Skill.h"

namespace GAME {

// The events a state answers with its default response; every other event it does not handle
// itself is ignored.
enum class MonsterDefaults : std::uint32_t {
    // One bit per event handler below. All covers bits 0 to 12, so a new event needs bit 13 and a
    // wider All; the constructor's static_assert keeps All within the 16 bits stored.
    None = 0,
    EnemyFound = 1u << 0,
    ClosestEnemyFound = 1u << 1,
    Attacked = 1u << 2,
    AllyAttacked = 1u << 3,
    LowHealth = 1u << 4,
    AllyDied = 1u << 5,
    AllyNeedsHelp = 1u << 6,
    RequestAttack = 1u << 7,
    RequestMove = 1u << 8,
    RequestConversation = 1u << 9,
    QuestCommands = 1u << 10,  // move, walk, play animation and use skill
    ProjectileNotification = 1u << 11,
    Confused = 1u << 12,
    All = (1u << 13) - 1,
};
// Combines events for a constructor: QuestCommands | Confused gives bits 10 and 12, which is
// 0x1400.
constexpr MonsterDefaults operator|(MonsterDefaults a, MonsterDefaults b) {
    return static_cast<MonsterDefaults>(static_cast<std::uint32_t>(a) |
                                        static_cast<std::uint32_t>(b));
}
// All but the given events.
constexpr MonsterDefaults AllDefaultsBut(MonsterDefaults excluded) {
    // Clears the excluded bits from All; excluded bits above All are simply dropped. For example,
    // AllDefaultsBut(RequestConversation) is 0x1FFF & ~0x200, which is 0x1DFF.
    return static_cast<MonsterDefaults>(static_cast<std::uint32_t>(MonsterDefaults::All) &
                                        ~static_cast<std::uint32_t>(excluded));
}

template <class TController, class TCharacter>
class ControllerMonsterState : public ControllerAIStateT<TController, TCharacter> {
    using Base = ControllerAIStateT<TController, TCharacter>;

public:
    // With the default of None, a state that names nothing ignores every event it does not
    // override itself. Narrowing to 16 bits loses nothing, as the assert proves.
    explicit ControllerMonsterState(TController* controller,
                                    MonsterDefaults defaults = MonsterDefaults::None)
        : Base(controller), mDefaults(static_cast<std::uint16_t>(defaults)) {
        static_assert(static_cast<std::uint32_t>(MonsterDefaults::All) <= 0xFFFFu);
    }

    // Each handler from here on forwards to its default only when the state named that event; what
    // the event does lives in the Default...Response helpers.
    void EnemyFound(std::uint32_t id) override {
        if (Uses(MonsterDefaults::EnemyFound))
            DefaultEnemyFoundResponse(id);
    }
    void ClosestEnemyFound(std::uint32_t id, float distance) override {
        if (Uses(MonsterDefaults::ClosestEnemyFound))
            DefaultClosestEnemyFoundResponse(id, distance);
    }
    void Attacked(std::uint32_t attacker) override {
        if (Uses(MonsterDefaults::Attacked))
            DefaultAttackedResponse(attacker);
    }
    void AllyAttacked(std::uint32_t ally, std::uint32_t attacker) override {
        if (Uses(MonsterDefaults::AllyAttacked))
            DefaultAllyAttackedResponse(ally, attacker);
    }
    void LowHealth() override {
        if (Uses(MonsterDefaults::LowHealth))
            DefaultLowHealthResponse();
    }
    void AllyDied(std::uint32_t ally) override {
        if (Uses(MonsterDefaults::AllyDied))
            DefaultAllyDiedResponse(ally);
    }
    void AllyNeedsHelp(std::uint32_t enemy, std::uint32_t ally) override {
        if (Uses(MonsterDefaults::AllyNeedsHelp))
            DefaultAllyNeedsHelpResponse(enemy, ally);
    }
    void RequestAttack(std::uint32_t requester, std::uint32_t target) override {
        if (Uses(MonsterDefaults::RequestAttack))
            DefaultRequestAttackResponse(requester, target);
    }
    void RequestMove(std::uint32_t requester, const WorldVec3& point) override {
        if (Uses(MonsterDefaults::RequestMove))
            DefaultRequestMoveResponse(requester, point);
    }
    // The && short-circuits: with the default off, the conversation is declined (false) and the
    // response never runs.
    bool RequestConversation(std::uint32_t partner) override {
        return Uses(MonsterDefaults::RequestConversation) &&
               DefaultRequestConversationResponse(partner);
    }
    void QuestCommandMove(std::uint32_t id, const WorldVec3& point) override {
        if (Uses(MonsterDefaults::QuestCommands))
            DefaultQuestCommandMoveResponse(id, point);
    }
    void QuestCommandWalk(std::uint32_t id, const WorldVec3& point) override {
        if (Uses(MonsterDefaults::QuestCommands))
            DefaultQuestCommandWalkResponse(id, point);
    }
    void QuestCommandPlayAnimation(AnimationSet_Type type, bool loop) override {
        if (Uses(MonsterDefaults::QuestCommands))
            DefaultQuestCommandPlayAnimationResponse(type, loop);
    }
    void QuestCommandUseSkill(std::uint32_t skill, std::uint32_t target) override {
        if (Uses(MonsterDefaults::QuestCommands))
            DefaultQuestCommandUseSkillResponse(skill, target);
    }
    void ProjectileNotification(std::uint32_t projectile) override {
        if (Uses(MonsterDefaults::ProjectileNotification))
            DefaultProjectileNotificationResponse(projectile);
    }
    void Confused(int duration) override {
        if (Uses(MonsterDefaults::Confused))
            DefaultConfusedResponse(duration);
    }

    // Every monster state asks for enemy searches; a state that must not react leaves the found
    // events out of its defaults instead.
    bool ShouldFindEnemy() override { return true; }
    bool ShouldFindClosestEnemy() override { return true; }

    // Stun, trap and immobilisation ignore the mask: every state hands off to these hold states by
    // name, through Switch.
    void BeginStun() override { Switch("Stunned"); }
    void BeginTrap() override { Switch("Trapped"); }
    void BeginImmobilize() override { Switch("Immobile"); }
    // A trap that ends after another state took over (a quest command, a warrior woken) still
    // binds the monster: left so, it refuses every move for good.
    void EndTrap() override {
        if (TCharacter* self = this->GetCharacter(); self && self->IsTrapped())
            RemoveTrap(*self);
    }
    // Panic also ignores the mask, so every state that does not override it goes to Panic.
    void Panic(std::uint32_t enemy) override { DefaultPanicResponse(enemy); }
    void SkillUsed(std::uint32_t skillId) override;

protected:
    TController& Ctl() const { return *this->GetController(); }
    // The monster's own id is the controller's parent id. It serves as the target of self-buffs
    // and as the leader id given to followers.
    std::uint32_t SelfId() const { return this->GetController()->GetParentId(); }
    // 0 when the character is gone. The request responses reject a requester of 0 themselves, so 0
    // never counts as the leader.
    std::uint32_t LeaderId() {
        const TCharacter* self = this->GetCharacter();
        return self ? self->GetLeaderId() : 0;
    }
    static ControllerAIStateData Data(const ControllerAIStateArgs& args) {
        return ControllerAIStateData(args);
    }
    // The data defaults to empty, as for the hold states and Return.
    void Go(const AIStateKey& key, const ControllerAIStateData& data = {}) {
        this->SetState(key, data);
    }
    // "Pursue" the enemy with the best skill for it; `valid`, when given, is what
    // ControllerMonster::ValidEnemy has just answered for it.
    void PursueWithBestSkill(std::uint32_t enemy, std::uint32_t ally = 0,
                             const Character* valid = nullptr) {
        // The skill is chosen and the data built first, then an enemy the caller has already
        // validated is handed to the controller, and the switch comes last.
        const ControllerAIStateData data =
            Data({.enemy = enemy, .ally = ally, .skill = Ctl().ChooseBestSkill(enemy, false)});
        if (valid)
            Ctl().HandValidEnemy(enemy, valid);
        Go("Pursue", data);
    }
    // Adds the skill use as a temporary state in front of the current one, instead of replacing
    // it.
    void UseSkillOnAlly(std::uint32_t ally, std::uint32_t skill) {
        this->AddTemporaryState("UseSkillOnAlly", Data({.ally = ally, .skill = skill}));
    }

    void DefaultPanicResponse(std::uint32_t enemy) { Go("Panic", Data({.enemy = enemy})); }
    void DefaultEnemyFoundResponse(std::uint32_t enemy);
    void DefaultAttackedResponse(std::uint32_t attacker);
    void DefaultAllyAttackedResponse(std::uint32_t ally, std::uint32_t attacker);
    void DefaultAllyNeedsHelpResponse(std::uint32_t enemy, std::uint32_t ally);
    // Only the leader's death matters: the monster then joins leader 0. JoinLeader does nothing
    // when that is already its leader id.
    void DefaultAllyDiedResponse(std::uint32_t ally) {
        if (ally == LeaderId())
            JoinLeader(0);
    }
    // The distance is not used: only a monster that flees when an enemy is close, and can flee,
    // reacts.
    void DefaultClosestEnemyFoundResponse(std::uint32_t enemy, float) {
        if (Ctl().GetFleeBehavior() == ControllerMonster::FleeWhenEnemyClose && Ctl().CanFlee())
            Go("Flee", Data({.enemy = enemy}));
    }
    void DefaultLowHealthResponse();
    // Only a confusion longer than the one recorded restarts Confused. With 3000 recorded, 2000 or
    // 3000 is ignored, while 5000 is stored and switches.
    void DefaultConfusedResponse(int duration) {
        if (duration <= Ctl().GetConfusedTime())
            return;
        Ctl().SetConfusedTime(duration);
        Go("Confused");
    }
    void DefaultRequestAttackResponse(std::uint32_t requester, std::uint32_t target);
    void DefaultRequestMoveResponse(std::uint32_t requester, const WorldVec3& point);
    bool DefaultRequestConversationResponse(std::uint32_t partner);
    void DefaultQuestCommandMoveResponse(std::uint32_t id, const WorldVec3& point);
    void DefaultQuestCommandWalkResponse(std::uint32_t id, const WorldVec3& point);
    // The animation is stored on the controller before the switch, for the quest state to find.
    void DefaultQuestCommandPlayAnimationResponse(AnimationSet_Type type, bool loop) {
        Ctl().SetQuestAnimation(type, loop);
        Go("QuestPlayAnimation");
    }
    // The target fills both enemy and ally, so the quest skill state finds it whichever one it
    // reads.
    void DefaultQuestCommandUseSkillResponse(std::uint32_t skill, std::uint32_t target) {
        Go("QuestUseSkill", Data({.enemy = target, .ally = target, .skill = skill}));
    }
    void DefaultProjectileNotificationResponse(std::uint32_t projectile);

    void HealAllyWhenAttacked(std::uint32_t ally);
    void CallForFollowers();
    void JoinLeader(std::uint32_t leader) {
        TCharacter* self = this->GetCharacter();
        if (self && leader != self->GetLeaderId())
            self->JoinMe(leader, -1, false);
    }
    // Any behaviour other than NeverUseSkill counts as buffing.
    bool ShouldBuffSelf() const {
        return Ctl().GetBuffSelfBehavior() != ControllerMonster::NeverUseSkill;
    }
    // Any non-zero self-buff behaviour: the best self-buff skill, if one is ready.
    void BuffSelfIfAble() {
        if (!ShouldBuffSelf())
            return;
        if (const std::uint32_t skill = Ctl().ChooseBestBuffSelfSkill())
            UseSkillOnAlly(SelfId(), skill);
    }
    // Only "WhenEnemyIsSeen" buffs, but the best skill is asked for under any non-zero one.
    void BuffSelfWhenEnemyIsSeen() {
        if (!ShouldBuffSelf())
            return;
        const std::uint32_t skill = Ctl().ChooseBestBuffSelfSkill();
        if (Ctl().GetBuffSelfBehavior() == ControllerMonster::WhenEnemyIsSeen && skill)
            UseSkillOnAlly(SelfId(), skill);
    }
    void BuffAllyWhenEnemyIsSeen();

    // The nearest dynamic barrier of a foe on the way to the target; null when none.
    Character* IsBarrierBlocking(std::uint32_t targetId);
    using Base::IsPathClear;
    // A new enemy: "Attack" it at once when in reach with a clear path, else "Pursue" it.
    void EngageNewEnemy(std::uint32_t enemy) {
        // A repeated sighting of the current enemy does not restart its attack or pursuit.
        if (enemy == this->GetCurrentEnemy())
            return;
        const std::uint32_t skill = Ctl().ChooseBestSkill(enemy, false);
        AttackOrElse(enemy, skill, "Pursue");
    }
    // "Attack" when in reach of the skill with a clear path, else the other state; both with
    // {enemy, 0, skill}.
    void AttackOrElse(std::uint32_t enemy, std::uint32_t skill, const AIStateKey& otherwise) {
        // Attack needs both reach and a clear path: in reach but blocked goes to `otherwise`, with
        // the same data.
        const bool inReach = this->CloseEnoughToUseSkill(enemy, skill) && IsPathClear(enemy);
        Go(inReach ? AIStateKey(AIStateId::Attack) : otherwise,
           Data({.enemy = enemy, .skill = skill}));
    }
    // A default WorldVec3 when the id finds no character.
    static WorldVec3 PathPositionOf(std::uint32_t id) {
        const Character* character = Base::FindCharacter(id);
        return character ? character->GetPathPosition() : WorldVec3();
    }

private:
    bool Uses(MonsterDefaults event) const {
        return (mDefaults & static_cast<std::uint32_t>(event)) != 0;
    }
    void Switch(const AIStateKey& key) {
        // A hold that begins as the monster dies (another ran out) must not take it out of its
        // death: from the hold it would go on to hunt.
        if (const TCharacter* self = this->GetCharacter();
            self && (self->GetLifeState() == Character_LifeState::Dying ||
                     self->GetLifeState() == Character_LifeState::Dead))
            return;
        // A controller without the state changes nothing: a temporary state dropped here would
        // leave the current state waiting for the OnBegin that follows it (the Cyclops' roar).
        if (Ctl().HasState(key))
            this->ClearTemporaryStates();
        // The switch is asked for even when HasState is false; only the clearing of temporary
        // states depends on it.
        Go(key);
    }

    // Sixteen bits fit beside the base's flag: a crowd holds every state of every monster.
    std::uint16_t mDefaults;
};

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::SkillUsed(std::uint32_t skillId) {
    // Id 0 is no skill. A special attack's skill starts that slot's reuse and returns, so a skill
    // that is also the heal starts only the special attack's timer. Otherwise, the heal skill
    // starts the heal delay.
    if (skillId == 0)
        return;
    TController& ctl = Ctl();
    for (std::size_t k = 0; k < ControllerMonster::kSpecialAttackCount; ++k) {
        if (ctl.GetSpecialAttack(k).skillId == skillId) {
            ctl.StartSpecialAttackReuse(k);
            return;
        }
    }
    if (skillId == ctl.GetHealSkillId())
        ctl.StartHealDelay();
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultEnemyFoundResponse(
    std::uint32_t enemy) {
    TController& ctl = Ctl();
    // The current enemy, or an invalid one, changes nothing, so the buffs, the alert sound and the
    // rally happen only on a switch to a new valid enemy. The pursuit is set first, and the buffs
    // go in front of it as temporary states. The alert chance is compared with >= against a roll
    // of 0 to 99, so a chance of 25 plays for rolls 0 to 25. It also needs the controller to allow
    // a rally or alert sound.
    if (enemy == this->GetCurrentEnemy())
        return;
    const Character* valid = ctl.ValidEnemy(enemy);
    if (!valid)
        return;
    PursueWithBestSkill(enemy, 0, valid);
    BuffSelfIfAble();
    BuffAllyWhenEnemyIsSeen();
    const int roll = crt_rand() % 100;
    if (TCharacter* self = this->GetCharacter()) {
        if (self->GetAlertSoundChance() >= static_cast<float>(roll) && ctl.ShouldPlayRallyOrAlert())
            self->PlayNetSound(self->GetAlertSound());
    }
    if (ctl.GetLeaderBehavior() == ControllerMonster::LeadWhenEnemyIsSeen)
        CallForFollowers();
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultAttackedResponse(
    std::uint32_t attacker) {
    // A hit from the current enemy changes nothing. A new attacker may rally followers under
    // LeadOnDamage and trigger a self-buff, and a monster that flees on damage flees from it. This
    // response never pursues the attacker.
    TController& ctl = Ctl();
    if (attacker == this->GetCurrentEnemy())
        return;
    if (ctl.GetLeaderBehavior() == ControllerMonster::LeadOnDamage)
        CallForFollowers();
    BuffSelfWhenEnemyIsSeen();
    if (ctl.GetFleeBehavior() == ControllerMonster::FleeOnDamage && ctl.CanFlee())
        Go("Flee", Data({.enemy = attacker}));
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultAllyAttackedResponse(
    std::uint32_t ally, std::uint32_t attacker) {
    // Healing is tried before the roll, so an attacked ally may be healed even when the call goes
    // unanswered. With a chance of 40, rolls 0 to 39 respond. It pursues only a valid attacker
    // that is not already its enemy, when the controller cares about this ally's call, and the
    // ally travels in the data.
    TController& ctl = Ctl();
    HealAllyWhenAttacked(ally);
    if (!(crt_rand() % 100 < ctl.GetChanceToRespondToDistressCall()) ||
        attacker == this->GetCurrentEnemy())
        return;
    const Character* valid = ctl.ValidEnemy(attacker);
    if (valid && ctl.CaresAboutDistressCall(ally)) {
        PursueWithBestSkill(attacker, ally, valid);
        BuffSelfIfAble();
    }
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultAllyNeedsHelpResponse(
    std::uint32_t enemy, std::uint32_t) {
    // The same roll as for distress calls. The buffs are queued even when the enemy then proves
    // invalid, and the pursuit carries no ally; the ally argument is unused.
    TController& ctl = Ctl();
    if (crt_rand() % 100 >= ctl.GetChanceToRespondToDistressCall())
        return;
    BuffAllyWhenEnemyIsSeen();
    BuffSelfWhenEnemyIsSeen();
    if (ctl.IsEnemyValid(enemy))
        PursueWithBestSkill(enemy);
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultLowHealthResponse() {
    // Fleeing comes first. Otherwise a berserk skill pursues the current enemy with it; with no
    // enemy (0) and no flight, the state stays as it is.
    TController& ctl = Ctl();
    const std::uint32_t enemy = this->GetCurrentEnemy();
    if (ctl.GetFleeBehavior() == ControllerMonster::FleeOnLowHealth && ctl.CanFlee())
        Go("Flee", Data({.enemy = enemy}));
    else if (ctl.GetBerserkSkillId() != 0 && enemy != 0)
        Go("Pursue", Data({.enemy = enemy, .skill = ctl.GetBerserkSkillId()}));
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultRequestAttackResponse(
    std::uint32_t requester, std::uint32_t target) {
    // Only the monster's own, non-zero leader can order an attack, and only on a valid target. The
    // target becomes the most hated enemy before the pursuit.
    if (requester == 0 || requester != LeaderId() || !Ctl().IsEnemyValid(target))
        return;
    Ctl().SetMostHatedEnemy(target);
    PursueWithBestSkill(target);
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultRequestMoveResponse(
    std::uint32_t requester, const WorldVec3& point) {
    // The same leader rule as for attacks. Anger is cleared and the point stored on the controller
    // before switching to Move, with the leader as ally.
    if (requester == 0 || requester != LeaderId())
        return;
    Ctl().ClearAnger();
    Ctl().SetMoveTerrainPoint(point);
    Go("Move", Data({.ally = requester}));
}

template <class TController, class TCharacter>
bool ControllerMonsterState<TController, TCharacter>::DefaultRequestConversationResponse(
    std::uint32_t partner) {
    // Accepts only a partner that is a Monster and not a foe, and only while the game engine and
    // its team manager exist. It then roams with the partner as ally and returns true.
    const TeamManager* teams = gGameEngine ? gGameEngine->GetTeamManager() : nullptr;
    if (!Singleton<ObjectManager>::Get().GetObject<Monster>(partner) || !teams ||
        teams->IsFoe(SelfId(), partner))
        return false;
    Go("Roam", Data({.ally = partner}));
    return true;
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultQuestCommandMoveResponse(
    std::uint32_t, const WorldVec3& point) {
    // An unreachable point, or a missing character, is only logged, with an empty name when the
    // character is missing. The state stays as it is.
    TCharacter* self = this->GetCharacter();
    if (self && self->CanMoveTo(point, 0.5f)) {
        Ctl().SetMoveTerrainPoint(point);
        Go("QuestMove");
        return;
    }
    gEngine->Log(1, "Quest cannot move %s to point", self ? self->GetObjectName().c_str() : "");
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultQuestCommandWalkResponse(
    std::uint32_t, const WorldVec3& point) {
    // The same check as for a quest move, but an unreachable point is dropped without a log.
    TCharacter* self = this->GetCharacter();
    if (self && self->CanMoveTo(point, 0.5f)) {
        Ctl().SetMoveTerrainPoint(point);
        Go("QuestWalk");
    }
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::DefaultProjectileNotificationResponse(
    std::uint32_t projectile) {
    // The dodge chance is a percentage against a roll of 0 to 99: 30 dodges on rolls 0 to 29.
    // There is no dodge without a launch point, or when the launch is nearer than the monster's
    // extents plus the minimum dodge distance; extents 1 and minimum 4 skip launches within 5. The
    // point is searched around the coordinate position, not the path position. The current enemy
    // and ally travel in the data with it.
    TController& ctl = Ctl();
    if (static_cast<float>(crt_rand() % 100) >= ctl.GetDodgeChance())
        return;
    TCharacter* self = this->GetCharacter();
    WorldVec3 launch;
    if (!self || !FindProjectileLaunchPoint(projectile, launch))
        return;
    const WorldVec3 from = self->GetPathPosition();
    if (from.DistanceTo(launch) < self->GetExtents() + ctl.GetMinDodgeDistance())
        return;
    const float radius = ctl.GetDodgeDistance();
    WorldVec3 point;
    if (PickRandomPointInVicinity(point, *self, self->GetCoords().GetPosition(), radius, radius,
                                  radius - 0.1f, ctl.GetMaxYViewDistance()))
        Go("DodgeAttack",
           Data(
               {.enemy = this->GetCurrentEnemy(), .ally = this->GetCurrentAlly(), .point = point}));
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::HealAllyWhenAttacked(std::uint32_t ally) {
    // Heals when the ally's life fraction is below the percentage threshold, the leader using its
    // own threshold. At 30 percent, life 250 of 1000 (0.25) heals and 300 of 1000 does not. A
    // total life of zero or less returns before the division.
    TController& ctl = Ctl();
    const std::uint32_t heal = ctl.GetHealSkillId();
    if (heal == 0 || !ctl.ShouldHealAlly())
        return;
    const Character* friendly = Base::FindCharacter(ally);
    if (!friendly)
        return;
    const float total = friendly->GetTotalCharAttribute(CharAttributeType::Life);
    if (total <= 0.0f)
        return;
    const float fraction = friendly->GetCurrentLife() / total;
    const int percent = ally == LeaderId() ? ctl.GetHealLeaderHealthPercentage()
                                           : ctl.GetHealAllyHealthPercentage();
    if (static_cast<float>(percent) * 0.01f > fraction)
        UseSkillOnAlly(ally, heal);
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::CallForFollowers() {
    // The thread_local list keeps its capacity between calls and is cleared on each. Friends
    // within the leader distance of the path position join in the order found, until the followers
    // joined reach the maximum. That count lives on the controller, so later calls add only up to
    // the room left.
    TController& ctl = Ctl();
    TCharacter* self = this->GetCharacter();
    if (!self)
        return;
    const WorldVec3 at = self->GetPathPosition();
    thread_local std::vector<Character*> friends;
    friends.clear();
    ctl.GetFriendsInSphere(friends, at.GetRegion(),
                           Sphere{at.GetRegionPosition(), ctl.GetLeaderDistance()});
    for (Character* follower : friends) {
        if (ctl.GetFollowersJoined() >= ctl.GetMaxFollowers())
            break;
        follower->JoinMe(SelfId(), -1, false);
        ctl.SetFollowersJoined(ctl.GetFollowersJoined() + 1);
    }
}

template <class TController, class TCharacter>
void ControllerMonsterState<TController, TCharacter>::BuffAllyWhenEnemyIsSeen() {
    TController& ctl = Ctl();
    if (ctl.GetBuffAllyBehavior() != ControllerMonster::WhenEnemyIsSeen)
        return;
    const std::uint32_t skillId = ctl.GetBuffOtherSkillId();
    const Skill* skill = Singleton<ObjectManager>::Get().GetObject<Skill>(skillId);
    if (!skill || !skill->IsSkillEnabled())
        return;
    const std::uint32_t ally = ctl.ChooseBestAllyToBuff();
    if (ally != 0 && skill->IsValidTarget(ally))
        UseSkillOnAlly(ally, skillId);
}

template <class TController, class TCharacter>
Character* ControllerMonsterState<TController, TCharacter>::IsBarrierBlocking(
    std::uint32_t targetId) {
    // With no character, nothing is searched and the result is null.
    const TCharacter* self = this->GetCharacter();
    return self ? DynamicBarrier::FindBlocking(self->GetObjectId(), targetId) : nullptr;
}

}  // namespace GAME
