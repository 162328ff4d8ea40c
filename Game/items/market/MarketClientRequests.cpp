// The market client's purchases and sales: what the player is told before anything is asked,
// the request to the server, and the server's answers. Gold and items move only at the server's
// word (see MarketServer); this side remembers what it bought here so that a sale in the same
// visit shows the price paid.
#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/net/FrameStrikes.h"
#include "Engine/object/ObjectManager.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/core/GameConstants.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "Game/items/equipment/EquipManager.h"
#include "Game/items/inventory/Inventory.h"
#include "Game/items/inventory/InventorySack.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/market/MarketClient.h"
#include "Game/quests/DialogManager.h"

namespace GAME {

namespace {
constexpr int kMarketMessageParty = 1;

Player* MarketMainPlayer() {
    return gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
}

bool IsMarketMainPlayer(std::uint32_t player) {
    return gGameEngine && player != 0 && player == gGameEngine->GetPlayerId();
}
}  // namespace

void MarketClient::Message(const char* tag) const {
    if (gGameEngine)
        gGameEngine->GetDialogManager().AddDialog(kDialogTypeMessage, false, kMarketMessageParty,
                                                  tag, true, 0, true);
}

void MarketClient::Request(std::uint32_t index) {
    GameEngineNetworkInterface* net = mOwner ? mOwner->GetNetworkInterface() : nullptr;
    if (net && gGameEngine)
        net->C2S_MarketPurchaseRequest(mMerchant, mTier, mSeed, index, gGameEngine->GetPlayerId());
}

void MarketClient::SellBack(std::uint32_t itemId) {
    GameEngineNetworkInterface* net = mOwner ? mOwner->GetNetworkInterface() : nullptr;
    if (net && gGameEngine)
        net->C2S_MarketSellBack(mMerchant, mTier, mSeed, MarketItemIndex(itemId),
                                gGameEngine->GetPlayerId());
}

bool MarketClient::PlayerPurchaseRequest(std::uint32_t itemId) {
    Player* player = MarketMainPlayer();
    std::vector<std::unique_ptr<MarketEntry>>* list = nullptr;
    MarketEntry* entry = Find(itemId, &list);
    if (!entry || entry->status != MarketItemStatus_Available) {
        Message("tagMarketError03");
        return false;
    }
    if (!player || entry->price == 0 || entry->price > player->GetMoney()) {
        Message("tagMarketError01");
        return false;
    }
    Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(itemId);
    if (!item || !player->IsInventorySpaceAvailable(*item)) {
        player->PlayInventoryFullSound();
        Message("tagMarketError02");
        return false;
    }
    // The server charges, makes the item and answers; until then the entry waits.
    if (list == &mRandom) {
        entry->status = MarketItemStatus_PurchaseRequested;
        Request(entry->index);
    } else if (list == &mStatic) {
        Request(kMarketStaticIndex | entry->index);
    } else {
        Request(MarketItemIndex(entry->soldItemId));
    }
    if (gGameEngine)
        gGameEngine->PlayMarketPurchaseSound();
    return true;
}

bool MarketClient::PlayerSaleRequest(std::uint32_t itemId, bool quiet) {
    const unsigned value = GetSaleValue(itemId, false);
    const Item* item = Singleton<ObjectManager>::Get().GetObject<Item>(itemId);
    if (value == 0 || !item) {
        Message("tagMarketError04");
        return false;
    }
    mPendingSales[itemId] = {item->GetReplicaInfo(), value};
    // The server pays, takes the item from every machine and answers (at once in single play).
    SellBack(itemId);
    if (!quiet && gGameEngine)
        gGameEngine->PlayMarketSaleSound();
    return true;
}

std::uint32_t MarketClient::FindBoughtCopy(const Player& player,
                                           const ItemReplicaInfo& record) const {
    // What the player wears too: a copy he can wear went on as it came (ControllerPlayer's
    // GiveItemToPlayer) and left the inventory.
    std::vector<std::uint32_t> carried;
    player.GetEquipManager().GetAllAttachedItems(carried);
    const std::vector<std::uint32_t>& bag = player.GetInventory().GetInventoryItems();
    carried.insert(carried.end(), bag.begin(), bag.end());
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (auto it = carried.rbegin(); it != carried.rend(); ++it) {
        const Item* item = objects.GetObject<Item>(*it);
        if (item && item->GetReplicaInfo() == record && !mPurchasedFromStock.count(*it) &&
            !mPurchasedPrices.count(*it))
            return *it;
    }
    return 0;
}

void MarketClient::OnPurchaseConfirmed(std::uint32_t index, Player& player) {
    if (IsStaticStockIndex(index)) {
        for (const auto& entry : mStatic)
            if (entry->index == MarketIndexValue(index))
                if (const std::uint32_t copy = FindBoughtCopy(player, entry->record))
                    mPurchasedPrices[copy] = entry->price;
        return;
    }
    // A sold item bought back: it leaves the sold-back sack.
    auto entry = std::find_if(mSoldBack.begin(), mSoldBack.end(), [index](const auto& each) {
        return IsNamedByMarketIndex(each->soldItemId, index);
    });
    if (entry == mSoldBack.end())
        return;
    mSacks[kSoldBackSack]->RemoveItem((*entry)->itemId);
    if (Item* copy = Singleton<ObjectManager>::Get().GetObject<Item>((*entry)->itemId))
        Singleton<ObjectManager>::Get().DestroyObjectEx(copy, "Game/MarketClient", 1008);
    mSoldBack.erase(entry);
}

bool MarketClient::GiveBackIfRefused(std::uint32_t itemId) {
    if (!mPendingSales.count(itemId))
        return false;
    mUnplacedSales.insert(itemId);
    return true;
}

void MarketClient::OnSaleConfirmed(std::uint32_t itemId) {
    mUnplacedSales.erase(itemId);
    const auto pending = mPendingSales.find(itemId);
    if (pending == mPendingSales.end())
        return;
    auto [record, value] = pending->second;
    mPendingSales.erase(pending);
    bool stockCopy = false;
    if (const auto bought = mPurchasedFromStock.find(itemId); bought != mPurchasedFromStock.end()) {
        const MarketEntry* stock = FindEntry(bought->second);
        mPurchasedFromStock.erase(bought);
        // The server takes a copy back as stock only unchanged and within the visit it was bought
        // in, and then frees the stock item, saying so before this answer. Otherwise it bought
        // the copy as any item, at its sale value, and keeps it to be bought back here.
        if (stock && stock->status == MarketItemStatus_Available)
            return;
        stockCopy = true;
    }
    if (mPurchasedPrices.erase(itemId) != 0)
        return;
    ItemReplicaInfo copyRecord = record;
    copyRecord.objectId = CreateServerObjectId(ServerIdBand::Presentation);
    Item* copy = copyRecord.objectId ? Item::CreateItem(copyRecord) : nullptr;
    if (!copy)
        return;
    if (stockCopy)
        value = mSettings.SaleValue(*copy, false);
    InventorySack& sack = *mSacks[kSoldBackSack];
    // A full sack gives up its oldest goods to make room, as the server forgets its oldest past
    // what it keeps: a listed item is one it sells back.
    while ((!sack.IsSpaceForItem(*copy) || mSoldBack.size() >= kMarketMaxSoldBack) &&
           !mSoldBack.empty()) {
        const std::uint32_t first = sack.GetFirstItem();
        auto oldest = std::find_if(mSoldBack.begin(), mSoldBack.end(),
                                   [first](const auto& each) { return each->itemId == first; });
        if (oldest == mSoldBack.end())
            oldest = mSoldBack.begin();
        sack.RemoveItem((*oldest)->itemId);
        if (Item* gone = Singleton<ObjectManager>::Get().GetObject<Item>((*oldest)->itemId))
            Singleton<ObjectManager>::Get().DestroyObjectEx(gone, "Game/MarketClient", __LINE__);
        mSoldBack.erase(oldest);
    }
    if (!sack.AddItem(*copy, true))
        sack.AddItem(*copy, false);
    auto entry = std::make_unique<MarketEntry>();
    entry->itemId = copy->GetObjectId();
    entry->price = value;
    entry->record = copyRecord;
    entry->soldItemId = itemId;
    mSoldBack.push_back(std::move(entry));
}

std::uint32_t MarketClient::PendingSale(std::uint32_t index) const {
    if (!IsMarketItemIndex(index))
        return 0;
    for (const auto& [itemId, sale] : mPendingSales)
        if (IsNamedByMarketIndex(itemId, index))
            return itemId;
    return 0;
}

void MarketClient::OnSaleDenied(std::uint32_t itemId) {
    mPendingSales.erase(itemId);
    Player* player = MarketMainPlayer();
    auto* controller = player ? FindController<ControllerPlayer>(*player) : nullptr;
    if (mUnplacedSales.erase(itemId) != 0 && controller &&
        player->GetInventory().IsItemInInventory(itemId) &&
        !controller->GetInventoryCtrl().AddItem(itemId, true))
        controller->SendDropItemRandom(itemId);
    Message("tagMarketError04");
}

void MarketClient::S2C_MarketPurchaseConfirmation(unsigned index, std::uint32_t buyer) {
    Player* player = IsMarketMainPlayer(buyer) ? MarketMainPlayer() : nullptr;
    if (!IsRandomStockIndex(index)) {
        // Static goods, a buy-back and a sale concern the buyer's machine alone.
        if (!player)
            return;
        if (const std::uint32_t sold = PendingSale(index))
            OnSaleConfirmed(sold);
        else
            AfterTheGive(buyer, [index](MarketClient& market, Player& to) {
                market.OnPurchaseConfirmed(index, to);
            });
        return;
    }
    auto entry = std::find_if(mRandom.begin(), mRandom.end(),
                              [index](const auto& each) { return each->index == index; });
    if (entry == mRandom.end())
        return;
    (*entry)->status = MarketItemStatus_Sold;
    if (!player)
        return;
    (*entry)->boughtByMe = true;
    AfterTheGive(buyer, [stock = (*entry)->itemId, record = (*entry)->record](MarketClient& market,
                                                                              Player& to) {
        if (const std::uint32_t copy = market.FindBoughtCopy(to, record))
            market.mPurchasedFromStock[copy] = stock;
    });
}

void MarketClient::AfterTheGive(std::uint32_t buyer,
                                std::function<void(MarketClient&, Player&)> note) {
    // The server made the copy before it answered; every machine gives it to the player at the
    // same point (at once alone), and the answer is taken there too.
    FrameStrikes::RunOrHold(
        buyer, [owner = mOwner, merchant = mMerchant, buyer, note = std::move(note)] {
            MarketClient* market = owner->FindMarketClient(merchant);
            Player* player = market && IsMarketMainPlayer(buyer) ? MarketMainPlayer() : nullptr;
            if (player)
                note(*market, *player);
        });
}

void MarketClient::S2C_MarketPurchaseDenied(unsigned index, std::uint32_t buyer,
                                            MarketItemStatus status) {
    const bool mine = IsMarketMainPlayer(buyer);
    if (IsRandomStockIndex(index)) {
        // An unknown status answers a request against another stock: this stock's entry at the
        // index is not what was asked for.
        if (status != MarketItemStatus_Unknown)
            for (const auto& entry : mRandom)
                if (entry->index == index)
                    entry->status = status;
    } else if (const std::uint32_t sold = mine ? PendingSale(index) : 0) {
        OnSaleDenied(sold);
        return;
    }
    if (mine)
        Message("tagMarketError03");
}

void MarketClient::S2C_MarketItemStatusUpdate(unsigned index, MarketItemStatus status) {
    for (const auto& entry : mRandom)
        if (entry->index == index)
            entry->status = status;
}

}  // namespace GAME
