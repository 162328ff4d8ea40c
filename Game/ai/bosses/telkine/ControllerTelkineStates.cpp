/*
 * Runs the Telkine boss's attacks in two phases, with an emote between throws. Phase 1 throws the
 * telekinesis spell once per interval and prefers non-player enemies. It counts each finished
 * throw and queues the "Emote" temporary state after each one. Once the count reaches the limit it
 * switches to AttackPhase2. Phase 2 uses a timer to cast the direct attack once per interval and
 * prefers players. Both phases pick their targets through ChooseTargets.
 */
#include "Game/ai/bosses/telkine/ControllerTelkineStates.h"

#include <limits>
#include <vector>

#include "Engine/text/Name.h"
#include "Game/ai/monster/states/MonsterStateQueries.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionHandler.h"

namespace GAME {

// Sets player and other to the ids of the closest living player and the closest living non-player
// enemy in sight, or 0 when there is none. Distances stay squared because they are only compared.
void ControllerTelkineState::ChooseTargets(std::uint32_t& player, std::uint32_t& other) {
    player = 0;
    other = 0;
    const Monster* self = GetCharacter();
    if (!self)
        return;
    // The vector is kept per thread so its storage is reused across calls.
    thread_local std::vector<Character*> enemies;
    FindEnemiesInSight(enemies);
    // Starting at infinity lets any finite distance win the first comparison. The test is strict,
    // so on a tie the enemy found first stays chosen.
    constexpr float kNone = std::numeric_limits<float>::infinity();
    float playerDistance = kNone;
    float otherDistance = kNone;
    for (const Character* enemy : enemies) {
        if (!enemy->IsAlive())
            continue;
        const float d = World::Get().GetDistanceSquared(enemy->GetCoords(), self->GetCoords());
        const bool isPlayer = enemy->IsA<Player>();
        // Each enemy competes only against its own kind's running minimum. A player at squared
        // distance 25 and a pet at 9 give player = that player and other = that pet.
        float& best = isPlayer ? playerDistance : otherDistance;
        if (d < best) {
            best = d;
            (isPlayer ? player : other) = enemy->GetObjectId();
        }
    }
}

void ControllerTelkineStateAttackPhase1::OnUpdate(int ms) {
    // No state of its own takes the Telkine's death: an attack would cut the death short.
    Monster* self = GetCharacter();
    if (!self || !self->IsAlive())
        return;
    // Time counts only while no throw is in flight, so the interval runs from the end of the last
    // throw, where HandleEvent resets it.
    if (!mAttacking)
        mTimeSinceLastAttack += ms;
    // This test comes before the action test, so the phase switch happens on the first update
    // after the last counted throw ends.
    if (mAttackCount >= mAttackLimit) {
        Go("AttackPhase2");
        return;
    }
    // The action state stays "attack" after the attack ends, until another action begins: only
    // an attack still running counts.
    if (self->GetActionState() == Character_ActionState::Attack &&
        self->GetActionHandler().IsActive())
        return;
    if (mTimeSinceLastAttack < mAttackInterval || mAttacking)
        return;
    // The emote runs as a temporary state ahead of this one. When it is done, ControllerAI::Update
    // calls OnBegin on this state again and the next throw follows.
    if (mEmotePending) {
        mEmotePending = false;
        AddTemporaryState("Emote", ControllerAIStateData());
        return;
    }
    mTimeSinceLastAttack = 0;
    std::uint32_t player = 0;
    std::uint32_t other = 0;
    ChooseTargets(player, other);
    // Pets and allies first.
    const std::uint32_t target = other != 0 ? other : player;
    // The timer was reset above, so with no target a full interval passes before the next try.
    if (target == 0)
        return;  // nobody to throw at: wait out another interval
    // This is set before the skill starts, so only end events that arrive during this throw are
    // counted.
    mAttacking = true;
    UseSkill(target, WorldVec3(), GetTelekinesisSpellId(), 0);
}

void ControllerTelkineStateAttackPhase1::HandleEvent(const Name& name) {
    // End events outside a throw this state started are ignored.
    if (!mAttacking || !IsEndEvent(name))
        return;
    // A finished throw counts towards the second phase.
    ++mAttackCount;
    mEmotePending = true;
    mTimeSinceLastAttack = 0;
    mAttacking = false;
}

void ControllerTelkineStateAttackPhase2::OnUpdate(int) {
    if (const Monster* self = GetCharacter(); !self || !self->IsAlive())
        return;
    // Phase 2 measures time with its own timer rather than the summed ms. The reset happens even
    // when no target is found.
    if (mTimer.GetTotalElapsedTime() < static_cast<std::uint64_t>(mAttackInterval))
        return;
    mTimer.Reset();
    std::uint32_t player = 0;
    std::uint32_t other = 0;
    ChooseTargets(player, other);
    // Players first.
    const std::uint32_t target = player != 0 ? player : other;
    if (target != 0)
        UseSkill(target, WorldVec3(), GetDirectAttackId(), 0);
}

void ControllerTelkineStateEmote::OnBegin() {
    static const Name emote = Name::Create("TelkineEmote");
    // The animation is played once, not looped. Its end event marks the emote done.
    PlayAnimation(AnimationSet_Type::Special, emote, 1.0f, false, 0);
}

void ControllerTelkineStateEmote::HandleEvent(const Name& name) {
    if (IsEndEvent(name))
        SetDone(true);
}

}  // namespace GAME
