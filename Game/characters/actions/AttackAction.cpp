/*
 * Runs one attack with a skill. Execute drops the attack if the character is dead or a named
 * target has died, then starts the skill and records the target on the character. The skill's
 * animation events then turn the character toward the target or end the action. OnFinish clears
 * what Execute set and cancels the skill. GetNetPacket copies the same fields into an
 * AttackPacket, which the receiving side turns back into an identical AttackAction.
 */
#include "Game/characters/actions/AttackAction.h"

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/characters/Character.h"
#include "Game/characters/movement/SlotManager.h"
#include "Game/core/net/packets/CharacterActionPackets.h"

namespace GAME {

namespace {

// Interned on first call; AnimationCallback compares incoming events against these Names.
const Name& TurnStartEvent() {
    static const Name name = Name::Create("TurnStart");
    return name;
}

const Name& TurnEndEvent() {
    static const Name name = Name::Create("TurnEnd");
    return name;
}

// Made when the library loads: the first swing of a fight interns no names.
[[maybe_unused]] const Name& gTurnStartMade = TurnStartEvent();
[[maybe_unused]] const Name& gTurnEndMade = TurnEndEvent();

}  // namespace

// The seed goes unchanged both to StartSkill and into the packet, so every machine starts the
// skill with the same value.
AttackAction::AttackAction(std::uint32_t parentId, std::uint32_t targetId, const WorldVec3& target,
                           std::uint32_t skillId, std::uint16_t seed)
    : CharacterActionBase(parentId, CharacterActionType_Attack),
      mTargetId(targetId),
      mTarget(target),
      mSkillId(skillId),
      mSeed(seed) {
    SetBlendTime(kAttackBlendTime);
}

void AttackAction::Execute() {
    Character* character = GetLivingCharacterOrFinish();
    if (!character)
        return;
    // An attack on a point has no target character and goes on.
    const Character* target = Singleton<ObjectManager>::Get().GetObject<Character>(mTargetId);
    // A dead target ends the action before the skill starts or any attack state is set.
    if (target && !target->IsAlive()) {
        Finish();
        return;
    }
    // Facing is switched on here and switched off by the TurnEnd event or by OnFinish.
    character->RotateTowardsTarget(true);
    // If the skill cannot start, the action ends before the action state or attack target is set.
    if (!character->StartSkill(mSkillId, mTargetId, mTarget, mSeed)) {
        Finish();
        return;
    }
    character->SetActionState(Character_ActionState::Attack);
    character->SetCurrentAttackTarget(mTargetId, mTarget, static_cast<int>(mSkillId));
    FollowSentAttack(*character);
}

void AttackAction::AnimationCallback(const Name& event) {
    Character* character = GetCharacter();
    if (!character)
        return;
    // TurnStart and TurnEnd only toggle facing. Any other event goes to the skill, and a true
    // result means the skill is done, so the action finishes.
    if (event == TurnStartEvent())
        character->RotateTowardsTarget(true);
    else if (event == TurnEndEvent())
        character->RotateTowardsTarget(false);
    else if (character->HandleSkillAnimationCallback(event, mSkillId, mTargetId, mTarget))
        Finish();
}

void AttackAction::OnFinish() {
    if (Character* character = GetCharacter()) {
        // Zero, an empty point and -1 undo the target set in Execute; the skill there was cast to
        // int, so -1 stands for none.
        character->SetCurrentAttackTarget(0, WorldVec3(), -1);
        character->RotateTowardsTarget(false);
        character->CancelSkillAction(mSkillId);
    }
}

// Unlike OnFinish, this leaves the attack target and facing alone and only cancels the skill.
void AttackAction::PendingActionAborted() {
    if (Character* character = GetCharacter())
        character->CancelSkillAction(mSkillId);
}

std::unique_ptr<CharacterActionPacketBase> AttackAction::GetNetPacket() const {
    auto packet = std::make_unique<AttackPacket>();
    SetPacketCharacter(*packet);
    packet->defenderId = mTargetId;
    packet->location = mTarget;
    packet->seed = mSeed;
    packet->skillNumber = mSkillId;
    GetCharacterPosition(packet->attackerPosition);
    LoadPreMoveData(*packet);
    return packet;
}

}  // namespace GAME
