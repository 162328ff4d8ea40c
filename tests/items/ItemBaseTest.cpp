// The item base: its record, sounds, sparkle timing, quest markers and its own record.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Engine.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/physics/CollisionData.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/items/kinds/WeaponEnchantment.h"
#include "ItemTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Each test builds a default TestMachine, and the constructor sets the item texts. ground starts
// null; the first Place makes the region, and every later Place in the same test reuses it.
class ItemBaseTest : public ::testing::Test {
protected:
    TestMachine machine;
    ItemBaseTest() { SetItemTexts(); }
    Item* Make(const char* name, std::uint32_t seed = 1) {
        return Item::CreateItem(Record(name, seed));
    }
    // Lays the item on the ground of this machine's world.
    void Place(Item& item, const Vec3& at = Vec3()) {
        if (!ground)
            ground = World::Get().AddRegion(std::make_unique<Region>("Ground"));
        // A fatal failure here returns only from Place, not from the test body, as with any gtest
        // assertion in a helper.
        ASSERT_TRUE(
            World::Get().AddEntity(&item, WorldCoords(ground, Coords::FromOrigin(at)), true));
    }
    // Walks every live object id and returns the first EffectEntity with that object name, or
    // nullptr when none is left. Tests use the nullptr to show an effect has gone.
    static EffectEntity* FindEffect(const std::string& name) {
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        for (std::uint32_t id : objects.GetObjectIds())
            if (auto* effect = objects.GetObject<EffectEntity>(id);
                effect && effect->GetObjectName() == name)
                return effect;
        return nullptr;
    }
    Region* ground = nullptr;
};

TEST_F(ItemBaseTest, RecordValuesCostAndQuestMarker) {
    // The spaces around the text are expected to be trimmed from the marker label.
    LocalizationManager::Instance().SetText("tagTablet", L"  Stone Tablet ");
    Item* tablet = Make("Records/Items/QuestTablet.dbr");
    ASSERT_NE(tablet, nullptr);
    EXPECT_EQ(tablet->GetItemClassification(), ItemClassification::Quest);
    EXPECT_TRUE(tablet->IncludeInMinimap());
    // 99 + 24.75 + 0.5 = 124.25, so the cost keeps the whole part, 124.
    EXPECT_EQ(tablet->GetItemCost(), 124);  // 99 + 24.75 + 0.5
    std::vector<MinimapGameNugget> markers;
    // The marker's local position is expected to equal this placement point.
    Place(*tablet, Vec3(1, 2, 3));
    tablet->AppendDetailMapData(markers);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].kind, 8);
    EXPECT_EQ(markers[0].label, L"Stone Tablet");
    EXPECT_EQ(markers[0].position.local, Vec3(1, 2, 3));
    std::vector<GameTextLine> lines;
    // nullptr goes in as the first argument. Two lines come back, and the second has the item
    // description class.
    tablet->GetUIDisplayText(nullptr, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].textClass, GameTextClass_ItemDescription);
    EXPECT_EQ(lines[1].text, L"tagTabletText");

    // The pebble, never placed, is left out of the minimap and gives no marker. It costs 0 and has
    // no water drop sound.
    Item* pebble = Make("Records/Items/Pebble.dbr");
    EXPECT_FALSE(pebble->IncludeInMinimap());
    markers.clear();
    pebble->AppendDetailMapData(markers);
    EXPECT_TRUE(markers.empty());
    EXPECT_EQ(pebble->GetItemCost(), 0);
    EXPECT_EQ(pebble->GetDropSoundWater(), nullptr);
}

TEST_F(ItemBaseTest, OneLandingSoundPerArmingAndWaterPicksItsOwnPack) {
    Item* tablet = Make("Records/Items/QuestTablet.dbr");
    // Through the engine's own entry, as the physics tells it.
    Entity& body = *tablet;
    const auto landing = [](int kind) {
        CollisionData data;
        data.contact = true;
        data.kind = kind;
        return data;
    };
    // Two landings of kind 1 play the drop sound only once. SetDropSoundToPlay re-arms it, and the
    // next landing on the water surface plays only the water sound, leaving the 3D drop sound at
    // one play.
    body.CollisionCallback(landing(1));
    body.CollisionCallback(landing(1));
    EXPECT_EQ(tablet->GetDropSound3D()->GetPlayCount(), 1u);
    tablet->SetDropSoundToPlay();
    body.CollisionCallback(landing(Item::kWaterSurface));
    EXPECT_EQ(tablet->GetDropSound3D()->GetPlayCount(), 1u);
    EXPECT_EQ(tablet->GetDropSoundWater()->GetPlayCount(), 1u);
}

TEST_F(ItemBaseTest, OwnRecordKeepsItsIdAndNameAndRandomizeDoesNotReroll) {
    Item* tablet = Make("Records/Items/QuestTablet.dbr", 77);
    ItemReplicaInfo other = Record("Records/Items/Pebble.dbr", 5);
    other.objectId = 12345;
    // The item takes the other record's seed 5 but keeps its own object id and base name; the
    // 12345 id is not taken over.
    tablet->SetItemReplicaInfo(other);
    EXPECT_EQ(tablet->GetReplicaInfo().objectId, tablet->GetObjectId());
    EXPECT_EQ(tablet->GetReplicaInfo().baseName, "Records/Items/QuestTablet.dbr");
    EXPECT_EQ(tablet->GetReplicaInfo().seed, 5u);
    // RandomizeItem leaves the seed of an item made from a record as it is.
    tablet->RandomizeItem();
    EXPECT_EQ(tablet->GetReplicaInfo().seed, 5u);

    // A placed item that was never made from a record draws its seed from the root.
    InitializeObjects();
    // An item created straight from its file starts uninitialized, and RandomizeItem then
    // initializes it with a seed in 1..32767. InitializeObjects and ShutdownObjects bracket the
    // objects made here.
    auto* placed =
        Singleton<ObjectManager>::Get().CreateObjectFromFile<Item>("Records/Items/Pebble.dbr");
    ASSERT_FALSE(placed->IsInitialized());
    placed->RandomizeItem();
    EXPECT_TRUE(placed->IsInitialized());
    EXPECT_GE(placed->GetReplicaInfo().seed, 1u);
    EXPECT_LE(placed->GetReplicaInfo().seed, 32767u);
    ShutdownObjects();
}

TEST_F(ItemBaseTest, AnItemLyingInTheWorldIsRandomizedOnItsFirstUpdate) {
    InitializeObjects();
    // The same pebble record is tried twice: once placed before its first update and once left out
    // of the world. InitialUpdate initializes only the placed one.
    const struct Case {
        const char* what;
        bool placed;
    } cases[] = {{"placed in the world", true}, {"held nowhere", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* pebble =
            Singleton<ObjectManager>::Get().CreateObjectFromFile<Item>("Records/Items/Pebble.dbr");
        ASSERT_NE(pebble, nullptr);
        if (c.placed)
            Place(*pebble, Vec3(4, 0, 4));
        pebble->InitialUpdate();
        EXPECT_EQ(pebble->IsInitialized(), c.placed);
        EXPECT_EQ(pebble->IsInWorld(), c.placed);
    }
    ShutdownObjects();
}

TEST_F(ItemBaseTest, SparkleCountdownRunsOnlyForUncommonItemsInTheWorld) {
    Item* tablet = Make("Records/Items/QuestTablet.dbr");
    Item* pebble = Make("Records/Items/Pebble.dbr");
    for (Item* item : {tablet, pebble}) {
        // Both start between 3000 and 4999, whatever their class.
        EXPECT_GE(item->GetSparkleCountdown(), 3000);
        EXPECT_LE(item->GetSparkleCountdown(), 4999);
    }
    // Take a countdown c. An update outside the world leaves c; one of 100 in the world leaves c -
    // 100; one of c more reaches -100, below zero. The placed pebble's countdown does not move at
    // all.
    const int before = tablet->GetSparkleCountdown();
    tablet->UpdateSelf(100);
    EXPECT_EQ(tablet->GetSparkleCountdown(), before);  // not in the world
    Place(*tablet);
    tablet->UpdateSelf(100);
    EXPECT_EQ(tablet->GetSparkleCountdown(), before - 100);
    tablet->UpdateSelf(before);  // below 0: sparkles and draws the next time
    EXPECT_GE(tablet->GetSparkleCountdown(), 3000);
    Place(*pebble);
    const int common = pebble->GetSparkleCountdown();
    pebble->UpdateSelf(100);
    EXPECT_EQ(pebble->GetSparkleCountdown(), common);
}

// A sparkle is one burst where the item lies, gone by itself once its particles have died.
TEST_F(ItemBaseTest, ASparkleIsABurstWhereTheItemLiesThatGoesByItself) {
    InitializeObjects();
    gGameEngine->SetGameLoading(false);
    Item* sword =
        Item::CreateItem(Record("Records/Items/RoundingSword.dbr", 1, "Records/Items/Prefix.dbr"));
    Place(*sword, Vec3(3, 0, 5));
    // One more than the countdown takes it below zero, so this single update fires the sparkle.
    sword->UpdateSelf(sword->GetSparkleCountdown() + 1);
    EffectEntity* sparkle = FindEffect("Records/Effects/Sparkle.dbr");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(sparkle->IsInWorld());
    // Shown when this machine alone decides: off the counter every machine hands ids out from.
    EXPECT_TRUE(IsInServerIdBand(ServerIdBand::Presentation, sparkle->GetObjectId()));
    // The burst stands at the sword's placement point, (3, 0, 5).
    EXPECT_EQ(sparkle->GetCoords().coords.origin, Vec3(3, 0, 5));
    // One second of game time and one update of the effect are enough for it to be removed.
    gEngine->AdvanceGameTime(1000);
    sparkle->UpdateSelf(100);
    EXPECT_EQ(FindEffect("Records/Effects/Sparkle.dbr"), nullptr);
    ShutdownObjects();
}

TEST_F(ItemBaseTest, CostReportNamesTheRecordAndEquipmentAddsItsSummaries) {
    Item* sword = Make("Records/Items/RoundingSword.dbr", 42);
    // The log is cleared so each line is counted from this report alone. Each expected line must
    // appear exactly once, with seed 42 printed as given.
    machine.ClearLog();
    sword->DumpCostAttributes();
    EXPECT_EQ(machine.CountLog("Name: Records/Items/RoundingSword.dbr"), 1);
    EXPECT_EQ(machine.CountLog("  Seed:        42"), 1);
    EXPECT_EQ(machine.CountLog("Total Attr Count"), 1);
    EXPECT_EQ(machine.CountLog("^bCalculated Cost: 100.000000, Rounded Cost: 100.000000"), 1);
}

TEST_F(ItemBaseTest, BowEnchantmentTakesBowSoundsTintAndProjectileUntilCleared) {
    ScopedServices scoped;
    // dynamic_cast gives nullptr unless the item made from the bow record is a Weapon, which the
    // assert catches.
    auto* bow = dynamic_cast<Weapon*>(Make("Records/Items/Bow.dbr"));
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->GetProjectileName(), "Records/Items/Arrow.dbr");
    // Enchanting the bow swaps in the fire projectile and trail and sets tint green to 0.2.
    // Clearing puts back green 1.0 and the plain arrow.
    bow->SetWeaponEnchantment(nullptr, "Records/Items/FireEnchantment.dbr");
    ASSERT_NE(bow->GetEnchantment(), nullptr);
    EXPECT_NE(bow->GetEnchantment()->GetSwipeSound(), nullptr);
    EXPECT_EQ(bow->GetProjectileName(), "Records/Items/FireArrow.dbr");
    EXPECT_EQ(bow->GetCurrentTrailName(), "Records/Items/FireTrail.dbr");
    EXPECT_FLOAT_EQ(bow->GetTint().g, 0.2f);
    // A single PlaySwipeSound plays the enchantment's own swipe sound once.
    bow->PlaySwipeSound(WorldVec3());
    EXPECT_EQ(bow->GetEnchantment()->GetSwipeSound()->GetPlayCount(), 1u);
    bow->ClearWeaponEnchantment(nullptr);
    EXPECT_EQ(bow->GetEnchantment(), nullptr);
    EXPECT_FLOAT_EQ(bow->GetTint().g, 1.0f);
    EXPECT_EQ(bow->GetProjectileName(), "Records/Items/Arrow.dbr");

    // A spear's enchantment reads the melee sounds and keeps the spear's projectile.
    auto* spear = dynamic_cast<Weapon*>(Make("Records/Items/Spear.dbr"));
    // On a spear, the enchantment's swipe sound is the WaterSound record and the projectile name
    // stays empty.
    spear->SetWeaponEnchantment(nullptr, "Records/Items/FireEnchantment.dbr");
    ASSERT_NE(spear->GetEnchantment()->GetSwipeSound(), nullptr);
    EXPECT_EQ(spear->GetEnchantment()->GetSwipeSound()->GetObjectName(),
              "Records/Items/WaterSound.dbr");
    EXPECT_EQ(spear->GetProjectileName(), "");
}

// An enchantment's flames burn from the start; its embers only while the trail is on.
TEST_F(ItemBaseTest, EnchantmentFlamesBurnAndItsEmbersOnlyWithTheTrail) {
    ScopedServices scoped;
    auto* spear = dynamic_cast<Weapon*>(Make("Records/Items/Spear.dbr"));
    spear->SetWeaponEnchantment(nullptr, "Records/Items/FireEnchantment.dbr");
    // Both effects exist as soon as the enchantment is set. The flames emit at once, the embers
    // start and stop with the trail, and toggling the trail leaves the flames alone.
    EffectEntity* flames = FindEffect("Records/Items/Flames.dbr");
    EffectEntity* embers = FindEffect("Records/Items/Embers.dbr");
    ASSERT_TRUE(flames && embers);
    EXPECT_TRUE(flames->IsEmitting());
    EXPECT_FALSE(embers->IsEmitting());
    spear->EnableWeaponTrail();
    EXPECT_TRUE(embers->IsEmitting());
    spear->DisableWeaponTrail();
    EXPECT_FALSE(embers->IsEmitting());
    EXPECT_TRUE(flames->IsEmitting());
}

// Clearing an enchantment stops its flames: in the hands of a character in the world they are
// left there to die out and then go; otherwise they go at once. Nothing is left behind.
TEST_F(ItemBaseTest, AClearedEnchantmentsFlamesDieOutInTheWorldOrGoAtOnce) {
    ScopedServices scoped;
    // Both loop passes share this region; only the first pass puts the holder in it.
    Region* meadow =
        World::Get().AddRegion(std::make_unique<Region>("Meadow", Vec3(), Vec3(50, 20, 50)));
    ASSERT_NE(meadow, nullptr);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const bool inWorld : {true, false}) {
        // A new holder is made on each pass. On the second pass it never enters the world, which
        // decides whether the cleared flames linger.
        auto* holder = objects.CreateObject<Character>();
        ASSERT_NE(holder, nullptr);
        if (inWorld)
            World::Get().AddEntity(holder, WorldCoords(meadow, Coords::FromOrigin(Vec3(9, 0, 9))),
                                   true);
        auto* spear = dynamic_cast<Weapon*>(Make("Records/Items/Spear.dbr"));
        ASSERT_NE(spear, nullptr);
        spear->SetWeaponEnchantment(holder, "Records/Items/FireEnchantment.dbr");
        EffectEntity* flames = nullptr;
        // The scan keeps the last match. The first pass's flames are gone by the end of that pass,
        // so on the second pass only the new flames match.
        for (std::uint32_t id : objects.GetObjectIds()) {
            auto* effect = objects.GetObject<EffectEntity>(id);
            if (effect && effect->GetObjectName() == "Records/Items/Flames.dbr")
                flames = effect;
        }
        ASSERT_NE(flames, nullptr);
        const std::uint32_t id = flames->GetObjectId();
        spear->ClearWeaponEnchantment(holder);
        if (!inWorld) {
            EXPECT_EQ(objects.GetObject(id), nullptr);
            continue;
        }
        // It is still the same object, left in the world, no longer emitting and detached.
        ASSERT_EQ(objects.GetObject<EffectEntity>(id), flames);
        EXPECT_TRUE(flames->IsInWorld());
        EXPECT_FALSE(flames->IsEmitting());
        EXPECT_FALSE(flames->IsAttached());
        // Steps game time and the effect by 100 ms, at most ten times, and stops early once the
        // object manager no longer knows the id.
        for (int ms = 0; ms < 1000 && objects.GetObject(id); ms += 100) {
            gEngine->AdvanceGameTime(100);
            flames->UpdateSelf(100);
        }
        EXPECT_EQ(objects.GetObject(id), nullptr);
    }
}

}  // namespace
}  // namespace GAME::test
