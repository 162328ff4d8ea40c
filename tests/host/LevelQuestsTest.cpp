// The host reads a level's quests after the level's entities loaded: the quests must still hear of
// the volumes that spawned before them.
#include <gtest/gtest.h>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Engine/triggers/Trigger.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/QuestEvents.h"
#include "Game/quests/conditions/ConditionKinds.h"
#include "Game/world/volumes/BoundingVolume.h"
#include "Host/HostApp.h"
#include "support/FromProperties.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME {
namespace {

class LevelQuests : public test::GameRootTest {};

TEST_F(LevelQuests, AVolumeLoadedBeforeTheQuestsBindsTheirEnterCondition) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // The gate record is added as text so that a BoundingVolume can be created from it.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Quest/Gate.dbr",
                                                               R"({"Class": "BoundingVolume"})"));
    auto* gate = objects.CreateObjectFromFile<BoundingVolume>("Records/Quest/Gate.dbr");
    auto* hero = objects.CreateObjectFromFile<Player>("Records/Players/TestHero.dbr");
    ASSERT_TRUE(gate && hero);

    Trigger trigger(0);
    // The enter condition names the gate by record, not by object id.
    auto* enter = trigger.AddCondition(
        test::FromStrings<Condition_EnterVolume>({{"volumeRecord", "Records/Quest/Gate.dbr"}}));

    // Both the gate and the hero already exist when spawns are announced; this order is what the
    // test covers.
    AnnounceSpawnsToQuests();
    GameEvent_BoundingVolume event;
    event.volumeId = gate->GetObjectId();
    event.entityId = hero->GetObjectId();
    // The hero entering the gate must satisfy the condition bound above.
    SendGameEvent(event, "EnterBoundingVolume");
    EXPECT_TRUE(enter->GetSatisfied());
    // A satisfied condition also makes the entering hero the trigger's target.
    EXPECT_EQ(trigger.GetTarget(), hero->GetObjectId());
}

}  // namespace
}  // namespace GAME
