/*
 * Each test builds its own machines and checks that engine state stays with the machine in use.
 * Objects, log lines, the random generator and record loading stay apart between two machines. A
 * `MachineScope` sets the current machine for one thread, and new threads start on the default
 * machine. Events reach their handlers at once, in the order they were registered. The tests also
 * cover log formatting, instance lookups while new kinds are created, logging from several
 * threads, and `Event` waits whose timeout is too long to add to the clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/events/EventManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/Event.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The server makes an object, logs a line and loads a record inside its scope; the client, built
// with an empty string, sees none of it and cannot load that record.
TEST(Machine, TwoMachinesKeepTheirStateApart) {
    TestMachine server;
    TestMachine client("");
    std::uint32_t serverId = 0;
    ON_MACHINE(server) {
        serverId = Singleton<ObjectManager>::Get().CreateObject("Actor")->GetObjectId();
        crt_srand(5);
        gEngine->Log(0, "on the server");
        EXPECT_TRUE(Singleton<ObjectManager>::Get().LoadTableFile("Records/Test/Values.dbr"));
    }
    ON_MACHINE(client) {
        EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(serverId), nullptr);
        EXPECT_EQ(Singleton<ObjectManager>::Get().GetObjectCount(), 0u);
        crt_srand(5);
        EXPECT_FALSE(Singleton<ObjectManager>::Get().LoadTableFile("Records/Test/Values.dbr"));
    }
    EXPECT_EQ(server.CountLog("on the server"), 1);
    EXPECT_EQ(client.CountLog("on the server"), 0);
    // Both generators were seeded with 5 and not used since, so their next values must match.
    EXPECT_EQ(OnMachine(server, crt_rand), OnMachine(client, crt_rand));
}

TEST(Machine, CrtRandIsTheClassicGenerator) {
    TestMachine tm;
    // With seed 1 the first state is 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    crt_srand(1);
    // state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF
    EXPECT_EQ(crt_rand(), 41);
    EXPECT_EQ(crt_rand(), 18467);
    EXPECT_EQ(crt_rand(), 6334);
    // Beyond the known start, every value must fall in 0..CRT_RAND_MAX.
    for (int i = 0; i < 1000; ++i) {
        const int r = crt_rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, CRT_RAND_MAX);
    }
}

TEST(Machine, ScopesNestAndThreadsStartOnTheDefault) {
    TestMachine outer;
    Machine* seen = nullptr;
    {
        Machine inner;
        // The scope makes `inner` current on this thread only; the thread started inside it still
        // sees `Machine::Default()`.
        MachineScope scope(inner);
        EXPECT_EQ(&Machine::Current(), &inner);
        std::thread([&] { seen = &Machine::Current(); }).join();
    }
    // When the scope ends, the current machine is the outer test machine again.
    EXPECT_EQ(&Machine::Current(), &outer.machine());
    EXPECT_EQ(seen, &Machine::Default());
}

// Appends its tag to the shared order on every event it receives.
struct Recorder : EventHandlerInterface {
    std::vector<int>* order;
    int tag;
    Recorder(std::vector<int>* o, int t) : order(o), tag(t) {}
    void HandleEvent(const GameEvent*) override { order->push_back(tag); }
};

// Unregisters itself while the event is being delivered to it.
struct SelfRemover : EventHandlerInterface {
    std::vector<int>* order;
    explicit SelfRemover(std::vector<int>* o) : order(o) {}
    void HandleEvent(const GameEvent*) override {
        order->push_back(99);
        Singleton<EventManager>::Get().UnRegister("GameEvent_Test", this);
    }
};

TEST(Events, DeliveryIsSynchronousInRegistrationOrder) {
    TestMachine tm;
    auto& events = Singleton<EventManager>::Get();
    std::vector<int> order;
    Recorder first(&order, 1), second(&order, 2), other(&order, 3);
    SelfRemover remover(&order);
    events.Register("GameEvent_Test", &first);
    events.Register("GameEvent_Test", &remover);
    events.Register("GameEvent_Test", &second);
    events.Register("GameEvent_Other", &other);
    GameEvent payload;
    events.Send(&payload, "GameEvent_Test");
    // The self-removal does not make the manager skip `second`, and the handler of the other event
    // name is not called.
    EXPECT_EQ(order, (std::vector<int>{1, 99, 2}));
    order.clear();
    events.UnRegister("GameEvent_Test", &first);
    events.Send(&payload, "GameEvent_Test");
    EXPECT_EQ(order, std::vector<int>{2});
    // An event name with no handlers is a no-op; only `second` is left, since `remover` took
    // itself off and `first` was removed.
    events.Send(&payload, "GameEvent_Nobody");
    EXPECT_EQ(events.GetHandlerCount("GameEvent_Test"), 1u);
}

TEST(Log, FormatsLongLinesAndChannels) {
    TestMachine tm;
    const std::string longText(2000, 'x');
    gEngine->Log(1, "%s!", longText.c_str());
    gEngine->LogChannel(0, "Combat", "hit %d", 5);
    ASSERT_EQ(tm.Log().size(), 2u);
    // 2000 characters plus "!" is 2001, so long lines are not cut.
    EXPECT_EQ(tm.Log()[0].text.size(), 2001u);
    EXPECT_EQ(tm.Log()[0].level, 1);
    EXPECT_EQ(tm.Log()[1].channel, "Combat");
    EXPECT_EQ(tm.Log()[1].text, "hit 5");
    // A format without conversions prints as itself; an escaped percent sign is still one.
    tm.ClearLog();
    gEngine->Log(2, "no conversions");
    gEngine->Log(2, "100%% sure");
    ASSERT_EQ(tm.Log().size(), 2u);
    EXPECT_EQ(tm.Log()[0].text, "no conversions");
    EXPECT_EQ(tm.Log()[1].text, "100% sure");
}

// Each N is a distinct type, so each `Slot<N>` is a separate kind of instance on the machine.
template <int N>
struct Slot {
    int value = N;
};

template <int... N>
int MakeSlots(Machine& machine, std::integer_sequence<int, N...>) {
    // The pack expansion calls `Get` once per N, creating each kind in turn; each slot holds its
    // N.
    const int values[] = {machine.Get<Slot<N>>().value...};
    int sum = 0;
    for (const int value : values)
        sum += value;
    return sum;
}

// A worker of the machine (the save thread) looks up instances that exist while the main
// thread creates new kinds; the lookups must not see storage being moved.
TEST(Machine, InstancesAreFoundWhileOthersAreCreatedOnAnotherThread) {
    test::TestMachine tm("");
    Machine& machine = tm.machine();
    // Created before the reader starts, so the reader only looks up an instance that already
    // exists.
    machine.Get<Slot<-1>>();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        MachineScope scope(machine);
        // Any value other than -1 seen by the reader counts as a wrong lookup.
        while (!stop)
            if (machine.Get<Slot<-1>>().value != -1)
                ++wrong;
    });
    const int sum = MakeSlots(machine, std::make_integer_sequence<int, 300>());
    stop = true;
    reader.join();
    // The sum of 0..299 is 299 * 300 / 2 = 44850.
    EXPECT_EQ(sum, 299 * 300 / 2);
    EXPECT_EQ(wrong, 0);
}

TEST(Machine, LogLinesFromSeveralThreadsAreAllDelivered) {
    test::TestMachine tm("");
    // Each thread enters the machine's scope, so its 2000 lines go to this machine's log.
    auto work = [&] {
        MachineScope scope(tm.machine());
        for (int i = 0; i < 2000; ++i)
            gEngine->Log(0, "line %d", i);
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(tm.Log().size(), 4000u);
}

// A timeout too long to add to the clock means "wait until signalled", not "give up at once".
TEST(WaitableEvent, AnOverlongTimeoutWaitsForTheSignal) {
    Event event;
    Event other;
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        event.Signal();
    });
    // The largest int64 timeout must wait about 30 ms for the signal rather than fail at once.
    EXPECT_TRUE(event.Wait(std::numeric_limits<std::int64_t>::max()));
    signaller.join();
    Event* both[] = {&other, &event};
    std::thread again([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        event.Signal();
    });
    // The signalled event sits at index 1 of the array, so that index is returned.
    EXPECT_EQ(WaitForAnyEvent(both, 2, std::numeric_limits<std::int64_t>::max()), 1);
    again.join();
    // `other` was never signalled, so both a zero and a short wait report no signal.
    EXPECT_FALSE(other.Wait(0));
    EXPECT_FALSE(other.Wait(5));
}

}  // namespace
}  // namespace GAME::test
