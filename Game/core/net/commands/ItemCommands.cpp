/*
 * The item and pet commands one character gives. Each command is built either from its arguments
 * or from its received packet, and GetNetPacket writes the same fields back. Execute looks up the
 * acting character, or for a release the pet, by id at run time, and does nothing when it is gone,
 * so a command that arrives after its object left is dropped without a sign. The checks a server
 * makes on a client's command live in AcceptFromClient (ItemCommandTrust.cpp). The registrations
 * at the end pair each command class with the packet kind it is built from.
 */
#include "Game/core/net/commands/ItemCommands.h"

#include "Engine/net/NetPacketRegistry.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerCombat.h"
#include "Game/characters/Player.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/items/Item.h"
#include "Game/items/ItemCharacterServices.h"

namespace GAME {

GAME_PACKET_KIND_DEFINITIONS(DropItemConfigCmdPacket, ObjectInteractionPacket)
GAME_PACKET_KIND_DEFINITIONS(DropItemFromEquipLocConfigCmdPacket, ObjectInteractionPacket)
GAME_PACKET_KIND_DEFINITIONS(UseItemConfigCmdPacket, ObjectInteractionPacket)
GAME_PACKET_KIND_DEFINITIONS(UseRelicConfigCmdPacket, ObjectInteractionPacket)
GAME_PACKET_KIND_DEFINITIONS(AttachItemConfigCmdPacket, ObjectInteractionPacket)
GAME_PACKET_KIND_DEFINITIONS(PickupItemConfigCmdPacket, ObjectInteractionPacket)

// DropItemConfigCmd
DropItemConfigCmd::DropItemConfigCmd(unsigned int objectId, std::uint32_t itemId_, float x_,
                                     float z_)
    : ActorConfigCommand(objectId), itemId(itemId_), x(x_), z(z_) {
    SetFlag(1);
}
// The packet's parent is the acting character; command and packet carry the same fields, so
// GetNetPacket rebuilds an equal packet.
DropItemConfigCmd::DropItemConfigCmd(const DropItemConfigCmdPacket& packet)
    : DropItemConfigCmd(packet.parent.GetId(), packet.itemId, packet.x, packet.z) {}
void DropItemConfigCmd::Execute() {
    Character* character = FindCommandCharacter(GetObjectId());
    // Both the character and the item must still exist; the item is put down at x and z, and no
    // height travels.
    if (Item* item = FindItem(itemId); character && item)
        character->DropItem(item, x, z);
}
std::unique_ptr<NetPacket> DropItemConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<DropItemConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->itemId = itemId;
    packet->x = x;
    packet->z = z;
    return packet;
}

// DropItemFromEquipLocationConfigCmd
DropItemFromEquipLocationConfigCmd::DropItemFromEquipLocationConfigCmd(unsigned int objectId,
                                                                       std::uint32_t itemId_,
                                                                       std::uint32_t location_,
                                                                       bool toss_)
    : ActorConfigCommand(objectId), itemId(itemId_), location(location_), toss(toss_) {
    SetFlag(1);
}
DropItemFromEquipLocationConfigCmd::DropItemFromEquipLocationConfigCmd(
    const DropItemFromEquipLocConfigCmdPacket& packet)
    : DropItemFromEquipLocationConfigCmd(packet.parent.GetId(), packet.itemId, packet.location,
                                         packet.toss) {}
void DropItemFromEquipLocationConfigCmd::Execute() {
    // No check on the item here: whether it is worn or carried is left to the character's call
    // and, for a client's command, to AcceptFromClient, which refuses a worn item.
    if (Character* character = FindCommandCharacter(GetObjectId())) {
        std::uint32_t id = itemId;
        character->DropItemFromEquipLocation(id, location, toss);
    }
}
std::unique_ptr<NetPacket> DropItemFromEquipLocationConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<DropItemFromEquipLocConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->itemId = itemId;
    packet->location = location;
    packet->toss = toss;
    return packet;
}

// UseItemConfigCmd
UseItemConfigCmd::UseItemConfigCmd(unsigned int objectId, std::uint32_t itemId_, bool destroy_)
    : ActorConfigCommand(objectId), itemId(itemId_), destroy(destroy_) {
    SetFlag(1);
}
UseItemConfigCmd::UseItemConfigCmd(const UseItemConfigCmdPacket& packet)
    : UseItemConfigCmd(packet.parent.GetId(), packet.itemId, packet.destroy) {}
void UseItemConfigCmd::Execute() {
    // AcceptFromClient refuses a client's use with destroy false, so from a client destroy is
    // always true here; the server's own commands may keep the item.
    if (Character* character = FindCommandCharacter(GetObjectId()))
        character->UseInventoryItem(itemId, destroy);
}
std::unique_ptr<NetPacket> UseItemConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<UseItemConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->itemId = itemId;
    packet->destroy = destroy;
    return packet;
}

// UseRelicConfigCmd
UseRelicConfigCmd::UseRelicConfigCmd(unsigned int objectId, std::uint32_t relicId_,
                                     std::uint32_t itemId_)
    : ActorConfigCommand(objectId), relicId(relicId_), itemId(itemId_) {
    SetFlag(1);
}
UseRelicConfigCmd::UseRelicConfigCmd(const UseRelicConfigCmdPacket& packet)
    : UseRelicConfigCmd(packet.parent.GetId(), packet.relicId, packet.itemId) {}
void UseRelicConfigCmd::Execute() {
    // The relic goes onto the target item; both ids are only checked as held by AcceptFromClient.
    if (Character* character = FindCommandCharacter(GetObjectId()))
        character->UseRelic(relicId, itemId);
}
std::unique_ptr<NetPacket> UseRelicConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<UseRelicConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->relicId = relicId;
    packet->itemId = itemId;
    return packet;
}

// AttachItemConfigCmd
AttachItemConfigCmd::AttachItemConfigCmd(unsigned int objectId, std::uint32_t itemId_,
                                         std::uint32_t location_)
    : ActorConfigCommand(objectId), itemId(itemId_), location(location_) {
    SetFlag(1);
}
AttachItemConfigCmd::AttachItemConfigCmd(const AttachItemConfigCmdPacket& packet)
    : AttachItemConfigCmd(packet.parent.GetId(), packet.itemId, packet.location) {}
void AttachItemConfigCmd::Execute() {
    // Attach checks (carried, not yet worn, fitting location, level, what is worn beside it) are
    // made in EquipAttachRefusal before this runs for a client.
    if (Character* character = FindCommandCharacter(GetObjectId()))
        character->AttachItemAction(itemId, location);
}
std::unique_ptr<NetPacket> AttachItemConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<AttachItemConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->itemId = itemId;
    packet->location = location;
    return packet;
}

// DetachItemConfigCmd
void DetachItemConfigCmd::Execute() {
    if (Character* character = FindCommandCharacter(GetObjectId()))
        character->DetachItemAction(itemId);
}

// RemoveInventoryItemConfigCmd
void RemoveInventoryItemConfigCmd::Execute() {
    Character* character = FindCommandCharacter(GetObjectId());
    // An id the character no longer holds is ignored, so a repeated command destroys nothing.
    if (!character || !character->HasItem(itemId))
        return;
    // The item leaves the character before its object is destroyed; if no object has that id after
    // this, nothing is destroyed.
    character->TakeItemFromCharacter(itemId);
    auto& objects = Singleton<ObjectManager>::Get();
    if (Object* item = objects.GetObject(itemId))
        objects.DestroyObjectEx(item, "Game/CharConfigCommand", 923);
}

// ReleasePetConfigCmd
ReleasePetConfigCmd::ReleasePetConfigCmd(unsigned int objectId, std::uint32_t petId_)
    : ActorConfigCommand(objectId), petId(petId_) {
    SetFlag(1);
}
ReleasePetConfigCmd::ReleasePetConfigCmd(const ReleasePetConfigCmdPacket& packet)
    : ReleasePetConfigCmd(packet.parent.GetId(), packet.number) {}
void ReleasePetConfigCmd::Execute() {
    // The owner need not be here any more, but the pet must be its own.
    Character* pet = FindCommandCharacter(petId);
    // A zero owner id is refused outright, even when it equals the pet's master id.
    if (!pet || pet->GetMasterId() != GetObjectId() || GetObjectId() == 0)
        return;
    // A pet without a combat controller is left as it is.
    if (auto* controller = FindController<ControllerCombat>(*pet))
        controller->KillMe();
}
std::unique_ptr<NetPacket> ReleasePetConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<ReleasePetConfigCmdPacket>();
    packet->parent = GetObjectId();
    // The packet's number field carries the pet id.
    packet->number = petId;
    return packet;
}

// CharPickUpConfigCmd
CharPickUpConfigCmd::CharPickUpConfigCmd(unsigned int objectId, std::uint32_t itemId_)
    : ActorConfigCommand(objectId), itemId(itemId_) {
    SetFlag(1);
}
CharPickUpConfigCmd::CharPickUpConfigCmd(const PickupItemConfigCmdPacket& packet)
    : CharPickUpConfigCmd(packet.parent.GetId(), packet.item.GetId()) {}
void CharPickUpConfigCmd::Execute() {
    auto& objects = Singleton<ObjectManager>::Get();
    Item* item = objects.GetObject<Item>(itemId);
    // Taken by another first: it lies in that one's bag now.
    if (!item || !item->IsInWorld())
        return;
    // Only a player picks up; for any other object id the item merely gets SetPickupOk below.
    if (Player* player = objects.GetObject<Player>(GetObjectId())) {
        // Refused only when both hold: the player already has an item of the same object name and
        // this one cannot be picked up more than once. A player holding one such item leaves the
        // second lying.
        const bool refused = player->HasItem(item->GetObjectName()) && item->CannotPickUpMultiple();
        if (!refused) {
            // One the level placed is rolled at its first update: taken before it, it would be
            // carried unrolled, without its attributes, and rolled anew once dropped again.
            item->RandomizeItem();
            // The item leaves the world before it is given, so it is never both lying in the world
            // and carried.
            World::Get().RemoveEntity(item);
            ItemCharacterServices::Get().GiveItemToCharacter(*player, *item);
            // Gold and rewards are used up, and gone, as they are taken.
            item = objects.GetObject<Item>(itemId);
        }
    }
    // Runs whether the pick-up happened or was refused; it is skipped only when the item no longer
    // exists.
    if (item)
        item->SetPickupOk(true);
}
std::unique_ptr<NetPacket> CharPickUpConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<PickupItemConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->item = itemId;
    return packet;
}

// Each command is paired with the packet kind its packet constructor reads; detach and remove have
// no constructor shown here, only Execute.
REGISTER_CONFIG_COMMAND(DropItemConfigCmd, DropItemConfigCmdPacket);
REGISTER_CONFIG_COMMAND(DropItemFromEquipLocationConfigCmd, DropItemFromEquipLocConfigCmdPacket);
REGISTER_CONFIG_COMMAND(UseItemConfigCmd, UseItemConfigCmdPacket);
REGISTER_CONFIG_COMMAND(UseRelicConfigCmd, UseRelicConfigCmdPacket);
REGISTER_CONFIG_COMMAND(AttachItemConfigCmd, AttachItemConfigCmdPacket);
REGISTER_CONFIG_COMMAND(DetachItemConfigCmd, DetachItemConfigCmdPacket);
REGISTER_CONFIG_COMMAND(RemoveInventoryItemConfigCmd, RemoveInventoryItemConfigCmdPacket);
REGISTER_CONFIG_COMMAND(ReleasePetConfigCmd, ReleasePetConfigCmdPacket);
REGISTER_CONFIG_COMMAND(CharPickUpConfigCmd, PickupItemConfigCmdPacket);

}  // namespace GAME
