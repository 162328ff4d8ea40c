// A client's word that its player began a conversation goes on to every machine, where it counts
// for the players in that player's party only: it must speak for the player the server lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/triggers/TriggerElements.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/quests/QuestRepository.h"
#include "players/PlayersTestSupport.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

// One step whose one trigger waits for a conversation: its condition has id 0.
const std::string kConversationQuest =
    R"([{"quest": [{"title": "Q"}]}, {"steps": [{"max": 1}, {"step": [)"
    R"({"properties": [{"name": "s"}]}, {"triggers": [{"max": 1}, {"trigger": [)"
    R"({"displayTag": "t"}, {"conditions": [{"max": 1}, {"condition": [)"
    R"({"name": "Condition_ConversationStart"}, {"negated": false}, {"exclusive": false}, )"
    R"({"personRecord": "Npcs/Bob.dbr"}]}]}, {"actions": [{"max": 0}]}]}]}, {"completion": [)"
    R"({"trigger": [{"displayTag": "c"}, {"conditions": [{"max": 0}]}, {"actions": [)"
    R"({"max": 0}]}]}]}]}]}])";

TriggerCondition* Conversation() {
    return QuestRepository::Get()->FindConditionById(ConditionId::FromWord(0));
}

TEST(QuestMessageTrust, AConversationCountsOnlyForTheListedSendersParty) {
    // Host 1's listed player, and an id of host 1 that nobody lists.
    for (const std::uint32_t sender : {PlayerId(1, 0x501), PlayerId(1, 0x777)}) {
        NetTestGame game(2);
        for (TestMachine* tm : game.Machines()) {
            MachineScope scope(tm->machine());
            InitializeObjects();
            game.TakeRole(*tm);
            QuestRepository::Get()->LoadQuest("Quests/Q.quest", kConversationQuest);
            ASSERT_NE(Conversation(), nullptr);
        }
        for (int host = 0; host <= 2; ++host)
            JoinPlayer(game, host, PlayerId(host, 0x500 + static_cast<std::uint32_t>(host)), 4);
        game.FromClient(0, [&](auto& net) {
            net.HandleQuestMessagePacket(sender, false, {3, 0, sender, sender}, 0);
        });
        // Nobody shares a party with the sender.
        EXPECT_EQ(game.OnEach([] { return Conversation()->GetSatisfied(); }),
                  std::vector<bool>(3, false))
            << std::hex << sender;
        game.OnEach(ShutdownObjects);
    }
}

}  // namespace
}  // namespace GAME::test
