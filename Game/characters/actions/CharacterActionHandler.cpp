/*
 * Runs one character's actions one at a time. Execute finishes the current action through Stop,
 * installs the new one and runs it. A call made while that Execute is running is queued, and the
 * loop runs the queue in order afterwards. RunningScope keeps a stack of the actions whose code is
 * running, so an action stopped from inside its own Execute, Finish or callback is parked in
 * mRetired. It is deleted only when its last scope unwinds. FollowCharge tells the skill manager
 * about each new action before it runs.
 */
#include "Game/characters/actions/CharacterActionHandler.h"

#include <cstdlib>
#include <utility>

#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/actions/AttackAction.h"
#include "Game/characters/actions/MoveActions.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

namespace {

// A charge's walk carries on only into that skill's own walk or attack.
void FollowCharge(const CharacterAction& next) {
    Character* character = FindCharacter(next.GetParentId());
    if (!character || !character->GetSkillManager().AwaitsChargeFollow())
        return;
    // Any other action type passes kNoReference.
    std::uint32_t reference = SkillManager::kNoReference;
    if (const auto* walk = dynamic_cast<const MoveToAction*>(&next))
        reference = walk->GetSkillId();
    else if (const auto* attack = dynamic_cast<const AttackAction*>(&next))
        reference = attack->GetSkillId();
    character->GetSkillManager().FollowCharge(reference);
}

}  // namespace

// Scopes link through mOuter into a stack that mirrors the call stack of action code.
class CharacterActionHandler::RunningScope {
public:
    RunningScope(CharacterActionHandler& handler, const CharacterAction* action)
        : mHandler(handler), mAction(action), mOuter(handler.mRunning) {
        mHandler.mRunning = this;
    }
    ~RunningScope() {
        // Scopes nest: the last one marked is this one.
#ifndef NDEBUG
        if (mHandler.mRunning != this)
            std::abort();
#endif
        // Popped before the check below, so Runs sees only the scopes this one is nested in.
        mHandler.mRunning = mOuter;
        auto& retired = mHandler.mRetired;
        if (retired.empty())
            return;
        // Deleted only once no call of it is left on the stack.
        if (Runs(mOuter, mAction))
            return;
        // Example: during A's AnimationCallback, a call to Execute(B) stops A. A is retired
        // because A's callback scope is still open. When that scope closes with no outer scope
        // naming A, A is erased here and destroyed.
        std::erase_if(retired, [this](const auto& a) { return a.get() == mAction; });
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

    // Whether the action's code runs in the scope or any it nests in.
    static bool Runs(const RunningScope* scope, const CharacterAction* action) {
        for (; scope; scope = scope->mOuter)
            if (scope->mAction == action)
                return true;
        return false;
    }

private:
    CharacterActionHandler& mHandler;
    const CharacterAction* mAction;
    const RunningScope* mOuter;
};

CharacterActionHandler::CharacterActionHandler() = default;
CharacterActionHandler::~CharacterActionHandler() = default;

void CharacterActionHandler::Execute(std::unique_ptr<CharacterAction> action) {
    if (!action)
        return;
    // mExecuting is set only by the loop below. So a nested Execute from an action's Execute is
    // queued, while one from an AnimationCallback runs at once and retires the caller.
    if (mExecuting) {
        mQueue.push_back(std::move(action));
        return;
    }
    while (action) {
        mExecuting = true;
        // The old action finishes before the new one is installed, so its Finish sees no current
        // action.
        Stop();
        mCurrent = std::move(action);
        CharacterAction* running = mCurrent.get();
        // Called before Execute, so the skill manager hears of the follow-up before the follow-up
        // starts its own skill.
        FollowCharge(*running);
        {
            RunningScope scope(*this, running);
            running->Execute();
        }
        mExecuting = false;
        if (mQueue.empty())
            return;
        // The queue is first in, first out. Each queued action in turn stops the one that ran
        // before it.
        action = std::move(mQueue.front());
        mQueue.pop_front();
    }
}

void CharacterActionHandler::Stop() {
    if (!mCurrent)
        return;
    // Taken out first: whatever its Finish sets off sees no current action.
    std::unique_ptr<CharacterAction> old = std::move(mCurrent);
    {
        RunningScope scope(*this, old.get());
        old->Finish();
    }
    // Its Execute or callback is still running further up: it goes when that returns.
    if (RunningScope::Runs(mRunning, old.get()))
        mRetired.push_back(std::move(old));
}

CharacterActionType CharacterActionHandler::GetActionType() const {
    return mCurrent ? mCurrent->GetType() : CharacterActionType_Base;
}

void CharacterActionHandler::AnimationCallback(const Name& event) {
    if (!mCurrent)
        return;
    CharacterAction* current = mCurrent.get();
    // The scope keeps the action alive if its callback stops or replaces it.
    RunningScope scope(*this, current);
    current->AnimationCallback(event);
}

bool CharacterActionHandler::IsActive() const {
    return mCurrent && mCurrent->IsActive();
}

float CharacterActionHandler::GetBlendTime() const {
    return mCurrent ? mCurrent->GetBlendTime() : 0.0f;
}

std::string CharacterActionHandler::GetActionAsString() const {
    return "Current Action: " + (mCurrent ? mCurrent->ToString() : std::string("(no text)"));
}

void CharacterActionHandler::SetActionFilter(
    std::unique_ptr<FilterFunction<CharacterAction>> filter) {
    // Replaces any earlier filter; a null argument clears it.
    mFilter = std::move(filter);
}

}  // namespace GAME
