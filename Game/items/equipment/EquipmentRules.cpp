/*
 * Holds the rules the equipment control shares: which item kinds a location takes, whether an item
 * can go on beside what is already worn, the strength, dexterity and intelligence test for
 * wearing, and the save form of one slot. Items are reached by id through the object manager.
 * Reading a slot rebuilds its item, refuses one of the wrong kind, and hands the rest to the
 * character's inventory, attaching it if it was worn.
 */
#include "Game/items/equipment/EquipmentRules.h"

#include <cmath>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/sys/Machine.h"
#include "Game/characters/Character.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipLocations.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/kinds/Armor.h"

namespace GAME {

// A hand accepts any item whose hand type for that hand is not None. Other locations test the
// armor or jewelry kind, and an unknown location takes nothing.
bool FitsEquipLocation(std::uint32_t location, const Item& item) {
    switch (location) {
        case EquipLocation_RightHand:
            return item.GetRightHandType() != EquipmentHandTypes::None;
        case EquipLocation_LeftHand:
            return item.GetLeftHandType() != EquipmentHandTypes::None;
        case EquipLocation_Head:
            return item.IsA<ArmorProtective_Head>();
        case EquipLocation_Neck:
            return item.IsA<ArmorJewelry_Amulet>();
        case EquipLocation_UpperBody:
            return item.IsA<ArmorProtective_UpperBody>() || item.IsA<ArmorMisc_Vestment>() ||
                   item.IsA<ArmorMisc_Clothing>();
        case EquipLocation_LowerBody:
            return item.IsA<ArmorProtective_LowerBody>();
        case EquipLocation_Finger:
            return item.IsA<ArmorJewelry_Ring>();
        case EquipLocation_Forearm:
            return item.IsA<ArmorProtective_Forearm>() || item.IsA<ArmorJewelry_Bracelet>();
        default:
            return false;
    }
}

namespace {
int HandTypeOf(const Item& item, bool left) {
    return static_cast<int>(left ? item.GetLeftHandType() : item.GetRightHandType());
}
}  // namespace

// Example: a ring at Finger with two rings already worn counts taken = 2 and is refused; with one
// ring worn it passes. Only hand locations look for the other hand's item, taking the first one
// found; a non-hand location returns after the count.
const char* WornBesideRefusal(const EquipManagerContainer* worn, std::size_t count,
                              const Item& item, std::uint32_t location) {
    const bool hand = location == EquipLocation_RightHand || location == EquipLocation_LeftHand;
    const bool left = location == EquipLocation_LeftHand;
    const std::uint32_t otherHand = left ? EquipLocation_RightHand : EquipLocation_LeftHand;
    std::size_t taken = 0;
    const Item* other = nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (worn[i].location == location)
            ++taken;
        else if (hand && !other && worn[i].location == otherHand)
            other = FindEquipItem(worn[i].itemId);
    if (taken >= (location == EquipLocation_Finger ? 2u : 1u))
        return "the location is taken";
    if (!other)
        return nullptr;
    const int type = HandTypeOf(item, left);
    // The other item's type is read for the opposite hand, so each side is judged by the hand it
    // is in.
    const int otherType = HandTypeOf(*other, !left);
    // Whether an off hand may hold a weapon at all is left to the controlling machine, as the
    // attributes are: it follows the skills.
    if (IsTwoHanded(type) || IsTwoHanded(otherType) || (type & AllowedPartnerMask(otherType)) == 0)
        return "the other hand holds what does not go with it";
    return nullptr;
}

Item* FindEquipItem(std::uint32_t id) {
    return id != 0 ? Singleton<ObjectManager>::Get().GetObject<Item>(id) : nullptr;
}

// Attribute totals are truncated to whole numbers before the test: a strength of 47.9 is checked
// as 47. With no character, every total is 0.
bool MeetsEquipRequirements(Character* character, Item& item) {
    auto total = [character](CharAttributeType type) {
        return character ? std::trunc(character->GetTotalCharAttribute(type)) : 0.0f;
    };
    return item.IsItemAvailable(character, total(CharAttributeType::Strength),
                                total(CharAttributeType::Dexterity),
                                total(CharAttributeType::Intelligence));
}

bool StreamEquipmentSlot(IOStream& stream, Character* character, std::uint32_t& id, bool& attached,
                         std::uint32_t location) {
    ItemReplicaInfo replica;
    if (!stream.IsReading()) {
        if (const Item* item = FindEquipItem(id)) {
            item->GetItemReplicaInfo(replica);
            // The object id is cleared so the saved record carries none; reading creates a fresh
            // item. An empty slot writes an untouched record.
            replica.objectId = 0;
        }
        replica.StreamPropertiesWithAttached(stream, attached);
        return false;
    }
    bool wasAttached = false;
    replica.StreamPropertiesWithAttached(stream, wasAttached);
    // The slot is cleared before anything can fail, so every early return leaves it empty.
    id = 0;
    attached = false;
    if (replica.baseName.empty())
        return true;
    Item* item = Item::CreateItem(replica);
    if (!item) {
        gEngine->Log(1, "EquipmentCtrl: saved item %s makes no item; its slot stays empty",
                     replica.baseName.c_str());
        return true;
    }
    // In a slot not of its kind (a ring on the head, a helm in a hand) it would lend its bonuses
    // from a place no player can put it, once worn (one held unworn is put on when its
    // requirements are met), and a network game would refuse the player.
    if (!FitsEquipLocation(location, *item)) {
        const std::string reason = replica.baseName + " is held in a slot not of its kind";
        stream.Fail("baseName", reason.c_str());
        Singleton<ObjectManager>::Get().DestroyObjectEx(item, "Game/EquipmentCtrl", __LINE__);
        return true;
    }
    id = item->GetObjectId();
    if (!character)
        return true;
    // The item goes into the inventory whether or not it was worn, and is attached only
    // afterwards.
    character->GetInventory().AddItemToInventory(id, false);
    if (wasAttached) {
        character->AttachItemAction(id, location);
        attached = true;
    }
    return true;
}

}  // namespace GAME
