/*
 * Tests for the per-machine ActivityManager. InstallActivity gives an activity its id at once but
 * keeps it pending until the next Update. FastInstallActivity makes it active right away. Update
 * deletes a finished activity right after the update that finished it. Ids start at 1 for each
 * manager and are not handed out again. Each test first builds a TestMachine, and every activity
 * comes from new and is never deleted by the test. CountingActivity logs its updates and its
 * destruction so the expected orders can be compared.
 */
#include "Game/core/ActivityManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Finishes after a given number of updates and records its calls.
struct CountingActivity : GameActivity {
    // lifetime is the number of updates after which IsFinished turns true. A null log turns
    // logging off, and name tags the log entries.
    explicit CountingActivity(int lifetime, std::vector<std::string>* log = nullptr,
                              std::string name = {})
        : lifetime(lifetime), log(log), name(std::move(name)) {}
    // Logging "~name" shows when the manager deletes the activity relative to the updates of the
    // others.
    ~CountingActivity() override {
        if (log)
            log->push_back("~" + name);
    }
    void Update(int elapsedMs) override {
        ++updates;
        elapsed += elapsedMs;
        if (log)
            log->push_back(name);
        // onUpdate lets a test act from inside the manager's update loop, for example to install
        // or clear.
        if (onUpdate)
            onUpdate();
    }
    void Render(GraphicsCanvas&) const override {}
    bool IsFinished() const override { return updates >= lifetime; }
    void AddStatisticText() override {}

    int lifetime;
    std::vector<std::string>* log;
    std::string name;
    int updates = 0;
    int elapsed = 0;
    std::function<void()> onUpdate;
};

TEST(ActivityManager, InstalledActivitiesWaitForTheNextUpdate) {
    TestMachine tm;
    ActivityManager* manager = ActivityManager::Get();
    auto* activity = new CountingActivity(3);
    manager->InstallActivity(activity);
    const std::uint32_t id = activity->GetId();
    // A fresh TestMachine gives a fresh manager, so the first id is 1 even though the activity is
    // not yet active.
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(manager->IsActivityActive(id));
    EXPECT_EQ(manager->GetActivity(id), nullptr);
    manager->Update(16);
    EXPECT_TRUE(manager->IsActivityActive(id));
    EXPECT_EQ(manager->GetActivity(id), activity);
    EXPECT_EQ(activity->elapsed, 16);
}

TEST(ActivityManager, AnActivityFinishingInItsFirstUpdateIsUpdatedOnceAndDeleted) {
    TestMachine tm;
    std::vector<std::string> log;
    ActivityManager* manager = ActivityManager::Get();
    manager->InstallActivity(new CountingActivity(1, &log, "a"));
    manager->InstallActivity(new CountingActivity(2, &log, "b"));
    manager->Update(10);
    // "a" has lifetime 1, so 1 >= 1 finishes it and it is deleted before "b" is updated. Deletion
    // happens inside the loop, right after the activity's own update.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "~a", "b"}));
    EXPECT_FALSE(manager->IsActivityActive(1));
    EXPECT_TRUE(manager->IsActivityActive(2));
    manager->Update(10);
    // "b" has lifetime 2, so this second update finishes and deletes it.
    EXPECT_EQ(manager->GetActiveCount(), 0u);
}

TEST(ActivityManager, AnActivityInstalledDuringAnUpdateStartsNextFrame) {
    TestMachine tm;
    ActivityManager* manager = ActivityManager::Get();
    auto* parent = new CountingActivity(5);
    CountingActivity* child = nullptr;
    parent->onUpdate = [&] {
        if (!child) {
            child = new CountingActivity(5);
            manager->InstallActivity(child);
        }
    };
    manager->InstallActivity(parent);
    manager->Update(10);
    ASSERT_NE(child, nullptr);
    // The child was queued during the parent's update, so it is neither active nor updated until
    // the following Update.
    EXPECT_FALSE(manager->IsActivityActive(child->GetId()));
    EXPECT_EQ(child->updates, 0);
    manager->Update(10);
    EXPECT_TRUE(manager->IsActivityActive(child->GetId()));
    EXPECT_EQ(child->updates, 1);
}

TEST(ActivityManager, FastInstalledActivitiesRunInThisFrame) {
    TestMachine tm;
    ActivityManager* manager = ActivityManager::Get();
    auto* activity = new CountingActivity(2);
    manager->FastInstallActivity(activity);
    // A fast install is visible before any Update.
    EXPECT_TRUE(manager->IsActivityActive(activity->GetId()));
    manager->Update(5);
    EXPECT_EQ(activity->updates, 1);
}

TEST(ActivityManager, NullIsIgnoredAndIdsAreNeverReused) {
    TestMachine tm;
    ActivityManager* manager = ActivityManager::Get();
    manager->InstallActivity(nullptr);
    manager->FastInstallActivity(nullptr);
    auto* first = new CountingActivity(1);
    manager->InstallActivity(first);
    // The two null installs used up no id.
    EXPECT_EQ(first->GetId(), 1u);
    manager->Update(1);
    auto* second = new CountingActivity(1);
    manager->InstallActivity(second);
    // Id 1 was freed when "first" finished, yet the next id is 2.
    EXPECT_EQ(second->GetId(), 2u);
}

TEST(ActivityManager, ClearLeavesPendingActivitiesAndDestroyStartsAgain) {
    TestMachine tm;
    ActivityManager* manager = ActivityManager::Get();
    manager->FastInstallActivity(new CountingActivity(9));
    manager->InstallActivity(new CountingActivity(9));
    // Clear removes the fast-installed, active activity but leaves the queued one, giving counts
    // of 0 and 1.
    manager->Clear();
    EXPECT_EQ(manager->GetActiveCount(), 0u);
    EXPECT_EQ(manager->GetPendingCount(), 1u);
    // After Destroy, Get makes a new manager whose ids restart at 1.
    ActivityManager::Destroy();
    auto* fresh = new CountingActivity(1);
    ActivityManager::Get()->InstallActivity(fresh);
    EXPECT_EQ(fresh->GetId(), 1u);
}

TEST(ActivityManager, EachMachineHasItsOwnManager) {
    TestMachine a;
    TestMachine b;
    OnMachine(a, [&] { ActivityManager::Get()->FastInstallActivity(new CountingActivity(9)); });
    // The counts show that machine b sees its own, empty manager while a keeps its activity.
    OnMachine(b, [&] { EXPECT_EQ(ActivityManager::Get()->GetActiveCount(), 0u); });
    OnMachine(a, [&] { EXPECT_EQ(ActivityManager::Get()->GetActiveCount(), 1u); });
}

// Leaving play (the host's end of the game) may clear the activities from inside one of them.
TEST(ActivityManager, ClearingFromInsideAnUpdateEndsTheFrameSafely) {
    TestMachine tm;
    ActivityManager* manager = ActivityManager::Get();
    std::vector<std::string> log;
    auto* first = new CountingActivity(9, &log, "first");
    auto* clearing = new CountingActivity(9, &log, "clearing");
    auto* last = new CountingActivity(9, &log, "last");
    manager->FastInstallActivity(first);
    manager->FastInstallActivity(clearing);
    manager->FastInstallActivity(last);
    const std::uint32_t clearingId = clearing->GetId();
    std::uint32_t lateId = 0;
    clearing->onUpdate = [&] {
        // Clear runs while "clearing" is being updated; the callback still goes on afterwards.
        manager->Clear();
        EXPECT_FALSE(manager->IsActivityActive(clearingId));
        auto* late = new CountingActivity(1, &log, "late");
        manager->FastInstallActivity(late);
        lateId = late->GetId();
        log.push_back("still running");
    };
    manager->Update(10);
    // "last" is never updated. "late" was fast-installed after the clear, so it runs in this
    // frame, finishes and is deleted at once. The cleared activities are deleted only when the
    // frame ends, in install order.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "clearing", "still running", "late", "~late",
                                             "~first", "~clearing", "~last"}));
    EXPECT_FALSE(manager->IsActivityActive(lateId));
    EXPECT_EQ(manager->GetActiveCount(), 0u);
}

}  // namespace
}  // namespace GAME::test
