/*
 * Implements the actions on fixed items: doors, locks and a chest's drop. Doors and the chest bind
 * only through their own fixed-item spawn events, and each keeps the latest item of its name.
 * Locks also register with the repository, and they expand a proxy into its accessory objects. A
 * door acts only where DecidesGame() holds. A lock changes items where the machine is not a
 * networked client and sends a quest command when networked. The chest sets a per-difficulty drop
 * item.
 */
#include "Game/quests/actions/FixedItemActions.h"

#include <algorithm>
#include <memory>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/net/packets/FixedItemPackets.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/quests/conditions/QuestCondition.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/proxies/Proxy.h"

namespace GAME {

GAME_TRIGGER_ACTION_KIND(Action_DispenseItemFromChest)
GAME_TRIGGER_ACTION_KIND(Action_OpenDoor)
GAME_TRIGGER_ACTION_KIND(Action_CloseDoor)
GAME_TRIGGER_ACTION_KIND(Action_LockFixedItem)
GAME_TRIGGER_ACTION_KIND(Action_UnlockFixedItem)

// Doors

DoorAction::DoorAction(std::uint32_t id)
    : BoundAction(id), mSpawnHandler("GameEvent_FixedItemSpawn", "Action") {
    mSpawnHandler.SetOwner(this, &DoorAction::OnSpawn);
}

void DoorAction::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("door", mDoor);
    stream.StreamBool("canReFire", mCanReFire);
    // After streaming, backslashes become forward slashes, so OnSpawn compares the name in that
    // form.
    std::replace(mDoor.begin(), mDoor.end(), '\\', '/');
}

void DoorAction::OnSpawn(const GameEvent_FixedItemSpawn& event) {
    if (mDoor.empty() || !RecordNamesEqual(event.objectName, mDoor))
        return;
    // Only one door is held; a later spawn of the same name replaces the earlier id.
    mBound.assign(1, event.itemId);
    Rebind();
}

void DoorAction::Fire(std::uint32_t, bool reFire) {
    // A door is the server's: its controller decides and tells every machine, so a client's
    // copy of the quest leaves it to the server's.
    if (reFire && !mCanReFire)
        return;
    // A non-deciding machine returns before setting mPending, so the action never goes pending
    // there.
    if (!DecidesGame())
        return;
    // Kept so that Apply, which may run later from OnSpawn, still passes whether this was a first
    // fire.
    mWasReFire = reFire;
    mPending = true;
    Apply();
}

void DoorAction::Apply() {
    // With no door bound yet, the action stays pending until OnSpawn binds one and calls Rebind.
    if (!mPending || mDoor.empty() || mBound.empty())
        return;
    const std::uint32_t id = mBound.front();
    // The id is looked up by the class name FixedItemDoorBase; any other object gives null and the
    // action stays pending.
    auto* door = static_cast<Actor*>(FindObjectOfClass(id, "FixedItemDoorBase"));
    if (!door)
        return;
    // State() comes from the subclass; the last argument is true only for a first fire.
    door->Enqueue(std::make_unique<FixedItemStateChangeConfigCmd>(id, State(), 0u, !mWasReFire));
    mPending = false;
}

// Locks

LockAction::LockAction(std::uint32_t id)
    : BoundAction(id), mSpawnHandler("GameEvent_FixedItemSpawn", "Action") {
    mSpawnHandler.SetOwner(this, &LockAction::OnSpawn);
}

void LockAction::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("fixedItem", mFixedItem);
    // The name goes to the entity registry, and OnSpawn binds items of the name as they spawn as
    // well.
    Register(mFixedItem, false, true);
}

void Action_UnlockFixedItem::SerializeChildProperties(IOStream& stream) {
    LockAction::SerializeChildProperties(stream);
    // Only the unlock action streams "canReFire", after the base's fixed-item name.
    stream.StreamBool("canReFire", mCanReFire);
}

void LockAction::OnSpawn(const GameEvent_FixedItemSpawn& event) {
    if (mFixedItem.empty() || !RecordNamesEqual(event.objectName, mFixedItem))
        return;
    AddBound(event.itemId);
    Rebind();
}

void LockAction::BindEntity(const std::string&, std::uint32_t id) {
    if (auto* proxy = dynamic_cast<Proxy*>(Objects().GetObject(id))) {
        std::vector<std::uint32_t> objects;
        // A proxy adds its accessory objects here, where the base adds its primary objects.
        proxy->GetAccessoryObjects(objects);
        for (std::uint32_t object : objects)
            AddBound(object);
        return;
    }
    AddBound(id);
}

void LockAction::BindProxyObjects(const QuestNetMsg_ProxySpawn& message) {
    mBound = message.accessoryObjects;
}

void LockAction::Apply() {
    // The lock changes where the world is decided, and the server's quest command carries it to
    // the others, where it lands at the same meeting point as here (a locked chest makes its lock
    // effect in the next step). A client's copy leaves it to the server's own copy, which fires
    // too: the server would refuse its request.
    if (!IsNetworkedClient())
        for (std::uint32_t id : mBound) {
            // Bound ids that do not resolve as FixedItem are skipped.
            if (!Objects().GetObject<FixedItem>(id))
                continue;
            // With networking, the server's quest command carries the lock to the others; the
            // local change below runs in every case.
            if (gEngine->IsNetworkEnabled() && gGameEngine)
                gGameEngine->QuestCommandLockFixedItem(id, Lock());
            // The id and lock value are captured, and the item is looked up again inside the
            // callback, so an item gone by then is skipped.
            FrameStrikes::RunOrHold(id, [id, lock = Lock()] {
                if (FixedItem* item = Objects().GetObject<FixedItem>(id))
                    item->SetLock(lock);
            });
        }
    // Anything bound clears mPending, even on a client where nothing changed.
    if (!mBound.empty())
        mPending = false;
}

// A chest's drop

Action_DispenseItemFromChest::Action_DispenseItemFromChest(std::uint32_t id)
    : BoundAction(id), mSpawnHandler("GameEvent_FixedItemSpawn", "Action") {
    mSpawnHandler.SetOwner(this, &Action_DispenseItemFromChest::OnSpawn);
}

void Action_DispenseItemFromChest::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("chest", mChest);
    // One item name is streamed per difficulty into mItem.
    StreamPerDifficulty(stream, "item", mItem);
}

void Action_DispenseItemFromChest::OnSpawn(const GameEvent_FixedItemSpawn& event) {
    if (mChest.empty() || !RecordNamesEqual(event.objectName, mChest))
        return;
    mBound.assign(1, event.itemId);
    Rebind();
}

void Action_DispenseItemFromChest::Apply() {
    FixedItem* chest = mBound.empty() ? nullptr : Objects().GetObject<FixedItem>(mBound.front());
    if (!chest)
        return;
    ItemReplicaInfo item;
    // The current QuestDifficulty() picks which of the per-difficulty item names is dropped; only
    // baseName is filled.
    item.baseName = mItem[static_cast<std::size_t>(QuestDifficulty())];
    chest->SetDropPerPartyMemberItem(item);
    mPending = false;
}

}  // namespace GAME
