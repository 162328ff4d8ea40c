/*
 * Runs a character's actions for its controller, frame by frame. HandleAction sends a request to
 * the peers through SendCharacterAction and then runs it here. LocalHandleAction asks CheckAction
 * whether to run it now, queue it or drop it. An action with a pre-action waits as the pending
 * action, and a queued one waits in its own slot. CharacterHandlerUpdate, called from Update each
 * frame, starts one of them only when the character's action handler is inactive. Debug text lines
 * build up until FlushDebugRender clears them.
 */
#include "Game/ai/controllers/ControllerBaseCharacter.h"

#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/actions/CharacterActionNetwork.h"
#include "Game/characters/actions/CharacterActions.h"
#include "Game/core/GameEngine.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerBaseCharacter, Controller)

ControllerBaseCharacter::ControllerBaseCharacter() = default;

ControllerBaseCharacter::~ControllerBaseCharacter() = default;

Character* ControllerBaseCharacter::FindParentCharacter() const {
    // Looks the parent id up through the object manager and hands it mParent, the kept handle that
    // the inline GetParentCharacter tests first in release builds.
    return Singleton<ObjectManager>::Get().GetObject(GetParentId(), mParent);
}

void ControllerBaseCharacter::Update(int ms) {
    // The flag is cleared before InitialUpdate, so InitialUpdate runs only once and always before
    // the first CharacterHandlerUpdate.
    if (mFirstUpdate) {
        mFirstUpdate = false;
        InitialUpdate();
    }
    CharacterHandlerUpdate(ms);
}

void ControllerBaseCharacter::DebugRender() {
    // The id is pushed before the lookup, so a controller whose parent is missing still shows
    // which id it looks for.
    PushDebugRenderText("Object Id: " + std::to_string(GetParentId()));
    Character* character = GetParentCharacter();
    if (!character)
        return;
    const Vec3 p = character->GetPosition().GetWorldPosition();
    // The casts truncate toward zero: 12.9 shows as 12 and -3.7 as -3.
    PushDebugRenderText("Position: " + std::to_string(static_cast<int>(p.x)) + ", " +
                        std::to_string(static_cast<int>(p.y)) + ", " +
                        std::to_string(static_cast<int>(p.z)));
}

void ControllerBaseCharacter::PushDebugRenderText(std::string text) {
    // The list is made on the first push, so a controller that never pushes text holds only a null
    // pointer.
    if (!mDebugText)
        mDebugText = std::make_unique<std::vector<std::string>>();
    mDebugText->push_back(std::move(text));
}

void ControllerBaseCharacter::FlushDebugRender() {
    // A headless machine draws no text; the lines are dropped as a drawn frame would drop them.
    if (mDebugText)
        mDebugText->clear();
}

const std::vector<std::string>& ControllerBaseCharacter::GetDebugRenderText() const {
    // A static empty list keeps the returned reference valid when no text was ever pushed.
    static const std::vector<std::string> kNone;
    return mDebugText ? *mDebugText : kNone;
}

// Appends without clearing out. The handler's line appears only when the parent exists, while the
// pending and queued lines are always added, with "(none)" for an empty slot.
void ControllerBaseCharacter::GetActionsAsStrings(std::vector<std::string>& out) {
    if (Character* character = GetParentCharacter())
        out.push_back(character->GetActionHandler().GetActionAsString());
    out.push_back("Pending Action: " +
                  (mPendingAction ? mPendingAction->ToString() : std::string("(none)")));
    out.push_back("Queued Action: " +
                  (mQueuedAction ? mQueuedAction->ToString() : std::string("(none)")));
}

void ControllerBaseCharacter::RespawnMe() {
    Character* character = GetParentCharacter();
    if (!character)
        return;
    // Respawning takes the character out of Dead first, and RespawnAction is the type CheckAction
    // lets through for a dead or dying non-player.
    character->SetLifeState(Character_LifeState::Respawning);
    HandleAction(std::make_unique<RespawnAction>(GetParentId(), character->GetSpawnPoint()));
}

void ControllerBaseCharacter::HandleAction(std::unique_ptr<CharacterAction> action) {
    if (!action)
        return;
    // The action is sent before ownership moves into the local call, and it is sent even if
    // CheckAction then queues or denies it here.
    SendCharacterAction(*action);
    LocalHandleAction(std::move(action));
}

void ControllerBaseCharacter::ExecuteOrStartPreAction(Character& character,
                                                      std::unique_ptr<CharacterAction> action) {
    std::unique_ptr<CharacterAction> pre = action->GetPreAction();
    if (pre) {
        // This replaces any earlier pending action; CharacterHandlerUpdate starts it once the
        // pre-action ends and the handler is inactive.
        SetPendingAction(std::move(action));
        character.GetActionHandler().Execute(std::move(pre));
    } else {
        character.GetActionHandler().Execute(std::move(action));
    }
}

void ControllerBaseCharacter::LocalHandleAction(std::unique_ptr<CharacterAction> action) {
    if (!action)
        return;
    Character* character = GetParentCharacter();
    if (!character) {
        gEngine->Log(1,
                     "ControllerBaseCharacter: Can't execute action because parent does not "
                     "exist.");
        return;
    }
    // Deny, or any value other than Allow and Queue, drops the action when it goes out of scope.
    switch (CheckAction(action->GetType())) {
        case Allow:
            // A newly allowed action replaces what is waiting: the pending one is told it was
            // aborted, and the queued one is dropped without notice.
            if (mPendingAction) {
                mPendingAction->PendingActionAborted();
                mPendingAction.reset();
            }
            mQueuedAction.reset();
            ExecuteOrStartPreAction(*character, std::move(action));
            break;
        case Queue:
            // Only one action waits in the queue, and a later one replaces it.
            SetQueuedAction(std::move(action));
            break;
        default:
            break;
    }
}

unsigned ControllerBaseCharacter::CheckAction(CharacterActionType type) {
    Character* character = GetParentCharacter();
    if (!character)
        return Deny;
    if (!character->IsA<Player>()) {
        const Character_LifeState life = character->GetLifeState();
        // Checked before the action-state test, so a dying non-player may still attack. A
        // non-player is never given Queue: for example, Dead with Respawn passes every test and
        // gets Allow.
        if (life == Character_LifeState::Dying && type == CharacterActionType_Attack)
            return Allow;
        if (life == Character_LifeState::Dead && type != CharacterActionType_Respawn)
            return Deny;
        if (character->GetActionState() == Character_ActionState::Dying &&
            type != CharacterActionType_Respawn)
            return Deny;
        return Allow;
    }
    CharacterActionHandler& handler = character->GetActionHandler();
    if (!handler.IsActive())
        return Allow;
    // For a player whose handler is busy, the game engine judges the requested type against the
    // one running.
    return gGameEngine->CheckPlayerAction(static_cast<unsigned>(type),
                                          static_cast<unsigned>(handler.GetActionType()));
}

void ControllerBaseCharacter::CharacterHandlerUpdate(int) {
    Character* character = GetParentCharacter();
    // At most one action starts per call, in the order pending, then queued, then idle.
    if (!character || character->GetActionHandler().IsActive())
        return;
    if (mPendingAction) {
        // GetPendingAction moves the action out and clears the field, so it runs once. A queued
        // action still goes through its own pre-action and may become pending for a later frame.
        character->GetActionHandler().Execute(GetPendingAction());
    } else if (mQueuedAction) {
        ExecuteOrStartPreAction(*character, GetQueuedAction());
    } else if (mShowIdle) {
        // A new IdleAction starts each time the handler falls inactive with nothing waiting.
        character->GetActionHandler().Execute(std::make_unique<IdleAction>(GetParentId()));
    }
}

void ControllerBaseCharacter::SetPendingAction(std::unique_ptr<CharacterAction> action) {
    mPendingAction = std::move(action);
}

void ControllerBaseCharacter::SetQueuedAction(std::unique_ptr<CharacterAction> action) {
    mQueuedAction = std::move(action);
}

std::unique_ptr<CharacterAction> ControllerBaseCharacter::GetPendingAction() {
    return std::move(mPendingAction);
}

std::unique_ptr<CharacterAction> ControllerBaseCharacter::GetQueuedAction() {
    return std::move(mQueuedAction);
}

std::uint32_t ControllerBaseCharacter::FindClosestActor(const WorldVec3& point,
                                                        const std::vector<std::uint32_t>& ids) {
    std::uint32_t best = 0;
    float bestDistance = kInfinity;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // Ids that name no actor are skipped. Squared distances are compared, and the strict < keeps
    // the earlier id on a tie: ids {5, 9}, both at squared distance 4, give 5.
    for (std::uint32_t id : ids) {
        const Actor* actor = objects.GetObject<Actor>(id);
        if (!actor)
            continue;
        const float d = World::Get().GetDistanceSquared(point, actor->GetPosition());
        if (d < bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

}  // namespace GAME
