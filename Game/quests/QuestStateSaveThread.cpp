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
    Wait();
}

void QuestStateSaveThread::RequestSave(std::vector<QuestFileSnapshot> files) {
    {
        std::lock_guard lock(mLock);
        for (QuestFileSnapshot& file : files) {
            auto same =
                std::find_if(mPending.begin(), mPending.end(),
                             [&](const QuestFileSnapshot& p) { return p.path == file.path; });
            if (same != mPending.end())
                *same = std::move(file);
            else
                mPending.push_back(std::move(file));
        }
    }
    if (!HasThread()) {
        SetPriority(0);  // the lowest
        Start();
    }
    mWake.notify_one();
}

void QuestStateSaveThread::WaitDone() {
    std::unique_lock lock(mLock);
    mDone.wait(lock, [this] { return mPending.empty() && !mWriting; });
}

int QuestStateSaveThread::GetFailures() const {
    std::lock_guard lock(mLock);
    return mFailures;
}

std::vector<std::filesystem::path> QuestStateSaveThread::TakeUnwritten() {
    std::lock_guard lock(mLock);
    return std::exchange(mUnwritten, {});
}

void QuestStateSaveThread::Run() {
    SetName("QuestStateSaveThread");
    std::unique_lock lock(mLock);
    for (;;) {
        mWake.wait(lock, [this] { return mQuit || !mPending.empty(); });
        if (mPending.empty() && mQuit)
            break;
        std::vector<QuestFileSnapshot> files;
        files.swap(mPending);
        mWriting = true;
        lock.unlock();
        std::vector<std::filesystem::path> unwritten;
        for (const QuestFileSnapshot& file : files) {
            std::error_code ec;
            if (file.path.has_parent_path())
                std::filesystem::create_directories(file.path.parent_path(), ec);
            if (!WriteFileAtomically(file.path, file.bytes.data(), file.bytes.size())) {
                gEngine->Log(1, "Quest state file %s could not be written", file.path.c_str());
                unwritten.push_back(file.path);
            }
        }
        lock.lock();
        mWriting = false;
        mFailures += static_cast<int>(unwritten.size());
        mUnwritten.insert(mUnwritten.end(), unwritten.begin(), unwritten.end());
        mDone.notify_all();
    }
    mDone.notify_all();
}

}  // namespace GAME
