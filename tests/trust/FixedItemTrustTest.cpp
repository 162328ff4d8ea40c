// Chests over the network: the server decides. A client's state change is no more than a use
// request of its own player standing at the chest, a locked chest stays shut, a client cannot
// name the targets of a chest's skill, and the loot the server drops reaches every machine as
// the same items under the same ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/packets/CharacterActionPackets.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/quests/QuestRepository.h"
#include "Game/world/fixeditems/FixedItemContainer.h"
#include "Game/world/strategic/StrategicMovementKinds.h"
#include "players/PlayersTestSupport.h"
#include "support/NetTestGame.h"
#include "support/QuestText.h"
#include "trust/TrustTestSupport.h"

namespace GAME::test {
namespace {

// Placed ids far from those the object manager hands out (the chests' own parts take those).
constexpr std::uint32_t kChest = 0x0A000001;
constexpr std::uint32_t kLocked = 0x0A000002;
constexpr std::uint32_t kTrap = 0x0A000003;
constexpr std::uint32_t kFarChest = 0x0A000004;
constexpr std::uint32_t kDoor = 0x0A000005;
constexpr std::uint32_t kFarDoor = 0x0A000006;
constexpr std::uint32_t kRespawnShrine = 0x0A000007;
constexpr std::uint32_t kFarRespawnShrine = 0x0A000008;
constexpr std::uint32_t kArmedTrap = 0x0A00000A;

class FixedItemTrust : public ::testing::Test {
protected:
    FixedItemTrust() : game(2) {
        game.StartEach([&] {
            // Every machine places the level's chests under the same ids.
            Place("Records/Fixed/Chest.dbr", kChest, Vec3());
            Place("Records/Fixed/LockedChest.dbr", kLocked, Vec3());
            Place("Records/Fixed/TrapChest.dbr", kTrap, Vec3());
            Place("Records/Fixed/Chest.dbr", kFarChest, Vec3(50.0f, 0.0f, 0.0f));
            Place("Records/Fixed/Door.dbr", kDoor, Vec3(0.0f, 0.0f, -3.0f));
            Place("Records/Fixed/Door.dbr", kFarDoor, Vec3(0.0f, 0.0f, 60.0f));
            Place("Records/Fixed/RespawnShrine.dbr", kRespawnShrine, Vec3());
            Place("Records/Fixed/RespawnShrine.dbr", kFarRespawnShrine, Vec3(70.0f, 0.0f, 0.0f));
        });
        for (int host = 0; host <= 2; ++host)
            Join(host);
    }
    ~FixedItemTrust() override { game.OnEach(ShutdownObjects); }

    static void Place(const char* record, std::uint32_t id, const Vec3& where) {
        auto* chest = Singleton<ObjectManager>::Get().CreateObjectFromFile<Actor>(record, id);
        ASSERT_NE(chest, nullptr);
        chest->SetUniqueId(UniqueId(id, 0, 0, 1));
        World& world = World::Get();
        Region* region = world.GetRegion("Vale");
        if (!region)
            region = world.AddRegion(std::make_unique<Region>("Vale"));
        world.AddEntity(chest, WorldCoords(region, Coords::FromOrigin(where)), true);
        chest->InitialUpdate();
    }
    static std::uint32_t IdOf(int host) { return PlayerId(host, 0x300 + host); }
    void Join(int host) { JoinPlayer(game, host, IdOf(host), 4, {}, true); }
    // A client, the hostile one (host 1) unless named, sends the packet as it is.
    void SendFromHostile(NetPacket& packet, int host = 1) {
        ON_MACHINE(game.Client(host - 1)) {
            gEngine->GetNetworkConnectionManager()->SendToServer(&packet);
        }
        game.Pump();
    }
    void HostileStateChange(std::uint32_t chest, std::uint32_t state, int host = 1) {
        FixedItemStateChangeConfigCmdPacket packet;
        packet.parent = chest;
        packet.state = state;
        packet.instigator = IdOf(host);
        packet.doSound = true;
        SendFromHostile(packet, host);
    }
    // A chest whose skill releases a monster wearing a sword, placed last (an id the chests
    // placed before hand out is not taken from under its skill).
    void PlaceArmedTrap() {
        for (TestMachine* tm : game.Machines())
            ON_MACHINE(*tm) {
                RecordDatabase& records = Singleton<RecordDatabase>::Get();
                ASSERT_TRUE(
                    records.AddRecordText("Records/Fixed/ArmedWolf.dbr",
                                          R"({"Class": "Monster", "chanceToEquipRightHand": 100.0,
                        "lootRightHandItem1": "Records/Items/EpicSword.dbr",
                        "chanceToEquipRightHandItem1": 1})"));
                ASSERT_TRUE(records.AddRecordText("Records/Fixed/ArmedTrapSkill.dbr",
                                                  R"({"Class": "FixedItemSkill_SpawnMonster",
                        "monsterName": "Records/Fixed/ArmedWolf.dbr"})"));
                ASSERT_TRUE(records.AddRecordText("Records/Fixed/ArmedTrap.dbr",
                                                  R"({"Class": "FixedItemContainer",
                        "skillName": "Records/Fixed/ArmedTrapSkill.dbr"})"));
                Place("Records/Fixed/ArmedTrap.dbr", kArmedTrap, Vec3());
            }
    }
    // The opened trap's delay runs out on the server.
    void SpringArmedTrap() {
        ON_MACHINE(game.Server()) {
            Singleton<ObjectManager>::Get()
                .GetObject<FixedItem>(kArmedTrap)
                ->GetController()
                ->Update(1);
        }
        game.Pump();
    }
    // The state of a chest on every machine, server first.
    std::vector<FixedItem_State> StatesOf(std::uint32_t id) {
        std::vector<FixedItem_State> states;
        game.OnEach([&] {
            states.push_back(
                Singleton<ObjectManager>::Get().GetObject<FixedItem>(id)->GetCurrentState());
        });
        return states;
    }

    NetTestGame game;
};

using States = std::vector<FixedItem_State>;
constexpr FixedItem_State kClosed = FixedItemState_ContainerClosed;
constexpr FixedItem_State kOpen = FixedItemState_ContainerOpen;

TEST_F(FixedItemTrust, AClientsStateChangeIsOnlyAUseAndTheLockedChestStaysShut) {
    struct Case {
        std::uint32_t chest;
        States after;
        const char* log;
    };
    // In order: the locked chest refuses the use; one out of reach is refused; an unlocked one
    // at hand opens on every machine, as the server decided.
    for (const Case& c : {Case{kLocked, {kClosed, kClosed, kClosed}, "taken as a use"},
                          Case{kFarChest, {kClosed, kClosed, kClosed}, "decide: refused"},
                          Case{kChest, {kOpen, kOpen, kOpen}, "taken as a use"}}) {
        game.Server().ClearLog();
        HostileStateChange(c.chest, kOpen);
        EXPECT_EQ(StatesOf(c.chest), c.after) << c.chest;
        EXPECT_EQ(game.Server().CountLog(c.log), 1) << c.chest;
    }
    // A client cannot close what the server opened either.
    HostileStateChange(kChest, kClosed);
    EXPECT_EQ(StatesOf(kChest), (States{kOpen, kOpen, kOpen}));
}

TEST_F(FixedItemTrust, AClientOpensADoorOnlyAsAUseAtItAndEveryMachineSeesTheSame) {
    constexpr FixedItem_State kDoorClosed = FixedItemState_DoorClosed;
    constexpr FixedItem_State kDoorOpen = FixedItemState_DoorOpen;
    HostileStateChange(kFarDoor, kDoorOpen);
    EXPECT_EQ(StatesOf(kFarDoor), (States{kDoorClosed, kDoorClosed, kDoorClosed}));
    // Held open for good is the quests' choice, not a client's: at hand it is only a use.
    HostileStateChange(kDoor, FixedItemState_DoorOpenNoAutoClose);
    EXPECT_EQ(StatesOf(kDoor), (States{kDoorOpen, kDoorOpen, kDoorOpen}));
    game.OnEach([&] {
        EXPECT_FALSE(
            Singleton<ObjectManager>::Get().GetObject<FixedItem>(kDoor)->GetPathObstacleCount());
    });
}

TEST_F(FixedItemTrust, ADoorsWayOpensOnEveryMachineAsTheyMeet) {
    game.OnEach(
        [] { Singleton<ObjectManager>::Get().GetObject<FixedItem>(kDoor)->CreatePathObstacle(); });
    // The server's brains later in the step weigh the way as their copies do when the moves
    // they send arrive: still shut.
    ON_MACHINE(game.Server()) {
        auto* door = Singleton<ObjectManager>::Get().GetObject<FixedItem>(kDoor);
        door->RequestToUse(IdOf(1));
        FrameStrikes::Get().RunHeld();
        EXPECT_EQ(door->GetCurrentState(), FixedItemState_DoorOpen);
        EXPECT_EQ(door->GetPathObstacleCount(), 1u);
    }
    // The state arrives at one meeting, the way opens at the next, everywhere.
    game.Pump();
    game.Pump();
    game.OnEach([&] {
        EXPECT_EQ(
            Singleton<ObjectManager>::Get().GetObject<FixedItem>(kDoor)->GetPathObstacleCount(),
            0u);
    });
}

TEST_F(FixedItemTrust, AClientCannotHealWithARespawnShrine) {
    ON_MACHINE(game.Server()) {
        test::SetLife(*Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1)), 10.0f, 100.0f);
    }
    StrategicMovementTargetConfigCmdPacket packet;
    packet.parent = kRespawnShrine;
    packet.targets = std::vector<unsigned int>{IdOf(1)};
    SendFromHostile(packet);
    ON_MACHINE(game.Server()) {
        EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1))->GetCurrentLife(),
                  10.0f);
    }
    EXPECT_EQ(game.Server().CountLog("refused StrategicMovementTargetConfigCmdPacket from host 1"),
              1);
}

TEST_F(FixedItemTrust, AClientBindsOnlyTheRespawnShrineItsPlayerStandsAt) {
    // Where the server has the hostile player come back.
    const auto boundTo = [this] {
        return OnMachine(game.Server(), [] {
            return Singleton<ObjectManager>::Get()
                .GetObject<Player>(IdOf(1))
                ->GetCurrentRespawnPoint()
                .GetWord(0);
        });
    };
    for (const auto& [shrine, bound, refused] :
         {std::tuple{kFarRespawnShrine, 0u, 1}, std::tuple{kRespawnShrine, kRespawnShrine, 0}}) {
        game.Server().ClearLog();
        UseItemPacket packet;
        packet.character = IdOf(1);
        packet.itemId = shrine;
        SendFromHostile(packet);
        EXPECT_EQ(boundTo(), bound) << shrine;
        EXPECT_EQ(game.Server().CountLog("the shrine is out of reach"), refused) << shrine;
    }
}

TEST_F(FixedItemTrust, TheServersLootReachesEveryMachineAsTheSameItems) {
    const std::map<std::uint32_t, std::string> before = ItemsOn(game.Client(1));
    HostileStateChange(kChest, kOpen);
    ON_MACHINE(game.Server()) {
        Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest)->AnimationCallback(
            0, Name::Create("lootGen"));
    }
    // The same event on a client decides nothing there.
    ON_MACHINE(game.Client(1)) {
        Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest)->AnimationCallback(
            0, Name::Create("lootGen"));
    }
    game.Pump();
    const std::map<std::uint32_t, std::string> onServer = ItemsOn(game.Server());
    // Gold and the party item at least (the rings come in twos, or not at all).
    EXPECT_GE(onServer.size(), before.size() + 2);
    EXPECT_EQ(ItemsOn(game.Client(0)), onServer);
    EXPECT_EQ(ItemsOn(game.Client(1)), onServer);
}

TEST_F(FixedItemTrust, AClientCannotNameTheTargetsOfAChestsSkill) {
    // A trapped chest's skill releases a monster under each id it is given: from a client, ids
    // of its choosing would make monsters on the server.
    FixedItemSkillTargetConfigCmdPacket packet;
    packet.parent = kTrap;
    packet.primaryTarget = IdOf(2);
    packet.targets = std::vector<unsigned int>{0x7777};
    SendFromHostile(packet);
    game.OnEach([&] { EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject(0x7777), nullptr); });
    EXPECT_EQ(game.Server().CountLog("refused FixedItemSkillTargetConfigCmdPacket from host 1"), 1);
}

TEST_F(FixedItemTrust, ATrappedChestsMonsterWearsTheSameLootOnEveryMachine) {
    // Made on every machine after the level loaded: a copy without the server's sword would
    // strike otherwise there.
    PlaceArmedTrap();
    HostileStateChange(kArmedTrap, kOpen);
    SpringArmedTrap();
    // Each machine's monsters, by id, and the items they wear (this harness's machines number
    // their own objects apart).
    const auto worn = [](TestMachine& tm) {
        std::map<std::uint32_t, std::vector<std::string>> items;
        ON_MACHINE(tm) {
            ObjectManager& objects = Singleton<ObjectManager>::Get();
            for (const std::uint32_t id : objects.GetObjectIds())
                if (const Monster* monster = objects.GetObject<Monster>(id))
                    for (const EquipManagerContainer& entry :
                         monster->GetEquipManager().GetAttachedItems())
                        items[id].push_back(objects.GetObject<Item>(entry.itemId)->GetObjectName());
        }
        return items;
    };
    const std::map<std::uint32_t, std::vector<std::string>> onServer = worn(game.Server());
    ASSERT_EQ(onServer.size(), 1u);
    EXPECT_EQ(worn(game.Client(0)), onServer);
    EXPECT_EQ(worn(game.Client(1)), onServer);
}

TEST_F(FixedItemTrust, ATrappedChestsMonsterComesEverywhereThoughItsToucherLeft) {
    PlaceArmedTrap();
    HostileStateChange(kArmedTrap, kOpen);
    // The toucher's machine leaves before the delay runs out: its player is taken out elsewhere.
    for (TestMachine* tm : {&game.Server(), &game.Client(1)})
        ON_MACHINE(*tm) {
            auto* gone = Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1));
            World::Get().RemoveEntity(gone);
            Singleton<ObjectManager>::Get().DestroyObjectEx(gone, __FILE__, __LINE__);
        }
    SpringArmedTrap();
    for (TestMachine* tm : {&game.Server(), &game.Client(1)})
        ON_MACHINE(*tm) {
            ObjectManager& objects = Singleton<ObjectManager>::Get();
            const std::vector<std::uint32_t> ids = objects.GetObjectIds();
            EXPECT_EQ(std::count_if(ids.begin(), ids.end(),
                                    [&](std::uint32_t id) {
                                        return objects.GetObject<Monster>(id) != nullptr;
                                    }),
                      1);
        }
}

TEST_F(FixedItemTrust, APetSentAheadUsesNoFixedItemForItsPlayer) {
    // The hostile player's pet stands at the far chest; the player does not.
    constexpr std::uint32_t kPet = 0x0A000010;
    game.OnEach([&] {
        auto* pet = Singleton<ObjectManager>::Get().CreateObject<Character>(kPet);
        test::SetLife(*pet, 80.0f, 100.0f);
        test::SetMasterId(*pet, IdOf(1));
        World::Get().AddEntity(pet,
                               WorldCoords(World::Get().GetRegion("Vale"),
                                           Coords::FromOrigin(Vec3(50.0f, 0.0f, 0.0f))),
                               true);
    });
    UseItemPacket packet;
    packet.character = kPet;
    packet.itemId = kFarChest;
    SendFromHostile(packet);
    EXPECT_EQ(StatesOf(kFarChest), (States{kClosed, kClosed, kClosed}));
}

TEST_F(FixedItemTrust, AClientCannotClaimAFixedItemsRewardByNamingIt) {
    // A shrine pays only those its use on the server picks, never a client naming it from afar.
    constexpr std::uint32_t kGoldShrine = 0x0A000009;
    for (TestMachine* tm : game.Machines())
        ON_MACHINE(*tm) {
            ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
                "Records/Fixed/GoldShrine.dbr",
                R"({"Class": "FixedItemShrine", "bonusGoldPoints": 40})"));
            Place("Records/Fixed/GoldShrine.dbr", kGoldShrine, Vec3(80.0f, 0.0f, 0.0f));
        }
    Bonus claim;
    claim.gold = 40;
    claim.sourceId = kGoldShrine;
    game.FromClient(0, [&](auto& net) { net.HandleBonusToServer(claim, WorldVec3(), IdOf(1)); });
    for (TestMachine* tm : {&game.Server(), &game.Client(0)})
        ON_MACHINE(*tm) {
            EXPECT_EQ(Singleton<ObjectManager>::Get().GetObject<Player>(IdOf(1))->GetMoney(), 0u);
        }
    EXPECT_EQ(game.Server().CountLog("refused HandleBonusToServer from host 1"), 1);
}

constexpr const char* kChestPebble = "Records/Items/Pebble.dbr";

// The server's quest sets the chest's per-member drop to a pebble.
void LoadPebbleChestQuest(NetTestGame& game) {
    ON_MACHINE(game.Server()) {
        ASSERT_NE(
            QuestRepository::Get()->LoadQuest(
                "Quests/Q.quest", OneActionQuest(R"({"name": "Action_DispenseItemFromChest"},)"
                                                 R"( {"chest": "Records/Fixed/Chest.dbr"},)"
                                                 R"( {"item[0]": "Records/Items/Pebble.dbr"})")),
            nullptr);
    }
}

// Only the client ran its own quest that set the chest's drop; the server makes it, for the
// client's player, when that player opens the chest, and for nothing else a client names.
TEST_F(FixedItemTrust, ADropTheClientsOwnQuestSetReachesItsPlayerFromTheServer) {
    LoadPebbleChestQuest(game);
    auto bag = [](TestMachine& tm, int host) {
        std::map<std::uint32_t, std::string> items;
        ON_MACHINE(tm) {
            ObjectManager& objects = Singleton<ObjectManager>::Get();
            for (std::uint32_t id :
                 objects.GetObject<Player>(IdOf(host))->GetInventory().GetInventoryItems())
                items[id] = objects.GetObject<Item>(id)->GetObjectName();
        }
        return items;
    };
    // The chest's own drop is no quest's, so a client cannot ask for it.
    ItemReplicaInfo own;
    own.baseName = "Records/Loot/ItemA.dbr";
    game.FromClient(0, [&](auto& net) { net.CreateItem(IdOf(1), WorldCoords(), own, nullptr); });
    EXPECT_TRUE(bag(game.Server(), 1).empty());
    EXPECT_EQ(game.Server().CountLog("refused CreateItem (no quest gives it) from host 1"), 1);

    ON_MACHINE(game.Client(1)) {
        ItemReplicaInfo drop;
        drop.baseName = kChestPebble;
        Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest)->SetDropPerPartyMemberItem(
            drop);
    }
    HostileStateChange(kChest, kOpen, 2);
    const std::map<std::uint32_t, std::string> made = bag(game.Server(), 2);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->second, kChestPebble);
    EXPECT_EQ(bag(game.Client(1), 2), made);
}

// Both the server's copy of the quest and the client's set the chest's drop: the server's chest
// drops one for each member of the opener's party, the client's among them, and the client's ask
// for its share makes no second.
TEST_F(FixedItemTrust, AQuestDropBothCopiesSetComesOncePerMember) {
    LoadPebbleChestQuest(game);
    ItemReplicaInfo drop;
    drop.baseName = kChestPebble;
    for (TestMachine* tm : {&game.Server(), &game.Client(1)})
        ON_MACHINE(*tm) {
            Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest)->SetDropPerPartyMemberItem(
                drop);
        }
    HostileStateChange(kChest, kOpen, 2);
    ON_MACHINE(game.Server()) {
        Singleton<ObjectManager>::Get().GetObject<FixedItem>(kChest)->AnimationCallback(
            0, Name::Create("lootGen"));
    }
    game.Pump();
    for (TestMachine* tm : {&game.Server(), &game.Client(1)}) {
        const std::map<std::uint32_t, std::string> items = ItemsOn(*tm);
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [](const auto& item) { return item.second == kChestPebble; }),
                  1);
    }
}

}  // namespace
}  // namespace GAME::test
