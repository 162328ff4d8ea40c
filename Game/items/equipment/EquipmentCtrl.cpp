/*
 * Holds a character's seven non-hand equipment slots and two weapon sets, one active and one put
 * away, and keeps their items attached or detached through the controller. Placing an item swaps
 * it with the slot's old one and attaches it at once. Whenever attributes, requirement ignoring,
 * the active set or dual weapons change, AttributesHaveChanged sifts each slot and rechecks both
 * sets' hands, so only items whose requirements are met stay attached. Hand locations are
 * forwarded to the weapon sets. Saving writes the active-set flag, the seven slots and then both
 * sets.
 */
#include "Game/items/equipment/EquipmentCtrl.h"

#include "Engine/streams/IOStream.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/characters/Character.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipmentRules.h"

namespace GAME {

namespace {
using EquipSlot = EquipmentCtrlLocation;
// Order tried when an item is put on automatically, and also the order slots are saved and loaded
// in; here forearm comes before the two finger slots.
constexpr std::array<EquipSlot, 7> kEquipAutoInsertOrder = {
    EquipSlot::Head,    EquipSlot::Neck,    EquipSlot::UpperBody, EquipSlot::LowerBody,
    EquipSlot::Forearm, EquipSlot::Finger1, EquipSlot::Finger2};
// Order of the fields in mSlots, matching the locations set in the constructor; SlotIndex maps a
// location to its field through this table.
constexpr std::array<EquipSlot, 7> kEquipSlotFieldOrder = {
    EquipSlot::Head,    EquipSlot::Neck,    EquipSlot::UpperBody, EquipSlot::LowerBody,
    EquipSlot::Finger1, EquipSlot::Finger2, EquipSlot::Forearm};
}  // namespace

EquipmentCtrl::EquipmentCtrl() {
    constexpr std::array<std::uint32_t, kSlots> kLocations = {
        EquipLocation_Head,      EquipLocation_Neck,   EquipLocation_UpperBody,
        EquipLocation_LowerBody, EquipLocation_Finger, EquipLocation_Finger,
        EquipLocation_Forearm};
    for (std::size_t i = 0; i < kSlots; ++i)
        mSlots[i].location = kLocations[i];
    // The primary set starts as the active one.
    mAlternate.SetInactive(true);
}

// A location not in the table, such as a hand, gives index 0, the head slot. The callers here send
// hand locations elsewhere before calling this.
std::size_t EquipmentCtrl::SlotIndex(EquipmentCtrlLocation location) {
    for (std::size_t i = 0; i < kEquipSlotFieldOrder.size(); ++i)
        if (kEquipSlotFieldOrder[i] == location)
            return i;
    return 0;
}

void EquipmentCtrl::SetParent(Character* character) {
    mCharacter = character;
    mPrimary.SetParent(character);
    mAlternate.SetParent(character);
}

void EquipmentCtrl::SetController(ControllerCharacter* controller) {
    mController = controller;
    mPrimary.SetController(controller);
    mAlternate.SetController(controller);
}

// Hands are read from the active set; every other location comes from the slot fields.
const EquipmentInfo& EquipmentCtrl::GetSlot(EquipmentCtrlLocation location) const {
    if (location == EquipSlot::HandRight || location == EquipSlot::HandLeft)
        return ActiveSet().GetHand(location == EquipSlot::HandLeft);
    return mSlots[SlotIndex(location)];
}

std::uint32_t EquipmentCtrl::GetItem(EquipmentCtrlLocation location) const {
    if (location == EquipSlot::HandRight)
        return GetItem_HandRight();
    if (location == EquipSlot::HandLeft)
        return GetItem_HandLeft();
    return mSlots[SlotIndex(location)].itemId;
}

// With mIgnoreRequirements set, every item passes.
bool EquipmentCtrl::AreRequirementsMet(Item& item) const {
    return mIgnoreRequirements || MeetsEquipRequirements(mCharacter, item);
}

// With emptyOnly, an occupied slot refuses. Otherwise an item fits when it exists, is of the
// slot's kind and meets its requirements (or they are ignored). Hand locations ask Set(false)
// instead.
bool EquipmentCtrl::CanItemBePlacedInSlot(EquipmentCtrlLocation location, std::uint32_t id,
                                          bool emptyOnly) const {
    if (location == EquipSlot::HandRight || location == EquipSlot::HandLeft)
        return Set(false).CanItemBePlaced(location == EquipSlot::HandLeft, id, emptyOnly);
    const EquipmentInfo& slot = mSlots[SlotIndex(location)];
    if (emptyOnly && slot.itemId != 0)
        return false;
    Item* item = FindEquipItem(id);
    return item && FitsEquipLocation(slot.location, *item) && AreRequirementsMet(*item);
}

bool EquipmentCtrl::CanItemBePlaced(EquipmentCtrlLocation location, std::uint32_t id) const {
    return CanItemBePlacedInSlot(location, id, false);
}

// Swaps the item with the slot's contents: on return `id` holds the item that was in the slot, or
// 0 if none. An id that names no item returns early and leaves both the slot and `id` unchanged.
// `silent` skips the drop sound.
void EquipmentCtrl::PlaceItemInSlot(EquipmentCtrlLocation location, std::uint32_t& id,
                                    bool silent) {
    if (location == EquipSlot::HandRight || location == EquipSlot::HandLeft) {
        Set(false).PlaceItem(location == EquipSlot::HandLeft, id, mUseAlternate, silent);
        return;
    }
    if (id != 0) {
        Item* item = FindEquipItem(id);
        if (!item)
            return;
        if (!silent)
            item->PlayDropSound();
    }
    EquipmentInfo& slot = Slot(location);
    const std::uint32_t old = slot.itemId;
    // The old item is detached only if it was attached. slot.attached is cleared even without a
    // controller, so it never claims an attach that was not sent.
    if (old != 0 && slot.attached && mController)
        mController->SendEquipDetachAction(old);
    slot.attached = false;
    slot.itemId = id;
    // Attached whatever the requirements: the next sift takes it off again when they fail.
    if (id != 0 && mController) {
        mController->SendEquipAttachAction(id, slot.location);
        slot.attached = true;
    }
    id = old;
}

void EquipmentCtrl::PlaceItem(EquipmentCtrlLocation location, std::uint32_t& id) {
    PlaceItemInSlot(location, id, false);
}

void EquipmentCtrl::PlaceItem_HandRight(std::uint32_t& id, bool otherSet, bool silent) {
    Set(otherSet).PlaceItem(false, id, mUseAlternate != otherSet, silent);
}

void EquipmentCtrl::PlaceItem_HandLeft(std::uint32_t& id, bool otherSet, bool silent) {
    Set(otherSet).PlaceItem(true, id, mUseAlternate != otherSet, silent);
}

// Tries only empty slots, so nothing is swapped out. Example: a ring skips Head, Neck, both body
// slots and Forearm as the wrong kind and lands in Finger1, or in Finger2 when Finger1 is taken.
// Only after all seven slots does it try the right hand, then the left.
bool EquipmentCtrl::AutoInsertItem(std::uint32_t id) {
    if (!FindEquipItem(id))
        return false;
    std::uint32_t placed = id;
    for (EquipSlot location : kEquipAutoInsertOrder)
        if (CanItemBePlacedInSlot(location, id, true)) {
            PlaceItemInSlot(location, placed, true);
            return true;
        }
    if (CanItemBePlaced_HandRight(id, true, false)) {
        PlaceItem_HandRight(placed, false, true);
        return true;
    }
    if (CanItemBePlaced_HandLeft(id, true, false)) {
        PlaceItem_HandLeft(placed, false, true);
        return true;
    }
    return false;
}

// Empties the first slot holding the item, then looks through both weapon sets, primary first.
// Returns false when the id is 0 or is held nowhere.
bool EquipmentCtrl::RemoveItem(std::uint32_t id) {
    if (id == 0)
        return false;
    for (EquipSlot location : kEquipAutoInsertOrder)
        if (Slot(location).itemId == id) {
            std::uint32_t none = 0;
            PlaceItemInSlot(location, none, true);
            return true;
        }
    for (bool alternate : {false, true}) {
        EquipmentCtrlWeaponSet& set = alternate ? mAlternate : mPrimary;
        for (bool left : {false, true})
            if (set.GetHand(left).itemId == id) {
                std::uint32_t none = 0;
                set.PlaceItem(left, none, alternate, true);
                return true;
            }
    }
    return false;
}

bool EquipmentCtrl::Holds(std::uint32_t id) const {
    if (id == 0)
        return false;
    for (const EquipmentInfo& slot : mSlots)
        if (slot.itemId == id)
            return true;
    return mPrimary.Holds(id) || mAlternate.Holds(id);
}

// The first slot holding the id answers; otherwise the set that holds it does.
bool EquipmentCtrl::IsItemAttached(std::uint32_t id) const {
    for (const EquipmentInfo& slot : mSlots)
        if (slot.itemId == id)
            return slot.attached;
    if (mPrimary.Holds(id))
        return mPrimary.IsItemAttached(id);
    return mAlternate.Holds(id) && mAlternate.IsItemAttached(id);
}

// Only a change is sent: an item whose requirements are now met is attached, and one that stopped
// meeting them is detached. Without a controller or an item, nothing changes.
void EquipmentCtrl::Sift(EquipmentInfo& slot) {
    Item* item = FindEquipItem(slot.itemId);
    if (!item || !mController)
        return;
    const bool met = AreRequirementsMet(*item);
    if (met && !slot.attached) {
        mController->SendEquipAttachAction(slot.itemId, slot.location);
        slot.attached = true;
    } else if (!met && slot.attached) {
        mController->SendEquipDetachAction(slot.itemId);
        slot.attached = false;
    }
}

void EquipmentCtrl::AttributesHaveChanged() {
    for (EquipmentInfo& slot : mSlots)
        Sift(slot);
    // The set put away lets go first: a hand location is free before the other set's item
    // comes to it (a server refuses an attach to a taken location).
    for (bool inactive : {true, false})
        for (EquipmentCtrlWeaponSet* set : {&mPrimary, &mAlternate})
            if (set->IsInactive() == inactive)
                set->RecheckHands();
}

// The flag is stored before AttributesHaveChanged, so the slots are sifted by the new rule.
void EquipmentCtrl::SetIgnoreRequirements(bool ignore) {
    mIgnoreRequirements = ignore;
    AttributesHaveChanged();
    mPrimary.SetIgnoreRequirements(ignore);
    mAlternate.SetIgnoreRequirements(ignore);
}

// The sets swap active roles before rechecking, so the set just put away lets go of its hands
// first.
void EquipmentCtrl::SetAlternateEquipment(bool alternate) {
    mUseAlternate = alternate;
    mPrimary.SetInactive(alternate);
    mAlternate.SetInactive(!alternate);
    AttributesHaveChanged();
}

void EquipmentCtrl::SetAllowDualWeapons(bool allow) {
    mPrimary.SetAllowDualWeapons(allow);
    mAlternate.SetAllowDualWeapons(allow);
    AttributesHaveChanged();
}

// Slots go out in kEquipAutoInsertOrder, not field order. Reading uses the same loop, so a save
// read back fills the same slots.
void EquipmentCtrl::StreamProperties(IOStream& stream) {
    stream.BeginBlock("equipmentCtrl");
    stream.StreamBool("useAlternate", mUseAlternate);
    for (EquipSlot location : kEquipAutoInsertOrder) {
        EquipmentInfo& slot = Slot(location);
        StreamEquipmentSlot(stream, mCharacter, slot.itemId, slot.attached, slot.location);
    }
    mPrimary.StreamProperties(stream);
    mAlternate.StreamProperties(stream);
    stream.EndBlock();
}

}  // namespace GAME
