/*
 * Writes quest state snapshots on a background thread. RequestSave merges the given files into
 * mPending by path under mLock and wakes Run. Run swaps the whole queue out, sets mWriting, writes
 * the files with the lock released, then records the failures and signals mDone. WaitDone blocks
 * until the queue is empty and no write is in progress, and TakeUnwritten hands the failed paths
 * back once each. If the thread cannot be started, RequestSave writes on the caller's thread
 * instead.
 */
#include "Game/quests/QuestStateSaveThread.h"

#include <algorithm>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/streams/BinaryStream.h"

namespace GAME {

QuestStateSaveThread::QuestStateSaveThread() = default;

QuestStateSaveThread::~QuestStateSaveThread() {
    {
        std::lock_guard lock(mLock);
        mQuit = true;
    }
    mWake.notify_all();
    // Run breaks out only once mPending is empty, so files queued before destruction are still
    // written before Wait returns.
    Wait();
}

void QuestStateSaveThread::RequestSave(std::vector<QuestFileSnapshot> files) {
    if (!HasThread()) {
        SetPriority(0);  // the lowest
        // Without a thread of its own the request would wait for good: written here and now.
        if (!Start()) {
            const std::vector<std::filesystem::path> unwritten = WriteFiles(files);
            std::lock_guard lock(mLock);
            // Finished expects mLock to be held, even on this path with no second thread.
            Finished(unwritten);
            return;
        }
    }
    {
        std::lock_guard lock(mLock);
        for (QuestFileSnapshot& file : files) {
            auto same =
                std::find_if(mPending.begin(), mPending.end(),
                             [&](const QuestFileSnapshot& p) { return p.path == file.path; });
            // A path already queued keeps its place in the queue but takes the newer bytes, so it
            // is written once, with the latest state.
            if (same != mPending.end())
                *same = std::move(file);
            else
                mPending.push_back(std::move(file));
        }
    }
    mWake.notify_one();
}

void QuestStateSaveThread::WaitDone() {
    std::unique_lock lock(mLock);
    // Run empties mPending by swapping before it writes, so an empty queue alone does not mean the
    // files are on disk; mWriting covers that gap.
    mDone.wait(lock, [this] { return mPending.empty() && !mWriting; });
}

int QuestStateSaveThread::GetFailures() const {
    std::lock_guard lock(mLock);
    return mFailures;
}

std::vector<std::filesystem::path> QuestStateSaveThread::TakeUnwritten() {
    std::lock_guard lock(mLock);
    // Each failed path is returned once and then cleared, while mFailures keeps counting across
    // calls.
    return std::exchange(mUnwritten, {});
}

std::vector<std::filesystem::path> QuestStateSaveThread::WriteFiles(
    const std::vector<QuestFileSnapshot>& files) {
    std::vector<std::filesystem::path> unwritten;
    for (const QuestFileSnapshot& file : files) {
        std::error_code ec;
        // A directory that cannot be created is not treated as an error here; the write that
        // follows fails and is reported instead.
        if (file.path.has_parent_path())
            std::filesystem::create_directories(file.path.parent_path(), ec);
        if (!WriteFileAtomically(file.path, file.bytes.data(), file.bytes.size())) {
            gEngine->Log(1, "Quest state file %s could not be written", file.path.c_str());
            unwritten.push_back(file.path);
        }
    }
    return unwritten;
}

void QuestStateSaveThread::Finished(const std::vector<std::filesystem::path>& unwritten) {
    mFailures += static_cast<int>(unwritten.size());
    mUnwritten.insert(mUnwritten.end(), unwritten.begin(), unwritten.end());
}

void QuestStateSaveThread::Run() {
    SetName("QuestStateSaveThread");
    std::unique_lock lock(mLock);
    for (;;) {
        mWake.wait(lock, [this] { return mQuit || !mPending.empty(); });
        if (mPending.empty() && mQuit)
            break;
        std::vector<QuestFileSnapshot> files;
        // Requests arriving during the write collect in the fresh mPending and go out on the next
        // pass of the loop.
        files.swap(mPending);
        mWriting = true;
        lock.unlock();
        const std::vector<std::filesystem::path> unwritten = WriteFiles(files);
        lock.lock();
        mWriting = false;
        Finished(unwritten);
        mDone.notify_all();
    }
    mDone.notify_all();
}

}  // namespace GAME
