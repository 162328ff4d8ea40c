#include "Game/items/cursor/CursorHandlerItemMove.h"

#include <algorithm>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Options.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipmentCtrl.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/market/MarketClient.h"
#include "Game/items/market/TradeManager.h"

namespace GAME {

namespace {
constexpr int kQuickSaleOption = 0;
}  // namespace

CursorHandlerItemMove::~CursorHandlerItemMove() {
    // A player's items go with it: when none of them is left, the player may be gone too and
    // is not asked for.
    const bool anyLeft = FindItem(carried) != nullptr ||
                         std::any_of(stack.begin(), stack.end(),
                                     [](std::uint32_t id) { return FindItem(id) != nullptr; });
    if (!anyLeft)
        return;
    if (!CursorHandlerItemMove::Cancel())
        CursorHandlerItemMove::ActivateWorld();
}

void CursorHandlerItemMove::Render(GraphicsCanvas& canvas) {
    if (Item* item = FindItem(carried))
        RenderCentred(canvas, item->GetBitmap());
}

void CursorHandlerItemMove::ActivateWorld() {
    if (ControllerPlayer* controller = GetPlayerCtrl()) {
        if (carried != 0)
            controller->SendDropItemRandom(carried);
        for (std::uint32_t id : stack)
            controller->SendDropItemRandom(id);
    }
    carried = 0;
    stack.clear();
}

bool CursorHandlerItemMove::Cancel() {
    ControllerPlayer* controller = GetPlayerCtrl();
    if (!controller)
        return false;
    // One taken from the player while carried (by a quest, by a trade the server closed first)
    // is gone: there is nothing to give back, and holding on to it would keep the cursor forever.
    if (carried != 0) {
        if (FindItem(carried) && !controller->GiveItemToPlayer(carried))
            return false;
        carried = 0;
    }
    while (!stack.empty()) {
        const std::uint32_t next = stack.front();
        stack.erase(stack.begin());
        if (FindItem(next) && !controller->GiveItemToPlayer(next)) {
            // It stays on the cursor, the rest behind it: with nothing carried the cursor would
            // be done with and the pile lost from the bag.
            carried = next;
            NoteCarried();
            return false;
        }
    }
    return true;
}

void CursorHandlerItemMove::SetId(std::uint32_t id) {
    carried = id;
    stack.clear();
    if (id != 0)
        if (PlayerInventoryCtrl* bag = GetInventoryCtrl())
            bag->RemoveItem(id, stack);
    NoteCarried();
}

void CursorHandlerItemMove::NoteCarried() {
    if (PlayerInventoryCtrl* bag = GetInventoryCtrl())
        bag->SetCarriedOnCursor(carried, stack);
}

void CursorHandlerItemMove::GetInventoryHighlights(std::vector<Rect>& placeRects,
                                                   std::vector<Rect>& swapRects,
                                                   std::vector<Rect>& blockedRects,
                                                   std::uint32_t& itemUnderCursor) {
    PlayerInventoryCtrl* bag = GetInventoryCtrl();
    if (!bag || !FindItem(carried))
        return;
    std::vector<Rect> conflicts;
    Rect placed;
    bag->GetConflicts(relativePosition, carried, conflicts, placed,
                      PlayerInventoryCtrl::kFocusedSack);
    itemUnderCursor = bag->GetItemUnderPoint(relativePosition, PlayerInventoryCtrl::kFocusedSack);
    if (conflicts.size() < 2) {
        swapRects.insert(swapRects.end(), conflicts.begin(), conflicts.end());
        placeRects.push_back(placed);
    } else {
        blockedRects.insert(blockedRects.end(), conflicts.begin(), conflicts.end());
    }
}

bool CursorHandlerItemMove::PrimaryInventoryActivate() {
    PlayerInventoryCtrl* bag = GetInventoryCtrl();
    if (!bag || !FindItem(carried))
        return false;
    std::vector<Rect> conflicts;
    Rect placed;
    bag->GetConflicts(relativePosition, carried, conflicts, placed,
                      PlayerInventoryCtrl::kFocusedSack);
    if (conflicts.size() >= 2)
        return false;
    const std::uint32_t previous = carried;
    const std::vector<std::uint32_t> previousStack = std::move(stack);
    // The one item overlapped comes onto the cursor (a swap); else what lies under the cursor.
    const Vec2 pick =
        conflicts.empty() ? relativePosition : Vec2{conflicts.front().left, conflicts.front().top};
    SetId(bag->GetItemUnderPoint(pick, PlayerInventoryCtrl::kFocusedSack));
    const Vec2 at{placed.left, placed.top};
    if (!previousStack.empty())
        bag->AddStackedItem(at, previous, previousStack, PlayerInventoryCtrl::kFocusedSack);
    else
        bag->AddItem(at, previous, PlayerInventoryCtrl::kFocusedSack);
    return true;
}

bool CursorHandlerItemMove::SecondaryInventoryActivate() {
    if (!TryQuickSale())
        Cancel();
    return true;
}

void CursorHandlerItemMove::SetEquipId(EquipmentCtrlLocation, std::uint32_t id) {
    carried = id;
    stack.clear();
    if (EquipmentCtrl* equipment = GetEquipmentCtrl())
        equipment->RemoveItem(id);
    NoteCarried();
}

bool CursorHandlerItemMove::IsEquipConflict(EquipmentCtrlLocation location, bool& flag) {
    flag = false;
    EquipmentCtrl* equipment = GetEquipmentCtrl();
    return !equipment || !equipment->CanItemBePlaced(location, carried);
}

bool CursorHandlerItemMove::PrimaryEquipActivate(EquipmentCtrlLocation location) {
    EquipmentCtrl* equipment = GetEquipmentCtrl();
    if (!equipment || carried == 0 || !equipment->CanItemBePlaced(location, carried))
        return false;
    // The item goes on; what the location held comes onto the cursor.
    std::uint32_t id = carried;
    equipment->PlaceItem(location, id);
    carried = id;
    stack.clear();
    NoteCarried();
    return true;
}

bool CursorHandlerItemMove::SecondaryEquipActivate(EquipmentCtrlLocation location) {
    return TryQuickSale() || PrimaryEquipActivate(location);
}

bool CursorHandlerItemMove::PrimaryTradeActivate() {
    TradeManager* trade = gGameEngine ? gGameEngine->GetTradeManager() : nullptr;
    if (!trade || !trade->HandleAddItemOutbound(Vec2(), carried)) {
        Cancel();
        return false;
    }
    carried = 0;
    while (!stack.empty()) {
        carried = stack.back();
        stack.pop_back();
        if (!trade->HandleAddItemOutbound(Vec2(), carried)) {
            Cancel();
            return true;
        }
        carried = 0;
    }
    return true;
}

bool CursorHandlerItemMove::PrimaryMarketActivate() {
    if (!gGameEngine || !gGameEngine->PlayerSaleRequest(marketId, carried, false)) {
        Cancel();
        return false;
    }
    SellCarried();
    return true;
}

void CursorHandlerItemMove::SecondaryInitialize() {
    TryQuickSale();
}

void CursorHandlerItemMove::SellCarried() {
    for (std::uint32_t id : stack)
        gGameEngine->PlayerSaleRequest(marketId, id, true);
    // The market takes what it buys, on every machine at the server's word (in single play it
    // has already). Until then, and for good when the server says no, the goods stay in the bag.
    KeepUnsold(carried);
    for (std::uint32_t id : stack)
        KeepUnsold(id);
    carried = 0;
    stack.clear();
}

void CursorHandlerItemMove::KeepUnsold(std::uint32_t id) {
    PlayerInventoryCtrl* bag = GetInventoryCtrl();
    if (!bag || !player || !player->GetInventory().IsItemInInventory(id) || bag->AddItem(id, true))
        return;
    // No room in the bag. A sale still waiting is given back if the server says no; one already
    // answered and still carried (single play takes a sold item at once) was refused.
    GameEngineClientServicesModule* client = gGameEngine->GetClientServices();
    MarketClient* market = client ? client->FindMarketClient(marketId) : nullptr;
    if (market && market->GiveBackIfRefused(id))
        return;
    if (ControllerPlayer* controller = GetPlayerCtrl())
        controller->SendDropItemRandom(id);
}

bool CursorHandlerItemMove::TryQuickSale() {
    if (marketId == 0 || !Options::GetBool(kQuickSaleOption) || carried == 0 || !gGameEngine ||
        !gGameEngine->PlayerSaleRequest(marketId, carried, false))
        return false;
    SellCarried();
    return true;
}

}  // namespace GAME
