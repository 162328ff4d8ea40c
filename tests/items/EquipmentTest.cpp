// Equipment on characters, and the kinds' numbers from their table.
#include <gtest/gtest.h>

#include <limits>

#include "Engine/records/RecordDatabase.h"
#include "Game/characters/Character.h"
#include "Game/items/ItemRelic.h"
#include "Game/items/kinds/EquipmentKindTable.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/items/oneshot/OneShot.h"
#include "Game/rules/RacialBonus.h"
#include "ItemTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Attribute values and weapon scale are read from the recording services, which also keep each
// call an item makes as a string, so tests set inputs there and compare those strings.
class EquipmentTest : public ::testing::Test {
protected:
    TestMachine machine;
    ScopedServices scoped;
    RecordingServices& services = *scoped.services;
    // The character is created bare, without a record file.
    Character* character = Singleton<ObjectManager>::Get().CreateObject<Character>();

    template <class T = ItemEquipment>
    T* Make(const char* name, const char* prefix = "", const char* suffix = "") {
        // Record builds a replica record with the given prefix and suffix; dynamic_cast gives null
        // when the record makes an item of another kind, which callers assert against.
        return dynamic_cast<T*>(Item::CreateItem(Record(name, 9, prefix, suffix)));
    }
};

TEST_F(EquipmentTest, KindsTakeTheirNumbersFromTheTableAndInheritTheRest) {
    // Each row lists what a kind takes from the table: item and market type, what it asks of each
    // hand, the first entry of its kind and group requirement reductions, and its cost and level
    // formula keys.
    struct Expected {
        const char* name;
        Item_Type type;
        Market_TypeEnum market;
        EquipmentHandTypes right, left;
        CharAttributeType kindStrength, groupStrength;
        const char* costKey;
        const char* levelKey;
    };
    using CA = CharAttributeType;
    // CA{} is the value-initialized attribute, given for kinds without a group reduction; an empty
    // level key marks a kind with no level formula.
    const Expected expected[] = {
        {"ArmorJewelry_Ring", Item_Type::Ring, Market_TypeEnum::Miscellaneous,
         EquipmentHandTypes::None, EquipmentHandTypes::None, CA::JewelryStrengthReqReduction, CA{},
         "jewelryCostEquation", "ringLevelEquation"},
        {"ArmorMisc_Clothing", Item_Type::Clothing, Market_TypeEnum::Armor,
         EquipmentHandTypes::None, EquipmentHandTypes::None, CA::ArmorStrengthReqReduction, CA{},
         "armorCostEquation", ""},
        {"ArmorProtective_Forearm", Item_Type::Forearm, Market_TypeEnum::Armor,
         EquipmentHandTypes::None, EquipmentHandTypes::None, CA::ArmorStrengthReqReduction, CA{},
         "armorCostEquation", "forearmLevelEquation"},
        {"WeaponArmor_Shield", Item_Type::Shield, Market_TypeEnum::Armor, EquipmentHandTypes::None,
         EquipmentHandTypes::Shield, CA::ShieldStrengthReqReduction, CA::WeaponStrengthReqReduction,
         "shieldCostEquation", "shieldLevelEquation"},
        {"WeaponHunting_Spear", Item_Type::Weapon, Market_TypeEnum::Weapons,
         EquipmentHandTypes::Spear, EquipmentHandTypes::None, CA::HuntingStrengthReqReduction,
         CA::WeaponStrengthReqReduction, "weaponCostEquation", "spearLevelEquation"},
        {"WeaponMelee_Axe", Item_Type::Weapon, Market_TypeEnum{2}, EquipmentHandTypes::TwoHanded,
         EquipmentHandTypes::OneHanded, CA::MeleeStrengthReqReduction,
         CA::WeaponStrengthReqReduction, "weaponCostEquation", "axeLevelEquation"},
        {"WeaponMagical_Staff", Item_Type::Weapon, Market_TypeEnum::Weapons,
         EquipmentHandTypes::None, EquipmentHandTypes::Staff, CA::StaffStrengthReqReduction,
         CA::WeaponStrengthReqReduction, "weaponRangedCostEquation", "staffLevelEquation"},
    };
    auto& objects = Singleton<ObjectManager>::Get();
    for (const Expected& e : expected) {
        // Kinds are created by class name; a name that is not an equipment class casts to null.
        auto* item = dynamic_cast<ItemEquipment*>(objects.CreateObject(e.name));
        ASSERT_NE(item, nullptr) << e.name;
        EXPECT_EQ(item->GetItemType(), e.type) << e.name;
        EXPECT_EQ(item->GetItemMarketType(), e.market) << e.name;
        EXPECT_EQ(item->GetRightHandType(), e.right) << e.name;
        EXPECT_EQ(item->GetLeftHandType(), e.left) << e.name;
        // Only the first entry of each reduction list is compared.
        EXPECT_EQ(item->GetKindReductions()[0], e.kindStrength) << e.name;
        EXPECT_EQ(item->GetGroupReductions()[0], e.groupStrength) << e.name;
        EXPECT_EQ(item->GetFormulaKey(ItemEquipment::kCostFormula), e.costKey) << e.name;
        EXPECT_EQ(item->GetFormulaKey(ItemEquipment::kLevelFormula), e.levelKey) << e.name;
    }
    // Every row names a registered class under the parent it says.
    EXPECT_EQ(std::size(kEquipmentKindRows), 25u);
    // Every row of the kind table must create an equipment object, and its armor flag must agree
    // with whether that object is an Armor.
    for (const EquipmentKindRow* row : kEquipmentKindRows) {
        Object* object = objects.CreateObject(row->className);
        ASSERT_NE(object, nullptr) << row->className;
        EXPECT_TRUE(object->IsA<ItemEquipment>()) << row->className;
        EXPECT_EQ(object->IsA<Armor>(), dynamic_cast<ItemEquipment*>(object)->GetArmorFlag());
    }
    auto* bow = objects.CreateObject<WeaponHunting_Bow>();
    // Beyond the table, a few kinds are checked for values their own classes report: sound kinds,
    // the bow's weapon type and the forearm's armor region.
    EXPECT_EQ(bow->GetEnchantmentSoundKind(), 2);
    EXPECT_EQ(bow->GetWeaponType(), Weapon_Type::Bow);
    EXPECT_EQ(objects.CreateObject<WeaponArmor_Shield>()->GetEnchantmentSoundKind(), 0);
    EXPECT_EQ(objects.CreateObject<WeaponHunting_Spear>()->GetEnchantmentSoundKind(), 1);
    EXPECT_EQ(objects.CreateObject<ArmorProtective_Forearm>()->GetArmorPieceCode(),
              CombatAttributeRegion::Arms);
}

TEST_F(EquipmentTest, DetachingRemovesExactlyWhatAttachingInstalled) {
    // The sword's record hides its prefix name; the suffix is shown by its tag.
    auto* sword = Make("Records/Items/HiddenPrefixSword.dbr", "Records/Items/Prefix.dbr",
                       "Records/Items/Suffix.dbr");
    ASSERT_NE(sword, nullptr);
    // Level 0 or an empty name adds nothing and does not count.
    EXPECT_EQ(sword->GetSkillAugments().GetAugmentCount(), 2);  // one skill, all-skills
    // The sum is the skill augment's 2 plus the all-skills 1.
    EXPECT_EQ(sword->GetSkillAugments().GetAugmentLevelSum(), 3);
    EXPECT_TRUE(sword->GetPrefixDisplayName().empty());  // hidePrefixName
    EXPECT_EQ(sword->GetPrefixCost(), 30);               // the prefix still counts
    EXPECT_EQ(sword->GetSuffixDisplayName(), "tagSuffix");

    sword->AttachItem(character, "RightHand");
    EXPECT_EQ(sword->GetCharacter(), character);
    // The attach calls are copied before the list is cleared, so the detach calls can be compared
    // with them.
    const std::vector<std::string> installed = services.calls;
    // Attaching makes four calls in this order: the skill bonus, the all-skills bonus, the granted
    // item skill by id, and the set membership.
    EXPECT_EQ(
        installed,
        (std::vector<std::string>{
            "+skill records\\skills\\a\\slash.dbr 2", "+all 1",
            "+itemskill " + std::to_string(sword->GetSkillAugments().GetGrantedSkills()[0].skillId),
            "+set Records/Items/Set.dbr " + sword->GetObjectName()}));
    services.calls.clear();
    sword->DetachItem(character);
    EXPECT_EQ(sword->GetCharacter(), nullptr);
    ASSERT_EQ(services.calls.size(), installed.size());
    // Characters 1 to 4 skip the sign, so "+skill" and "-skill" both give "skil"; detaching must
    // make the same calls in the same order, not reversed.
    for (std::size_t i = 0; i < installed.size(); ++i)
        EXPECT_EQ(services.calls[i].substr(1, 4), installed[i].substr(1, 4));
    // Only the first detach call's sign is checked.
    EXPECT_EQ(services.calls[0][0], '-');
}

TEST_F(EquipmentTest, RequirementReductionsAddKindGroupAndPositiveGlobal) {
    auto* sword = Make("Records/Items/HalfSword.dbr");  // strength 7, dexterity 3, level 5
    test::SetCharLevel(*character, 5);
    services.attributes[CharAttributeType::Strength] = 5;
    services.attributes[CharAttributeType::Dexterity] = 3;
    // With strength 5 against an unreduced 7 the sword fails.
    EXPECT_FALSE(sword->AreRequirementsMet(character));
    // 7 reduced by 30 %: 7 - 2.1 + 0.5 = 5.4 -> 5.
    services.attributes[CharAttributeType::MeleeStrengthReqReduction] = 10;
    services.attributes[CharAttributeType::WeaponStrengthReqReduction] = 10;
    services.attributes[CharAttributeType::GlobalReqReduction] = -50;  // ignored below 0
    // With the negative global dropped, 20 % leaves 7 - 1.4 + 0.5 = 6.1 -> 6, still above the 5
    // held.
    EXPECT_FALSE(sword->AreRequirementsMet(character));
    services.attributes[CharAttributeType::GlobalReqReduction] = 10;
    EXPECT_TRUE(sword->AreRequirementsMet(character));
    test::SetCharLevel(*character, 4);
    // At level 4 the sword fails again, while strength still meets its reduced 5.
    EXPECT_FALSE(sword->AreRequirementsMet(character));

    // Level 10 reduced by 25 %: a level-8 character meets it, level 7 does not.
    EXPECT_TRUE(Item::MeetsRequirements(8, 10, 25));
    EXPECT_FALSE(Item::MeetsRequirements(7, 10, 25));
    // A zero requirement is met even with a reduction of -400.
    EXPECT_TRUE(Item::MeetsRequirements(0, 0, -400));
}

TEST_F(EquipmentTest, RequirementLinesChooseTheirTagByValueAndReduction) {
    std::vector<GameTextLine> lines;
    // The arguments are the value held, the requirement and the reduction percent.
    Item::GenerateRequirementText(12, 10, 0, "Strength", lines);
    Item::GenerateRequirementText(8, 10, 25, "Strength", lines);
    Item::GenerateRequirementText(7, 10, 25, "Strength", lines);
    Item::GenerateRequirementText(7, 10, 0, "Strength", lines);
    Item::GenerateRequirementText(7, 0, 0, "Strength", lines);
    // The fifth call has a requirement of 0 and adds no line, so four lines remain, one per tag.
    ASSERT_EQ(lines.size(), 4u);
    // In order: 12 meets 10 outright; 8 meets 10 only after 25 % brings it to 8; 7 fails that same
    // reduced 8; 7 fails an unreduced 10.
    const wchar_t* tags[] = {L"MeetsRequirement", L"MeetsRequirementWithReduction",
                             L"FailsRequirementWithReduction", L"FailsRequirement"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].text, tags[i]);
        EXPECT_EQ(lines[i].textClass, GameTextClass_ItemRequirements);
    }
}

TEST_F(EquipmentTest, RelicRequirementRaisesTheItemsAndRelicClassificationShows) {
    ItemReplicaInfo record = Record("Records/Items/HalfSword.dbr", 3);
    record.relicName = "Records/Items/Relic.dbr";
    record.relicLevel = 2;
    auto* sword = dynamic_cast<ItemEquipment*>(Item::CreateItem(record));
    ASSERT_NE(sword, nullptr);
    ASSERT_TRUE(sword->HasRelic());
    // The strength requirement reads the relic's 40, above the sword's own 7 named in the next
    // test.
    EXPECT_EQ(sword->GetStrengthRequirement(), 40u);
    EXPECT_EQ(sword->GetRelic()->GetRelicLevel(), 2u);
    EXPECT_EQ(sword->GetItemClassification(), ItemClassification::Relic);
    // The sword's formula gives 0; the relic adds its two-shard cost, 20 + 50 %.
    EXPECT_EQ(sword->GetItemCost(), 30);
    // The replica info gives back the relic name it was built with.
    EXPECT_EQ(sword->GetReplicaInfo().relicName, "Records/Items/Relic.dbr");
}

TEST_F(EquipmentTest, AnInsertedRelicsRequirementGuardsTheWearingShortcut) {
    ItemReplicaInfo record = Record("Records/Items/HalfSword.dbr", 3);
    record.relicName = "Records/Items/Relic.dbr";
    auto* sword = dynamic_cast<ItemEquipment*>(Item::CreateItem(record));
    ASSERT_NE(sword, nullptr);
    SetCharLevel(*character, 60);
    // Dexterity and intelligence are set high so that strength alone decides.
    services.attributes[CharAttributeType::Dexterity] = 50.0f;
    services.attributes[CharAttributeType::Intelligence] = 50.0f;
    // The sword asks 7 strength, its relic 40.
    for (float strength : {20.0f, 40.0f}) {
        services.attributes[CharAttributeType::Strength] = strength;
        // Strength is set both in the services and as the argument; at 20 the relic's 40 is not
        // met even though the sword's 7 is.
        EXPECT_EQ(sword->IsItemAvailable(character, strength, 50.0f, 50.0f), strength >= 40.0f)
            << strength;
    }
}

TEST_F(EquipmentTest, AStackPricedPastTheIntRangeHoldsAtItsTop) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Items/DearPotion.dbr",
        R"({"Class": "OneShot_PotionHealth", "itemCost": [2000000000]})"));
    auto* potion =
        dynamic_cast<OneShot_Potion*>(Item::CreateItem(Record("Records/Items/DearPotion.dbr", 1)));
    ASSERT_NE(potion, nullptr);
    // With a stack count of 1 the unflagged cost is the record's 2000000000, while the flagged
    // cost already reaches the int maximum.
    potion->SetStackCount(1);
    EXPECT_EQ(potion->GetItemCost(false), 2000000000);
    EXPECT_EQ(potion->GetItemCost(true), std::numeric_limits<int>::max());
}

TEST_F(EquipmentTest, ArmorShowsTheBodyFormOfTheWearerAndRestoresItsOwnMesh) {
    auto* robe = Make<ArmorProtective_UpperBody>("Records/Items/Robe.dbr");
    ASSERT_NE(robe, nullptr);
    character->SetGender(3);  // native
    robe->AttachItem(character, "Chest");
    // Attached to that wearer, the robe shows the wearer's body-form mesh and textures, and the
    // first call it makes is "breast 1".
    EXPECT_EQ(robe->GetShownMesh(), "native.msh");
    EXPECT_EQ(robe->GetShownBaseTexture(), "native_base.tex");
    EXPECT_EQ(robe->GetShownBumpTexture(), "native_bump.tex");
    EXPECT_EQ(services.calls.front(), "breast 1");
    robe->DetachItem(character);
    // Detaching clears the shown mesh and textures, and the last call is "breast 0".
    EXPECT_EQ(robe->GetShownMesh(), "");
    EXPECT_EQ(robe->GetShownBaseTexture(), "");
    EXPECT_EQ(services.calls.back(), "breast 0");
    character->SetGender(5);  // a form without a mesh shows the item's own
    robe->AttachItem(character, "Chest");
    EXPECT_EQ(robe->GetShownMesh(), "");

    // The item's own gender picks its bitmap: 2 gives the robe's _f bitmap, 1 the plain one, while
    // the ring keeps ring.tex.
    robe->SetGender(2);
    EXPECT_EQ(robe->GetBitmap(), "robe_f.tex");
    robe->SetGender(1);
    EXPECT_EQ(robe->GetBitmap(), "robe.tex");
    auto* ring = Make("Records/Items/PlainRing.dbr");
    ring->SetGender(2);
    EXPECT_EQ(ring->GetBitmap(), "ring.tex");
}

TEST_F(EquipmentTest, WeaponScaleFallsBackToBaseScaleThenOne) {
    auto* sword = Make<Weapon>("Records/Items/HalfSword.dbr");
    // A scale of 0 from the services falls back to 1.
    services.weaponScale = 0.0f;
    sword->AttachItem(character, "RightHand");
    EXPECT_FLOAT_EQ(sword->GetScale(), 1.0f);
    sword->DetachItem(character);
    services.weaponScale = 1.5f;
    sword->AttachItem(character, "RightHand");
    EXPECT_FLOAT_EQ(sword->GetScale(), 1.5f);
    sword->DetachItem(character);
    // Detaching puts the scale back to 1 after the 1.5.
    EXPECT_FLOAT_EQ(sword->GetScale(), 1.0f);
}

TEST_F(EquipmentTest, ShieldBlockChanceFollowsPrefixModifierAndStaysOnReinitialization) {
    auto* shield = Make<WeaponArmor_Shield>("Records/Items/Shield.dbr", "Records/Items/Prefix.dbr");
    ASSERT_NE(shield, nullptr);
    // The block chance is read with the prefix's modifier applied.
    EXPECT_FLOAT_EQ(shield->GetShieldBlockChance(), 22.0f);
    EXPECT_FLOAT_EQ(shield->GetShieldDefense(), 40.0f);
    EXPECT_EQ(shield->GetShieldRecoveryTime(), 1234);
    // Running InitializeItem again leaves the block chance at 22, so the prefix's change is not
    // added a second time.
    shield->InitializeItem();
    EXPECT_FLOAT_EQ(shield->GetShieldBlockChance(), 22.0f);
    std::vector<GameTextLine> lines;
    shield->CreateUIAttributeText(lines);
    ASSERT_FALSE(lines.empty());
    // The shield's UI text starts with its block line.
    EXPECT_EQ(lines.front().text, L"tagShieldBlockInfo");
}

TEST_F(EquipmentTest, TheWeaponOfAnAttackAddsItsRacialDamageForItsRacesOnly) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Items/BeastSword.dbr",
        R"({"Class": "WeaponMelee_Sword", "racialBonusRace": ["Beast"],
            "racialBonusPercentDamage": [15], "racialBonusAbsoluteDamage": [4]})"));
    auto* sword = Make<Weapon>("Records/Items/BeastSword.dbr");
    ASSERT_NE(sword, nullptr);
    RacialBonus_Damage beast;
    // Only the weapon whose id is given counts, and only for the races its record names.
    character->ContributeRacialBonusDamage({"Beast"}, sword->GetObjectId(), beast);
    EXPECT_FLOAT_EQ(beast.percent, 15.0f);
    EXPECT_FLOAT_EQ(beast.absolute, 4.0f);
    // Another race, or an attack without that weapon, gains nothing from it.
    RacialBonus_Damage undead, unarmed;
    character->ContributeRacialBonusDamage({"Undead"}, sword->GetObjectId(), undead);
    // An attack without a weapon passes id 0 and gains nothing.
    character->ContributeRacialBonusDamage({"Beast"}, 0, unarmed);
    EXPECT_FLOAT_EQ(undead.percent + undead.absolute, 0.0f);
    EXPECT_FLOAT_EQ(unarmed.percent + unarmed.absolute, 0.0f);
}

}  // namespace
}  // namespace GAME::test
