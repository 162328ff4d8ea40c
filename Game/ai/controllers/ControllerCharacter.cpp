/*
 * Adds equipment, inventory and attribute requests to the base controller. Update refreshes the
 * equipment's attributes on a countdown after the base update. Most other methods wrap a request
 * in a config command enqueued on the parent character and do nothing when the parent is missing.
 * Teleport tells the peers the new placement before moving the local character and retargeting any
 * path under way.
 */
#include "Game/ai/controllers/ControllerCharacter.h"

#include <cmath>

#include "Engine/Engine.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/characters/movement/CharacterMovementManager.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/items/Item.h"
#include "Game/items/ItemSeed.h"
#include "Game/items/inventory/Inventory.h"

namespace GAME {

RTTI_IMPLEMENT(ControllerCharacter, ControllerBaseCharacter)

ControllerCharacter::ControllerCharacter() {
    // The equipment holds this controller, so its attach and detach requests come back through the
    // Send methods.
    mEquipment.SetController(this);
}
ControllerCharacter::~ControllerCharacter() = default;

void ControllerCharacter::Update(int ms) {
    // The base update, with its initial update and action handling, runs before the countdown.
    ControllerBaseCharacter::Update(ms);
    // The countdown starts at 0, so the first Update refreshes. Leftover time is not carried: with
    // 100 ms frames it goes 250, 150, 50, -50, so refreshes fall 300 ms apart.
    mAttributeRefreshCountdown -= ms;
    if (mAttributeRefreshCountdown < 1) {
        mAttributeRefreshCountdown = mAttributeRefreshInterval;
        mEquipment.AttributesHaveChanged();
    }
}

void ControllerCharacter::PickupItem(std::uint32_t itemId) {
    Character* character = GetParentCharacter();
    // Every machine plays the pick-up; only the one that controls a player takes the item (a
    // player of another machine has a stub here).
    if (const auto* player = dynamic_cast<const Player*>(character);
        player && !player->IsControllingCharacter())
        return;
    // A null character makes the cast null too, so it falls through to this check and nothing is
    // enqueued.
    if (character)
        character->Enqueue(std::make_unique<CharPickUpConfigCmd>(GetParentId(), itemId));
}

void ControllerCharacter::Teleport(const WorldCoords& coords) {
    // The packet goes out before the parent lookup, so peers are told even when the parent is
    // missing here; nothing is sent without a network manager.
    if (NetworkConnectionManager* net = gEngine->GetNetworkConnectionManager()) {
        UpdatePositionPacket packet;
        packet.originatorId = net->GetLocalHostId();
        packet.entityId = GetParentId();
        packet.placement = coords;
        net->SendPacket(&packet);
    }
    Character* character = GetParentCharacter();
    if (!character)
        return;
    WorldVec3 position = coords.GetPosition();
    // When the floor cannot be found, the raw coordinates are taken again, so the teleport still
    // happens.
    if (!position.PutOnFloor()) {
        gEngine->Log(2, "Could Not Translate To Floor");
        position = coords.GetPosition();
    }
    character->SetPathPosition(position);
    // A run or walk under way goes on from here: the rest of its old path would carry the
    // character straight back to where it was.
    if (character->IsMoving()) {
        CharacterMovementManager& movement = character->GetMovementManager();
        bool alreadyThere = false;
        // The path is retargeted from the new position to the old target. If that fails, or the
        // character is already there, it stops.
        if (!movement.SetNewPathTarget(position, movement.GetPathTarget(), alreadyThere) ||
            alreadyThere)
            character->CharacterStopMoving();
    }
}

Item* ControllerCharacter::CreateItemInInventory(const std::string& recordName) {
    Character* character = GetParentCharacter();
    if (!character)
        return nullptr;
    // Only the base name is set, and the other record fields keep their defaults.
    ItemReplicaInfo record;
    record.baseName = recordName;
    // Built as every item is, so that its attribute stores are filled.
    Item* item = Item::CreateItem(record);
    if (item)
        character->GetInventory().AddItemToInventory(item->GetObjectId(), false);
    return item;
}

void ControllerCharacter::SendEquipAttachAction(std::uint32_t itemId, std::uint32_t location) {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<AttachItemConfigCmd>(GetParentId(), itemId, location));
}

void ControllerCharacter::SendEquipDetachAction(std::uint32_t itemId) {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<DetachItemConfigCmd>(GetParentId(), itemId));
}

void ControllerCharacter::SendRemoveItemFromInventory(std::uint32_t itemId) {
    // Id 0 is ignored.
    if (itemId == 0)
        return;
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<RemoveInventoryItemConfigCmd>(GetParentId(), itemId));
}

void ControllerCharacter::SendDropItemRandom(std::uint32_t itemId) {
    Character* character = GetParentCharacter();
    const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(itemId);
    // Missing parent, id 0 or an id that names no item all send nothing.
    if (itemId == 0 || !character || !item)
        return;
    // Not a shared generator: only this machine draws, and the others take its offsets.
    RandomUniform random;
    // The draw is seeded from the item's replica seed.
    SeedItemGenerator(random, item->GetReplicaInfo().seed);
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kDropDistance = 1.25f;
    const float angle = random.FGenerate(0.0f, kTwoPi);
    // The command carries offsets on a circle of radius 1.25: angle 0 gives (1.25, 0), and angle
    // π/2 gives about (0, 1.25).
    character->Enqueue(std::make_unique<DropItemConfigCmd>(
        GetParentId(), itemId, kDropDistance * std::cos(angle), kDropDistance * std::sin(angle)));
}

void ControllerCharacter::SendDropFromEquipLocation(std::uint32_t itemId, std::uint32_t location,
                                                    bool toss) {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<DropItemFromEquipLocationConfigCmd>(
            GetParentId(), itemId, location, toss));
}

// Each increment method enqueues its command on the parent, and does nothing when there is no
// parent.
void ControllerCharacter::IncrementCharacterStrength() {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseStrengthConfigCmd>(GetParentId()));
}

void ControllerCharacter::IncrementCharacterDexterity() {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseDexterityConfigCmd>(GetParentId()));
}

void ControllerCharacter::IncrementCharacterIntelligence() {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseIntelligenceConfigCmd>(GetParentId()));
}

void ControllerCharacter::IncrementCharacterLife() {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseLifeConfigCmd>(GetParentId()));
}

// The amount overloads pass the amount into the same command type.
void ControllerCharacter::IncrementCharacterLife(int amount) {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseLifeConfigCmd>(GetParentId(), amount));
}

void ControllerCharacter::IncrementCharacterMana() {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseManaConfigCmd>(GetParentId()));
}

void ControllerCharacter::IncrementCharacterMana(int amount) {
    if (Character* character = GetParentCharacter())
        character->Enqueue(std::make_unique<IncrementBaseManaConfigCmd>(GetParentId(), amount));
}

}  // namespace GAME
