// The bound Typhon (its chains, portals and quest-driven states) and Ormenos (its sickle, kept
// across a save, and its attack that waits for a throw).
#include <gtest/gtest.h>

#include <memory>

#include "Engine/events/EventManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/World.h"
#include "Game/ai/bosses/chainedtyphon/ControllerTyphonChained.h"
#include "Game/ai/bosses/ormenos/ControllerOrmenos.h"
#include "Game/characters/monster/Ormenos.h"
#include "Game/characters/monster/TyphonChained.h"
#include "Game/world/fixeditems/FixedItemTeleport.h"
#include "support/CharacterSetUp.h"
#include "support/Records.h"
#include "support/RegionTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace chainedboss {

// Fixture for every test below: it registers the chains, bound-Typhon and Ormenos records, then
// opens the region "Pit" from (0,0,0) to (200,50,200), where Place puts each character.
class ChainedAndOrmenos : public RegionTest {
protected:
    ChainedAndOrmenos() {
        RecordDatabase& records = Singleton<RecordDatabase>::Get();
        // Three kinds of chains record: one that names a burst effect and a dissolve time, one
        // that names neither, and one of class Actor rather than TyphonChains.
        AddRecordTexts(
            {{"Records/Boss/Burst.dbr", R"({"Class": "EffectEntity"})"},
             {"Records/Boss/Chains.dbr",
              R"({"Class": "TyphonChains", "burstFX": "Records/Boss/Burst.dbr", "dissolveTime": 2.0})"},
             {"Records/Boss/PlainChains.dbr", R"({"Class": "TyphonChains"})"},
             {"Records/Boss/NotChains.dbr", R"({"Class": "Actor"})"}});
        // One TyphonChained record is built for each kind, all sharing the BoundAI controller; for
        // example "Chains" gives Records/Boss/BoundChains.dbr, whose "chains" field is
        // Records/Boss/Chains.dbr.
        for (const char* chains : {"Chains", "PlainChains", "NotChains"})
            EXPECT_TRUE(records.AddRecordText(
                std::string("Records/Boss/Bound") + chains + ".dbr",
                std::string(R"({"Class": "TyphonChained", "controller": "Records/Boss/BoundAI.dbr",
                                "chains": "Records/Boss/)") +
                    chains + ".dbr\"}"));
        // The sickle explosion record is a plain EffectEntity, so Count can tally each blast
        // Ormenos spawns by its record name.
        AddRecordTexts({{"Records/Boss/BoundAI.dbr", R"({"Class": "ControllerTyphonChained"})"},
                        {"Records/Boss/Blast.dbr", R"({"Class": "EffectEntity"})"},
                        {"Records/Boss/Ormenos.dbr",
                         R"({"Class": "Ormenos", "controller": "Records/Boss/OrmenosAI.dbr",
                "sickleExplosion": "Records/Boss/Blast.dbr"})"},
                        {"Records/Boss/OrmenosAI.dbr", R"({"Class": "ControllerOrmenos"})"}});
        OpenRegion("Pit", Vec3(0, 0, 0), Vec3(200, 50, 200));
    }
    ~ChainedAndOrmenos() override { ShutdownObjects(); }

    // Creates the object from its record, adds it to the world at At(x, z), and gives it 100 of
    // 100 life. InitialUpdate runs only after the object is in the world with that life.
    template <class T>
    T* Place(const std::string& record, float x, float z) {
        auto* thing = Objects().CreateObjectFromFile<T>(record);
        EXPECT_NE(thing, nullptr);
        World::Get().AddEntity(thing, At(x, z), true);
        SetLife(*thing, 100.0f, 100.0f);
        thing->InitialUpdate();
        return thing;
    }
    // Walks every object id and counts the objects whose name equals the record. Tests compare
    // counts taken before and after a step to see how many effects it spawned.
    static std::size_t Count(const char* record) {
        std::size_t count = 0;
        for (std::uint32_t id : Objects().GetObjectIds())
            if (Object* object = Objects().GetObject(id); object->GetObjectName() == record)
                ++count;
        return count;
    }
};

TEST_F(ChainedAndOrmenos, ChainsBreakWithBurstsOnlyWhenTheyAreChainsThatNameABurst) {
    struct Case {
        const char* record;
        bool chains;
        std::size_t bursts;
    };
    // The expected bursts are 3 when the chains name a burst, and 0 both for plain chains and for
    // a record that is not chains.
    for (const Case& c : {Case{"Records/Boss/BoundChains.dbr", true, 3},
                          Case{"Records/Boss/BoundPlainChains.dbr", true, 0},
                          Case{"Records/Boss/BoundNotChains.dbr", false, 0}}) {
        SCOPED_TRACE(c.record);
        // Earlier loop iterations leave their bursts behind, so only the difference from this
        // starting count belongs to the current case.
        const std::size_t before = Count("Records/Boss/Burst.dbr");
        auto* bound = Place<TyphonChained>(c.record, 50, 50);
        ASSERT_EQ(bound->GetChains() != nullptr, c.chains);
        EXPECT_EQ(bound->AreChainsAttached(), c.chains);
        // The Actor record named as chains is never instantiated as chains, so no object carries
        // its name.
        EXPECT_EQ(Count("Records/Boss/NotChains.dbr"), 0u) << "a record of another kind is dropped";
        // The "BreakTheChains" animation callback breaks the chains; with Chains.dbr it spawns
        // three Burst objects, and with the other records it spawns none.
        bound->AnimationCallback(0, Name::Create("BreakTheChains"));
        EXPECT_EQ(Count("Records/Boss/Burst.dbr") - before, c.bursts);
    }
}

// The boss stands at x 50, so the teleport at x 80 is 30 away and the one at x 95 is 45 away; only
// the one within forty is unlocked.
TEST_F(ChainedAndOrmenos, OpeningThePortalUnlocksTeleportsWithinForty) {
    auto* bound = Place<TyphonChained>("Records/Boss/BoundChains.dbr", 50, 50);
    auto* near = Objects().CreateObject<FixedItemTeleport>();
    auto* far = Objects().CreateObject<FixedItemTeleport>();
    World::Get().AddEntity(near, At(80, 50), true);
    World::Get().AddEntity(far, At(95, 50), true);
    // Both teleports start locked, so a lock that stays on shows the portal left that teleport
    // alone.
    near->SetLock(true);
    far->SetLock(true);
    bound->AnimationCallback(0, Name::Create("OpenPortal"));
    EXPECT_FALSE(near->IsLocked());
    EXPECT_TRUE(far->IsLocked());
}

// The controller steps through Chained, then BreakingTheChains (on a Chat animation command), then
// WaitToWalk (on "End"), then WalkToPortal (on a walk command). A command that does not belong to
// the current state leaves the state unchanged.
TEST_F(ChainedAndOrmenos, TheBoundTyphonFollowsOnlyTheQuestCommandsOfItsState) {
    auto* bound = Place<TyphonChained>("Records/Boss/BoundChains.dbr", 50, 50);
    auto* controller = Objects().GetObject<ControllerTyphonChained>(bound->GetControllerId());
    ASSERT_NE(controller, nullptr);
    // InitialUpdate puts the controller in Chained, and in that state the boss is invincible.
    controller->InitialUpdate();
    EXPECT_STREQ(controller->GetExecutingStateName(), "Chained");
    EXPECT_TRUE(bound->IsInvincible());
    // The portal point at (60,50) is ten units from the boss, inside the same region.
    const WorldVec3 portal = At(60, 50).GetPosition();
    controller->QuestCommandWalk(0, portal, false);
    EXPECT_STREQ(controller->GetExecutingStateName(), "Chained") << "not yet free to walk";
    // The Chat animation command is the one that starts breaking the chains.
    controller->QuestCommandPlayAnimation(AnimationSet_Type::Chat, false, false);
    EXPECT_STREQ(controller->GetExecutingStateName(), "BreakingTheChains");
    // "End" stands for the breaking animation finishing.
    controller->HandleEvent(Name::Create("End"));
    EXPECT_STREQ(controller->GetExecutingStateName(), "WaitToWalk");
    controller->QuestCommandPlayAnimation(AnimationSet_Type::Chat, false, false);
    EXPECT_STREQ(controller->GetExecutingStateName(), "WaitToWalk");
    controller->QuestCommandWalk(0, portal, false);
    EXPECT_STREQ(controller->GetExecutingStateName(), "WalkToPortal");
    // The walk target is kept as the controller's point of interest.
    EXPECT_EQ(controller->GetCurrentPointOfInterest(), portal);
}

// A portal where no path leads (another region): the walk cannot set out, and the quest waiting
// for the boss to arrive hears that it is done rather than nothing, ever.
TEST_F(ChainedAndOrmenos, AWalkToAPortalNoPathReachesStillTellsTheQuest) {
    // Counts GameEvent_MoveCompleted events. It registers on construction and unregisters in its
    // destructor, so the event manager drops it when the test ends.
    struct MoveEar : EventHandlerInterface {
        MoveEar() { Singleton<EventManager>::Get().Register("GameEvent_MoveCompleted", this); }
        ~MoveEar() override {
            Singleton<EventManager>::Get().UnRegister("GameEvent_MoveCompleted", this);
        }
        void HandleEvent(const GameEvent*) override { ++heard; }
        int heard = 0;
    } ear;
    // "Beyond" spans x 500 to 600, clear of Pit's 0 to 200, so no path leads there from the boss.
    Region* beyond = World::Get().AddRegion(
        std::make_unique<Region>("Beyond", Vec3(500, 0, 0), Vec3(600, 50, 100)));
    auto* bound = Place<TyphonChained>("Records/Boss/BoundChains.dbr", 50, 50);
    auto* controller = Objects().GetObject<ControllerTyphonChained>(bound->GetControllerId());
    ASSERT_NE(controller, nullptr);
    controller->InitialUpdate();
    // These two steps bring the controller to WaitToWalk, the only state that accepts the walk.
    controller->QuestCommandPlayAnimation(AnimationSet_Type::Chat, false, false);
    controller->HandleEvent(Name::Create("End"));
    controller->QuestCommandWalk(0, WorldVec3(beyond, Vec3(20, 0, 20)), false);
    EXPECT_FALSE(bound->IsMoving());
    // Exactly one completion is heard, even though the boss never moved.
    EXPECT_EQ(ear.heard, 1);
}

TEST_F(ChainedAndOrmenos, ALostSickleStaysLostAcrossASaveWithoutASecondBlast) {
    auto* ormenos = Place<Ormenos>("Records/Boss/Ormenos.dbr", 50, 50);
    auto* controller = Objects().GetObject<ControllerOrmenos>(ormenos->GetControllerId());
    ASSERT_NE(controller, nullptr);
    controller->InitialUpdate();
    EXPECT_FALSE(ormenos->IsSickleGone());
    // Nothing in either hand: the flag is still set and the boss idles.
    ormenos->UnequipAndExplodeSickle(true);
    EXPECT_TRUE(ormenos->IsSickleGone());
    // The first loss of the sickle spawns exactly one Blast.
    EXPECT_EQ(Count("Records/Boss/Blast.dbr"), 1u);
    EXPECT_STREQ(controller->GetExecutingStateName(), "Idle");

    // The saved state is restored into a second, fresh Ormenos at (60,50).
    BinaryWriter writer;
    ormenos->SaveState(writer);
    auto* restored = Place<Ormenos>("Records/Boss/Ormenos.dbr", 60, 50);
    BinaryReader reader(writer.GetBuffer());
    restored->RestoreState(reader);
    EXPECT_TRUE(restored->IsSickleGone());
    // Restoring sets the flag without spawning a Blast, so the count stays at 1.
    EXPECT_EQ(Count("Records/Boss/Blast.dbr"), 1u);

    // A state cut before the word keeps the sickle.
    auto* cut = Place<Ormenos>("Records/Boss/Ormenos.dbr", 70, 50);
    std::vector<std::uint8_t> bytes = writer.GetBuffer();
    // Dropping the last four bytes removes the final saved word; restoring that shorter state
    // leaves the flag at its default of false.
    bytes.resize(bytes.size() - 4);
    BinaryReader shortReader(std::move(bytes));
    cut->RestoreState(shortReader);
    EXPECT_FALSE(cut->IsSickleGone());
}

TEST_F(ChainedAndOrmenos, ASickleLostInDeathLeavesOrmenosToItsDeath) {
    auto* ormenos = Place<Ormenos>("Records/Boss/Ormenos.dbr", 50, 50);
    auto* controller = Objects().GetObject<ControllerOrmenos>(ormenos->GetControllerId());
    ASSERT_NE(controller, nullptr);
    controller->InitialUpdate();
    // KillMe moves the controller into a dying state, whose name is kept to compare against later.
    controller->KillMe();
    const std::string dying = controller->GetExecutingStateName();
    ASSERT_NE(dying, "Idle");
    ormenos->UnequipAndExplodeSickle(true);
    EXPECT_TRUE(ormenos->IsSickleGone());
    // Losing the sickle after death does not pull the controller back to Idle.
    EXPECT_EQ(controller->GetExecutingStateName(), dying);
}

}  // namespace chainedboss
}  // namespace GAME::test
