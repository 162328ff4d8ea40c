// The equipment's rules on a character of its own: which hand or slot takes what, what comes
// back out, who stays attached when requirements fail or sets switch, the left sword's move
// into the right hand, the saved slots, and the shield that blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "Engine/streams/IOStream.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEventListener.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/ItemEvents.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/skills/buffs/Skill_BuffSelf.h"
#include "Game/skills/manager/SkillManager.h"
#include "ItemTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The first four records are never added here, so they are read from the sample data the machine
// is built on; the last four are written into the record database by SetUp before each test.
constexpr const char* kWornSword = "Records/Items/Weapons/WardenSword.dbr";
constexpr const char* kWornShield = "Records/Items/Weapons/OakShield.dbr";
constexpr const char* kWornBow = "Records/Items/Weapons/HunterBow.dbr";
constexpr const char* kWornHelm = "Records/Items/Armor/WardenHelm.dbr";
constexpr const char* kWornSpear = "Records/Test/Spear.dbr";
constexpr const char* kWornAmulet = "Records/Test/Amulet.dbr";
constexpr const char* kWornBracelet = "Records/Test/Bracelet.dbr";
// The heavy helm's only rule is a strength requirement of 30, which later tests push the character
// under to see the helm come off.
constexpr const char* kWornHeavyHelm = "Records/Test/HeavyHelm.dbr";

using WornSlot = EquipmentCtrlLocation;

// Members initialize in declaration order, so the machine is built before the object manager is
// fetched and before the character is read from its record file; the equipment is a reference into
// the controller and lives only as long as it does.
class EquipmentCtrlTest : public ::testing::Test {
protected:
    TestMachine machine{TestMachine::SampleDataDir()};
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Character* character =
        objects.CreateObjectFromFile<Character>("Records/Characters/SampleHero.dbr");
    ControllerCharacter* controller = objects.CreateObject<ControllerCharacter>();
    EquipmentCtrl& equipment = controller->GetEquipmentCtrl();

    // The order matters for what later reads it: the four test records exist before any test
    // carries them, attributes and level are raised and the bio recomputed, and only then are
    // character and controller linked both ways and the equipment given its parent.
    void SetUp() override {
        RecordDatabase& records = Singleton<RecordDatabase>::Get();
        ASSERT_TRUE(records.AddRecordText(kWornSpear, R"({"Class": "WeaponHunting_Spear"})"));
        ASSERT_TRUE(records.AddRecordText(kWornAmulet, R"({"Class": "ArmorJewelry_Amulet"})"));
        ASSERT_TRUE(records.AddRecordText(kWornBracelet, R"({"Class": "ArmorJewelry_Bracelet"})"));
        ASSERT_TRUE(records.AddRecordText(
            kWornHeavyHelm, R"({"Class": "ArmorProtective_Head", "strengthRequirement": 30})"));
        // Strong, nimble, clever and seasoned enough for every sample item.
        for (CharAttributeType type : {CharAttributeType::Strength, CharAttributeType::Dexterity,
                                       CharAttributeType::Intelligence})
            character->IncrementBaseAttribute(type, 100.0f);
        // The bio is recomputed right after the base attributes change, the same step the tests
        // repeat whenever they lower strength.
        character->GetCharacterBio().Update(*character, 0);
        SetCharLevel(*character, 60);
        // Character and controller point at each other by object id; the equipment gets the
        // character itself.
        character->SetControllerId(controller->GetObjectId());
        controller->AttachParent(character->GetObjectId());
        equipment.SetParent(character);
    }

    // A new item the character carries.
    std::uint32_t Carry(const char* record) {
        // Carry builds the item from its record, puts it in the character's inventory and returns
        // its id, or 0 if the record gives no item.
        Item* item = Item::CreateItem(Record(record));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; the failure is still recorded and the caller gets 0.
        EXPECT_NE(item, nullptr) << record;
        if (!item)
            return 0;
        character->GetInventory().AddItemToInventory(item->GetObjectId(), false);
        return item->GetObjectId();
    }
    const EquipManager& Worn() const { return character->GetEquipManager(); }
    // WornAt reads what the EquipManager has attached at a location, which can differ from the
    // controller's slot: a helm whose requirements fail stays in its slot while WornAt gives 0.
    std::uint32_t WornAt(std::uint32_t location) const { return Worn().GetItemId(location); }
};

TEST_F(EquipmentCtrlTest, HandsTakeWhatTheirPartnersAllow) {
    // Each case names what is held before, whether dual wielding is allowed, the item tried and
    // the hand it is tried in, and whether it should fit.
    struct Case {
        const char* right;  // held before (empty: none)
        const char* left;
        bool dual;
        const char* item;
        bool intoLeft;
        bool fits;
    };
    // In the sixth row a sword in the right hand and a shield in the left are two different items,
    // so a bow tried in the left hand does not fit, while in the fifth row the lone sword simply
    // makes way for it.
    const Case cases[] = {
        {"", "", false, kWornSword, true, false},          // off-hand melee needs dual wielding
        {kWornSword, "", true, kWornSword, true, true},    // beside a right-hand sword
        {kWornSpear, "", true, kWornSword, true, false},   // but not beside a spear
        {kWornSpear, "", false, kWornShield, true, true},  // a shield beside a spear
        {kWornSword, "", false, kWornBow, true, true},     // a bow takes the sword out
        {kWornSword, kWornShield, false, kWornBow, true,
         false},                                     // two different items held: no bow
        {"", "", false, kWornShield, false, false},  // a shield is no right-hand item
        {"", "", false, kWornAmulet, false, false},  // nor is an amulet
    };
    for (const Case& c : cases) {
        // A fresh controller per case keeps one case's hands out of the next; the carried items
        // still pile up in the fixture character's inventory, which these checks do not read.
        EquipmentCtrl fresh;
        fresh.SetController(controller);
        fresh.SetParent(character);
        fresh.SetAllowDualWeapons(c.dual);
        // The right hand is filled before the left, so a left item is placed against a partner
        // already held.
        for (auto [record, left] : {std::pair{c.right, false}, std::pair{c.left, true}}) {
            // An empty record string, whose first character is the terminator, means that hand
            // holds nothing.
            if (!*record)
                continue;
            std::uint32_t id = Carry(record);
            // The id is passed by reference and overwritten with whatever came back out of the
            // hand; here that value is thrown away.
            left ? fresh.PlaceItem_HandLeft(id, false, true)
                 : fresh.PlaceItem_HandRight(id, false, true);
        }
        const std::uint32_t item = Carry(c.item);
        // These calls only ask; nothing is placed, so the item stays carried.
        const bool fits = c.intoLeft ? fresh.CanItemBePlaced_HandLeft(item, false, false)
                                     : fresh.CanItemBePlaced_HandRight(item, false, false);
        EXPECT_EQ(fits, c.fits) << c.right << " | " << c.left << " + " << c.item;
    }
}

TEST_F(EquipmentCtrlTest, ABowIntoTheLeftHandHandsTheSwordBack) {
    // PlaceItem writes back into its id argument what it handed out of the hand, so each id is
    // copied first; the sword's variable becomes 0 because the right hand was empty.
    std::uint32_t sword = Carry(kWornSword);
    const std::uint32_t swordId = sword;
    equipment.PlaceItem_HandRight(sword, false, true);
    EXPECT_EQ(sword, 0u);
    EXPECT_EQ(WornAt(EquipLocation_RightHand), swordId);

    std::uint32_t bow = Carry(kWornBow);
    const std::uint32_t bowId = bow;
    equipment.PlaceItem_HandLeft(bow, false, true);
    // Placing the bow into the left hand pushes the sword out, and the bow's variable now holds
    // the sword's id.
    EXPECT_EQ(bow, swordId);
    EXPECT_EQ(WornAt(EquipLocation_RightHand), 0u);
    EXPECT_EQ(WornAt(EquipLocation_LeftHand), bowId);
    // The bow holds both hands: the empty right hand reports it.
    EXPECT_EQ(equipment.GetItem_HandRight(), bowId);
    EXPECT_EQ(character->GetHandState(), HandState_Bow);
    // What comes out of a hand goes back into the inventory.
    EXPECT_TRUE(character->GetInventory().IsItemInInventory(swordId));
}

TEST_F(EquipmentCtrlTest, ALoneLeftSwordIsHeldInTheRightHandUntilAWeaponComes) {
    // Without dual wielding a sword may not go into the left hand at all, as the first case of the
    // hands table shows.
    equipment.SetAllowDualWeapons(true);
    std::uint32_t left = Carry(kWornSword);
    const std::uint32_t leftId = left;
    equipment.PlaceItem_HandLeft(left, false, true);
    // The same Item object is read before and after the right-hand sword arrives, so its attach
    // point is seen moving from one hand to the other.
    const Item* leftItem = objects.GetObject<Item>(leftId);
    // With the right hand empty the lone left sword answers as the right weapon, and the left
    // weapon is 0.
    EXPECT_EQ(Worn().GetWeaponIdRight(), leftId);
    EXPECT_EQ(Worn().GetWeaponIdLeft(), 0u);
    EXPECT_STREQ(leftItem->GetAttachPoint().c_str(), "R Hand");
    EXPECT_EQ(character->GetHandState(), HandState_OneHanded);

    std::uint32_t right = Carry(kWornSword);
    equipment.PlaceItem_HandRight(right, false, true);
    // Once a weapon comes to the right hand, the left sword goes back to answering for the left.
    EXPECT_EQ(Worn().GetWeaponIdLeft(), leftId);
    EXPECT_STREQ(leftItem->GetAttachPoint().c_str(), "L Hand");
    EXPECT_EQ(character->GetHandState(), HandState_DualWeapons);
}

TEST_F(EquipmentCtrlTest, ALoneLeftSwordKeepsWhatItGivesWhileTheRightHandChanges) {
    constexpr const char* kWard = "Records/Test/Ward.dbr";
    constexpr const char* kWardSword = "Records/Test/WardSword.dbr";
    RecordDatabase& records = Singleton<RecordDatabase>::Get();
    // The ward is a one-level self buff and the sword names it as its item skill, so holding the
    // sword lends the ward to the character.
    ASSERT_TRUE(records.AddRecordText(
        kWard,
        R"({"Class": "Skill_BuffSelfShield", "skillMaxLevel": 1, "damageAbsorption": [90]})"));
    ASSERT_TRUE(records.AddRecordText(kWardSword, R"({"Class": "WeaponMelee_Sword",
        "itemSkillName": "Records/Test/Ward.dbr", "itemSkillLevel": 1})"));
    character->GetSkillManager().SetAsControllingManager();
    equipment.SetAllowDualWeapons(true);
    std::uint32_t left = Carry(kWardSword);
    const auto* sword = objects.GetObject<Weapon>(left);
    equipment.PlaceItem_HandLeft(left, false, true);
    // The ward is taken as the last skill in the item skill list, which must not be empty for
    // that.
    const auto& lent = character->GetSkillManager().GetItemSkillList();
    ASSERT_FALSE(lent.empty());
    auto* ward = objects.GetObject<Skill_BuffSelfShield>(lent.back());
    ASSERT_TRUE(sword && ward);
    // The ward is switched on and an enchantment tied to it is put on the weapon, so both can be
    // checked after the hands change.
    ward->ActivateNow(*character, Name(), 0, WorldVec3());
    ASSERT_TRUE(ward->IsOn());
    character->GetSkillManager().AddWeaponEnchantment(ward->GetObjectId(), "Records/Test/Glow.dbr");

    // A sword goes into the right hand and out again: the left one moves over and back.
    std::uint32_t right = Carry(kWornSword);
    // The first call sets right to 0, since the right hand was empty; the second places id 0,
    // which takes the sword back out and writes its id into right again, as the ASSERT below
    // checks.
    equipment.PlaceItem_HandRight(right, false, true);
    equipment.PlaceItem_HandRight(right, false, true);
    ASSERT_NE(right, 0u);
    // After the round trip the left sword is again a lone left sword held in the right hand, with
    // its ward still on and its enchantment still set.
    EXPECT_STREQ(sword->GetAttachPoint().c_str(), "R Hand");
    EXPECT_TRUE(ward->IsOn());
    EXPECT_NE(sword->GetEnchantment(), nullptr);
}

TEST_F(EquipmentCtrlTest, SlotsTakeOnlyTheirKinds) {
    struct Case {
        WornSlot slot;
        const char* item;
        bool fits;
    };
    const Case cases[] = {
        {WornSlot::Head, kWornAmulet, false},     {WornSlot::Neck, kWornAmulet, true},
        {WornSlot::Forearm, kWornBracelet, true}, {WornSlot::Head, kWornHelm, true},
        {WornSlot::Finger1, kWornHelm, false},
    };
    // Each case carries its own new item, so nothing placed by one case is reused; the slot enum
    // is cast to int only to print it.
    for (const Case& c : cases)
        EXPECT_EQ(equipment.CanItemBePlaced(c.slot, Carry(c.item)), c.fits)
            << static_cast<int>(c.slot) << " " << c.item;
}

TEST_F(EquipmentCtrlTest, AutoInsertFillsTheFirstFreeFittingPlace) {
    const std::uint32_t helm = Carry(kWornHelm);
    const std::uint32_t sword = Carry(kWornSword);
    const std::uint32_t shield = Carry(kWornShield);
    const std::uint32_t secondHelm = Carry(kWornHelm);
    // AutoInsertItem puts each item in the first free place it fits: helm to the head, sword to
    // the right hand, shield to the left hand, where it is read back as the left-hand shield.
    EXPECT_TRUE(equipment.AutoInsertItem(helm));
    EXPECT_TRUE(equipment.AutoInsertItem(sword));
    EXPECT_TRUE(equipment.AutoInsertItem(shield));
    EXPECT_FALSE(equipment.AutoInsertItem(secondHelm));  // the head is taken
    EXPECT_EQ(WornAt(EquipLocation_Head), helm);
    EXPECT_EQ(WornAt(EquipLocation_RightHand), sword);
    EXPECT_EQ(Worn().GetLeftHandShield(), shield);
    EXPECT_FALSE(character->GetInventory().IsItemInInventory(sword));
    // The refused helm stays carried, while the inserted items have left the inventory.
    EXPECT_TRUE(character->GetInventory().IsItemInInventory(secondHelm));

    // RemoveItem takes the sword off and puts it back in the inventory; asked again for an item it
    // no longer holds, it returns false.
    EXPECT_TRUE(equipment.RemoveItem(sword));
    EXPECT_EQ(WornAt(EquipLocation_RightHand), 0u);
    EXPECT_TRUE(character->GetInventory().IsItemInInventory(sword));
    EXPECT_FALSE(equipment.RemoveItem(sword));
}

TEST_F(EquipmentCtrlTest, FailedRequirementsDetachButKeepTheSlot) {
    std::uint32_t helm = Carry(kWornHeavyHelm);
    const std::uint32_t helmId = helm;
    ASSERT_TRUE(equipment.AutoInsertItem(helm));
    EXPECT_TRUE(equipment.IsItemAttached(helmId));

    // A drop of 130 is 9 more than the 121 that, in the saved-slots test, already leaves too
    // little strength for the helm's 30.
    character->IncrementBaseAttribute(CharAttributeType::Strength, -130.0f);
    character->GetCharacterBio().Update(*character, 0);
    // The bio is recomputed before the equipment re-checks, so AttributesHaveChanged sees the
    // lowered strength.
    equipment.AttributesHaveChanged();
    EXPECT_FALSE(equipment.IsItemAttached(helmId));
    EXPECT_EQ(WornAt(EquipLocation_Head), 0u);
    // The controller's head slot still holds the helm though nothing is attached at the head.
    EXPECT_EQ(equipment.GetItem_Head(), helmId);
}

TEST_F(EquipmentCtrlTest, SwitchingSetsSwapsTheAttachedWeapons) {
    std::uint32_t sword = Carry(kWornSword);
    const std::uint32_t swordId = sword;
    std::uint32_t bow = Carry(kWornBow);
    const std::uint32_t bowId = bow;
    // The second argument chooses the set: false places into the set in use, true into the other
    // one, which is kept but not attached.
    equipment.PlaceItem_HandRight(sword, false, true);
    equipment.PlaceItem_HandLeft(bow, true, true);  // into the inactive (alternate) set
    EXPECT_EQ(WornAt(EquipLocation_RightHand), swordId);
    EXPECT_EQ(WornAt(EquipLocation_LeftHand), 0u);

    // Switching to the alternate set attaches its bow and detaches the sword; switching back
    // restores the first set exactly.
    equipment.SetAlternateEquipment(true);
    EXPECT_EQ(WornAt(EquipLocation_RightHand), 0u);
    EXPECT_EQ(WornAt(EquipLocation_LeftHand), bowId);
    equipment.SetAlternateEquipment(false);
    EXPECT_EQ(WornAt(EquipLocation_RightHand), swordId);
    EXPECT_EQ(WornAt(EquipLocation_LeftHand), 0u);
}

// Counts the attaches that found their location already taken, as a server would refuse them.
struct CrowdedAttaches {
    // The listener keeps the this pointer, so the watcher must stay where it was built while
    // events can arrive, and the character it reads must outlive it.
    explicit CrowdedAttaches(const Character& wearer) : wearer(wearer) {
        listener.SetOwner(this, &CrowdedAttaches::On);
    }
    // On each attach event it finds the location the new item was attached at, then counts every
    // attached entry there; more than one means the earlier item had not been freed yet.
    void On(const GameEvent_ItemEquip& event) {
        std::uint32_t location = 0;
        int held = 0;
        for (const EquipManagerContainer& entry : wearer.GetEquipManager().GetAttachedItems())
            if (entry.itemId == event.itemId)
                location = entry.location;
        for (const EquipManagerContainer& entry : wearer.GetEquipManager().GetAttachedItems())
            held += entry.location == location ? 1 : 0;
        crowded += held > 1 ? 1 : 0;
    }
    const Character& wearer;
    GameEventListener<CrowdedAttaches, GameEvent_ItemEquip> listener{"GameEvent_ItemAttach"};
    int crowded = 0;
};

TEST_F(EquipmentCtrlTest, SwitchingSetsFreesEachHandBeforeTheOtherSetTakesIt) {
    std::uint32_t sword = Carry(kWornSword);
    const std::uint32_t swordId = sword;
    std::uint32_t spear = Carry(kWornSpear);
    equipment.PlaceItem_HandRight(sword, false, true);
    // The spear goes to the right hand of the other set, so every switch has the same hand change
    // owners.
    equipment.PlaceItem_HandRight(spear, true, true);
    CrowdedAttaches watch(*character);
    // Two round trips end on the first set again, with the watcher counting every attach made on
    // the way.
    for (bool alternate : {true, false, true, false})
        equipment.SetAlternateEquipment(alternate);
    EXPECT_EQ(watch.crowded, 0);
    EXPECT_EQ(WornAt(EquipLocation_RightHand), swordId);
    // Only the sword remains attached; the spear, held in the inactive set, is not listed.
    EXPECT_EQ(Worn().GetAttachedItems().size(), 1u);
}

TEST_F(EquipmentCtrlTest, SavedSlotsComeBackAsTheyWereAttached) {
    std::uint32_t helm = Carry(kWornHeavyHelm);
    std::uint32_t sword = Carry(kWornSword);
    equipment.AutoInsertItem(helm);
    equipment.AutoInsertItem(sword);
    // Too weak for the helm (30), strong enough for the sword (28).
    character->IncrementBaseAttribute(CharAttributeType::Strength, -121.0f);
    character->GetCharacterBio().Update(*character, 0);
    equipment.AttributesHaveChanged();  // the helm stays in its slot, unattached
    // The state is saved after the helm has failed its requirement, so the bytes hold a slot with
    // an unattached item.
    IOStream out;
    equipment.StreamProperties(out);
    const std::vector<std::uint8_t> bytes = out.GetBytes();

    Character* reader =
        objects.CreateObjectFromFile<Character>("Records/Characters/SampleHero.dbr");
    // The reader gets the same level but none of the attributes SetUp added to the fixture
    // character.
    SetCharLevel(*reader, 60);
    EquipmentCtrl restored;
    restored.SetParent(reader);
    IOStream in(bytes);
    // Reading the bytes into a fresh controller brings the items back; the helm is checked by its
    // record name rather than by id.
    restored.StreamProperties(in);
    ASSERT_FALSE(in.Failed());
    const Item* helmCopy = objects.GetObject<Item>(restored.GetItem_Head());
    ASSERT_NE(helmCopy, nullptr);
    EXPECT_EQ(helmCopy->GetObjectName(), kWornHeavyHelm);
    EXPECT_FALSE(restored.IsItemAttached(restored.GetItem_Head()));
    EXPECT_EQ(reader->GetEquipManager().GetItemId(EquipLocation_Head), 0u);
    // The unattached helm is kept in the reader's inventory, while the sword is attached and
    // answers as the right weapon.
    EXPECT_TRUE(reader->GetInventory().IsItemInInventory(restored.GetItem_Head()));
    EXPECT_TRUE(restored.IsItemAttached(restored.GetItem_HandRight()));
    EXPECT_EQ(reader->GetEquipManager().GetWeaponIdRight(), restored.GetItem_HandRight());

    // Written again, the restored equipment gives the same bytes.
    IOStream again;
    restored.StreamProperties(again);
    // Equal bytes on a second write show that reading and writing keep every saved field.
    EXPECT_EQ(again.GetBytes(), bytes);
}

TEST_F(EquipmentCtrlTest, ASecondAttachOfOneItemIsRefusedAndLogged) {
    const std::uint32_t sword = Carry(kWornSword);
    // The first attach goes through the character, the second straight to the EquipManager at the
    // other hand; the second is refused, leaving one attached item and one log line.
    character->AttachItemAction(sword, EquipLocation_RightHand);
    character->GetEquipManager().AttachItemAction(sword, EquipLocation_LeftHand);
    EXPECT_EQ(Worn().GetAttachedItems().size(), 1u);
    EXPECT_EQ(machine.CountLog("EquipManager: Attempt to attach item twice"), 1);
}

// The hands' weapon answers: only a live weapon counts, and a lone left melee weapon answers for
// the right hand.
TEST_F(EquipmentCtrlTest, EachHandAnswersWithTheLiveWeaponItHolds) {
    // The three flags pick which id each hand should answer with: the right hand may answer with
    // its own item or with the left one, the left hand only with its own.
    struct Case {
        const char* right;  // attached to the right hand (empty: none)
        const char* left;
        bool destroyRight;  // the right hand's item goes while still attached
        bool rightIsRight, rightIsLeft, leftIsLeft;  // which item each hand answers with
    };
    // In the last row the right sword is destroyed while attached, so the right hand answers 0 and
    // the bow still answers for the left.
    const Case cases[] = {
        {"", "", false, false, false, false},
        {kWornSword, "", false, true, false, false},
        {kWornSword, kWornShield, false, true, false, true},   // a shield is of the weapon kinds
        {kWornSword, kWornAmulet, false, true, false, false},  // an amulet is not
        {kWornSword, kWornSword, false, true, false, true},
        {"", kWornSword, false, false, true, false},  // moved into the right hand
        {"", kWornBow, false, false, false, true},
        {kWornSword, kWornBow, true, false, false, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own character, whose EquipManager is filled directly without any
        // controller; the items are still carried by the fixture character.
        Character* owner =
            objects.CreateObjectFromFile<Character>("Records/Characters/SampleHero.dbr");
        EquipManager& worn = owner->GetEquipManager();
        const std::uint32_t right = *c.right ? Carry(c.right) : 0;
        const std::uint32_t left = *c.left ? Carry(c.left) : 0;
        if (right)
            worn.AttachItemAction(right, EquipLocation_RightHand);
        if (left)
            worn.AttachItemAction(left, EquipLocation_LeftHand);
        if (c.destroyRight)
            objects.DestroyObject(objects.GetObject<Item>(right));
        // For the row with only a left sword, rightIsRight is false and rightIsLeft true, so the
        // right hand is expected to answer with the left sword's id.
        const std::uint32_t wantRight = c.rightIsRight ? right : c.rightIsLeft ? left : 0;
        EXPECT_EQ(worn.GetRightHandWeapon(), wantRight) << c.right << " | " << c.left;
        EXPECT_EQ(worn.GetLeftHandWeapon(), c.leftIsLeft ? left : 0) << c.right << " | " << c.left;
    }
}

}  // namespace
}  // namespace GAME::test
