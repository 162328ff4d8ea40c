// Doors, shrines, portals and quest objects on the machine that owns the game state: what a use
// does to each, what a closed door does to paths, and the phases of a shrine and of a player
// portal the game engine stops knowing.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Engine.h"
#include "Engine/anim/AnimationLibrary.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/world/InstanceGroupManager.h"
#include "Engine/world/UniqueIdMap.h"
#include "Engine/world/World.h"
#include "Game/core/ActivityManager.h"
#include "Game/core/GameEngine.h"
#include "Game/core/activities/TeleportConfirmActivity.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/world/fixeditems/FixedItemController.h"
#include "Game/world/fixeditems/FixedItemDoor.h"
#include "Game/world/fixeditems/FixedItemShrine.h"
#include "Game/world/fixeditems/FixedItemTeleport.h"
#include "players/PlayersTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The user's id, passed as the requester of every use.
constexpr std::uint32_t kWalker = PlayerId(0, 0x321);

// Builds the region "Vale" and a level 4 user standing two units along +z from the origin, where
// every item is placed.
class DoorsAndShrines : public ::testing::Test {
protected:
    DoorsAndShrines() {
        region = World::Get().AddRegion(std::make_unique<Region>("Vale"));
        user = MakePlayer(kWalker, L"Walker", 4);
        Put(user, Vec3(0.0f, 0.0f, 2.0f));
        user->InitialUpdate();
    }

    // Creates the item from its record, or returns null. A saved state, when given, is restored
    // before the item enters the world and gets its initial update, so that update starts from the
    // restored state.
    template <class T>
    T* Make(const char* record, const BinaryWriter* saved = nullptr) {
        auto* item = Singleton<ObjectManager>::Get().CreateObjectFromFile<T>(record);
        if (!item)
            return nullptr;
        if (saved) {
            BinaryReader reader(saved->GetBuffer());
            item->RestoreState(reader);
        }
        World::Get().AddEntity(item, WorldCoords(region, Coords::Identity()), true);
        item->InitialUpdate();
        return item;
    }
    // Removes the entity before adding it, so the same call places a new entity and moves one
    // already in the world.
    void Put(Entity* entity, const Vec3& at) {
        World::Get().RemoveEntity(entity);
        World::Get().AddEntity(entity, WorldCoords(region, Coords::FromOrigin(at)), true);
    }

    TestMachine machine;
    RunningGame game;
    Region* region = nullptr;
    Player* user = nullptr;
};

TEST_F(DoorsAndShrines, AClosedDoorBlocksPathsAndAUseOpensAndClosesIt) {
    auto* door = Make<FixedItemDoor>("Records/Fixed/Door.dbr");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetCurrentState(), FixedItemState_DoorClosed);
    // A closed door gets one path obstacle. It is dropped when the door opens and returns when it
    // closes again, checked after each use.
    door->CreatePathObstacle();
    EXPECT_EQ(door->GetPathObstacleCount(), 1u);
    FixedItemController* controller = door->GetController();
    ASSERT_NE(controller, nullptr);
    // Two uses in a row: the first opens the door and the second closes it.
    for (const FixedItem_State expected : {FixedItemState_DoorOpen, FixedItemState_DoorClosed}) {
        door->RequestToUse(kWalker);
        controller->Update(0);  // without animations the controller follows the item
        EXPECT_EQ(door->GetCurrentState(), expected);
        EXPECT_EQ(door->GetPathObstacleCount(), expected == FixedItemState_DoorClosed ? 1u : 0u);
    }
}

TEST_F(DoorsAndShrines, AOneWayDoorOpensFromOneSideOnly) {
    struct Case {
        const char* record;
        float userZ;
        bool opens;
    };
    // Cases pair each door record with the user on the +z side (2) or the -z side (-2). The plain
    // one-way door opens only from +z, and the reverse one only from -z.
    for (const Case& c : {Case{"Records/Fixed/OneWayDoor.dbr", 2.0f, true},
                          Case{"Records/Fixed/OneWayDoor.dbr", -2.0f, false},
                          Case{"Records/Fixed/ReverseOneWayDoor.dbr", 2.0f, false},
                          Case{"Records/Fixed/ReverseOneWayDoor.dbr", -2.0f, true}}) {
        auto* door = Make<FixedItemDoor>(c.record);
        ASSERT_NE(door, nullptr);
        Put(user, Vec3(0.0f, 0.0f, c.userZ));
        // The state is read right after the request, without a controller update.
        door->RequestToUse(kWalker);
        EXPECT_EQ(door->GetCurrentState() == FixedItemState_DoorOpen, c.opens)
            << c.record << " from z " << c.userZ;
        // Each door is taken out of the world, so the next case's door stands alone at the origin.
        World::Get().RemoveEntity(door);
    }
}

TEST_F(DoorsAndShrines, AnOpenOnlyDoorOpensOnceAndShowsItsOpenMesh) {
    auto* door = Make<FixedItemDoorSwapping>("Records/Fixed/OpenOnlyDoor.dbr");
    ASSERT_NE(door, nullptr);
    // The door is of interest until it has been opened.
    EXPECT_TRUE(door->IsOfInterest());
    door->RequestToUse(kWalker);
    door->GetController()->Update(0);
    EXPECT_EQ(door->GetMeshInstance().GetMesh(), "Meshes/GateOpen.msh");
    EXPECT_FALSE(door->IsOfInterest());
    // A second use leaves the door open.
    door->RequestToUse(kWalker);
    door->GetController()->Update(0);
    EXPECT_EQ(door->GetCurrentState(), FixedItemState_DoorOpen);
}

TEST_F(DoorsAndShrines, AnAutoClosingDoorShutsWhenNobodyIsNearUnlessAQuestKeptItOpen) {
    auto* door = Make<FixedItemDoor>("Records/Fixed/AutoCloseDoor.dbr");
    ASSERT_NE(door, nullptr);
    door->RequestToUse(kWalker);
    door->GetController()->Update(0);
    // Auto-close leaves the door open while the user stands near it. After the user moves to x =
    // 30, the next controller update shuts it.
    EXPECT_EQ(door->GetCurrentState(), FixedItemState_DoorOpen);  // the user stands at it
    Put(user, Vec3(30.0f, 0.0f, 0.0f));
    door->GetController()->Update(0);
    EXPECT_EQ(door->GetCurrentState(), FixedItemState_DoorClosed);

    // Held open by a quest: no auto-close any more, also once saved and loaded.
    door->SetFixedItemState(FixedItemState_DoorOpenNoAutoClose, 0, false, true);
    door->GetController()->Update(0);
    EXPECT_EQ(door->GetCurrentState(), FixedItemState_DoorOpen);
    EXPECT_FALSE(door->IsAutoCloseEnabled());
    BinaryWriter saved;
    door->SaveState(saved);
    auto* restored = Make<FixedItemDoor>("Records/Fixed/AutoCloseDoor.dbr", &saved);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetCurrentState(), FixedItemState_DoorOpen);
    EXPECT_FALSE(restored->IsAutoCloseEnabled());
    restored->GetController()->Update(0);
    EXPECT_EQ(restored->GetCurrentState(), FixedItemState_DoorOpen);

    // A record refused whole takes its auto-close word with it: a state past the last (at 4),
    // a drop item's name longer than what is left (its length at 16).
    for (const std::size_t at : {4u, 16u}) {
        // Only one byte is changed to 0x80. The rest of the buffer is copied unchanged into a new
        // writer, so any refusal comes from that byte alone.
        std::vector<std::uint8_t> bytes = saved.GetBuffer();
        bytes[at] = 0x80;
        BinaryWriter refused;
        refused.WriteBytes(bytes.data(), bytes.size());
        // The refused state leaves the record's default, with auto-close enabled.
        EXPECT_TRUE(
            Make<FixedItemDoor>("Records/Fixed/AutoCloseDoor.dbr", &refused)->IsAutoCloseEnabled())
            << at;
    }
}

TEST_F(DoorsAndShrines, ARestoredStateOfAnotherKindLeavesTheItemAsPlacedAndUsable) {
    struct Case {
        const char* record;
        FixedItem_State saved;
        FixedItem_State placed;
        FixedItem_State used;
    };
    for (const Case& c : {Case{"Records/Fixed/Chest.dbr", FixedItemState_DoorOpen,
                               FixedItemState_ContainerClosed, FixedItemState_ContainerOpen},
                          Case{"Records/Fixed/Shrine.dbr", FixedItemState_ContainerOpen,
                               FixedItemState_ShrineIdle, FixedItemState_ShrineActive},
                          Case{"Records/Fixed/Door.dbr", FixedItemState_ShrineActive,
                               FixedItemState_DoorClosed, FixedItemState_DoorOpen}}) {
        // Writes the saved layout by hand: visibility, the state, a flag, an empty item replica
        // and the door's auto-close word. The state belongs to another kind of fixed item than the
        // record.
        BinaryWriter saved;
        saved.WriteBool(true);  // visible
        saved.WriteUInt32(c.saved);
        saved.WriteBool(false);
        ItemReplicaInfo().SaveState(saved);
        saved.WriteBool(false);  // a door's auto-close
        auto* item = Make<FixedItem>(c.record, &saved);
        ASSERT_NE(item, nullptr);
        // The foreign state is ignored: the item keeps the state it was placed in, and a use moves
        // it on as usual.
        EXPECT_EQ(item->GetCurrentState(), c.placed) << c.record;
        item->RequestToUse(kWalker);
        item->GetController()->Update(0);
        EXPECT_EQ(item->GetCurrentState(), c.used) << c.record;
    }
}

TEST_F(DoorsAndShrines, TheMovePointOfADoorIsOnTheUsersSide) {
    auto* door = Make<FixedItemDoor>("Records/Fixed/MeshDoor.dbr");
    ASSERT_NE(door, nullptr);
    // In front, the point lies on the user's side, standing distance away.
    const WorldVec3 front = door->GetMoveToPoint(kWalker);
    ASSERT_TRUE(front.IsValid());
    EXPECT_GT(front.local.z, 1.0f);
    // Without a user the door's own place.
    EXPECT_TRUE(door->GetMoveToPoint(0).IsValid());
}

TEST_F(DoorsAndShrines, AShrineGivesItsRewardWhileActiveThenRestsAndReturns) {
    auto* shrine = Make<FixedItemShrine>("Records/Fixed/Shrine.dbr");
    ASSERT_NE(shrine, nullptr);
    EXPECT_TRUE(shrine->IsOfInterest());
    // The cast relies on a shrine record making a shrine controller.
    auto* controller = static_cast<FixedItemShrineController*>(shrine->GetController());
    // No transition animation: the touch goes through 4 to 5 at once.
    shrine->RequestToUse(kWalker);
    EXPECT_EQ(shrine->GetCurrentState(), FixedItemState_ShrineActive);
    EXPECT_EQ(controller->GetActivator(), kWalker);
    EXPECT_FALSE(shrine->IsOfInterest());
    // A sample time of 0 samples on every update.
    const float before = user->GetCurrentLife();
    // Each 10 ms update raises the user's life, once and then again.
    controller->Update(10);
    const float once = user->GetCurrentLife();
    EXPECT_GT(once, before);
    controller->Update(10);
    EXPECT_GT(user->GetCurrentLife(), once);

    struct Step {
        int ms;
        FixedItem_State state;
    };
    // The two 10 ms updates plus 980 make 1000 ms in the active state, by which time the shrine is
    // dormant. Dormant then lasts through 1999 ms and turns idle at 2000.
    for (const Step& step :
         {Step{980, FixedItemState_ShrineDormant}, Step{1999, FixedItemState_ShrineDormant},
          Step{1, FixedItemState_ShrineIdle}}) {
        controller->Update(step.ms);
        EXPECT_EQ(shrine->GetCurrentState(), step.state) << step.ms;
    }
    // An idle shrine is of interest again.
    EXPECT_TRUE(shrine->IsOfInterest());
}

TEST_F(DoorsAndShrines, AShrineSavedInATransitionComesBackWhereItWasHeading) {
    // A 600 ms clip is registered and used for all three transitions, so each transition state
    // lasts beyond the moment it is set and can be saved while it runs.
    ASSERT_TRUE(Singleton<AnimationLibrary>::Get().AddTableText("shrine clips", R"({"clips": {
        "Test/ShrineTurn.anm": {"length": 600}}})"));
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Fixed/SlowShrine.dbr", R"({
        "Class": "FixedItemShrine", "idleToActiveAnimation": "Test/ShrineTurn.anm",
        "activeToDormantAnimation": "Test/ShrineTurn.anm",
        "dormantToIdleAnimation": "Test/ShrineTurn.anm"})"));
    struct Case {
        FixedItem_State saved;
        FixedItem_State restored;
    };
    for (const Case& c : {Case{FixedItemState_ShrineIdleToActive, FixedItemState_ShrineActive},
                          Case{FixedItemState_ShrineActiveToDormant, FixedItemState_ShrineDormant},
                          Case{FixedItemState_ShrineDormantToIdle, FixedItemState_ShrineIdle}}) {
        auto* shrine = Make<FixedItemShrine>("Records/Fixed/SlowShrine.dbr");
        shrine->SetFixedItemState(c.saved, 0, false, true);
        ASSERT_EQ(shrine->GetCurrentState(), c.saved);  // its clip still runs
        BinaryWriter saved;
        shrine->SaveState(saved);
        // Restoring a transition state puts the shrine in the state the transition leads to. Only
        // an idle result is of interest.
        auto* restored = Make<FixedItemShrine>("Records/Fixed/SlowShrine.dbr", &saved);
        EXPECT_EQ(restored->GetCurrentState(), c.restored) << c.saved;
        EXPECT_EQ(restored->IsOfInterest(), c.restored == FixedItemState_ShrineIdle) << c.saved;
    }
}

TEST_F(DoorsAndShrines, AShrinesRewardLandsOnNoCorpse) {
    auto* shrine = Make<FixedItemShrine>("Records/Fixed/Shrine.dbr");
    ASSERT_NE(shrine, nullptr);
    // Sampled alive, fallen before the reward lands (a blow run earlier at the meeting point):
    // life in a corpse would regenerate on its own machine alone.
    test::SetLife(*user, 0.0f, 100.0f);
    user->SetLifeState(Character_LifeState::Dead);
    shrine->UseOnTarget(kWalker, {kWalker});
    EXPECT_EQ(user->GetCurrentLife(), 0.0f);
}

TEST_F(DoorsAndShrines, AOneTimeShrineStaysDormantAndALockedOneRefuses) {
    auto* once = Make<FixedItemShrine>("Records/Fixed/OnceShrine.dbr");
    ASSERT_NE(once, nullptr);
    // Four 500 ms updates, 2000 ms in all.
    once->RequestToUse(kWalker);
    for (int i = 0; i < 4; ++i)
        once->GetController()->Update(500);
    EXPECT_EQ(once->GetCurrentState(), FixedItemState_ShrineDormant);

    auto* locked = Make<FixedItemShrine>("Records/Fixed/LockedShrine.dbr");
    ASSERT_NE(locked, nullptr);
    // The locked shrine refuses the use and stays idle.
    locked->RequestToUse(kWalker);
    EXPECT_EQ(locked->GetCurrentState(), FixedItemState_ShrineIdle);
}

TEST_F(DoorsAndShrines, APlayerPortalLocksWhileUnknownUnlocksWhenKnownAgainAndThenDies) {
    auto* portal = Make<FixedItemTeleport>("Records/Fixed/Portal.dbr");
    ASSERT_NE(portal, nullptr);
    const std::uint32_t id = portal->GetObjectId();
    // Unknown to the game engine: locked at the first update; a frame of 0 ms still counts 1.
    portal->UpdateSelf(0);
    EXPECT_TRUE(portal->IsLocked());
    EXPECT_EQ(portal->GetValidationTime(), 1);
    // Known (no region: the hook makes no second object): unlocked again.
    gGameEngine->CreateFixedItemTeleportNetHook(WorldCoords(), kWalker, id, "");
    // Once the engine knows the portal again, the update unlocks it and resets the count to 0.
    portal->UpdateSelf(50);
    EXPECT_FALSE(portal->IsLocked());
    EXPECT_EQ(portal->GetValidationTime(), 0);
    // Forgotten: counted in steps of at most 100 ms, gone past 2000.
    gGameEngine->DestroyFixedItemTeleportNetHook(id);
    // Each 500 ms update adds at most 100: 20 × 100 = 2000, which leaves the portal still present.
    for (int i = 0; i < 20; ++i)
        portal->UpdateSelf(500);
    EXPECT_EQ(portal->GetValidationTime(), 2000);
    // The next update passes 2000 and destroys the portal.
    portal->UpdateSelf(500);
    EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(id), nullptr);
}

// A boat asks to sail to the other member of its first instance group; outside any group it
// only logs, and a first group of itself alone goes nowhere.
TEST_F(DoorsAndShrines, ABoatAsksToSailToTheOtherMemberOfItsFirstGroup) {
    gGameEngine->GetPlayerManagerClient()->SetMainPlayer(kWalker);
    // A static portal with a text tag. The tag is expected on the dialog raised when the boat
    // sails.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Fixed/Boat.dbr",
        R"({"Class": "FixedItemTeleport", "staticPortal": true, "textTag": "tagFerry"})"));
    auto* boat = Make<FixedItemTeleport>("Records/Fixed/Boat.dbr");
    auto* pier = Make<FixedItemTeleport>("Records/Fixed/Boat.dbr");
    ASSERT_TRUE(boat && pier);
    // Moving the pier gives it a distinct position, so the destination can be recognised.
    Put(pier, Vec3(40.0f, 0.0f, 7.0f));
    UniqueId ids[2];
    ASSERT_TRUE(ids[0].FromString("0000000b000000000000000000000001"));
    ASSERT_TRUE(ids[1].FromString("0000000b000000000000000000000002"));
    // Each end gets a unique id and is registered with its object id, so group members, which are
    // stored by unique id, resolve to the boat and the pier.
    for (int i = 0; i < 2; ++i) {
        FixedItemTeleport* end = i == 0 ? boat : pier;
        end->SetUniqueId(ids[i]);
        UniqueIdMap::Get().Add(ids[i], end->GetObjectId());
    }
    InstanceGroupManager& groups = *InstanceGroupManager::Get();
    // Collects every teleport confirmation among activity ids 1 to 63.
    const auto confirmations = [] {
        std::vector<TeleportConfirmActivity*> found;
        for (std::uint32_t id = 1; id < 64; ++id)
            if (auto* confirm =
                    dynamic_cast<TeleportConfirmActivity*>(ActivityManager::Get()->GetActivity(id)))
                found.push_back(confirm);
        return found;
    };
    // The members of each group in turn: 0 the boat, 1 the pier.
    const struct {
        std::vector<std::vector<int>> groups;
        bool sails;
    } cases[] = {{{}, false}, {{{0}, {1, 0}}, false}, {{{1, 0}, {0}}, true}};
    for (const auto& c : cases) {
        groups.ClearGroups();
        for (const auto& members : c.groups) {
            InstanceGroup* group =
                groups.AddGroup("G" + std::to_string(groups.GetNumGroups()), "Boat Route");
            for (int member : members)
                group->AddMember(ids[member]);
        }
        // Activities and the log are cleared, so each case counts only its own confirmation and
        // log line.
        ActivityManager::Get()->Clear();
        machine.ClearLog();
        boat->RequestToUse(kWalker);
        // The activities run once before the search for a confirmation.
        ActivityManager::Get()->Update(0);
        const auto found = confirmations();
        ASSERT_EQ(found.size(), c.sails ? 1u : 0u) << c.groups.size();
        EXPECT_EQ(machine.CountLog("not in a group with a destination"), c.groups.empty() ? 1 : 0);
        if (!c.sails)
            continue;
        // The destination is the pier's position, set earlier.
        EXPECT_EQ(found[0]->GetDestination().GetWorldPosition(), Vec3(40.0f, 0.0f, 7.0f));
        EXPECT_EQ(gGameEngine->GetDialogManager().GetDialogs().back().tag, "tagFerry");
    }
}

TEST_F(DoorsAndShrines, AQuestObjectIsOfInterestOnlyWhileLocked) {
    auto* object = Make<FixedItemQuestObject>("Records/Fixed/QuestObject.dbr");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsOfInterest());
    // Unlocking the quest object ends its interest.
    object->SetLock(false);
    EXPECT_FALSE(object->IsOfInterest());
}

}  // namespace
}  // namespace GAME::test
