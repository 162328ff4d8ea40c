// The controller's host of named states: switching, an OnEnd that switches itself, temporary
// states queued in front of the current one, and the slots freed when the enemy changes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Game/characters/movement/SlotManager.h"
#include "ai/AiTestSupport.h"
#include "ai/ProbeController.h"
#include "characters/CharacterActionTestSupport.h"
#include "support/FloorPoint.h"
#include "support/GameRootTest.h"

namespace GAME::test {
namespace {

using Journal = std::vector<std::string>;

// Drives a ProbeController through its named states and checks the order of begins, ends, updates
// and events in its journal. The ControllerStateMachine fixture creates living character 0x100 and
// attaches a controller with three states (Idle, Pursue, Flee) and two temporary ones (Taunted,
// Startled). It starts in Idle and clears the journal, so each test sees only its own entries.
// Frames come from PreAnimationUpdate on the character, which reaches the controller through the
// id set on it. The ControllerSlots fixture loads the sample level instead, so that attack and
// defense slots can be taken and checked for being freed.
class ControllerStateMachine : public GameRootTest {
protected:
    void SetUp() override {
        GameRootTest::SetUp();
        hero = MakeLivingCharacter(0x100, 10, 10);
        controller = Singleton<ObjectManager>::Get().CreateObject<ProbeController>();
        controller->AttachParent(hero->GetObjectId());
        hero->SetControllerId(controller->GetObjectId());
        idle = controller->AddProbeState("Idle");
        pursue = controller->AddProbeState("Pursue");
        flee = controller->AddProbeState("Flee");
        taunted = controller->AddProbeTemporaryState("Taunted");
        startled = controller->AddProbeTemporaryState("Startled");
        // Starting Idle journals "Idle:begin"; the clear below leaves each test an empty journal,
        // so expected lists start from the test's own first call.
        controller->SetState("Idle", ControllerAIStateData());
        controller->journal.clear();
    }

    // The ally defaults to 0, so most tests pass only the enemy the state should see.
    static ControllerAIStateData Against(std::uint32_t enemy, std::uint32_t ally = 0) {
        return ControllerAIStateData({.enemy = enemy, .ally = ally});
    }
    // Maps a null name to "(none)" so the checks compare strings rather than a null pointer.
    std::string Executing() const {
        const char* name = controller->GetExecutingStateName();
        return name ? name : "(none)";
    }

    Character* hero = nullptr;
    ProbeController* controller = nullptr;
    ProbeState* idle = nullptr;
    ProbeState* pursue = nullptr;
    ProbeState* flee = nullptr;
    ProbeState* taunted = nullptr;
    ProbeState* startled = nullptr;
};

TEST_F(ControllerStateMachine, SwitchingEndsTheOldStateAndBeginsTheNewWithItsData) {
    // The end value starts at 99, so reading 0 proves Idle's OnEnd ran while the old, empty data
    // was still current.
    std::uint32_t enemySeenAtEnd = 99, enemySeenAtBegin = 0;
    idle->onEnd = [&] { enemySeenAtEnd = controller->GetCurrentEnemy(); };
    pursue->onBegin = [&] { enemySeenAtBegin = controller->GetCurrentEnemy(); };
    controller->SetState("Pursue", Against(0x200));
    EXPECT_EQ(controller->journal, (Journal{"Idle:end", "Pursue:begin"}));
    EXPECT_EQ(enemySeenAtEnd, 0u);
    EXPECT_EQ(enemySeenAtBegin, 0x200u);
    EXPECT_EQ(Executing(), "Pursue");

    // Every frame ticks the executing state once, and events reach it.
    controller->journal.clear();
    // 16 is the frame time passed in; any positive value gives one update of the executing state.
    hero->PreAnimationUpdate(16);
    hero->AnimationCallback(0, Name::Create("Hit"));
    EXPECT_EQ(controller->journal, (Journal{"Pursue:update", "Pursue:event:Hit"}));
}

TEST_F(ControllerStateMachine, ACorpseRunsOnlyTheDeathUpdateAndOnlyWhenItsControllerAsks) {
    // A dead character's frame skips the state update; the death update runs only while
    // wantsDeathUpdate is set.
    hero->SetLifeState(Character_LifeState::Dead);
    hero->PreAnimationUpdate(16);
    EXPECT_TRUE(controller->journal.empty());
    controller->wantsDeathUpdate = true;
    hero->PreAnimationUpdate(16);
    EXPECT_EQ(controller->journal, (Journal{"death-update"}));
}

TEST_F(ControllerStateMachine, AnUnknownStateChangesNothingAndIsLoggedOnce) {
    controller->SetState("Pursue", Against(0x200));
    // A temporary state on top shows that the unknown name leaves both the executing state and the
    // queue untouched.
    controller->AddTemporaryState("Taunted", Against(0x300));
    controller->journal.clear();
    tm.ClearLog();
    controller->SetState("Sleeping", Against(0x400));
    EXPECT_TRUE(controller->journal.empty());
    EXPECT_EQ(Executing(), "Taunted");
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x300u);
    EXPECT_EQ(controller->GetActiveTemporaryStateCount(), 1u);
    // CountLog counts matching log lines, so 1 means the miss was reported exactly once.
    EXPECT_EQ(tm.CountLog("State Sleeping is trying to be set, but not found."), 1);
    controller->AddTemporaryState("Sleeping", Against(0x400));
    EXPECT_EQ(tm.CountLog("Temporary State Sleeping is trying to be set, but not found."), 1);
    EXPECT_EQ(controller->GetActiveTemporaryStateCount(), 1u);
}

TEST_F(ControllerStateMachine, AStateSetFromOnEndWinsAndTheOuterStateNeverBegins) {
    // Idle's OnEnd switches again; the expectation shows Pursue is never begun and Idle is not
    // ended a second time.
    idle->onEnd = [&] { controller->SetState("Flee", Against(0x300)); };
    controller->SetState("Pursue", Against(0x200));
    // Idle ends once (the inner switch does not end it again) and Pursue is dropped.
    EXPECT_EQ(controller->journal, (Journal{"Idle:end", "Flee:begin"}));
    EXPECT_EQ(Executing(), "Flee");
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x300u);

    // The ending state set again from its OnEnd wins too (a quest's next move ordered when the
    // last one ends).
    bool again = true;
    flee->onEnd = [&] {
        // std::exchange lets the re-set happen only on the first end of Flee, so later ends of
        // Flee do not switch again.
        if (std::exchange(again, false))
            controller->SetState("Flee", Against(0x500));
    };
    controller->journal.clear();
    controller->SetState("Idle", Against(0));
    EXPECT_EQ(controller->journal, (Journal{"Flee:end", "Flee:begin"}));
    EXPECT_EQ(Executing(), "Flee");
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x500u);
}

TEST_F(ControllerStateMachine, AnOnEndThatAlwaysSwitchesEndsOnceWhenATemporaryStateStarts) {
    // Flee begins from Idle's OnEnd and is then covered by Taunted without being ended.
    idle->onEnd = [&] { controller->SetState("Flee", Against(0x300)); };
    controller->AddTemporaryState("Taunted", Against(0x400));
    EXPECT_EQ(controller->journal, (Journal{"Idle:end", "Flee:begin", "Taunted:begin"}));
    EXPECT_EQ(Executing(), "Taunted");
}

TEST_F(ControllerStateMachine, ASwitchDuringATemporaryStateWaitsForItsEnd) {
    controller->AddTemporaryState("Taunted", Against(0x300));
    EXPECT_EQ(controller->journal, (Journal{"Idle:end", "Taunted:begin"}));
    controller->journal.clear();

    // While a temporary state runs, the switch is stored only: nothing ends or begins and the
    // enemy stays Taunted's 0x300.
    controller->SetState("Pursue", Against(0x200));
    EXPECT_TRUE(controller->journal.empty());
    EXPECT_EQ(Executing(), "Taunted");
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x300u);

    hero->PreAnimationUpdate(16);
    EXPECT_EQ(controller->journal, (Journal{"Taunted:update"}));
    controller->journal.clear();

    // Done: the next frame ends it, begins the state set meanwhile and ticks it.
    taunted->SetDone(true);
    // Marking the temporary state done already exposes the stored Pursue data, before any frame
    // runs.
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x200u);
    hero->PreAnimationUpdate(16);
    EXPECT_EQ(controller->journal, (Journal{"Taunted:end", "Pursue:begin", "Pursue:update"}));
    // Ending the state also resets its done flag, so it can be queued again.
    EXPECT_FALSE(taunted->Done());
    EXPECT_EQ(controller->GetActiveTemporaryStateCount(), 0u);
}

TEST_F(ControllerStateMachine, AHandedEnemyReachesOnlyTheStateBegunNextPastAQuietEnd) {
    const Character* foe = MakeLivingCharacter(0x200, 12, 10);
    struct Case {
        const char* name;
        bool quietEnd, queued, viaFlee, handed;
    };
    // Fields: quietEnd sets Idle's quiet flag, queued puts Taunted in front first, viaFlee reaches
    // Pursue only through Flee's OnBegin, handed is whether Pursue's OnBegin finds the foe.
    const Case cases[] = {
        {"past a quiet end", true, false, false, true},
        {"past an end that may act", false, false, false, false},
        {"once a queued temporary state is done", true, true, false, false},
        {"to the state a begun one switches to", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restarts from Idle with empty data, so earlier cases leave no executing state
        // behind.
        controller->SetState("Idle", ControllerAIStateData());
        idle->quiet = c.quietEnd;
        bool begun = false;
        const Character* seen = nullptr;
        // Pursue's OnBegin records that it ran and what the handed-enemy lookup for 0x200 returns
        // at that moment.
        pursue->onBegin = [&] {
            begun = true;
            seen = controller->HandedValidEnemy(0x200);
        };
        flee->onBegin = [&] {
            if (c.viaFlee)
                controller->SetState("Pursue", Against(0x200));
        };
        if (c.queued)
            controller->AddTemporaryState("Taunted", Against(0x300));
        controller->HandValidEnemy(0x200, foe);
        // Case 4 sets Flee, whose OnBegin then sets Pursue, so Pursue is the second state begun
        // after the enemy is handed.
        controller->SetState(AIStateKey(std::string_view(c.viaFlee ? "Flee" : "Pursue")),
                             Against(0x200));
        // With Taunted queued, Pursue waits; marking Taunted done and running a frame is what
        // begins Pursue.
        if (c.queued) {
            taunted->SetDone(true);
            hero->PreAnimationUpdate(16);
        }
        EXPECT_TRUE(begun);
        // Only the first case, a quiet Idle end followed directly by Pursue, sees the foe; every
        // other path gets null.
        EXPECT_EQ(seen, c.handed ? foe : nullptr);
    }
}

TEST_F(ControllerStateMachine, TemporaryStatesRunOneAfterTheOtherInTheOrderAdded) {
    controller->AddTemporaryState("Taunted", Against(0x300));
    controller->AddTemporaryState("Startled", Against(0x400));
    // Startled is queued behind Taunted and is not begun until Taunted is done.
    EXPECT_EQ(controller->journal, (Journal{"Idle:end", "Taunted:begin"}));
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x300u);
    controller->journal.clear();

    // Once the first is done, the data is the second's even before the frame switches.
    taunted->SetDone(true);
    // As with a stored switch, the next queued state's data is current as soon as the one in front
    // is done.
    EXPECT_EQ(controller->GetCurrentEnemy(), 0x400u);
    hero->PreAnimationUpdate(16);
    EXPECT_EQ(controller->journal, (Journal{"Taunted:end", "Startled:begin", "Startled:update"}));
    controller->journal.clear();

    startled->SetDone(true);
    hero->PreAnimationUpdate(16);
    // With the queue empty, the underlying Idle begins again and is ticked in the same frame.
    EXPECT_EQ(controller->journal, (Journal{"Startled:end", "Idle:begin", "Idle:update"}));

    // Clearing drops the queue without ending anything.
    controller->AddTemporaryState("Taunted", Against(0x300));
    controller->AddTemporaryState("Startled", Against(0x400));
    controller->journal.clear();
    // Clearing journals no end or begin; the next frame simply updates Idle.
    controller->ClearTemporaryStates();
    hero->PreAnimationUpdate(16);
    EXPECT_EQ(controller->journal, (Journal{"Idle:update"}));
}

// On the sample level, where slots can be taken.
class ControllerSlots : public ::testing::Test {
protected:
    // The level load is needed for slot requests; this fixture registers only Pursue and Flee,
    // with no Idle.
    void SetUp() override {
        InitializeObjects();
        ASSERT_TRUE(World::Get().LoadLevel("Levels/Sample/Sample.level"));
        meadow = World::Get().GetRegion("Meadow");
        hero = Place(45, 25);
        controller = Singleton<ObjectManager>::Get().CreateObject<ProbeController>();
        controller->AttachParent(hero->GetObjectId());
        hero->SetControllerId(controller->GetObjectId());
        controller->AddProbeState("Pursue");
        controller->AddProbeState("Flee");
    }
    void TearDown() override { ShutdownObjects(); }
    Character* Place(float x, float z) {
        WorldVec3 p = FloorPoint(meadow, x, z);
        return PlaceCharacter("Records/AI/Foe.dbr", Team::Monster, meadow, p.local);
    }
    // Scans every slot for the hero's id, since the slot it was given is not recorded.
    bool Holds(SlotManager& slots) const {
        for (std::size_t i = 0; i < slots.GetNumSlots(); ++i)
            if (slots.GetOccupant(i) == hero->GetObjectId())
                return true;
        return false;
    }
    // An ASSERT failure inside this void helper returns only from the helper, not from the calling
    // test.
    void Take(SlotManager& slots) {
        slots.SetNumSlots(4);
        WorldVec3 where;
        slots.RequestSlot(where, hero->GetObjectId(), 2.0f, true);
        ASSERT_TRUE(Holds(slots));
    }

    AiDataRoot data;
    TestMachine tm{data.Root()};
    Region* meadow = nullptr;
    Character* hero = nullptr;
    ProbeController* controller = nullptr;
};

TEST_F(ControllerSlots, SlotsAreFreedOnlyWhenTheEnemyChanges) {
    Character* enemy = Place(49, 25);
    Character* ally = Place(41, 25);
    Character* otherAlly = Place(45, 29);
    const std::uint32_t e = enemy->GetObjectId(), a = ally->GetObjectId(),
                        b = otherAlly->GetObjectId();
    // Enemy e and ally a: the hero then takes e's attack slot and a's defense slot.
    controller->SetState("Pursue", ControllerAIStateData({.enemy = e, .ally = a}));
    Take(enemy->GetAttackSlots());
    Take(ally->GetDefenseSlots());

    // Same enemy, another ally: both slots stay.
    controller->SetState("Flee", ControllerAIStateData({.enemy = e, .ally = b}));
    EXPECT_TRUE(Holds(enemy->GetAttackSlots()));
    EXPECT_TRUE(Holds(ally->GetDefenseSlots()));

    // Another enemy: the old enemy's attack slot and the current ally's defense slot go.
    Take(otherAlly->GetDefenseSlots());
    // Empty data sets the enemy to 0, which differs from e, so the release happens; the ally
    // released is b, the one in the state being left, while a's slot is kept.
    controller->SetState("Pursue", ControllerAIStateData());
    EXPECT_FALSE(Holds(enemy->GetAttackSlots()));
    EXPECT_FALSE(Holds(otherAlly->GetDefenseSlots()));
    EXPECT_TRUE(Holds(ally->GetDefenseSlots()));
}

TEST_F(ControllerStateMachine, DefaultDeathAndStunResponsesClearTheQueueAndSwitch) {
    controller->AddProbeState("Dying");
    controller->AddProbeState("Stunned");
    controller->AddTemporaryState("Taunted", Against(0x300));
    controller->journal.clear();
    // A probe state keeps the defaults of the base: stun clears the queue, stores the time.
    controller->StunMe(1500.7f);
    // 1500.7 is stored as 1500: the fractional part is dropped.
    EXPECT_EQ(controller->GetStunTime(), 1500);
    EXPECT_EQ(controller->GetActiveTemporaryStateCount(), 0u);
    EXPECT_EQ(Executing(), "Stunned");
    EXPECT_EQ(controller->journal, (Journal{"Idle:end", "Stunned:begin"}));
    controller->journal.clear();
    // Being told it is dying switches to the Dying state, ending the current one.
    controller->CharacterIsDying();
    EXPECT_EQ(controller->journal, (Journal{"Stunned:end", "Dying:begin"}));
}

// The controllers of one class share one table of state names; each keeps only its own states.
TEST_F(ControllerStateMachine, ControllersOfOneClassKeepTheirOwnStatesUnderSharedNames) {
    // A second controller of the same class on the same character, registering its own states
    // under names the class table shares.
    auto* other = Singleton<ObjectManager>::Get().CreateObject<ProbeController>();
    other->AttachParent(hero->GetObjectId());
    other->AddProbeState("RepositionForAttack");  // longer than a string keeps in place
    other->AddProbeState("Idle");
    const struct {
        ProbeController* controller;
        AIStateKey name;
        bool found;
        const char* journal;
    } cases[] = {
        {other, "RepositionForAttack", true, "RepositionForAttack:begin"},
        {other, "Idle", true, "Idle:begin"},
        {other, "Pursue", false, nullptr},  // the class knows it, this controller has none
        {controller, "RepositionForAttack", false, nullptr},
        {controller, "Flee", true, "Flee:begin"},
    };
    // The log line appears only for a name this controller lacks, even when the class table knows
    // it.
    for (const auto& c : cases) {
        c.controller->journal.clear();
        tm.ClearLog();
        c.controller->SetState(c.name, Against(0x200));
        EXPECT_EQ(tm.CountLog("is trying to be set, but not found"), c.found ? 0 : 1)
            << c.name.GetName();
        if (c.found) {
            // The last journal entry is the new state's begin, and the executing name matches the
            // requested one.
            EXPECT_EQ(c.controller->journal.back(), c.journal) << c.name.GetName();
            EXPECT_EQ(c.controller->GetExecutingStateName(), c.name.GetName());
        }
    }
    // A state registered again replaces the first under the same name.
    other->SetState("RepositionForAttack", Against(0x300));
    ProbeState* again = other->AddProbeState("Idle");
    other->SetState("Idle", Against(0x300));
    again->onUpdate = [&] { other->journal.push_back("replacement"); };
    other->journal.clear();
    // Pointing the character at the second controller makes the frame below tick its states.
    hero->SetControllerId(other->GetObjectId());
    hero->PreAnimationUpdate(16);
    // "replacement" comes only from the onUpdate set on the second Idle, so that registration is
    // the one the frame ran.
    EXPECT_EQ(other->journal, (Journal{"Idle:update", "replacement"}));
}

}  // namespace
}  // namespace GAME::test
