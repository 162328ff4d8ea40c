/*
 * Tests the quest network message reader and the kill, item and fixed-item conditions that
 * triggers hold. Each test builds a Trigger and adds conditions through AddCondition, which
 * returns a pointer to the condition the trigger now holds. It then calls Satisfy or sends game
 * events, and checks the condition's satisfied state and the target and victim the trigger took
 * from it. Conditions get their settings from test::FromProperties or FromStrings, which stream
 * named values as a record would. Records and objects come from the RecordDatabase and
 * ObjectManager singletons.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Engine/triggers/Trigger.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/player/PlayerReplicationData.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/quests/QuestNetMsg.h"
#include "Game/quests/conditions/ConditionKinds.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "support/FromProperties.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The first word picks the message type, and a message is read only when the words that follow fit
// that type exactly: too few words, too many, an unknown type or a count that runs past the end
// all fail. In the longest good case the counts 2 and 1 each come before that many words (10 and
// 11, then 12). Changing the 2 to a 3 asks for a word that the count of 1 has already used.
TEST(QuestNetMsg, WordsAreReadOnlyWhenTheyMakeAWholeMessage) {
    struct Case {
        std::vector<std::uint32_t> words;
        bool read;
    } cases[] = {
        {{0, 7, 9}, true},
        {{0, 7}, false},     // the common words cut short
        {{7, 7, 9}, false},  // no such type
        {{1, 7, 9, 9, 4, 1}, true},
        {{1, 7, 9, 9, 4}, false},  // one word short
        {{3, 7, 9, 9, 1}, false},  // one too many
        {{5, 0xFFFFFFFF, 9, 2, 2, 10, 11, 1, 12}, true},
        {{5, 0xFFFFFFFF, 9, 2, 3, 10, 11, 1, 12}, false},  // a count past the words
        {{5, 0xFFFFFFFF, 9, 2, 0xFFFFFFFF}, false},
        {{5, 0xFFFFFFFF, 9, 2, 0, 0, 99}, false},  // words left over
    };
    // Each case reads into a fresh message and spawn, so nothing from an earlier case carries
    // over. The word count is printed to show which case failed.
    for (const Case& c : cases) {
        QuestNetMsg message;
        QuestNetMsg_ProxySpawn spawn;
        EXPECT_EQ(ReadQuestNetMsg(c.words, message, spawn), c.read) << c.words.size();
    }
    // Round trip: a spawn written by WriteProxySpawn must read back with the same primary and
    // accessory object lists.
    QuestNetMsg_ProxySpawn spawn{2, {10, 11}, {12}, 0};
    std::vector<std::uint32_t> words;
    WriteProxySpawn(spawn, 9, words);
    QuestNetMsg message;
    QuestNetMsg_ProxySpawn read;
    ASSERT_TRUE(ReadQuestNetMsg(words, message, read));
    EXPECT_EQ(read.primaryObjects, spawn.primaryObjects);
    EXPECT_EQ(read.accessoryObjects, spawn.accessoryObjects);
}

class QuestConditions : public test::GameRootTest {};

// A proxy condition needs exactly its sibling count; a herd at least its count (0: the first).
TEST_F(QuestConditions, KillCountsReachTheirMarkAndSurviveAReload) {
    Trigger trigger(0);
    auto* proxy = static_cast<Condition_KillAllCreaturesFromProxy*>(
        trigger.AddCondition(std::make_unique<Condition_KillAllCreaturesFromProxy>(0)));
    // With a sibling count of 5, four kills leave the condition short by one.
    for (int kill = 1; kill <= 4; ++kill)
        proxy->Satisfy(5, false);
    EXPECT_FALSE(proxy->GetSatisfied());

    // The kill count goes out through the trigger's StreamProperties. A second trigger holding the
    // same kind of condition reads it back, so one more kill after the reload makes five.
    IOStream saved;
    trigger.StreamProperties(saved);
    Trigger reloaded(0);
    auto* again = static_cast<Condition_KillAllCreaturesFromProxy*>(
        reloaded.AddCondition(std::make_unique<Condition_KillAllCreaturesFromProxy>(0)));
    IOStream reading(saved.GetBytes());
    reloaded.StreamProperties(reading);
    EXPECT_EQ(again->GetKillCount(), 4);
    again->Satisfy(5, false);
    EXPECT_TRUE(again->GetSatisfied());
    // The trigger fires as soon as its only condition is satisfied.
    EXPECT_TRUE(reloaded.HasFired());

    // Each herd case pairs a creatureCount with the number of kills that satisfies it. A count of
    // 0 is satisfied on the first kill, like a count of 1.
    struct Case {
        int count;
        int killsToSatisfy;
    } herds[] = {{0, 1}, {1, 1}, {3, 3}};
    for (const Case& c : herds) {
        Trigger herdTrigger(0);
        auto herd = test::FromProperties<Condition_KillCreatureHerd>([&](IOStream& s) {
            std::int32_t count = c.count;
            std::string record = "Records/Boar.dbr";
            s.StreamString("creatureRecord", record);
            s.StreamInt("creatureCount", count);
        });
        auto* condition =
            static_cast<Condition_KillCreatureHerd*>(herdTrigger.AddCondition(std::move(herd)));
        int kills = 0;
        // The cap of 10 ends the loop if the condition is never satisfied, and the count check
        // then fails. Each kill has its own victim id, 101, 102 and so on.
        while (!condition->GetSatisfied() && kills < 10)
            condition->Satisfy(7, 100 + static_cast<std::uint32_t>(++kills), false);
        EXPECT_EQ(kills, c.killsToSatisfy) << c.count;
        // The target is the killer passed as the first argument, and the victim is the id of the
        // last kill. For a count of 3 that id is 103.
        EXPECT_EQ(herdTrigger.GetTarget(), 7u);
        EXPECT_EQ(herdTrigger.GetVictim(), 100u + static_cast<std::uint32_t>(kills));
    }
}

// A pet's kill is its master's: the trigger names the master, whom its rewards reach.
TEST_F(QuestConditions, AKillNamesTheKillersMasterAsTheTriggersTarget) {
    // All three monsters come from one record, so only the master link tells them apart.
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/Quest/Boar.dbr", R"({"Class": "Monster"})"));
    auto& objects = Singleton<ObjectManager>::Get();
    auto* hero = objects.CreateObjectFromFile<Monster>("Records/Quest/Boar.dbr");
    auto* pet = objects.CreateObjectFromFile<Monster>("Records/Quest/Boar.dbr");
    auto* stray = objects.CreateObjectFromFile<Monster>("Records/Quest/Boar.dbr");
    ASSERT_TRUE(hero && pet && stray);
    // Only the pet has a master. The stray has none, so the trigger names the stray itself.
    pet->SetMasterId(hero->GetObjectId());
    // Each pair holds the killer and the id the trigger must name.
    const std::uint32_t killers[][2] = {{hero->GetObjectId(), hero->GetObjectId()},
                                        {pet->GetObjectId(), hero->GetObjectId()},
                                        {stray->GetObjectId(), stray->GetObjectId()}};
    for (const auto& [killer, named] : killers) {
        Trigger trigger(0);
        const std::string record = "Records/Quest/Boar.dbr";
        auto* condition = static_cast<Condition_KillCreature*>(trigger.AddCondition(
            test::FromStrings<Condition_KillCreature>({{"creatureRecord", record}})));
        GameEvent_CreatureDeath death;
        death.objectName = record;
        // The victim id is arbitrary here. The record name is what matches the condition's
        // creatureRecord.
        death.objectId = 99;
        death.attackerId = killer;
        condition->OnCreatureDeath(death);
        EXPECT_EQ(trigger.GetTarget(), named) << killer;
    }
}

// Descriptions mark parts with braces. A record that was never set shows as "[empty]" inside a
// {B...} highlight, and negation adds a highlighted "Not " before the text.
TEST_F(QuestConditions, DescriptionsNameTheirRecordsAndTokens) {
    Condition_KillCreature kill(0);
    Condition_OwnsTriggerToken token(0);
    token.SetNegated(true);
    Condition_OnLevelLoad load(0);
    EXPECT_EQ(kill.GetDescription(), "Kill Creature {B[empty]}");
    EXPECT_EQ(token.GetDescription(), "{BNot }Owns Token {R}");
    EXPECT_EQ(load.GetDescription(), "On Game Level Load");
}

// Item conditions watch their own record only; a flagged addition, a non-player or a bag brought
// along is no pick-up.
TEST_F(QuestConditions, ItemConditionsMatchTheirRecordAndTheTargetsBag) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* player = objects.CreateObjectFromFile<Player>("Records/Players/TestHero.dbr");
    auto* pebble = objects.CreateObjectFromFile<Item>("Records/Items/Pebble.dbr");
    auto* chest = objects.CreateObjectFromFile<FixedItem>("Records/Fixed/Chest.dbr");
    ASSERT_TRUE(player && pebble && chest);
    // Sends an ItemAdd event for the pebble to the given owner. A set flag marks an addition that
    // the pickup condition must not count.
    const auto pickUp = [&](std::uint32_t owner, bool flag) {
        GameEvent_ItemAdd event;
        event.ownerId = owner;
        event.itemId = pebble->GetObjectId();
        event.flag = flag;
        SendGameEvent(event, "ItemAdd");
    };
    // A bag that comes with a player's copy (a join) was never picked up.
    const auto bring = [&] {
        InventoryReplica carried;
        carried.item.baseName = "Records/Items/Pebble.dbr";
        player->SetInventoryReplica({carried});
    };
    // The chest is used by the player. The event carries the chest's own record name, which the
    // fixed-item condition compares against.
    const auto use = [&] {
        GameEvent_FixedItemUse event;
        event.objectName = chest->GetObjectName();
        event.userId = player->GetObjectId();
        event.itemId = chest->GetObjectId();
        SendGameEvent(event, "FixedItemUse");
    };
    // Each case sets the condition's itemRecord, runs the event and gives the result it expects.
    // The second case shows that names match regardless of letter case and slash direction. A
    // flagged add, the chest as owner, a brought bag, another record or an empty record all leave
    // the condition unsatisfied.
    struct Case {
        const char* record;
        std::function<void()> happen;
        bool satisfied;
    } cases[] = {
        {"Records/Items/Pebble.dbr", [&] { pickUp(player->GetObjectId(), false); }, true},
        {"records\\items\\pebble.dbr", [&] { pickUp(player->GetObjectId(), false); }, true},
        {"Records/Items/Pebble.dbr", [&] { pickUp(player->GetObjectId(), true); }, false},
        {"Records/Items/Pebble.dbr", [&] { pickUp(chest->GetObjectId(), false); }, false},
        {"Records/Items/Pebble.dbr", bring, false},
        {"Records/Items/Relic.dbr", [&] { pickUp(player->GetObjectId(), false); }, false},
        {"", [&] { pickUp(player->GetObjectId(), false); }, false},
    };
    // A fresh trigger for each case starts with target 0. The check at the end of the loop depends
    // on that.
    for (const Case& c : cases) {
        Trigger trigger(0);
        auto* condition = trigger.AddCondition(
            test::FromStrings<Condition_PickupItem>({{"itemRecord", c.record}}));
        c.happen();
        EXPECT_EQ(condition->GetSatisfied(), c.satisfied) << c.record;
        // The player becomes the target only through a pick-up that satisfied the condition.
        EXPECT_EQ(trigger.GetTarget(), c.satisfied ? player->GetObjectId() : 0u) << c.record;
    }
    // Only the condition naming the chest's record is satisfied by using the chest. The trap
    // chest's condition ignores the event.
    for (const char* record : {"Records/Fixed/Chest.dbr", "Records/Fixed/TrapChest.dbr"}) {
        Trigger trigger(0);
        auto* condition = trigger.AddCondition(
            test::FromStrings<Condition_UseFixedItem>({{"itemRecord", record}}));
        use();
        EXPECT_EQ(condition->GetSatisfied(), record == std::string("Records/Fixed/Chest.dbr"));
    }

    // Polled: the trigger's target carries the item, or (negated) does not.
    ASSERT_TRUE(player->GiveItemToCharacter(*pebble));
    // Both records are tried plain and negated. The pebble is carried and the relic is not, so a
    // negated relic check passes.
    for (bool negated : {false, true})
        for (const char* record : {"Records/Items/Pebble.dbr", "Records/Items/Relic.dbr"}) {
            Trigger trigger(0);
            trigger.SetTarget(player->GetObjectId());
            auto* condition = trigger.AddCondition(
                test::FromStrings<Condition_CharacterHasItem>({{"itemName", record}}));
            condition->SetNegated(negated);
            bool result = true;
            // IsSatisfied reports through its argument rather than through GetSatisfied.
            condition->IsSatisfied(result);
            // The expected value is whether the pebble is checked, flipped when negated. For
            // example, the pebble negated gives false.
            EXPECT_EQ(result, (record == std::string("Records/Items/Pebble.dbr")) != negated)
                << record << " negated " << negated;
        }
}

}  // namespace
}  // namespace GAME::test
