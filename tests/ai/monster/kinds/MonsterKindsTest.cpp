// The thin monster controller kinds: what their records give them, the hidden monster's ambush,
// the stationary monster's refusal to move and the stooge's answer to a hit and its loot.
#include <gtest/gtest.h>

#include "Engine/text/Name.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/monster/kinds/ControllerMonsterHidden.h"
#include "Game/ai/monster/kinds/ControllerStationaryMonster.h"
#include "Game/ai/monster/kinds/ControllerStooge.h"
#include "Game/characters/actions/AttackAction.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/items/Item.h"
#include "Game/skills/manager/SkillManager.h"
#include "ai/bosses/BossScene.h"

namespace GAME::test {
namespace {

// Scene with two monster records in place: a lurker whose brain is ControllerMonsterHidden (appear
// 4, view 6, pursuit 3) and a turret whose brain is ControllerStationaryMonster.
class MonsterKinds : public BossScene {
protected:
    // The base scene is set up first, then the brain and creature records are registered so every
    // test can place either monster by path.
    void SetUp() override {
        BossScene::SetUp();
        Record("Records/AI/LurkerBrain.dbr",
               R"({"Class": "ControllerMonsterHidden", "appearDistance": 4.0,
                   "ViewDistance": 6.0, "MaxPursuitDistance": 3.0})");
        Record("Records/AI/Lurker.dbr", CreatureRecord("Monster", "Records/AI/LurkerBrain.dbr"));
        Record("Records/AI/TurretBrain.dbr", R"({"Class": "ControllerStationaryMonster"})");
        Record("Records/AI/Turret.dbr", CreatureRecord("Monster", "Records/AI/TurretBrain.dbr"));
    }
    // Event name fed to the brains to end an animation-driven state; the function-local static
    // creates the Name once and hands out the same reference each call.
    static const Name& End() {
        static const Name kEnd = Name::Create("End");
        return kEnd;
    }
};

TEST_F(MonsterKinds, HiddenMonsterAppearsOnlyForAFoeCloseToItself) {
    struct Case {
        const char* what;
        float monsterX;  // the monster may have wandered from its spawn point at x = 10
        float foeX;
        bool appears;
    };
    const Case cases[] = {
        {"a foe within the appear distance", 10, 13, true},
        {"a foe in sight but farther", 10, 15, false},
        {"a foe close to the spawn point, far from the monster", 16, 10.5f, false},
        {"a foe close to the monster, out of sight of the spawn point", 31, 34, false},
    };
    // Each case places its own lurker and foe and removes both at the end, so no case sees the
    // previous one's entities.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Monster* lurker = Place("Records/AI/Lurker.dbr", 10, 40, TeamManager::DefaultMonsterTeam());
        // The spawn point stays at x = 10 while the next call moves the monster itself, so the two
        // positions can differ per case.
        lurker->SetSpawnPoint(WorldCoords(meadow, Coords::FromOrigin(At(10, 40).local)));
        World::Get().SetCoords(lurker,
                               WorldCoords(meadow, Coords::FromOrigin(At(c.monsterX, 40).local)));
        Character* foe = SpawnFoe(c.foeX, 40);
        auto& brain = Brain<ControllerMonsterHidden>(lurker);
        // Precondition for every case: a freshly placed hidden monster waits in "Startup".
        ASSERT_EQ(StateOf(brain), "Startup");
        brain.Update(100);
        // The one update alone decides whether it has popped out; the state change only comes with
        // the End event.
        EXPECT_EQ(lurker->GetPoppedOut(), c.appears);
        if (!c.appears) {
            brain.HandleEvent(End());  // the long idle's end does not reveal it
            EXPECT_EQ(StateOf(brain), "Startup");
        } else {
            brain.HandleEvent(End());
            // Only after End does an appeared monster chase, with the close foe as its enemy and
            // full anger of 100.
            EXPECT_EQ(StateOf(brain), "Pursue");
            EXPECT_EQ(brain.GetCurrentEnemy(), foe->GetObjectId());
            EXPECT_FLOAT_EQ(brain.GetAngerManager().GetAnger(foe->GetObjectId()), 100.0f);
        }
        // Once out (a restored game), it starts in plain sight.
        brain.SetState("Startup", ControllerAIStateData());
        // Re-entering "Startup" on a monster that is already out sends it straight to "Idle"; one
        // still hidden stays in "Startup".
        EXPECT_EQ(StateOf(brain), c.appears ? "Idle" : "Startup");
        // Both are killed before being taken out of the world.
        Kill(foe);
        Kill(lurker);
        World::Get().RemoveEntity(foe);
        World::Get().RemoveEntity(lurker);
    }
}

TEST_F(MonsterKinds, StationaryMonsterNeverMovesAndAttacksOnlyWhatIsInReach) {
    Monster* turret = Place("Records/AI/Turret.dbr", 10, 10, TeamManager::DefaultMonsterTeam());
    auto& brain = Brain<ControllerStationaryMonster>(turret);
    // The turret reports it cannot move before any order is given.
    EXPECT_FALSE(brain.CanMove());
    // The foe stands 8 units from the turret at x = 10.
    Character* far = SpawnFoe(18, 10);
    // Ordered to pursue that far foe, it ends up resting in "Idle" instead.
    brain.SetState("Pursue", ControllerAIStateData({.enemy = far->GetObjectId(),
                                                    .skill = brain.GetDefaultSkillId()}));
    EXPECT_EQ(StateOf(brain), "Idle");
    // Every order that would move it is answered by resting; the monster's other states are
    // unknown to it.
    tm->ClearLog();
    for (const AIStateKey order : {AIStateId::Flee, AIStateId::Return, AIStateId::FollowLeader,
                                   AIStateId::DefendLeader, AIStateId::Move}) {
        brain.SetState(order, ControllerAIStateData());
        EXPECT_EQ(StateOf(brain), "Idle") << order.GetName();
    }
    // None of the movement orders is treated as an unknown state; they are all mapped to "Idle".
    EXPECT_EQ(tm->CountLog("but not found"), 0);
    brain.SetState("Roam", ControllerAIStateData());
    EXPECT_EQ(StateOf(brain), "Idle");
    // "Roam" is not one of its states: it stays in "Idle" and logs the missing state exactly once.
    EXPECT_EQ(tm->CountLog("State Roam is trying to be set, but not found."), 1);
}

TEST_F(MonsterKinds, StoogeDropsTheMiscLootOfItsOwnKeys) {
    // Misc slot 2 always equips and lists one potion; misc slot 1 has a full chance but no loot
    // list at all.
    Record("Records/AI/Dummy.dbr",
           R"({"Class": "Character", "charLevel": [3],
               "chanceToEquipMisc2": 100.0,
               "lootMisc2Item1": "Records/Items/Potions/HealingDraught.dbr",
               "chanceToEquipMisc2Item1": 1,
               "chanceToEquipMisc1": 100.0})");
    auto* dummy =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<Character>("Records/AI/Dummy.dbr");
    PlaceOnFloor(dummy, meadow, 10, 10);
    // Entities within 4 units are counted before the drop so that anything already placed there
    // can be subtracted.
    std::vector<Entity*> before;
    World::Get().GetEntitiesInSphere(before, meadow, Sphere{At(10, 10).local, 4.0f});
    ControllerStooge::CreateDropMiscItems(*dummy);
    std::vector<Entity*> after;
    World::Get().GetEntitiesInSphere(after, meadow, Sphere{At(10, 10).local, 4.0f});
    // Items the sample level placed nearby are not the stooge's.
    int items = 0;
    for (Entity* entity : after)
        items += entity->IsA<Item>() ? 1 : 0;
    for (Entity* entity : before)
        items -= entity->IsA<Item>() ? 1 : 0;
    // Misc 1 has its chance but no loot keys; misc 2 names its potion.
    EXPECT_EQ(items, 1);
    // The potion is the only new entity of any kind in the sphere.
    EXPECT_EQ(after.size(), before.size() + 1);
}

TEST_F(MonsterKinds, AStruckStoogeUsesItsFirstSkillOnItselfWhateverHitIt) {
    // The ambient character's record makes its stooge brain; a stooge brain over a plain
    // character (no skill of note) does nothing.
    Record("Records/AI/Stooge.dbr",
           CreatureRecord("AmbientCharacter", "",
                          R"(, "controllerType": "Stooge", "skill1": "Records/AI/Blast.dbr")"));
    Record("Records/AI/Plain.dbr", CreatureRecord("Character", ""));
    // One attacker, east of both stooges, is shared by the two passes of the loop.
    const std::uint32_t attacker = SpawnFoe(14, 10)->GetObjectId();
    // First pass: the ambient stooge from its record. Second pass: a plain character that gets a
    // stooge brain by hand.
    for (const bool ambient : {true, false}) {
        Character* stooge =
            Place<Character>(ambient ? "Records/AI/Stooge.dbr" : "Records/AI/Plain.dbr", 10, 10,
                             TeamManager::DefaultMonsterTeam());
        if (!ambient) {
            // Parent and controller id are both set so the brain and the character refer to each
            // other and FindController can find it.
            auto* brain = Singleton<ObjectManager>::Get().CreateObject<ControllerStooge>();
            brain->AttachParent(stooge->GetObjectId());
            stooge->SetControllerId(brain->GetObjectId());
        }
        ASSERT_NE(FindController<ControllerStooge>(*stooge), nullptr) << ambient;
        // The stooge's answer to a hit is read from the action it starts.
        FindController<ControllerStooge>(*stooge)->UnderAttack(attacker);
        const auto* attack =
            dynamic_cast<const AttackAction*>(stooge->GetActionHandler().GetCurrentAction());
        // Only the ambient stooge, which has a skill, starts an attack; the plain one starts no
        // AttackAction and the pass ends.
        ASSERT_EQ(attack != nullptr, ambient);
        if (!attack)
            continue;
        const SkillManager& skills = stooge->GetSkillManager();
        // Id 0 would mean the blast never reached the stooge's skill manager.
        const std::uint32_t blast = skills.FindSkillId("Records/AI/Blast.dbr");
        ASSERT_NE(blast, 0u);
        // The blast is aimed at the stooge itself, not at the attacker.
        EXPECT_EQ(attack->GetTargetId(), stooge->GetObjectId());
        // The action holds the skill's reference number, not the manager's skill id, so the id is
        // converted before comparing.
        EXPECT_EQ(attack->GetSkillId(), skills.GetSkillReferenceNumber(blast));
    }
}

}  // namespace
}  // namespace GAME::test
