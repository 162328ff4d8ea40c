/*
 * Keeps a machine's activities in three owned lists. Pending ones join the active list at the
 * start of Update, active ones update in order and are erased once finished, and retired ones are
 * those cleared during an update, kept alive until the outermost Update returns. Clear bumps a
 * counter that Update checks after each activity's update, so it can restart its scan over a list
 * that changed under it. Ids come from a counter raised before each install, so the first id is 1.
 */
#include "Game/core/ActivityManager.h"

#include "Engine/sys/Machine.h"

namespace GAME {

ActivityManager::~ActivityManager() {
    Clear();
}

ActivityManager* ActivityManager::Get() {
    return &Machine::Current().Get<ActivityManager>();
}

void ActivityManager::Destroy() {
    Machine& machine = Machine::Current();
    if (ActivityManager* manager = machine.Find<ActivityManager>())
        manager->Clear();
    machine.Reset<ActivityManager>();
}

void ActivityManager::InstallActivity(GameActivity* activity) {
    if (!activity)
        return;
    // Pre-increment, so ids start at 1 and each install, pending or fast, takes the next one.
    activity->mId = ++mIdCounter;
    mPending.emplace_back(activity);
}

void ActivityManager::FastInstallActivity(GameActivity* activity) {
    if (!activity)
        return;
    activity->mId = ++mIdCounter;
    mActive.emplace_back(activity);
}

bool ActivityManager::IsActivityActive(std::uint32_t id) const {
    return GetActivity(id) != nullptr;
}

GameActivity* ActivityManager::GetActivity(std::uint32_t id) const {
    for (const auto& activity : mActive)
        if (activity && activity->GetId() == id)
            return activity.get();
    return nullptr;
}

void ActivityManager::Update(int elapsedMs) {
    // Moved in before the loop: an InstallActivity made during this update lands in mPending again
    // and waits for the next one.
    for (auto& activity : mPending)
        mActive.push_back(std::move(activity));
    mPending.clear();
    // When an activity calls Update from inside its own update, only the outer call ends the
    // updating state and frees the retired list.
    const bool outermost = !mUpdating;
    mUpdating = true;
    // Index-based: an activity may fast-install another one while it updates.
    for (std::size_t i = 0; i < mActive.size();) {
        const std::uint32_t clears = mClearCount;
        mActive[i]->Update(elapsedMs);
        // Example: activity 2 of 5 calls Clear and fast-installs one. All five go to mRetired,
        // mActive holds only the new one, and the scan restarts at 0 so it runs.
        if (clears != mClearCount) {
            // Cleared from inside: what is active now was installed since, and has not run.
            i = 0;
            continue;
        }
        if (mActive[i]->IsFinished())
            mActive.erase(mActive.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (outermost) {
        mUpdating = false;
        // Freed after mUpdating is false, so a destructor that calls Clear deletes at once instead
        // of retiring again.
        std::vector<std::unique_ptr<GameActivity>> doomed;
        doomed.swap(mRetired);
    }
}

void ActivityManager::Render(GraphicsCanvas& canvas) const {
    for (const auto& activity : mActive)
        activity->Render(canvas);
}

void ActivityManager::Clear() {
    ++mClearCount;
    // The running activity is among these, so it must outlive its own Update call.
    if (mUpdating) {
        for (auto& activity : mActive)
            mRetired.push_back(std::move(activity));
        mActive.clear();
        return;
    }
    // Moved out first so that an activity's destructor may still ask the manager.
    std::vector<std::unique_ptr<GameActivity>> doomed;
    doomed.swap(mActive);
    doomed.clear();
}

void ActivityManager::ClearAll() {
    Clear();
    std::vector<std::unique_ptr<GameActivity>> doomed;
    doomed.swap(mPending);
    // While updating, their deletion also waits for the end of the outermost update.
    if (mUpdating)
        for (auto& activity : doomed)
            mRetired.push_back(std::move(activity));
}

}  // namespace GAME
