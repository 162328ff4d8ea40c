/*
 * Routes the player's item gains, losses and uses among the grid sacks and the potion book. Every
 * sack lookup goes through SackAt: a negative index means the focused sack, and an index past the
 * count finds nothing, so the wrappers return empty or zero results. Adding sorts items by kind:
 * sack one-shots open a new sack and are used, gold and instant rewards are used at once, and
 * potions try an existing pile before taking a grid place and entering the book. Removing and
 * using either take a potion's hidden pile along or put the next potion in its place, and a use
 * the controller refuses puts the item back where it lay. The player and controller pointers may
 * be null, and each use of them is checked.
 */
#include "Game/items/inventory/PlayerInventoryCtrl.h"

#include <algorithm>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipmentCtrl.h"
#include "Game/items/hotslots/PlayerHotSlotCtrl.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/InventorySack.h"
#include "Game/items/oneshot/OneShot.h"

namespace GAME {

// Starts with the main bag, so sack 0 always exists for PlaceInSacks. The sack numbers are set
// after AddSack, which selects a sack only when a second one appears.
PlayerInventoryCtrl::PlayerInventoryCtrl() {
    AddSack();
    mFocusedSack = 0;
    mSelectedSack = 0;
}

PlayerInventoryCtrl::~PlayerInventoryCtrl() = default;

// Sacks.

bool PlayerInventoryCtrl::AddSack() {
    // A refused sack is reported so that AddItem can discard the sack item instead.
    if (mSacks.size() >= kMaxSacks)
        return false;
    const int number = static_cast<int>(mSacks.size());
    // Each sack number gets its own pixel extents from the game engine; the fixed pair is used
    // only when there is no engine.
    const Vec2 dims = gGameEngine ? gGameEngine->GetInventorySackDims(number) : Vec2(12.0f, 5.0f);
    auto sack = std::make_unique<InventorySack>();
    sack->SetDims(dims.x, dims.y, InventorySack::SearchVertical);
    mSacks.push_back(std::move(sack));
    // The first extra bag becomes the selected sack, where PlaceInSacks sends items that miss the
    // main bag.
    if (mSacks.size() == 2)
        mSelectedSack = 1;
    return true;
}

void PlayerInventoryCtrl::RestoreNumberOfSacks(std::uint32_t count) {
    // Only ever adds: asking for fewer sacks than exist changes nothing, and asking for more than
    // kMaxSacks stops at the cap.
    while (mSacks.size() < count && AddSack()) {
    }
}

void PlayerInventoryCtrl::SetFocusSackNumber(std::uint32_t number) {
    // Clamped to the last sack, so with three sacks 7 becomes 2. Sack 0 always exists, so the
    // subtraction cannot wrap.
    mFocusedSack = number < GetNumberOfSacks() ? number : GetNumberOfSacks() - 1;
}

void PlayerInventoryCtrl::SetSelectedSackNumber(std::uint32_t number) {
    mSelectedSack = number < GetNumberOfSacks() ? number : GetNumberOfSacks() - 1;
}

InventorySack* PlayerInventoryCtrl::SackAt(int index) const {
    // Any negative index, not only kFocusedSack, means the focused sack; a number past the count
    // yields null.
    const std::uint32_t number = index < 0 ? mFocusedSack : static_cast<std::uint32_t>(index);
    return number < mSacks.size() ? mSacks[number].get() : nullptr;
}

InventorySack* PlayerInventoryCtrl::GetSack(int index) const {
    return SackAt(index);
}

const std::map<std::uint32_t, Rect>& PlayerInventoryCtrl::GetInventoryInSack(int index) const {
    // A static empty map lets a missing sack still be returned by reference.
    static const std::map<std::uint32_t, Rect> kNone;
    const InventorySack* sack = SackAt(index);
    return sack ? sack->GetInventory() : kNone;
}

std::uint32_t PlayerInventoryCtrl::GetItemUnderPoint(const Vec2& point, int index) const {
    const InventorySack* sack = SackAt(index);
    return sack ? sack->GetItemUnderPoint(point) : 0;
}

Rect PlayerInventoryCtrl::GetRectUnderPoint(const Vec2& point, int index) const {
    const InventorySack* sack = SackAt(index);
    return sack ? sack->GetRectUnderPoint(point) : Rect();
}

void PlayerInventoryCtrl::AlignRect(Rect& rect, int index) const {
    if (const InventorySack* sack = SackAt(index))
        sack->AlignRect(rect);
}

bool PlayerInventoryCtrl::IsItemAddedWhileNotTheCurrentlySelectedInventoryTab(int index) const {
    const InventorySack* sack = SackAt(index);
    return sack && sack->IsNewItemAdded();
}

void PlayerInventoryCtrl::SetItemAddedWhileNotTheCurrentlySelectedInventoryTab(bool added,
                                                                               int index) {
    if (InventorySack* sack = SackAt(index))
        sack->SetNewItemAdded(added);
}

bool PlayerInventoryCtrl::IsSpaceAvailable(Item& item) const {
    // Runs the full placement search in each sack until one has room.
    for (const auto& sack : mSacks)
        if (sack->IsSpaceForItem(item))
            return true;
    return false;
}

bool PlayerInventoryCtrl::GetConflicts(const Vec2& point, std::uint32_t itemId,
                                       std::vector<Rect>& conflicts, Rect& placed,
                                       int index) const {
    Item* item = FindItem(itemId);
    const InventorySack* sack = SackAt(index);
    // A missing item or sack reports a conflict, so the drop is treated as blocked.
    if (!item || !sack)
        return true;
    sack->GetConflicts(point, *item, conflicts, placed);
    // The vector is only appended to, so one that already holds rectangles also gives true.
    return !conflicts.empty();
}

// Items.

bool PlayerInventoryCtrl::PlaceInSacks(Item& item, bool tryOtherSacks, InventorySack*& elsewhere) {
    elsewhere = nullptr;
    // Sack 0 is always tried first; other sacks are tried only when asked and when a separate bag
    // is selected.
    if (mSacks[0]->AddItem(item, true))
        return true;
    if (!tryOtherSacks || mSelectedSack == 0)
        return false;
    // A hit in the selected sack leaves elsewhere null, so no new-item mark is raised for it.
    if (mSacks[mSelectedSack]->AddItem(item, true))
        return true;
    // Tries the remaining sacks in order, sack 0 included again; only a hit here names the sack.
    for (std::uint32_t i = 0; i < mSacks.size(); ++i) {
        if (i == mSelectedSack || !mSacks[i]->AddItem(item, true))
            continue;
        elsewhere = mSacks[i].get();
        return true;
    }
    return false;
}

bool PlayerInventoryCtrl::AddItem(std::uint32_t itemId, bool tryOtherSacks) {
    Item* item = FindItem(itemId);
    if (!item)
        return false;
    auto* potion = dynamic_cast<OneShot_Potion*>(item);
    if (item->IsA<OneShot_Sack>()) {
        // Its sack comes with its use: one the player's state refuses would leave the sack given
        // and the pickup carried in no sack, never used. Not taken, it falls beside him.
        if (mController && !mController->UsesItems())
            return false;
        // No room for another sack: the sack item is removed from the inventory and reported as
        // taken.
        if (!AddSack()) {
            if (mController)
                mController->SendRemoveItemFromInventory(itemId);
            return true;
        }
        if (mController)
            mController->UseItem(itemId, true);
        return true;
    }
    if (item->IsA<OneShot_Gold>() || item->IsA<OneShot_InstantReward>())
        // Paid only as it is used up: one the player's state refuses (a dead player's) would be
        // carried in no sack, never paid nor saved, so it is not taken.
        return !mController || mController->UseItem(itemId, true);
    if (potion) {
        // The stack count is cleared before the potion joins or starts a pile.
        potion->SetStackCount(0);
        // Joined to an existing pile, the potion takes no grid place of its own.
        if (StackOnExistingPile(*potion))
            return true;
    }
    InventorySack* elsewhere = nullptr;
    if (!PlaceInSacks(*item, tryOtherSacks, elsewhere))
        return false;
    bool newKind = true;
    // Only a placed potion becomes a visible pile in the book, and its kind's name is passed on to
    // the hot slots.
    if (potion) {
        newKind = AddToOneShotMap(*potion);
        if (mPlayer)
            mPlayer->GetPlayerHotSlotCtrl().SetDefaultPotionHotSlots(
                NormalizePotionName(potion->GetObjectName()), potion);
    }
    // Another pile of a known kind is no news.
    if (elsewhere && newKind)
        elsewhere->SetNewItemAdded(true);
    return true;
}

bool PlayerInventoryCtrl::AddItem(const Vec2& point, std::uint32_t itemId, int index) {
    Item* item = FindItem(itemId);
    InventorySack* sack = SackAt(index);
    // Fails for an item without a bitmap before the book is touched, so no pile is entered for a
    // potion the sack would refuse.
    if (!item || !sack || item->GetBitmap().empty())
        return false;
    if (auto* potion = dynamic_cast<OneShot_Potion*>(item))
        AddToOneShotMap(*potion);
    return sack->AddItem(point, *item, false);
}

void PlayerInventoryCtrl::AddStackedItem(const Vec2& point, std::uint32_t itemId,
                                         const std::vector<std::uint32_t>& hiddenIds, int index) {
    if (!AddItem(point, itemId, index))
        return;
    // Hidden ids are pushed only after the visible potion is placed, onto the pile found for it; a
    // non-potion has no pile, and the ids are dropped.
    if (PotionStack* stack = FindStackOf(itemId))
        for (std::uint32_t id : hiddenIds)
            stack->PushStack(id);
}

bool PlayerInventoryCtrl::RemoveItem(std::uint32_t itemId,
                                     std::vector<std::uint32_t>& removedHidden) {
    bool removed = false;
    // Only the first sack holding the id loses it.
    for (const auto& sack : mSacks)
        if (sack->RemoveItem(itemId)) {
            removed = true;
            break;
        }
    if (!removed) {
        // A hidden potion lies in no sack; gone from the player, its pile must stop counting it.
        for (auto& [name, kind] : mPotionBook)
            for (PotionStack& stack : kind.stacks)
                stack.RemoveHidden(itemId);
        // Returns false here even though the hidden potion was taken off its pile.
        return false;
    }
    auto* potion = Singleton<ObjectManager>::Get().GetObject<OneShot_Potion>(itemId);
    if (!potion)
        return true;
    // Only a visible potion owns a pile: its hidden ids are handed back in removedHidden and the
    // pile is erased from its kind.
    potion->SetStackCount(0);
    PotionKind* kind = nullptr;
    if (PotionStack* stack = FindStackOf(itemId, &kind)) {
        std::uint32_t visible = 0;
        stack->GetPotions(visible, removedHidden);
        // The pile's index is its pointer offset into the kind's vector; stack is invalid after
        // the erase.
        kind->stacks.erase(kind->stacks.begin() + (stack - kind->stacks.data()));
    }
    return true;
}

void PlayerInventoryCtrl::RemoveItemKeepingPile(std::uint32_t itemId) {
    Rect place;
    // The place is read before removal, because RemoveItem erases the entry.
    InventorySack* from = FindSackOf(itemId, place);
    std::vector<std::uint32_t> hidden;
    RemoveItem(itemId, hidden);
    // Only hidden potions that still exist and, when a player is set, are still in his inventory
    // may take the visible place.
    std::erase_if(hidden, [this](std::uint32_t id) {
        return !FindItem(id) || (mPlayer && !mPlayer->GetInventory().IsItemInInventory(id));
    });
    auto* next = hidden.empty() ? nullptr : dynamic_cast<OneShot_Potion*>(FindItem(hidden.front()));
    // The first survivor goes silently to the old top-left. Without a sack, a survivor or a
    // successful add, nothing is re-placed.
    if (!from || !next || !from->AddItem(Vec2(place.left, place.top), *next, true))
        return;
    next->SetStackCount(0);
    AddToOneShotMap(*next);
    // The remaining survivors become the hidden pile behind it, in their previous order.
    if (PotionStack* stack = FindStackOf(next->GetObjectId()))
        for (auto id = hidden.begin() + 1; id != hidden.end(); ++id)
            stack->PushStack(*id);
}

bool PlayerInventoryCtrl::TakeBackUnplaced(std::uint32_t itemId) {
    Rect place;
    // Refused for an item that is not the player's, already lies in a sack or is equipped. After
    // those checks an item hidden in a pile is refused, and any other goes through the normal
    // AddItem with other sacks allowed.
    if (!mPlayer || !mPlayer->GetInventory().IsItemInInventory(itemId) ||
        FindSackOf(itemId, place) || (mController && mController->GetEquipmentCtrl().Holds(itemId)))
        return false;
    return !HiddenInPile(itemId) && AddItem(itemId, true);
}

bool PlayerInventoryCtrl::HiddenInPile(std::uint32_t itemId) const {
    // Checks every pile of every kind, copying each pile's ids to search them.
    for (const auto& [name, kind] : mPotionBook)
        for (const PotionStack& stack : kind.stacks) {
            std::uint32_t visible = 0;
            std::vector<std::uint32_t> hidden;
            stack.GetPotions(visible, hidden);
            if (std::find(hidden.begin(), hidden.end(), itemId) != hidden.end())
                return true;
        }
    return false;
}

InventorySack* PlayerInventoryCtrl::FindSackOf(std::uint32_t itemId, Rect& place) const {
    // Returns the first sack holding the id; place is written only on a hit.
    for (const auto& sack : mSacks)
        if (const auto found = sack->GetInventory().find(itemId);
            found != sack->GetInventory().end()) {
            place = found->second;
            return sack.get();
        }
    return nullptr;
}

void PlayerInventoryCtrl::UseOneShot(std::uint32_t itemId) {
    Item* item = FindItem(itemId);
    if (!item)
        return;
    if (item->IsA<OneShot_Potion>()) {
        // A potion is drunk by its normalized kind name, so the book picks which pile is used, not
        // necessarily this potion.
        UsePotionOfType(NormalizePotionName(item->GetObjectName()));
        return;
    }
    UseFromSack(itemId);
}

bool PlayerInventoryCtrl::UseFromSack(std::uint32_t itemId) {
    Rect place;
    // The place is read first so the item can go back where it lay.
    InventorySack* from = FindSackOf(itemId, place);
    // No pile comes along: a potion is taken from its sack only once nothing is hidden behind it.
    std::vector<std::uint32_t> hidden;
    RemoveItem(itemId, hidden);
    // Without a controller the use is never taken, so the item always goes back.
    if (mController && mController->UseItem(itemId, true))
        return true;
    // Still carried: out of every sack it would be lost from the bag and from the next save.
    Item* item = FindItem(itemId);
    // A refused potion re-enters the book as a pile of its own, with nothing hidden behind it.
    if (from && item && from->AddItem(Vec2(place.left, place.top), *item, true))
        if (auto* potion = dynamic_cast<OneShot_Potion*>(item))
            AddToOneShotMap(*potion);
    return false;
}

}  // namespace GAME
