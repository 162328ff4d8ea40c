/*
 * Tests how creature deaths reach quest listeners, how record names compare and show, and how
 * quest locations and quest items behave in the world. Spies record what reaches them: DeathSpy
 * registers through the repository's AddCreatureDeath, and EntitySpy registers through the
 * EventManager by event name, in its constructor, and unregisters in its destructor. The tests
 * raise events with SendGameEvent or through object lifetimes, then compare what the spies heard.
 */
#include <gtest/gtest.h>

#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/quests/QuestObjects.h"
#include "Game/quests/QuestRepository.h"
#include "Game/quests/triggers/TriggerText.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

class QuestEventsTest : public test::GameRootTest {};

// Keeps the object id of each death it hears, in order, so a duplicate delivery would show as a
// second entry.
struct DeathSpy : CreatureDeathListener {
    std::vector<std::uint32_t> deaths;
    void OnCreatureDeath(const GameEvent_CreatureDeath& event) override {
        deaths.push_back(event.objectId);
    }
};

TEST_F(QuestEventsTest, DeathsReachListenersByRecordNameOrByTheMonstersProxy) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Quest/Boar.dbr",
                                                               R"({"Class": "Monster"})"));
    auto* boar =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>("Records/Quest/Boar.dbr");
    ASSERT_NE(boar, nullptr);
    // The boar's proxy parent is a second name by which its death can be watched.
    boar->SetProxyParent("Levels/Cave/BoarPen.dbr");
    QuestRepository& repo = *QuestRepository::Get();
    DeathSpy byName, byProxy, other;
    // The name is registered twice, with different letter case and slashes from the event's name.
    // The single entry expected further down shows that the repeat adds nothing.
    repo.AddCreatureDeath("records\\QUEST\\boar.DBR", &byName);
    repo.AddCreatureDeath("records\\QUEST\\boar.DBR", &byName);  // once only
    repo.AddCreatureDeath("Levels/Cave/BoarPen.dbr", &byProxy);
    repo.AddCreatureDeath("Records/Quest/Wolf.dbr", &other);

    // The first death uses the record name a listener watches, so the proxy listener hears
    // nothing.
    GameEvent_CreatureDeath death;
    death.objectId = boar->GetObjectId();
    death.objectName = "Records/Quest/Boar.dbr";
    SendGameEvent(death, "CreatureDeath");
    EXPECT_EQ(byName.deaths, std::vector<std::uint32_t>{boar->GetObjectId()});
    EXPECT_TRUE(byProxy.deaths.empty());  // the creature's own name answered

    // A name nobody watches falls back to the monster's proxy parent. The wolf listener never
    // hears a boar.
    death.objectName = "Records/Quest/Unwatched.dbr";
    SendGameEvent(death, "CreatureDeath");
    EXPECT_EQ(byProxy.deaths, std::vector<std::uint32_t>{boar->GetObjectId()});
    EXPECT_TRUE(other.deaths.empty());
}

// Names compare regardless of letter case and slash direction, but a trailing space makes them
// differ. Two empty names are equal.
TEST(TriggerText, RecordNamesCompareAndShowAsTheirFiles) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"Records/A.dbr", "records\\a.DBR", true},
                 {"Records/A.dbr", "Records/A.dbr ", false},
                 {"", "", true},
                 {"Records/A.dbr", "Records/B.dbr", false}};
    for (const Case& c : cases)
        EXPECT_EQ(RecordNamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // Only the file part is shown, with just the last extension removed, so "Boar.v2.dbr" shows as
    // "Boar.v2".
    EXPECT_EQ(ShowRecordName("Records\\Creatures/Boar.v2.dbr"), "Boar.v2");
    EXPECT_EQ(ShowRecordName(""), "[empty]");
    EXPECT_EQ(std::string(NegatedPrefix(true)) + Highlight("Boar"), "{BNot }{BBoar}");
}

// Listens for the spawn, initial update and destroy events of generic entities and keeps the
// object name each one carries.
struct EntitySpy : EventHandlerInterface {
    std::vector<std::string> heard;
    const char* names[3] = {"GameEvent_GenericEntitySpawn", "GameEvent_GenericEntityInitialUpdate",
                            "GameEvent_GenericEntityDestroy"};
    EntitySpy() {
        for (const char* name : names)
            Singleton<EventManager>::Get().Register(name, this);
    }
    ~EntitySpy() override {
        for (const char* name : names)
            Singleton<EventManager>::Get().UnRegister(name, this);
    }
    void HandleEvent(const GameEvent* event) override {
        // Every name registered above is cast to GameEvent_GenericEntity to read its object name.
        heard.push_back(static_cast<const GameEvent_GenericEntity*>(event)->objectName);
    }
};

// A quest location raises one event at creation, one at InitialUpdate and one at destruction, and
// is never visible.
TEST_F(QuestEventsTest, AQuestLocationAnnouncesItsLifeOnceEachAndStaysUnseen) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Quest/Altar.dbr",
                                                               R"({"Class": "QuestLocation"})"));
    EntitySpy spy;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* altar = objects.CreateObjectFromFile<QuestLocation>("Records/Quest/Altar.dbr");
    ASSERT_NE(altar, nullptr);
    altar->InitialUpdate();
    EXPECT_FALSE(altar->IsVisible());
    objects.DestroyObjectEx(altar, __FILE__, __LINE__);
    // One event of each kind, so three names.
    EXPECT_EQ(spy.heard, std::vector<std::string>(3, "Records/Quest/Altar.dbr"));
}

// Its trail shows while it lies in the world; picked up (a carried item is no longer updated) it
// goes out, and comes back when the item is dropped again.
TEST_F(QuestEventsTest, AQuestItemTrailsOnlyWhileItLiesInTheWorld) {
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/Quest/Trail.dbr", R"({"Class": "EffectEntity"})"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/Quest/Idol.dbr",
        R"({"Class": "QuestItem", "trailEffect": "Records/Quest/Trail.dbr"})"));
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* idol = objects.CreateObjectFromFile<QuestItem>("Records/Quest/Idol.dbr");
    ASSERT_NE(idol, nullptr);
    const EffectEntity* trail = nullptr;
    // The idol's trailEffect record creates the effect. It is found by scanning every object for
    // an EffectEntity.
    for (std::uint32_t id : objects.GetObjectIds())
        if (const auto* effect = objects.GetObject<EffectEntity>(id))
            trail = effect;
    ASSERT_NE(trail, nullptr);
    World& world = World::Get();
    const WorldCoords ground(world.AddRegion(std::make_unique<Region>("Shrine")), Coords());
    // Two rounds show that the trail comes back when the idol is dropped again after being
    // removed.
    for (int drop = 0; drop < 2; ++drop) {
        ASSERT_TRUE(world.AddEntity(idol, ground, true));
        // The idol must be updated while in the world before its trail emits.
        idol->UpdateSelf(10);
        EXPECT_TRUE(trail->IsEmitting()) << drop;
        // Removing the idol from the world stands for picking it up. The trail stops at once,
        // without another update.
        world.RemoveEntity(idol);
        EXPECT_FALSE(trail->IsEmitting()) << drop;
    }
}

}  // namespace
}  // namespace GAME::test
