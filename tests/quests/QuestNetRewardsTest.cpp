// Quest rewards in a network game: every machine runs its own player's quests, so a reward of one
// machine's copy reaches that machine's player only, and each player gets it once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/actions/RewardActions.h"
#include "players/PlayersTestSupport.h"
#include "support/NetTestGame.h"
#include "support/QuestText.h"

namespace GAME::test {
namespace {

std::uint32_t IdOf(int host) {
    return PlayerId(host, 0x300 + static_cast<std::uint32_t>(host));
}

int PebblesOf(std::uint32_t player) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    int count = 0;
    for (std::uint32_t id : objects.GetObject<Player>(player)->GetInventory().GetInventoryItems())
        if (const Item* item = objects.GetObject<Item>(id))
            count += item->GetObjectName() == "Records/Items/Pebble.dbr" ? 1 : 0;
    return count;
}

// A trigger satisfied by another player (one entering a volume, picking up an item, a party
// member's kill) names that player; its own machine's copy of the quest gives its item.
TEST(QuestNetRewards, AQuestItemGoesToThisMachinesPlayerAlone) {
    const std::string quest =
        OneActionQuest(R"({"name": "Action_GiveItem"}, {"item[0]": "Records/Items/Pebble.dbr"})");
    NetTestGame game(1);
    for (TestMachine* tm : game.Machines()) {
        MachineScope scope(tm->machine());
        InitializeObjects();
        game.TakeRole(*tm);
        ASSERT_NE(QuestRepository::Get()->LoadQuest("Quests/Q.quest", quest), nullptr);
    }
    for (int host : {0, 1})
        JoinPlayer(game, host, IdOf(host), 4, {}, true);
    for (int host : {0, 1})
        ON_MACHINE(game.Host(host)) {
            FindQuestAction([](TriggerAction&) { return true; })->Fire(IdOf(1), false);
        }
    for (int pump = 0; pump < 3; ++pump)
        game.Pump();
    OnMachine(game.Server(), [&] { EXPECT_EQ(PebblesOf(IdOf(1)), 1); });
    OnMachine(game.Client(0), [&] { EXPECT_EQ(PebblesOf(IdOf(1)), 1); });
    game.OnEach(ShutdownObjects);
}

}  // namespace
}  // namespace GAME::test
