/*
 * Actions a character takes on other objects: picking up an item or searching a dead body, using a
 * fixed item or a shrine, chatting with a partner, and engaging a non-player character. Each
 * Execute first requires a living character. Pickup and chat then set an action state and play an
 * animation. Pickup waits for its animation events to hand the object to the controller and to
 * end. Use and engage pass the request to the object and finish at once. Each GetNetPacket packs
 * the object id with the character and its pre-move data.
 */
#include "Game/characters/actions/InteractionActions.h"

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/characters/Character.h"
#include "Game/characters/actions/ActionSupport.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/net/packets/CharacterActionPackets.h"
#include "Game/items/Item.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/strategic/StrategicMovementBase.h"

namespace GAME {

using namespace action_support;

namespace {

// The animation event at which the object is actually handed to the controller; it arrives before
// EndEvent.
const Name& PickupEvent() {
    static const Name pickup = Name::Create("Pickup");
    return pickup;
}

}  // namespace

PickUpAction::PickUpAction(std::uint32_t parentId, std::uint32_t objectId)
    : CharacterActionBase(parentId, CharacterActionType_PickUp), mObjectId(objectId) {}

void PickUpAction::Execute() {
    Character* character = GetLivingCharacterOrFinish();
    if (!character)
        return;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // The id is tried first as an item and then as a character.
    if (Item* item = objects.GetObject<Item>(mObjectId)) {
        // An item no longer in the world has already been taken, so the action ends.
        if (!item->IsInWorld()) {
            Finish();
            return;
        }
        character->SetActionState(Character_ActionState::Pickup);
        FaceTowards(*character, item->GetCoords().GetPosition());
    } else {
        // A body to loot: only a dead one that still holds something of interest.
        Character* body = objects.GetObject<Character>(mObjectId);
        if (!body || body->IsAlive() || !body->IsOfInterest())
            return;
        body->TouchedByPlayer();
    }
    // Both items and bodies play the pickup animation, and AnimationCallback drives the rest. If
    // the animation cannot play, the action ends now.
    if (!PlayAnimation(*character, AnimationSet_Type::Pickup))
        Finish();
}

void PickUpAction::AnimationCallback(const Name& event) {
    Character* character = GetCharacter();
    // With the character gone, the action ends instead of waiting for EndEvent.
    if (!character) {
        Finish();
        return;
    }
    if (event == EndEvent())
        Finish();
    else if (event == PickupEvent())
        if (auto* controller = FindController<ControllerCharacter>(*character))
            controller->PickupItem(mObjectId);
}

std::unique_ptr<CharacterActionPacketBase> PickUpAction::GetNetPacket() const {
    auto packet = std::make_unique<PickUpItemPacket>();
    SetPacketCharacter(*packet);
    packet->itemId = mObjectId;
    GetCharacterPosition(packet->position);
    LoadPreMoveData(*packet);
    return packet;
}

UseAction::UseAction(std::uint32_t parentId, std::uint32_t objectId)
    : CharacterActionBase(parentId, CharacterActionType_Use), mObjectId(objectId) {}

void UseAction::Execute() {
    Character* character = GetLivingCharacterOrFinish();
    if (!character)
        return;
    // Every machine asks; only the deciding one has the controller that answers.
    if (auto* item = Singleton<ObjectManager>::Get().GetObject<FixedItem>(mObjectId))
        item->RequestToUse(character->GetObjectId());
    else if (auto* mover =
                 Singleton<ObjectManager>::Get().GetObject<StrategicMovementBase>(mObjectId))
        mover->RequestToUse(character->GetObjectId());
    // The use happens through RequestToUse alone, so the action ends at once without an animation.
    Finish();
}

std::unique_ptr<CharacterActionPacketBase> UseAction::GetNetPacket() const {
    auto packet = std::make_unique<UseItemPacket>();
    SetPacketCharacter(*packet);
    packet->itemId = mObjectId;
    GetCharacterPosition(packet->position);
    LoadPreMoveData(*packet);
    return packet;
}

ChatAction::ChatAction(std::uint32_t parentId, std::uint32_t partnerId)
    : CharacterActionBase(parentId, CharacterActionType_Chat), mPartnerId(partnerId) {}

void ChatAction::Execute() {
    Character* character = GetLivingCharacterOrFinish();
    // A partner id of 0 means no one to chat with.
    if (!character || mPartnerId == 0)
        return;
    FaceTarget(mPartnerId);
    character->SetActionState(Character_ActionState::Chatting);
    // Execute does not finish the action; the chat animation keeps it as the current action.
    PlayAnimation(*character, AnimationSet_Type::Chat, Name(), 1.0f, true);
}

void ChatAction::FaceTarget(std::uint32_t partnerId) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Character* character = GetCharacter();
    Character* partner = objects.GetObject<Character>(partnerId);
    // Skips a missing partner, a chat with oneself, and characters that are not to turn while
    // chatting.
    if (!character || !partner || character == partner || !character->ShouldRotateWhenChatting())
        return;
    FaceTowards(*character, partner->GetCoords().GetPosition());
}

void ChatAction::OnFinish() {
    // Only a partner that is an Npc hears that the conversation ended.
    if (Npc* npc = Singleton<ObjectManager>::Get().GetObject<Npc>(mPartnerId))
        npc->OnConversationEnd(GetParentId());
}

std::unique_ptr<CharacterActionPacketBase> ChatAction::GetNetPacket() const {
    auto packet = std::make_unique<ChatActionPacket>();
    SetPacketCharacter(*packet);
    packet->targetId = mPartnerId;
    LoadPreMoveData(*packet);
    return packet;
}

// The two flags go only to OnPlayerInteract. The packet does not carry them, so receiving machines
// rebuild the action with both flags false.
EngageNpcAction::EngageNpcAction(std::uint32_t parentId, std::uint32_t npcId, bool first,
                                 bool second)
    : CharacterActionBase(parentId, CharacterActionType_EngageNpc),
      mNpcId(npcId),
      mFirst(first),
      mSecond(second) {}

void EngageNpcAction::Execute() {
    if (!GetLivingCharacterOrFinish())
        return;
    // An id of 0 skips the lookup.
    Npc* npc = mNpcId != 0 ? Singleton<ObjectManager>::Get().GetObject<Npc>(mNpcId) : nullptr;
    if (!npc)
        return;
    npc->OnPlayerInteract(GetParentId(), mFirst, mSecond);
    Finish();
}

std::unique_ptr<CharacterActionPacketBase> EngageNpcAction::GetNetPacket() const {
    auto packet = std::make_unique<EngageNpcPacket>();
    SetPacketCharacter(*packet);
    // Only the NPC id is sent; the two flags are not.
    packet->targetId = mNpcId;
    LoadPreMoveData(*packet);
    return packet;
}

}  // namespace GAME
