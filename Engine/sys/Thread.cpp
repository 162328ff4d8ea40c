/*
 * Runs a derived object's Run on its own std::thread and keeps every thread it has started until
 * it can be joined. Start hands the worker the starting machine and a shared counter, Entry enters
 * that machine's scope and runs Run, and the counter tells the destructor whether any worker is
 * still inside Run. Wait and the destructor both go through JoinAll, which never joins the calling
 * thread.
 */
#include "Engine/sys/Thread.h"

#include <pthread.h>

#include <cstring>
#include <system_error>

#include "Engine/Engine.h"
#include "Engine/sys/Machine.h"

namespace GAME {

Thread::~Thread() {
    // The shared counter, not mThread, shows whether Run is still going: a joinable thread may
    // already have finished.
    if (mRunning->load() > 0)
        gEngine->Log(1, "Thread destroyed while its worker still runs; waiting for it to end");
    // Blocks until every other worker ends, so none keeps running on this object after its memory
    // is released.
    JoinAll();
    // Only a worker destroying its own object is left; it cannot wait for itself.
    for (std::thread& replaced : mReplaced)
        if (replaced.joinable())
            replaced.detach();
    if (mThread.joinable())
        mThread.detach();
}

bool Thread::Start() {
    // A second Start keeps the earlier thread in mReplaced rather than dropping it, because
    // destroying a joinable std::thread terminates the program.
    if (mThread.joinable())
        mReplaced.push_back(std::move(mThread));
    // Counted before the thread exists, so the worker's decrement can never come before this
    // increment.
    ++*mRunning;
    try {
        // The worker gets its own copy of the shared_ptr, so the counter outlives this object if
        // the worker ends after it.
        mThread = std::thread(&Thread::Entry, this, &Machine::Current(), mRunning);
    } catch (const std::system_error& error) {
        // No worker was made, so the count goes back and the destructor sees nothing running.
        --*mRunning;
        gEngine->Log(1, "Thread could not be started: %s", error.what());
        return false;
    }
    return true;
}

void Thread::Entry(Thread* self, Machine* machine, std::shared_ptr<std::atomic<int>> running) {
    MachineScope scope(*machine);
    self->Run();
    // Touches only its own copy of the counter, never `self`, after Run returns.
    --*running;  // the object may be gone already
}

void Thread::SetPriority(int level) {
    switch (level) {
        case 0:
            mPriority = kPriorityLowest;
            break;
        case 2:
            mPriority = kPriorityAboveNormal;
            break;
        default:
            mPriority = kPriorityNormal;
            break;
    }
}

bool Thread::Wait() {
    // A worker calling Wait on itself gets false instead of a join of its own thread, which
    // std::thread reports as a deadlock error.
    if (!mThread.joinable() || mThread.get_id() == std::this_thread::get_id())
        return false;
    return JoinAll();
}

bool Thread::JoinAll() {
    const auto self = std::this_thread::get_id();
    bool joined = false;
    for (std::thread& replaced : mReplaced)
        if (replaced.joinable() && replaced.get_id() != self) {
            replaced.join();
            joined = true;
        }
    // Drops only the joined threads; the caller's own thread, skipped above, stays in the list.
    std::erase_if(mReplaced, [](const std::thread& t) { return !t.joinable(); });
    if (mThread.joinable() && mThread.get_id() != self) {
        mThread.join();
        joined = true;
    }
    return joined;
}

void Thread::SetName(const char* name) {
    if (!name)
        return;
    // Thread names on Linux hold 15 characters plus the terminator. The zeroed array keeps the
    // copy terminated, so "AudioStreamWorker" becomes "AudioStreamWork".
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
}

}  // namespace GAME
