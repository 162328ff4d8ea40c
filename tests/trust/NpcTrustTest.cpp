// Talking to a non-player character over the network: the server runs a client's talk only for
// its own player standing at the NPC, and an item the NPC gives is made by the server alone and
// reaches every machine as the same item.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/ai/monster/ControllerMonster.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/net/packets/CharacterActionPackets.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/actions/RewardActions.h"
#include "characters/CharacterActionTestSupport.h"
#include "support/NetTestGame.h"
#include "support/QuestText.h"
#include "trust/TrustTestSupport.h"

namespace GAME::test {
namespace {

constexpr std::uint32_t kNearNpc = 0x0A800001;
constexpr std::uint32_t kFarNpc = 0x0A800002;
constexpr std::uint32_t kPet = 0x0A800003;  // the hostile player's, sent to the far NPC
constexpr const char* kPebble = "Records/Items/Pebble.dbr";

class NpcTrust : public ::testing::Test {
protected:
    NpcTrust() : game(2) {
        game.StartEach([&] {
            MakeLivingCharacter(kHostile, 10, 10);
            MakeLivingCharacter(kHonest, 20, 10);
            test::SetMasterId(*MakeLivingCharacter(kPet, 149, 10), kHostile);
            // The level's NPCs, and what a quest set them to give, alike on every machine.
            Place(kNearNpc, 12)->SetDispenseItem(kHostile, kPebble);
            Place(kFarNpc, 150)->SetDispenseItem(kHostile, kPebble);
        });
    }
    ~NpcTrust() override { game.OnEach(ShutdownObjects); }

    static Npc* Place(std::uint32_t id, float x) {
        auto* npc =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<Npc>("Records/Npcs/Giver.dbr", id);
        World::Get().AddEntity(
            npc, WorldCoords(MakeActionRegion(), Coords::FromOrigin(Vec3(x, 0, 10))), false);
        npc->InitialUpdate();
        return npc;
    }
    // The hostile client talks for a character, as it pleases.
    void Engage(std::uint32_t character, std::uint32_t npc) {
        EngageNpcPacket packet;
        packet.character = character;
        packet.targetId = npc;
        ON_MACHINE(game.Client(0)) {
            gEngine->GetNetworkConnectionManager()->SendToServer(&packet);
        }
        game.Pump();
    }

    static std::vector<std::uint32_t> BagOf(TestMachine& tm, std::uint32_t player) {
        MachineScope scope(tm.machine());
        return Singleton<ObjectManager>::Get()
            .GetObject<Player>(player)
            ->GetInventory()
            .GetInventoryItems();
    }

    // Each of `machines` loads a quest of the one action.
    static void LoadQuestOn(const std::vector<TestMachine*>& machines, const std::string& action) {
        for (TestMachine* tm : machines)
            ON_MACHINE(*tm) {
                ASSERT_NE(
                    QuestRepository::Get()->LoadQuest("Quests/Q.quest", OneActionQuest(action)),
                    nullptr);
            }
    }

    // The server made one pebble into the player's bag, and the client's bag holds the same.
    void ExpectOnePebbleIn(std::uint32_t player) {
        game.Pump();
        const std::vector<std::uint32_t> made = BagOf(game.Server(), player);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(ItemsOn(game.Server())[made[0]], kPebble);
        EXPECT_EQ(BagOf(game.Client(1), player), made);
    }

    NetTestGame game;
};

TEST_F(NpcTrust, OnlyItsOwnPlayerAtTheNpcTalksAndTheServersItemReachesEveryone) {
    const std::map<std::uint32_t, std::string> before = ItemsOn(game.Server());
    struct Case {
        std::uint32_t character;
        std::uint32_t npc;
        const char* log;
    } refused[] = {{kHonest, kNearNpc, "not the sender's character"},
                   {kHostile, kFarNpc, "the NPC is out of reach"},
                   {kPet, kFarNpc, "the server drives a pet"},
                   {kHostile, kHostile, "the NPC is out of reach"}};
    for (const Case& c : refused) {
        game.Server().ClearLog();
        ON_MACHINE(game.Server()) {
            gEngine->AdvanceGameTime(NetFaultLog::kWindowMs);  // each refusal gets its line
        }
        Engage(c.character, c.npc);
        EXPECT_EQ(game.Server().CountLog(c.log), 1) << c.log;
        EXPECT_EQ(ItemsOn(game.Server()), before) << c.log;
    }

    Engage(kHostile, kNearNpc);
    const std::map<std::uint32_t, std::string> after = ItemsOn(game.Server());
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(ItemsOn(game.Client(0)), after);
    EXPECT_EQ(ItemsOn(game.Client(1)), after);
    // Talking again mints nothing more.
    OnMachine(game.Client(0), [&] { gEngine->AdvanceGameTime(2000); });
    Engage(kHostile, kNearNpc);
    EXPECT_EQ(ItemsOn(game.Server()), after);
}

// Only the client ran its own quest that set the NPC to give its player an item: the server makes
// it when that player talks, into the player's bag on every machine.
TEST_F(NpcTrust, AnItemTheClientsOwnQuestSetReachesItsPlayer) {
    const std::uint32_t player = PlayerId(2, 0x33);
    JoinPlayer(game, 2, player, 4, {}, true);
    LoadQuestOn({&game.Server()}, R"({"name": "Action_DispenseItemFromNpc"},)"
                                  R"( {"item[0]": "Records/Items/Pebble.dbr"})");
    ON_MACHINE(game.Client(1)) {
        auto* npc = Singleton<ObjectManager>::Get().GetObject<Npc>(kNearNpc);
        npc->SetDispenseItem(player, kPebble);
        npc->OnPlayerInteract(player, false, false);
    }
    ExpectOnePebbleIn(player);
}

// The server refused the client's first ask (no quest of its own gave the item yet): the client
// still has the item to ask for, asks once more when the answer is overdue, and not again after.
TEST_F(NpcTrust, AnItemTheServerRefusedIsAskedForAgainOnce) {
    const std::uint32_t player = PlayerId(2, 0x33);
    JoinPlayer(game, 2, player, 4, {}, true);
    const auto talk = [&](std::uint64_t waitMs, int times) {
        ON_MACHINE(game.Client(1)) {
            gEngine->AdvanceGameTime(waitMs);
            auto* npc = Singleton<ObjectManager>::Get().GetObject<Npc>(kNearNpc);
            for (int i = 0; i < times; ++i)
                npc->OnPlayerInteract(player, false, false);
        }
        game.Pump();
    };
    ON_MACHINE(game.Client(1)) {
        Singleton<ObjectManager>::Get().GetObject<Npc>(kNearNpc)->SetDispenseItem(player, kPebble);
    }
    talk(0, 1);
    ASSERT_TRUE(BagOf(game.Server(), player).empty());
    LoadQuestOn({&game.Server()}, R"({"name": "Action_DispenseItemFromNpc"},)"
                                  R"( {"item[0]": "Records/Items/Pebble.dbr"})");
    talk(Npc::kDispenseAskAgainMs, 2);
    talk(Npc::kDispenseAskAgainMs, 1);
    ExpectOnePebbleIn(player);
}

// Only the client's own quest drops an item from an NPC: the server makes it for the client's
// player, into its bag on every machine.
TEST_F(NpcTrust, AnItemTheClientsOwnQuestDropsReachesItsPlayer) {
    constexpr std::uint32_t kDropper = 0x0A800004;
    const std::uint32_t player = PlayerId(2, 0x33);
    JoinPlayer(game, 2, player, 4, {}, true);
    LoadQuestOn({&game.Server(), &game.Client(1)}, R"({"name": "Action_DropItemFromNpc"},)"
                                                   R"( {"npc": "Records/Npcs/Giver.dbr"},)"
                                                   R"( {"item[0]": "Records/Items/Pebble.dbr"})");
    game.OnEach([&] { Place(kDropper, 14); });
    ON_MACHINE(game.Client(1)) {
        FindQuestAction([](TriggerAction&) { return true; })->Fire(0, false);
    }
    ExpectOnePebbleIn(player);
}

// Only the server's brain of a monster holds the treasure a quest sets it: the other machines'
// counters hand out the same next ids as the server's after it.
TEST_F(NpcTrust, AQuestsTreasureOnAMonsterLeavesTheIdCountersInStep) {
    constexpr std::uint32_t kWolf = 0x0A800005;
    LoadQuestOn(game.Machines(), R"({"name": "Action_DispenseItemFromNpc"},)"
                                 R"( {"npc": "Records/Monsters/Wolf.dbr"},)"
                                 R"( {"item[0]": "Records/Test/Treasure.dbr"})");
    for (TestMachine* tm : game.Machines())
        ON_MACHINE(*tm) {
            ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Test/Treasure.dbr",
                                                                       R"({"Class": "Proxy"})"));
            auto* wolf = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(
                "Records/Monsters/Wolf.dbr", kWolf);
            World::Get().AddEntity(
                wolf, WorldCoords(MakeActionRegion(), Coords::FromOrigin(Vec3(30, 0, 10))), false);
            wolf->InitialUpdate();
        }
    // The fixture's machines start apart: the step each takes is compared.
    const auto before =
        game.OnEach([] { return Singleton<ObjectManager>::Get().CreateObjectID(); });
    ON_MACHINE(game.Server()) {
        FindQuestAction([](TriggerAction&) { return true; })->Fire(0, false);
        const Monster* wolf = Singleton<ObjectManager>::Get().GetObject<Monster>(kWolf);
        ASSERT_NE(wolf->GetMonsterController()->GetTreasureProxy(), nullptr);
    }
    game.Pump();
    std::size_t i = 0;
    const auto step =
        game.OnEach([&] { return Singleton<ObjectManager>::Get().CreateObjectID() - before[i++]; });
    EXPECT_EQ(step, std::vector<std::uint32_t>(3, 1u));
}

}  // namespace
}  // namespace GAME::test
