/*
 * Two character actions that move a character toward a point: a run, which can warm up a skill,
 * and a walk. Each Execute first fetches a living character and finishes when there is none. It
 * also finishes at once when the character disallows movement. Otherwise it sets the controller's
 * target, places the path start, records the attack target and starts the move. The run finishes
 * itself whenever the character's action state is not Move after the move call, and OnFinish then
 * ends the warm-up and the looping sound. GetNetPacket copies the constructor's fields into the
 * matching packet so the action can be sent.
 */
#include "Game/characters/actions/MoveActions.h"

#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/core/net/packets/CharacterActionPackets.h"

namespace GAME {

using namespace action_support;

// mValue is read only by GetNetPacket, which sends it as the packet's speed; Execute never uses
// it.
MoveToAction::MoveToAction(std::uint32_t parentId, const WorldVec3& start, const WorldVec3& target,
                           std::uint32_t targetId, std::uint32_t skillId, float value)
    : CharacterActionBase(parentId, CharacterActionType_MoveTo),
      mStart(start),
      mTarget(target),
      mTargetId(targetId),
      mSkillId(skillId),
      mValue(value) {}

void MoveToAction::Execute() {
    Character* character = GetLivingCharacterOrFinish();
    if (!character)
        return;
    if (character->DisallowsMovement()) {
        Finish();
        return;
    }
    ControllerSetTarget(*character, mTargetId);
    // Distances are compared squared, so kJumpToStartDistanceSquared must itself hold a squared
    // distance.
    if (World::Get().GetDistanceSquared(character->GetCoords().GetPosition(), mStart) >
        kJumpToStartDistanceSquared)
        character->SetPathPosition(mStart);
    else
        character->SetPathPositionNotCoords(mStart);
    character->SetCurrentAttackTarget(mTargetId, mTarget, static_cast<int>(mSkillId));
    // The warm-up started here with false is ended with true in OnFinish, which pairs the two
    // calls whenever the character still exists at finish.
    character->SkillWarmUp(mSkillId, false);
    character->MoveTo(mTarget, GetBlendTime());
    character->PlayLoopingRunningSound();
    // Running: the action lasts as long as the run.
    if (character->GetActionState() == Character_ActionState::Move)
        return;
    // A run its clip refused (a walker without a run) arrived nowhere: told it had, the
    // controller would ask for the same run again within this frame, and again, for ever.
    if (!character->RunRefused())
        ControllerEndOfPathReached(*character);
    Finish();
}

void MoveToAction::OnFinish() {
    if (Character* character = GetCharacter()) {
        character->SkillWarmUp(mSkillId, true);
        character->StopLoopingRunningSound();
    }
}

std::unique_ptr<CharacterActionPacketBase> MoveToAction::GetNetPacket() const {
    auto packet = std::make_unique<MoveToPacket>();
    SetPacketCharacter(*packet);
    packet->startLocation = mStart;
    packet->worldLocation = mTarget;
    packet->targetId = mTargetId;
    packet->skillNumber = mSkillId;
    packet->speed = mValue;
    LoadPreMoveData(*packet);
    return packet;
}

WalkAction::WalkAction(std::uint32_t parentId, const WorldVec3& start, const WorldVec3& target,
                       std::uint32_t targetId)
    : CharacterActionBase(parentId, CharacterActionType_Walk),
      mStart(start),
      mTarget(target),
      mTargetId(targetId) {}

void WalkAction::Execute() {
    Character* character = GetLivingCharacterOrFinish();
    if (!character)
        return;
    if (character->DisallowsMovement()) {
        Finish();
        return;
    }
    ControllerSetTarget(*character, mTargetId);
    character->SetCurrentAttackTarget(mTargetId, mTarget, 0);
    // Unlike the run, the walk never checks how far the character is from mStart, and Execute does
    // not finish it: the action stays open after WalkTo returns.
    character->SetPathPositionNotCoords(mStart);
    character->WalkTo(mTarget, GetBlendTime());
}

std::unique_ptr<CharacterActionPacketBase> WalkAction::GetNetPacket() const {
    auto packet = std::make_unique<WalkPacket>();
    SetPacketCharacter(*packet);
    packet->startLocation = mStart;
    packet->worldLocation = mTarget;
    packet->targetId = mTargetId;
    LoadPreMoveData(*packet);
    return packet;
}

}  // namespace GAME
