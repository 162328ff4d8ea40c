// The player's paper doll and light, its texture choice, its texts and the kills it keeps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Engine/media/graphics/Light.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/items/Item.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/inventory/Inventory.h"
#include "PlayerTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestAccess.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Record path of the lit player; SetUp registers it, and the second test builds further players
// from the same record text.
constexpr const char* kLitHero = "Records/Players/LitHero.dbr";
// Ring record registered in SetUp with a ring class; WearRing builds each ring item from this base
// name.
constexpr const char* kRing = "Records/Test/DollRing.dbr";

// Each test starts from a controlling player named Ada at level 7, built from kLitHero, whose
// record names a light and two textures.
class PlayerPaperDoll : public ::testing::Test {
protected:
    void SetUp() override {
        auto& records = Singleton<RecordDatabase>::Get();
        // The records are registered before InitializeObjects and CreateObjectFromFile, which read
        // kLitHero's text, including its light record and its two textures.
        ASSERT_TRUE(records.AddRecordText("Records/Test/HeroLight.dbr", R"({"Class": "Light"})"));
        ASSERT_TRUE(records.AddRecordText(kRing, R"({"Class": "ArmorJewelry_Ring"})"));
        ASSERT_TRUE(records.AddRecordText(kLitHero, R"({
            "Class": "Player",
            "characterLife": 200,
            "levelFileName": "Records/Characters/HeroLevels.dbr",
            "skillTree1": "Records/Players/TestTree.dbr",
            "playerLight": "Records/Test/HeroLight.dbr",
            "playerTextures": ["Records/Textures/HeroA.tex", "Records/Textures/HeroB.tex"]})"));
        InitializeObjects();
        player = objects().CreateObjectFromFile<Player>(kLitHero);
        ASSERT_NE(player, nullptr);
        // The controlling flag is set before InitialUpdate; the second test shows a player has a
        // light after InitialUpdate whichever value the flag has.
        player->SetIsControllingCharacter(true);
        player->InitialUpdate();
        player->SetPlayerName(L"Ada");
        test::SetCharLevel(*player, 7);
    }
    // ShutdownObjects runs after every test, so dolls, lights and rings a test leaves alive are
    // destroyed here.
    void TearDown() override { ShutdownObjects(); }
    static ObjectManager& objects() { return Singleton<ObjectManager>::Get(); }
    // Creates a ring, adds it to the inventory and then attaches it to the finger; returns the
    // ring's id, or 0 when the item could not be created.
    std::uint32_t WearRing() {
        ItemReplicaInfo info;
        info.baseName = kRing;
        Item* ring = Item::CreateItem(info);
        if (!ring)
            return 0;
        player->GetInventory().AddItemToInventory(ring->GetObjectId(), false);
        player->AttachItemAction(ring->GetObjectId(), EquipLocation_Finger);
        return ring->GetObjectId();
    }
    // Counts the items attached to the doll's equip manager; the doll is dereferenced, so
    // CreatePaperDoll must have run first.
    std::size_t DollWears() const {
        return player->GetPaperDoll()->GetEquipManager().GetAttachedItems().size();
    }

    TestMachine tm;
    Player* player = nullptr;
};

TEST_F(PlayerPaperDoll, TheControllingPlayerCarriesItsLightAboveIt) {
    auto* light = objects().GetObject<Light>(player->GetPlayerLight());
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->GetForceShadows());
    EXPECT_EQ(light->GetAttachParentId(), player->GetObjectId());
    // The light hangs 5 units above its parent on y.
    EXPECT_FLOAT_EQ(light->GetAttachOffset().origin.y, 5.0f);

    const std::uint32_t lightId = light->GetObjectId();
    // RemoveLight both zeroes the player's light id and destroys the light object itself.
    player->RemoveLight();
    EXPECT_EQ(player->GetPlayerLight(), 0u);
    EXPECT_EQ(objects().GetObject(lightId), nullptr);
    // A doll still standing when the machine shuts down goes with its player (under ASan).
    player->CreatePaperDoll();
    EXPECT_NE(player->GetPaperDoll(), nullptr);
}

TEST_F(PlayerPaperDoll, APlayerThatGoesTakesItsLightWithIt) {
    // Both values of the controlling flag are tried, so the light goes with the player either way.
    for (bool controlling : {true, false}) {
        Player* other = objects().CreateObjectFromFile<Player>(kLitHero);
        ASSERT_NE(other, nullptr);
        other->SetIsControllingCharacter(controlling);
        other->InitialUpdate();
        const std::uint32_t lightId = other->GetPlayerLight();
        ASSERT_NE(lightId, 0u);
        objects().DestroyObjectEx(other, __FILE__, __LINE__);
        EXPECT_EQ(objects().GetObject(lightId), nullptr) << controlling;
    }
}

TEST_F(PlayerPaperDoll, TheDollIsACopyInARegionOfItsOwnThatFollowsTheTexture) {
    // Only two textures exist, so 9 lands on the last one (index 1, HeroB).
    player->PickNewTexture(9);  // clamped to the last
    EXPECT_EQ(player->GetPlayerTexture(), "Records/Textures/HeroB.tex");
    player->CreatePaperDoll();
    Player* doll = player->GetPaperDoll();
    ASSERT_NE(doll, nullptr);
    // The doll is a separate object, not the player itself.
    ASSERT_NE(doll, player);
    EXPECT_TRUE(doll->IsCopy());
    EXPECT_FALSE(doll->IsControllingCharacter());
    EXPECT_EQ(doll->GetPlayerName(), L"Ada");
    EXPECT_EQ(doll->GetCharLevel(), 7u);
    EXPECT_EQ(doll->GetPlayerTexture(), "Records/Textures/HeroB.tex");
    ASSERT_NE(player->GetPaperDollRegion(), nullptr);
    EXPECT_EQ(doll->GetRegion(), player->GetPaperDollRegion());
    // The doll stands at x 0 in its own region.
    EXPECT_FLOAT_EQ(doll->GetPosition().GetRegionPosition().x, 0.0f);
    EXPECT_EQ(doll->GetActionHandler().GetActionType(), CharacterActionType_LongIdle);
    // The doll has no light of its own; the player keeps its one.
    EXPECT_EQ(doll->GetPlayerLight(), 0u);
    EXPECT_NE(player->GetPlayerLight(), 0u);

    // -4 lands on index 0 (HeroA); the existing doll takes the new texture without being rebuilt.
    player->PickNewTexture(-4);  // clamped to the first
    EXPECT_EQ(doll->GetPlayerTexture(), "Records/Textures/HeroA.tex");

    // A new doll replaces the old, which goes with its region; so does the player's.
    const std::uint32_t first = doll->GetObjectId();
    // Building a second doll destroys the first, as the next check shows.
    player->CreatePaperDoll();
    EXPECT_EQ(objects().GetObject(first), nullptr);
    const std::uint32_t second = player->GetPaperDoll()->GetObjectId();
    player->UpdateSelf(10);
    // Destroying the player also destroys its current doll.
    objects().DestroyObjectEx(player, __FILE__, __LINE__);
    EXPECT_EQ(objects().GetObject(second), nullptr);
}

TEST_F(PlayerPaperDoll, EachOfTwoRingsLeavesTheDollWhenTakenOff) {
    const std::uint32_t first = WearRing();
    const std::uint32_t second = WearRing();
    // The rings are worn before the doll exists; the doll still wears both once it is built.
    player->CreatePaperDoll();
    ASSERT_EQ(DollWears(), 2u);
    player->DetachItemAction(second);
    EXPECT_EQ(DollWears(), 1u);
    player->DetachItemAction(first);
    EXPECT_EQ(DollWears(), 0u);
}

TEST_F(PlayerPaperDoll, ARefusedAttachGivesTheDollNoSecondCopy) {
    player->CreatePaperDoll();
    // Here the ring is worn after the doll exists, and the doll follows the attach.
    const std::uint32_t ring = WearRing();
    ASSERT_EQ(DollWears(), 1u);
    // Attaching a ring that is already worn adds no second copy; one detach then empties the doll.
    player->AttachItemAction(ring, EquipLocation_Finger);  // already worn
    EXPECT_EQ(DollWears(), 1u);
    player->DetachItemAction(ring);
    EXPECT_EQ(DollWears(), 0u);
}

TEST_F(PlayerPaperDoll, TextsNameTheClassOnlyWhenThePlayerHasOne) {
    LocalizationManager& texts = LocalizationManager::Instance();
    // The descriptions are checked against these two texts.
    texts.SetText("SimpleStringFormat", L"%s");
    texts.SetText("tagTestClass", L"Duelist");
    auto* bare = objects().CreateObject<Player>();  // no masteries: no class
    bare->SetPlayerName(L"Bo");
    EXPECT_EQ(bare->GetClassTag(), "");
    EXPECT_EQ(bare->GetRolloverDescription(), L"Bo");
    // With an empty class the separator stays, leaving two spaces before the level; a bare player
    // is level 1.
    EXPECT_EQ(bare->GetGameDescription(false), L"Bo -  (1)");
    test::PlayerTestAccess::SetClassTag(*bare, "tagTestClass");
    EXPECT_EQ(bare->GetRolloverDescription(), L"Bo ~ Duelist");
    EXPECT_EQ(bare->GetGameDescription(false), L"Bo - Duelist (1)");
}

TEST_F(PlayerPaperDoll, OnlyAGreaterKillReplacesTheGreatestMonsterKilled) {
    // Each kill makes a victim with mana zeroed, so its life alone is the life and mana compared;
    // the rank is level times life, as in 10 × 300 = 3000.
    auto kill = [this](const wchar_t* name, std::uint32_t level, float life) {
        auto* victim = objects().CreateObject<Player>();
        victim->SetPlayerName(name);
        test::SetCharLevel(*victim, level);
        test::SetLife(*victim, life, life);
        test::SetMana(*victim, 0.0f, 0.0f);
        GameEvent_CreatureDeath event;
        event.objectId = victim->GetObjectId();
        event.attackerId = player->GetObjectId();
        player->OnCreatureDeath(event);
    };
    const PlayStats& stats = player->GetPlayStats();
    kill(L"Ogre", 10, 300.0f);  // 3000
    EXPECT_EQ(stats.GetGreatestMonsterKilledLevel(), 10u);
    EXPECT_EQ(stats.GetGreatestMonsterKilledLifeAndMana(), 300u);
    // 20 × 100 = 2000 is below 3000, so the Ogre stays.
    kill(L"Imp", 20, 100.0f);  // 2000: not greater
    EXPECT_EQ(stats.GetGreatestMonsterKilledLevel(), 10u);
    // 5 × 700 = 3500 beats 3000, so level, life and name all switch to the Troll.
    kill(L"Troll", 5, 700.0f);  // 3500
    EXPECT_EQ(stats.GetGreatestMonsterKilledLevel(), 5u);
    EXPECT_EQ(stats.GetGreatestMonsterKilledLifeAndMana(), 700u);
    // The kept name has the same form as the game description: name, separator, empty class, level
    // in parentheses.
    EXPECT_EQ(stats.GetGreatestMonsterKilledName(), L"Troll -  (5)");
}

}  // namespace
}  // namespace GAME::test
