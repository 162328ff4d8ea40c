// A character's dealings with its items: equipping, unequipping, taking, props, the weapon
// enchantment, dual wielding and the network image of what it carries and wears.
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerCharacter.h"
#include "Game/characters/Character.h"
#include "Game/characters/items/GarmentManager.h"
#include "Game/characters/player/PlayerReplicationData.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/Inventory.h"

namespace GAME {

// Takes the item out of the bag before the combat manager equips it at the location, so it is
// never in both places. A living character that is mid-attack is stopped, so the attack does not
// go on with the gear it started with. mChangeOfEquipment is raised for later handling of the new
// gear.
void Character::AttachItemAction(std::uint32_t itemId, std::uint32_t location) {
    mInventory->RemoveItemFromInventory(itemId);
    mCombatManager->AttachItemAction(itemId, location);
    if (IsAlive() && GetActionState() == Character_ActionState::Attack)
        CharacterStop();
    mChangeOfEquipment = true;
}

// Does nothing for an item that is not equipped: no bag entry, no stop and no flag.
// TakeItemFromCharacter relies on this when the item is only in the bag.
void Character::DetachItemAction(std::uint32_t itemId) {
    if (!GetEquipManager().HasItem(itemId))
        return;
    mCombatManager->DetachItemAction(itemId);
    mInventory->AddItemToInventory(itemId, false);
    if (IsAlive() && GetActionState() == Character_ActionState::Attack)
        CharacterStop();
    mChangeOfEquipment = true;
}

void Character::AttachItem(Item* item, std::uint32_t location) {
    if (item)
        AttachItemAction(item->GetObjectId(), location);
}

// True when the item is in either the bag or the equipment. Each HasItem overload checks both
// places.
bool Character::HasItem(std::uint32_t itemId) const {
    return mInventory->IsItemInInventory(itemId) || GetEquipManager().HasItem(itemId);
}

bool Character::HasItem(const std::string& recordName) const {
    return mInventory->IsItemInInventory(recordName) || GetEquipManager().HasItem(recordName);
}

// The order matters. Detaching first moves an equipped item into the bag, so the removal that
// follows takes it out wherever it was. Removing first would let the detach put it back.
void Character::TakeItemFromCharacter(std::uint32_t itemId) {
    DetachItemAction(itemId);
    mInventory->RemoveItemFromInventory(itemId);
    NotifyControllerItemRemovedFromInventory(itemId);
}

void Character::AddEquipmentProp(Prop* prop) {
    if (prop)
        GetEquipManager().AddPropAttachment(prop);
}

void Character::RemoveEquipmentProp(std::uint32_t propId) {
    GetEquipManager().RemovePropAttachment(propId);
}

void Character::SetWeaponEnchantment(const std::string& name) {
    GetEquipManager().SetWeaponEnchantment(name);
}

// Without a ControllerCharacter this does nothing.
void Character::AllowDualWieldWeapons(bool allow) {
    if (auto* controller = FindController<ControllerCharacter>(*this))
        controller->AllowDualWieldWeapons(allow);
}

// Appends to out without clearing it. Bag items get location 0 and equipped items get their equip
// location. An id that no longer resolves to an Item is skipped. For example, two bag items and
// one worn helmet give three entries: 0, 0 and the head location.
void Character::GetInventoryReplica(std::vector<InventoryReplica>& out) const {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto append = [&](std::uint32_t id, std::uint32_t location) {
        const Item* item = objects.GetObject<Item>(id);
        if (!item)
            return;
        InventoryReplica replica;
        item->GetItemReplicaInfo(replica.item);
        replica.location = location;
        out.push_back(std::move(replica));
    };
    for (std::uint32_t id : mInventory->GetInventoryItems())
        append(id, 0);
    for (const EquipManagerContainer& entry : GetEquipManager().GetAttachedItems())
        append(entry.itemId, entry.location);
}

// Reads the same layout GetInventoryReplica writes. Entries whose item cannot be created are
// skipped.
void Character::SetInventoryReplica(const std::vector<InventoryReplica>& replicas) {
    for (const InventoryReplica& replica : replicas) {
        Item* item = Item::CreateItem(replica.item);
        if (!item)
            continue;
        // What a player brings along is no pick-up, as the bag a character file holds is not:
        // the quests' pick-up conditions of every machine would count a joiner's bag.
        mInventory->AddItemToInventory(item->GetObjectId(), true);
        // A nonzero location means the item was worn. AttachItemAction takes it back out of the
        // bag it was just added to and equips it there.
        if (replica.location != 0)
            AttachItemAction(item->GetObjectId(), replica.location);
    }
}

}  // namespace GAME
