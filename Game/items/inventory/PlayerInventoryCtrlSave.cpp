// The bag's section of the character file: the sacks, and in each its items by id with their
// cells; a potion's hidden pile follows it as records without a cell.
#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/streams/IOStream.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/items/Item.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/equipment/EquipmentCtrl.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/InventorySack.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/market/TradeManager.h"
#include "Game/items/oneshot/OneShot.h"

namespace GAME {

namespace {

constexpr const char* kBagBlock = "playerInventoryCtrl";
constexpr const char* kSackBlock = "inventorySack";
constexpr const char* kItemBlock = "inventoryItem";

// False when a reader finds no further record.
bool StreamRecord(IOStream& stream, ItemReplicaInfo& replica, std::uint32_t& x, std::uint32_t& y) {
    if (!stream.BeginBlock(kItemBlock) && stream.IsReading()) {
        stream.EndBlock();  // pairs with the missing begin
        return false;
    }
    replica.StreamProperties(stream);
    stream.StreamUInt("pointX", x);
    stream.StreamUInt("pointY", y);
    stream.EndBlock();
    return true;
}

void WriteItem(IOStream& stream, const Item& item, std::uint32_t x, std::uint32_t y) {
    ItemReplicaInfo replica;
    item.GetItemReplicaInfo(replica);
    replica.objectId = 0;
    StreamRecord(stream, replica, x, y);
}

// The writer counts every block it writes: one more is a damaged file, and read as far as its
// count it would have the next save leave the rest out for good.
void FailOnMore(IOStream& stream, const char* block, const char* countKey, const char* reason) {
    if (stream.BeginBlock(block))
        stream.Fail(countKey, reason);
    stream.EndBlock();
}

std::uint32_t CellOf(float value) {
    const float cell = std::floor(value);
    return cell > 0.0f ? static_cast<std::uint32_t>(cell) : 0u;
}

// The player's offer lying in the trade window: still carried, in no sack. The window gives it
// back to the bag when the trade ends undone, so a save meanwhile must keep it.
std::vector<Item*> OfferInTheWindow(const Player* player) {
    std::vector<Item*> items;
    TradeManager* trade = gGameEngine ? gGameEngine->GetTradeManager() : nullptr;
    if (!trade || !player || gGameEngine->GetMainPlayer() != player)
        return items;
    for (const auto& [id, rect] : trade->GetMyTradeState().sack.GetInventory())
        if (Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(id);
            item && player->GetInventory().IsItemInInventory(id))
            items.push_back(item);
    return items;
}

}  // namespace

void PlayerInventoryCtrl::StreamProperties(IOStream& stream) {
    const bool reading = stream.IsReading();
    stream.BeginBlock(kBagBlock);
    bool gridCoords = !reading;
    stream.StreamBool("itemPositionsSavedAsGridCoords", gridCoords);
    auto sacks = static_cast<std::int32_t>(GetNumberOfSacks());
    stream.StreamInt("numberOfSacks", sacks);
    if (reading && sacks > 0)
        RestoreNumberOfSacks(static_cast<std::uint32_t>(sacks));
    auto focused = static_cast<std::int32_t>(mFocusedSack);
    auto selected = static_cast<std::int32_t>(mSelectedSack);
    stream.StreamInt("currentlyFocusedSackNumber", focused);
    stream.StreamInt("currentlySelectedSackNumber", selected);
    if (reading) {
        SetFocusSackNumber(static_cast<std::uint32_t>(focused));
        SetSelectedSackNumber(static_cast<std::uint32_t>(selected));
    }
    // A hidden potion of the file belongs to the last potion placed before it, in any sack.
    std::uint32_t lastPotion = 0;
    if (reading) {
        for (const auto& sack : mSacks)
            ReadSack(stream, *sack, gridCoords, lastPotion);
        FailOnMore(stream, kSackBlock, "numberOfSacks", "more sacks follow than the bag reads");
    } else {
        WriteSacks(stream);
    }
    stream.EndBlock();
}

void PlayerInventoryCtrl::SetCarriedOnCursor(std::uint32_t itemId,
                                             const std::vector<std::uint32_t>& pile) {
    mOnCursor.assign(1, itemId);
    mOnCursor.insert(mOnCursor.end(), pile.begin(), pile.end());
}

void PlayerInventoryCtrl::WriteSacks(IOStream& stream) {
    std::vector<InventorySack> saved;
    for (const auto& sack : mSacks)
        saved.push_back(*sack);
    // Where the bag takes an item given back: sack 0, the selected sack, the others; with room
    // nowhere, over the main sack's top-left corner rather than not at all.
    const auto putBack = [&](Item& item) {
        bool placed = saved[0].AddItem(item, true) || saved[mSelectedSack].AddItem(item, true);
        for (std::size_t i = 1; !placed && i < saved.size(); ++i)
            placed = saved[i].AddItem(item, true);
        if (!placed)
            saved[0].AddItem(Vec2(0.0f, 0.0f), item, true);
    };
    for (Item* item : OfferInTheWindow(mPlayer))
        putBack(*item);
    const std::vector<std::uint32_t> onCursor = StillOnCursor(saved);
    if (!onCursor.empty())
        putBack(*Singleton<ObjectManager>::Get().GetObject<Item>(onCursor.front()));
    for (InventorySack& sack : saved)
        WriteSack(stream, sack, onCursor);
}

std::vector<std::uint32_t> PlayerInventoryCtrl::StillOnCursor(
    const std::vector<InventorySack>& saved) const {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const auto loose = [&](std::uint32_t id) {
        if (!objects.GetObject<Item>(id) || !mPlayer ||
            !mPlayer->GetInventory().IsItemInInventory(id) ||
            (mController && mController->GetEquipmentCtrl().Holds(id)))
            return false;
        for (const InventorySack& sack : saved)
            if (sack.GetInventory().count(id) != 0)
                return false;
        return !HiddenInPile(id);
    };
    std::vector<std::uint32_t> held;
    for (std::uint32_t id : mOnCursor) {
        // One destroyed while carried (a quest took it) leaves the pile behind it on the cursor.
        if (!objects.GetObject<Item>(id))
            continue;
        if (loose(id))
            held.push_back(id);
        else if (held.empty())
            break;
    }
    return held;
}

void PlayerInventoryCtrl::WriteSack(IOStream& stream, InventorySack& sack,
                                    const std::vector<std::uint32_t>& onCursor) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // A potion's hidden pile: its book's, or for the one the cursor carries, what it carries.
    const auto hiddenBehind = [&](std::uint32_t id) {
        std::vector<std::uint32_t> hidden;
        std::uint32_t visible = 0;
        if (const PotionStack* stack = FindStackOf(id))
            stack->GetPotions(visible, hidden);
        else if (!onCursor.empty() && id == onCursor.front())
            hidden.assign(onCursor.begin() + 1, onCursor.end());
        return hidden;
    };
    stream.BeginBlock(kSackBlock);
    bool added = sack.IsNewItemAdded();
    stream.StreamBool("tempBool", added);
    std::int32_t size = 0;
    for (const auto& [id, rect] : sack.GetInventory())
        if (objects.GetObject<Item>(id))
            size += 1 + static_cast<std::int32_t>(hiddenBehind(id).size());
    stream.StreamInt("size", size);
    for (const auto& [id, rect] : sack.GetInventory()) {
        const Item* item = objects.GetObject<Item>(id);
        if (!item)
            continue;
        const Vec2 cell = sack.PixelsToGrid(Vec2(rect.left, rect.top));
        WriteItem(stream, *item, CellOf(cell.x), CellOf(cell.y));
        for (std::uint32_t hiddenId : hiddenBehind(id))
            if (const Item* potion = objects.GetObject<Item>(hiddenId))
                WriteItem(stream, *potion, kHiddenPoint, kHiddenPoint);
    }
    stream.EndBlock();
}

namespace {
bool InsideGrid(const InventorySack& sack, const Rect& rect) {
    return rect.left >= 0.0f && rect.top >= 0.0f &&
           rect.left + rect.width <= static_cast<float>(sack.GetColumns()) * sack.GetCellWidth() &&
           rect.top + rect.height <= static_cast<float>(sack.GetRows()) * sack.GetCellHeight();
}

bool IsOfPile(const Item& item, const PotionStack& pile) {
    const auto* visible = Singleton<ObjectManager>::Get().GetObject<Item>(pile.GetVisiblePotion());
    return visible && dynamic_cast<const OneShot_Potion*>(&item) &&
           PlayerInventoryCtrl::NormalizePotionName(item.GetObjectName()) ==
               PlayerInventoryCtrl::NormalizePotionName(visible->GetObjectName());
}
}  // namespace

void PlayerInventoryCtrl::ReadSack(IOStream& stream, InventorySack& sack, bool gridCoords,
                                   std::uint32_t& lastPotion) {
    stream.BeginBlock(kSackBlock);
    bool added = false;
    stream.StreamBool("tempBool", added);
    sack.SetNewItemAdded(added);
    std::int32_t size = 0;
    stream.StreamInt("size", size);
    // A count past the records stops at the last of them (the section was checked whole before:
    // a load's trial read passes over it); one short of them fails below.
    for (std::int32_t i = 0; i < size && !stream.Failed(); ++i) {
        ItemReplicaInfo replica;
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        if (!StreamRecord(stream, replica, x, y))
            break;
        const bool hidden = x == kHiddenPoint || y == kHiddenPoint;
        PotionStack* pile = hidden ? FindStackOf(lastPotion) : nullptr;
        // A hidden potion with no potion placed before it has no pile to join: a file is
        // untrusted, so it is passed over rather than put anywhere.
        if (hidden && !pile) {
            gEngine->Log(1, "%s: hidden potion %s has no placed potion before it; skipped",
                         stream.GetName().c_str(), replica.baseName.c_str());
            continue;
        }
        Item* item = replica.baseName.empty() ? nullptr : Item::CreateItem(replica);
        if (!item) {
            gEngine->Log(1, "%s: saved item \"%s\" makes no item; skipped",
                         stream.GetName().c_str(), replica.baseName.c_str());
            continue;
        }
        const std::uint32_t id = item->GetObjectId();
        if (mPlayer)
            mPlayer->GetInventory().AddItemToInventory(id, true);
        if (hidden && IsOfPile(*item, *pile)) {
            pile->PushStack(id);
            continue;
        }
        bool placed = false;
        if (hidden) {
            // Drunk from the pile, another item would be used up in its place and lost.
            placed = sack.AddItem(*item, true) || sack.AddItem(Vec2(0.0f, 0.0f), *item, true);
            gEngine->Log(1, "%s: hidden record %s is no potion of the pile before it; %s",
                         stream.GetName().c_str(), replica.baseName.c_str(),
                         placed ? "placed as an item" : "kept in no sack");
        } else {
            const Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            placed = sack.AddItem(gridCoords ? sack.GridToPixels(cell) : cell, *item, true);
            // Past the grid's edge it could never be seen or picked up again.
            // With no room inside it stays where it was saved, as a bag too full keeps it.
            if (placed && !InsideGrid(sack, sack.GetInventory().at(id))) {
                const Rect saved = sack.GetInventory().at(id);
                sack.RemoveItem(id);
                if (sack.AddItem(*item, true))
                    gEngine->Log(1, "%s: item %s saved outside its sack at (%u, %u); moved inside",
                                 stream.GetName().c_str(), replica.baseName.c_str(), x, y);
                else
                    sack.AddItem(Vec2(saved.left, saved.top), *item, true);
            }
        }
        if (auto* potion = dynamic_cast<OneShot_Potion*>(item); placed && potion) {
            AddToOneShotMap(*potion);
            // The hidden records after a stray one still belong to the pile before it.
            if (!hidden)
                lastPotion = id;
        }
    }
    FailOnMore(stream, kItemBlock, "size", "more item records follow than it counts");
    stream.EndBlock();
}

}  // namespace GAME
