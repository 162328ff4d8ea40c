// The hot-slot bar: shared options, what activation leaves waiting for a click, a potion slot's
// status through a drink and its cooldown, the validation pass, and the bar's saved section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

constexpr const char* kBarWarden = "Records/Characters/Players/Warden.dbr";
constexpr const char* kBarDraught = "Records/Items/Potions/HealingDraught.dbr";
constexpr std::size_t kBarHealthSlot = PlayerHotSlotCtrl::kHealthPotionSlot;

// Each test gets a fresh TestMachine on the sample data, objects initialized before any player is
// made, and one Warden as the player whose bar is tested. The destructor shuts the objects down
// after the test.
class PlayerHotSlotCtrlTest : public ::testing::Test {
protected:
    // Members initialize in declaration order, so tm exists before objects binds to the
    // ObjectManager singleton, and the body then creates the player.
    PlayerHotSlotCtrlTest() : tm(TestMachine::SampleDataDir()) {
        InitializeObjects();
        player = MakeWarden();
    }
    ~PlayerHotSlotCtrlTest() override { ShutdownObjects(); }

    // Called once per test in the constructor and once more in the save test, so the reading
    // player gets the same set-up as the writing one.
    Player* MakeWarden() {
        Player* made = objects.CreateObjectFromFile<Player>(kBarWarden);
        made->SetIsControllingCharacter(true);
        SetLife(*made, 200.0f, 200.0f);  // alive, not a body of no life
        if (auto* controller = FindController<ControllerPlayer>(*made))
            controller->Update(1);  // out of its start-up state
        return made;
    }
    PlayerHotSlotCtrl& Bar() { return player->GetPlayerHotSlotCtrl(); }
    // Each call adds one draught both to the inventory's item list and to the controller's
    // inventory control. The status test gives two and expects one left after a drink.
    void GivePotion() {
        ItemReplicaInfo info;
        info.baseName = kBarDraught;
        Item* item = Item::CreateItem(info);
        // ASSERT_NE in this void helper returns only from GivePotion, so a failed creation leaves
        // the calling test running with one potion fewer.
        ASSERT_NE(item, nullptr);
        player->GetInventory().AddItemToInventory(item->GetObjectId(), false);
        FindController<ControllerPlayer>(*player)->GetInventoryCtrl().AddItem(item->GetObjectId(),
                                                                              true);
    }
    // Serializes the bar's properties to a fresh stream. Comparing the returned bytes checks that
    // a bar read back writes exactly what was read.
    static std::vector<std::uint8_t> Saved(PlayerHotSlotCtrl& bar) {
        IOStream out;
        bar.StreamProperties(out);
        return out.GetBytes();
    }

    TestMachine tm;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Player* player = nullptr;
};

// Slots 0 and 1 set from one local option end up holding one option, which is also the one in the
// defaults' mana slot.
TEST_F(PlayerHotSlotCtrlTest, EqualOptionsAreSharedAndOutliveTheSlotTheyLeave) {
    HotSlotOptionPotion mana(static_cast<std::uint32_t>(PotionType::Mana));
    mana.SetPlayer(player);
    Bar().SetHotSlot(0, &mana);
    Bar().SetHotSlot(1, &mana);
    ASSERT_NE(Bar().GetHotSlotOption(0), nullptr);
    EXPECT_EQ(Bar().GetHotSlotOption(0), Bar().GetHotSlotOption(1));
    // The mana slot of the defaults is equal too, so it is the same option.
    EXPECT_EQ(Bar().GetHotSlotOption(0),
              Bar().GetHotSlotOption(PlayerHotSlotCtrl::kManaPotionSlot));
    // Clearing slot 0 leaves the option it shared still held by slot 1.
    Bar().SetHotSlot(0, nullptr);
    EXPECT_EQ(Bar().GetHotSlotOption(0), nullptr);
    ASSERT_NE(Bar().GetHotSlotOption(1), nullptr);
    EXPECT_EQ(Bar().GetHotSlotOption(1)->GetType(), HotSlotOption::kPotion);
    // A slot given its own option, held by no other slot, keeps it.
    Bar().SetHotSlot(PlayerHotSlotCtrl::kManaPotionSlot, nullptr);
    // The mana slot is cleared first, so slot 1 is the option's only holder. Setting the slot to
    // the option it already holds must not drop it.
    Bar().SetHotSlot(1, Bar().GetHotSlotOption(1));
    ASSERT_NE(Bar().GetHotSlotOption(1), nullptr);
    EXPECT_EQ(Bar().GetHotSlotOption(1)->GetType(), HotSlotOption::kPotion);
    // kSlots is one past the last slot: the set is ignored, and the status of that index reads
    // Nothing.
    Bar().SetHotSlot(PlayerHotSlotCtrl::kSlots, &mana);  // out of range: ignored
    EXPECT_EQ(Bar().GetSlotStatus(PlayerHotSlotCtrl::kSlots), HotSlotStatus_Nothing);
}

TEST_F(PlayerHotSlotCtrlTest, APotionSlotIsEmptyThenReadyThenRechargingThenReadyAgain) {
    EXPECT_EQ(Bar().GetSlotStatus(kBarHealthSlot), HotSlotStatus_NoPotion);
    GivePotion();
    GivePotion();
    // With life lowered to 20 of 200 and two draughts carried, the slot reports Ready.
    SetLife(*player, 20.0f, 200.0f);
    EXPECT_EQ(Bar().GetSlotStatus(kBarHealthSlot), HotSlotStatus_Ready);
    Bar().ActivateHotSlot(kBarHealthSlot);
    ASSERT_EQ(Bar().GetHotSlotOption(kBarHealthSlot)->GetNumberAvailable(), 1);
    // The first moment of the cooldown has no progress yet.
    EXPECT_EQ(Bar().GetSlotStatus(kBarHealthSlot), HotSlotStatus_Ready);
    // The cooldown advances through the inventory control's update, not the bar's. After 500 ms
    // completion is 0.2, so the cooldown is 2500 ms, and 2000 ms more reaches exactly 2500 ms,
    // making the slot Ready again.
    FindController<ControllerPlayer>(*player)->GetInventoryCtrl().Update(500);
    EXPECT_EQ(Bar().GetSlotStatus(kBarHealthSlot), HotSlotStatus_Recharging);
    EXPECT_FLOAT_EQ(Bar().GetHotSlotOption(kBarHealthSlot)->GetCooldownCompletion(), 0.2f);
    FindController<ControllerPlayer>(*player)->GetInventoryCtrl().Update(2000);
    EXPECT_EQ(Bar().GetSlotStatus(kBarHealthSlot), HotSlotStatus_Ready);
    // A drunk potion is no target-taking option: the activity lapses after its hold.
    Bar().Update(PlayerHotSlotCtrl::kActivationHoldMs);
    EXPECT_FALSE(Bar().IsAnySlotActive());
}

TEST_F(PlayerHotSlotCtrlTest, ASkillThatNeedsATargetWaitsForTheNextClick) {
    HotSlotOptionSkill attack(player->GetSkillManager().GetDefaultSkillId());
    attack.SetPlayer(player);
    Bar().SetHotSlot(3, &attack);
    Bar().ActivateHotSlot(3);
    EXPECT_TRUE(Bar().IsAnyActiveTargetingNeeded());
    EXPECT_TRUE(Bar().IsAnySlotActive());
    EXPECT_TRUE(Bar().IsHotSlotActive(3));
    // Taking the active option for a click also ends the activation: afterwards no slot is active
    // and no targeting is needed.
    EXPECT_EQ(Bar().GetActiveSlotOption(true), Bar().GetHotSlotOption(3));
    EXPECT_FALSE(Bar().IsAnySlotActive());
    EXPECT_FALSE(Bar().IsAnyActiveTargetingNeeded());
    // No longer active: a click takes the primary slot, the default skill.
    const HotSlotOption* primary = Bar().GetActiveSlotOption(true);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->GetSkillId(), player->GetSkillManager().GetDefaultSkillId());
}

TEST_F(PlayerHotSlotCtrlTest, AVanishedSkillLeavesItsSlotAndThePrimarySlotRefills) {
    HotSlotOptionSkill gone(0xDEAD);
    gone.SetPlayer(player);
    Bar().SetHotSlot(2, &gone);
    Bar().SetHotSlot(PlayerHotSlotCtrl::kPrimarySlot, nullptr);
    // One update pass validates the bar. It clears slot 2, whose skill the player lacks, and
    // refills the emptied primary slot with the default skill.
    Bar().Update(1);
    EXPECT_EQ(Bar().GetHotSlotOption(2), nullptr);
    ASSERT_NE(Bar().GetHotSlotOption(PlayerHotSlotCtrl::kPrimarySlot), nullptr);
    EXPECT_EQ(Bar().GetHotSlotOption(PlayerHotSlotCtrl::kPrimarySlot)->GetSkillId(),
              player->GetSkillManager().GetDefaultSkillId());
}

TEST_F(PlayerHotSlotCtrlTest, TheBarComesBackFromItsSectionAndWritesTheSameBytes) {
    HotSlotOptionSkill attack(player->GetSkillManager().GetDefaultSkillId());
    attack.SetPlayer(player);
    Bar().SetHotSlot(5, &attack);
    Bar().SetHotSlot(9, nullptr);
    const std::vector<std::uint8_t> bytes = Saved(Bar());

    // The reader's bar starts from defaults, so slots 5 and 9 can only match through what the
    // section carries.
    Player* reader = MakeWarden();
    PlayerHotSlotCtrl& bar = reader->GetPlayerHotSlotCtrl();
    IOStream in(bytes);
    bar.StreamProperties(in);
    ASSERT_FALSE(in.Failed());
    ASSERT_NE(bar.GetHotSlotOption(5), nullptr);
    EXPECT_EQ(bar.GetHotSlotOption(5)->GetSkillId(), reader->GetSkillManager().GetDefaultSkillId());
    EXPECT_EQ(bar.GetHotSlotOption(9), nullptr);  // saved as 4294967295
    // The health slot still holds a potion option after the read.
    EXPECT_EQ(bar.GetHotSlotOption(kBarHealthSlot)->GetType(), HotSlotOption::kPotion);
    // Writing the read bar again gives the same bytes, so the section survives a full round trip.
    EXPECT_EQ(Saved(bar), bytes);
    // A section that is not there is a file cut short.
    IOStream empty(std::vector<std::uint8_t>{});
    bar.StreamProperties(empty);
    EXPECT_TRUE(empty.Failed());
}

}  // namespace
}  // namespace GAME::test
