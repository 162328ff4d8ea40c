/*
 * Tests that a game-event listener passes a GameEvent_CreatureDeath payload to the member function
 * its owner adopts. They also cover what happens with no owner, after the owner is destroyed, and
 * when a payload of another type arrives. Owner holds the listener and copies each delivered field
 * into three parallel vectors, so each test checks delivery by reading those vectors. Each test
 * sets up a TestMachine before it creates any Owner.
 */
#include "Game/core/GameEventListener.h"

#include <gtest/gtest.h>

#include "Game/core/GameEvents.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

struct Owner {
    // The listener gets the full GameEvent_CreatureDeath name and the type name Owner, which
    // GetTypeName returns later. With adopt false no handler is set, so any delivery to this owner
    // is dropped.
    explicit Owner(bool adopt) : listener("GameEvent_CreatureDeath", "Owner") {
        if (adopt)
            listener.SetOwner(this, &Owner::OnCreatureDeath);
    }
    void OnCreatureDeath(const GameEvent_CreatureDeath& event) {
        names.push_back(event.objectName);
        ids.push_back(event.objectId);
        attackers.push_back(event.attackerId);
    }
    GameEventListener<Owner, GameEvent_CreatureDeath> listener;
    std::vector<std::string> names;
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> attackers;
};

GameEvent_CreatureDeath Death(const char* name, std::uint32_t id, std::uint32_t attacker) {
    GameEvent_CreatureDeath event;
    event.objectName = name;
    event.objectId = id;
    event.attackerId = attacker;
    return event;
}

TEST(GameEventListener, DeliversThePayloadToItsOwner) {
    TestMachine tm;
    Owner owner(true);
    // The event is sent under the short name CreatureDeath, and it still reaches the listener that
    // was built under the full GameEvent_CreatureDeath name.
    SendGameEvent(Death("Boar", 12, 34), "CreatureDeath");
    EXPECT_EQ(owner.names, (std::vector<std::string>{"Boar"}));
    EXPECT_EQ(owner.ids, (std::vector<std::uint32_t>{12}));
    EXPECT_EQ(owner.attackers, (std::vector<std::uint32_t>{34}));
    EXPECT_STREQ(owner.listener.GetTypeName(), "Owner");
}

TEST(GameEventListener, WithoutAnOwnerEventsAreDroppedAndOthersStillReceive) {
    TestMachine tm;
    Owner unset(false);
    Owner set(true);
    // The send goes through one owner's listener, yet only the owner that adopted a handler
    // records the death. The unset owner's vectors stay empty.
    set.listener.Send(Death("Wolf", 1, 2));
    EXPECT_TRUE(unset.names.empty());
    EXPECT_EQ(set.names.size(), 1u);
}

TEST(GameEventListener, DestroyingTheOwnerUnregisters) {
    TestMachine tm;
    const std::string name = GameEventName("CreatureDeath");
    {
        Owner owner(true);
        // While one adopted owner lives there is one handler. Destroying the listener at the
        // closing brace brings the count back to zero.
        EXPECT_EQ(Singleton<EventManager>::Get().GetHandlerCount(name), 1u);
    }
    EXPECT_EQ(Singleton<EventManager>::Get().GetHandlerCount(name), 0u);
    SendGameEvent(Death("Ghost", 1, 2), "CreatureDeath");  // nobody left to reach
}

TEST(GameEventListener, APayloadOfAnotherKindUnderTheNameIsIgnored) {
    TestMachine tm;
    Owner owner(true);
    GameEvent_TutorialUnlock wrong;
    // A GameEvent_TutorialUnlock sent under the creature-death name must not reach the handler
    // that expects GameEvent_CreatureDeath.
    Singleton<EventManager>::Get().Send(&wrong, "GameEvent_CreatureDeath");
    EXPECT_TRUE(owner.names.empty());
}

}  // namespace
}  // namespace GAME::test
