/*
 * Implements the non-player-character quest actions. SerializeChildProperties reads the record
 * name, plus any extra fields, and registers it. BindCreature keeps the ids of creatures whose
 * name matches. Apply looks each bound id up again and returns early while nothing usable is
 * found, leaving mPending set; only work actually done clears it. Action_TalkNPC does its work
 * directly in Fire instead. The item-dropping kind gives each item its own id and a generator
 * seeded from that id; a networked client asks the engine for the item instead of making it.
 */
#include "Game/quests/actions/NpcActions.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/characters/Character.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/ItemSeed.h"
#include "Game/quests/actions/BoundAction.h"
#include "Game/quests/actions/RewardActions.h"
#include "Game/quests/conditions/QuestCondition.h"

namespace GAME {

GAME_TRIGGER_ACTION_KIND(Action_DispenseItemFromNpc)
GAME_TRIGGER_ACTION_KIND(Action_DropItemFromNpc)
GAME_TRIGGER_ACTION_KIND(Action_BoatDialog)
GAME_TRIGGER_ACTION_KIND(Action_UpdateNPCDialog)
GAME_TRIGGER_ACTION_KIND(Action_TalkNPC)
GAME_TRIGGER_ACTION_KIND(Action_ClearNPCDialog)
GAME_TRIGGER_ACTION_KIND(Action_IlluminateNpc)

void NpcAction::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("npc", mNpc);
    Register(mNpc, true, false);
}

// An empty name binds nothing. Names are compared with RecordNamesEqual rather than ==, and
// assign(1, id) replaces any earlier id, so only the latest match is kept.
void NpcAction::BindCreature(const std::string& name, std::uint32_t id) {
    if (!mNpc.empty() && RecordNamesEqual(name, mNpc))
        mBound.assign(1, id);
}

Npc* NpcAction::BoundNpc() const {
    // Only the first bound id is used, and null comes back if that object is no longer found.
    return mBound.empty() ? nullptr : Objects().GetObject<Npc>(mBound.front());
}

// Illumination

void Action_IlluminateNpc::SerializeChildProperties(IOStream& stream) {
    NpcAction::SerializeChildProperties(stream);
    stream.StreamInt("type", mType);
}

void Action_IlluminateNpc::StreamChildProperties(IOStream& stream) {
    NpcAction::StreamChildProperties(stream);
    stream.StreamBool("isDeluminate", mDeluminate);
}

std::string Action_IlluminateNpc::Describe() const {
    // 2 gives Secondary and 3 gives Tertiary; any other value, including the default 1, is shown
    // as Primary.
    const char* type = mType == 2 ? " Secondary " : mType == 3 ? " Tertiary " : " Primary ";
    return "Illuminate " + Highlight(ShowRecordName(mNpc)) + " as " + Highlight(type);
}

void Action_IlluminateNpc::Apply() {
    Npc* npc = BoundNpc();
    if (!npc)
        return;
    npc->SetDialogType(static_cast<Npc::DialogType>(mType));
    // Passes itself so the character can later call SetDeluminate on this action.
    npc->Dialog_Illuminate(this);
    mPending = false;
}

// Dialogs

void Action_UpdateNPCDialog::SerializeChildProperties(IOStream& stream) {
    NpcAction::SerializeChildProperties(stream);
    stream.StreamString("dialogFile", mDialogFile);
}

void Action_UpdateNPCDialog::StreamChildProperties(IOStream& stream) {
    NpcAction::StreamChildProperties(stream);
    stream.StreamBool("noPrimaryDialog", mNoPrimaryDialog);
}

void Action_UpdateNPCDialog::Apply() {
    Npc* npc = BoundNpc();
    if (!npc)
        return;
    // mNoPrimaryDialog is also written by the character through SetNoPrimaryDialog, and
    // StreamChildProperties saves it.
    npc->Dialog_ReplaceStatic(mDialogFile, this, mNoPrimaryDialog);
    mPending = false;
}

void Action_ClearNPCDialog::Apply() {
    Npc* npc = BoundNpc();
    if (!npc)
        return;
    // An empty file name with no owning action clears the dialog rather than replacing it.
    npc->Dialog_ReplaceStatic("", nullptr, false);
    mPending = false;
}

void Action_TalkNPC::Fire(std::uint32_t, bool) {
    // Never pending: if the character is not bound at this moment, nothing happens and nothing is
    // retried.
    if (Npc* npc = BoundNpc())
        npc->OnPlayerInteract(LocalPlayerId(), false, false);
}

void Action_BoatDialog::SerializeChildProperties(IOStream& stream) {
    NpcAction::SerializeChildProperties(stream);
    stream.StreamBool("onOff", mOnOff);
    stream.StreamInt("x", mX);
    stream.StreamInt("y", mY);
    stream.StreamInt("z", mZ);
    stream.StreamString("tag", mTag);
}

std::string Action_BoatDialog::Describe() const {
    return "Boat Dialog " + Highlight(ShowRecordName(mNpc)) + " with target " +
           Highlight(std::to_string(mX) + ", " + std::to_string(mY) + ", " + std::to_string(mZ));
}

void Action_BoatDialog::Apply() {
    Npc* npc = mNpc.empty() ? nullptr : BoundNpc();
    if (!npc)
        return;
    // Pending is cleared before the character is changed, but only after it has been found.
    mPending = false;
    npc->SetBoatMaster(mOnOff, mTag, mX, mY, mZ);
}

// Items through a character

void NpcItemAction::SerializeChildProperties(IOStream& stream) {
    stream.StreamString("npc", mNpc);
    StreamPerDifficulty(stream, "item", mItem);
    Register(mNpc, true, true);
}

// AddBound collects every matching creature, where NpcAction keeps only one.
void NpcItemAction::BindCreature(const std::string& name, std::uint32_t id) {
    if (!mNpc.empty() && RecordNamesEqual(name, mNpc))
        AddBound(id);
}

void Action_DispenseItemFromNpc::Apply() {
    // An Npc gets the item as a dispense for the local player, and a Monster gets it as a treasure
    // proxy. An id that is neither is skipped, and finding any one usable object clears mPending.
    for (std::uint32_t id : mBound) {
        if (Npc* npc = Objects().GetObject<Npc>(id)) {
            npc->SetDispenseItem(LocalPlayerId(), Item());
            mPending = false;
        } else if (Monster* monster = Objects().GetObject<Monster>(id)) {
            monster->SetTreasureProxy(Item());
            mPending = false;
        }
    }
}

void Action_DropItemFromNpc::Apply() {
    // An empty item name at the current difficulty, no bound creature, or no engine leaves the
    // action pending.
    if (Item().empty() || mBound.empty() || !gGameEngine)
        return;
    if (IsNetworkedClient()) {
        // Only the server makes items, and its copy of the quest is its own player's: the client
        // asks for its player's drop, as for any quest's item.
        bool waiting = false;
        for (std::uint32_t id : mBound) {
            // UpCharacter returns null for a character not yet up and may set waiting; if it does,
            // mPending stays set after the loop.
            if (const Character* character = UpCharacter(id, waiting)) {
                ItemReplicaInfo request;
                request.baseName = Item();
                gGameEngine->CreateItemForCharacter(LocalPlayerId(), character->GetCoords(),
                                                    request, nullptr);
            }
        }
        if (!waiting)
            mPending = false;
        return;
    }
    // One not up yet stands nowhere: what it dropped would be lost.
    const bool network = gEngine->IsNetworkEnabled();
    bool waiting = false;
    for (std::uint32_t id : mBound) {
        Character* character = UpCharacter(id, waiting);
        if (character) {
            // Rolled from a generator of the item's own: a draw from the root generator on the
            // deciding machine alone would put it out of step with the others.
            const std::uint32_t itemId =
                network ? CreateServerObjectId(ServerIdBand::Drops) : Objects().CreateObjectID();
            RandomUniform random;
            SeedItemGenerator(random, itemId);
            ItemReplicaInfo replica;
            // An id of 0 or a failed roll makes nothing for this character, and neither counts as
            // waiting.
            if (itemId != 0 && RollQuestItem(Item(), random, replica)) {
                replica.objectId = itemId;
                if (network) {
                    // Every machine makes it where the character stands.
                    gGameEngine->CreateItem(character->GetCoords(), replica);
                    mLastItemId = itemId;
                } else if (GAME::Item* item = GAME::Item::CreateItem(replica)) {
                    // With several characters, only the id of the last item made is kept.
                    mLastItemId = itemId;
                    character->DropItem(item, 0.5f, 0.5f);
                }
            }
        }
    }
    if (!waiting)
        mPending = false;
}

}  // namespace GAME
