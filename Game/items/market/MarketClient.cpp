// The market client's stock: rebuilt from the server's tier and seed, made into items over
// frames, shown in the sacks, priced and described.
#include "Game/items/market/MarketClient.h"

#include <algorithm>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/GameEngineServicesModules.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "Game/items/inventory/InventorySack.h"

namespace GAME {

namespace {
// Sack size at the reference resolution. The constructor scales it when the graphics engine
// downsizes: at half the reference width, the width becomes floor(256 x 0.5) = 128.
constexpr float kSackWidth = 256.0f;
constexpr float kSackHeight = 448.0f;
// Sack of each tab: melee weapons, other weapons, armor, the rest; then the sold-back sack.
std::size_t SackOf(Market_TypeEnum type) {
    // Any type other than the four tabs falls to the sold-back sack, so a random item of such a
    // type is shown there.
    switch (type) {
        case Market_TypeEnum::Melee:
            return 0;
        case Market_TypeEnum::Weapons:
            return 1;
        case Market_TypeEnum::Armor:
            return 2;
        case Market_TypeEnum::Miscellaneous:
            return 3;
        default:
            return MarketClient::kSoldBackSack;
    }
}

// Id 0 means no item and is never looked up.
Item* FindMarketItem(std::uint32_t id) {
    return id ? Singleton<ObjectManager>::Get().GetObject<Item>(id) : nullptr;
}

void DestroyMarketItem(std::uint32_t id) {
    if (Item* item = FindMarketItem(id))
        Singleton<ObjectManager>::Get().DestroyObjectEx(item, "Game/MarketClient", 1008);
}
}  // namespace

MarketClient::MarketClient(GameEngineClientServicesModule* owner, std::uint32_t merchant)
    : mOwner(owner), mMerchant(merchant) {
    Vec2 dims(kSackWidth, kSackHeight);
    const GraphicsEngine& graphics = GraphicsEngine::Get();
    if (graphics.IsDownsizing()) {
        dims.x = std::floor(dims.x * static_cast<float>(graphics.GetWidth()) /
                            static_cast<float>(GraphicsEngine::kWidth));
        dims.y = std::floor(dims.y * static_cast<float>(graphics.GetHeight()) /
                            static_cast<float>(GraphicsEngine::kHeight));
    }
    // All five sacks, the sold-back one included, get the same dimensions and search mode.
    for (auto& sack : mSacks) {
        sack = std::make_unique<InventorySack>();
        sack->SetDims(dims.x, dims.y, InventorySack::SearchHorizantal);
    }
}

// A null sack means every sack, so each shown item is taken out of all of them and destroyed.
MarketClient::~MarketClient() {
    DestroyEntries(mRandom, nullptr);
    DestroyEntries(mStatic, nullptr);
    DestroyEntries(mSoldBack, nullptr);
}

void MarketClient::LoadMarketFile() {
    // A record that is not there is logged by the object manager; its settings are the defaults.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // With an empty record name no file is loaded, yet the settings are still reset and loaded
    // from whatever table that name returns.
    if (!mRecordName.empty())
        objects.LoadTableFile(mRecordName);
    mSettings = MarketSettings();
    mSettings.Load(objects.GetLoadTable(mRecordName));
}

void MarketClient::DestroyEntries(std::vector<std::unique_ptr<MarketEntry>>& entries,
                                  InventorySack* sack) {
    // Random entries sit in whichever tab sack their market type picked, so a null sack removes
    // the id from all of them before the item is destroyed. The list is emptied only after every
    // item is gone.
    for (const auto& entry : entries) {
        if (sack)
            sack->RemoveItem(entry->itemId);
        else
            for (auto& each : mSacks)
                each->RemoveItem(entry->itemId);
        DestroyMarketItem(entry->itemId);
    }
    entries.clear();
}

void MarketClient::Rebuild() {
    // Both purchase maps point at stock items about to be destroyed. The draw counters restart at
    // 0, so the next stock's indices count from its first record.
    mPurchasedFromStock.clear();
    mPurchasedPrices.clear();
    DestroyEntries(mSoldBack, mSacks[kSoldBackSack].get());
    DestroyEntries(mStatic, nullptr);
    DestroyEntries(mRandom, nullptr);
    mRandomDrawn = 0;
    mStaticDrawn = 0;
}

void MarketClient::S2C_MarketUpdate(const std::string& recordName, unsigned tier, unsigned seed,
                                    const std::vector<unsigned>& unavailable) {
    // Same market and draw: only statuses are refreshed. Sold returns to Available first, then
    // each listed index is Sold again, and other statuses stay. The list is kept so that entries
    // still queued are marked as they are made. For example, with {2, 7} and entries 0 to 4 built,
    // entry 2 is Sold now and entry 7 when it is created.
    if (recordName == mRecordName && tier == mTier && seed == mSeed) {
        for (const auto& entry : mRandom)
            if (entry->status == MarketItemStatus_Sold)
                entry->status = MarketItemStatus_Available;
        for (const auto& entry : mRandom)
            if (std::find(unavailable.begin(), unavailable.end(), entry->index) !=
                unavailable.end())
                entry->status = MarketItemStatus_Sold;
        mUnavailable = unavailable;
        return;
    }
    mRecordName = recordName;
    mTier = tier;
    mSeed = seed;
    // A different market or draw takes the new record's settings, and the old stock is destroyed
    // before the new draw is queued.
    LoadMarketFile();
    Rebuild();
    mStock.Draw(Singleton<ObjectManager>::Get().GetLoadTable(mRecordName), mSettings, tier, seed);
    mUnavailable = unavailable;
}

void MarketClient::Update(int) {
    // The flag starts true, so the first update asks the server for the market once. It is cleared
    // even when there is no network interface, so no later update retries.
    if (mUpdateRequestPending) {
        mUpdateRequestPending = false;
        if (GameEngineNetworkInterface* net = mOwner ? mOwner->GetNetworkInterface() : nullptr)
            net->C2S_MarketUpdateRequest(mMerchant);
    }
    CreateQueuedItems();
}

void MarketClient::CreateQueuedItems() {
    // One item of each queue a frame: a restock's cost is spread over frames.
    if (!mStock.random.empty()) {
        ItemReplicaInfo record = mStock.random.front();
        mStock.random.pop_front();
        // The index is taken before the item is made, so a record that yields no id or no item
        // still uses its index.
        const unsigned index = mRandomDrawn++;
        // Ids of this machine's own: each machine makes its stock when its answer comes.
        record.objectId = CreateServerObjectId(ServerIdBand::Presentation);
        if (Item* item = record.objectId ? Item::CreateItem(record) : nullptr) {
            InventorySack& sack = *mSacks[SackOf(item->GetItemMarketType())];
            // When placement with the flag true fails, a second call is made with it false.
            if (!sack.AddItem(*item, true))
                sack.AddItem(*item, false);
            auto entry = std::make_unique<MarketEntry>();
            entry->index = index;
            entry->itemId = item->GetObjectId();
            entry->price = mSettings.BuyPrice(*item);
            entry->record = record;
            // An index that the server listed as unavailable before this entry existed is marked
            // Sold here and dropped from the list.
            auto unavailable = std::find(mUnavailable.begin(), mUnavailable.end(), index);
            if (unavailable != mUnavailable.end()) {
                entry->status = MarketItemStatus_Sold;
                mUnavailable.erase(unavailable);
            }
            mRandom.push_back(std::move(entry));
        }
    }
    if (!mStock.statics.empty()) {
        ItemReplicaInfo record = mStock.statics.front();
        mStock.statics.pop_front();
        const unsigned index = mStaticDrawn++;
        record.objectId = CreateServerObjectId(ServerIdBand::Presentation);
        if (Item* item = record.objectId ? Item::CreateItem(record) : nullptr) {
            // Static stock always goes to the Miscellaneous sack whatever its item type, and the
            // unavailable list is never applied to it.
            InventorySack& sack = *mSacks[SackOf(Market_TypeEnum::Miscellaneous)];
            if (!sack.AddItem(*item, true))
                sack.AddItem(*item, false);
            auto entry = std::make_unique<MarketEntry>();
            entry->index = index;
            entry->itemId = item->GetObjectId();
            entry->price = mSettings.BuyPrice(*item);
            entry->record = record;
            mStatic.push_back(std::move(entry));
        }
    }
}

InventorySack* MarketClient::GetInventorySack(Market_TypeEnum type) {
    return mSacks[SackOf(type)].get();
}

void MarketClient::Open(Market_TypeEnum& tab, const Vec2& position) {
    mOpenPosition = position;
    // The requested tab is kept when its sack holds anything; otherwise tab is rewritten.
    if (!GetInventorySack(tab)->GetInventory().empty())
        return;
    tab = Market_TypeEnum::Miscellaneous;
    std::size_t best = GetInventorySack(tab)->GetInventory().size();
    for (Market_TypeEnum candidate :
         {Market_TypeEnum::Melee, Market_TypeEnum::Weapons, Market_TypeEnum::Armor}) {
        const std::size_t count = GetInventorySack(candidate)->GetInventory().size();
        // The melee tab takes any stock at all; the others only more than the best so far.
        if (candidate == Market_TypeEnum::Melee ? count > 0 : count > best) {
            tab = candidate;
            best = count;
        }
    }
}

void MarketClient::Close() {
    // Random copies no longer sell back at their price, and paid prices of static copies are
    // forgotten. The copy-to-stock map remains.
    for (const auto& entry : mRandom)
        entry->boughtByMe = false;
    mPurchasedPrices.clear();
}

MarketEntry* MarketClient::Find(std::uint32_t itemId,
                                std::vector<std::unique_ptr<MarketEntry>>** list) {
    // Lists are searched random, then static, then sold-back, and id 0 never matches. The list out
    // parameter is set only on a match.
    for (auto* entries : {&mRandom, &mStatic, &mSoldBack})
        for (const auto& entry : *entries)
            if (entry->itemId == itemId && itemId != 0) {
                if (list)
                    *list = entries;
                return entry.get();
            }
    return nullptr;
}

const MarketEntry* MarketClient::FindEntry(std::uint32_t itemId) const {
    return const_cast<MarketClient*>(this)->Find(itemId, nullptr);
}

MarketItemStatus MarketClient::GetItemStatus(std::uint32_t itemId) const {
    const MarketEntry* entry = FindEntry(itemId);
    return entry ? entry->status : MarketItemStatus_Unknown;
}

bool MarketClient::IsItemAffordable(std::uint32_t itemId) const {
    const MarketEntry* entry = FindEntry(itemId);
    const Player* player = gGameEngine ? gGameEngine->GetMainPlayer() : nullptr;
    // A price of 0 is never affordable, and nothing is affordable without a main player.
    return entry && player && entry->status == MarketItemStatus_Available && entry->price != 0 &&
           entry->price <= player->GetMoney();
}

unsigned MarketClient::GetSaleValue(std::uint32_t itemId, bool wholeStack) const {
    // A copy bought from random stock sells for its price only while boughtByMe holds and its
    // replica info still equals the entry's record. Bought at 500 and unchanged, it shows 500;
    // once changed, it falls to the settings' value.
    if (auto bought = mPurchasedFromStock.find(itemId); bought != mPurchasedFromStock.end()) {
        const MarketEntry* entry = FindEntry(bought->second);
        const Item* copy = FindMarketItem(itemId);
        if (entry && copy && entry->boughtByMe && copy->GetReplicaInfo() == entry->record)
            return entry->price;
    }
    // A static copy keeps the price paid for it until Close clears the map.
    if (auto paid = mPurchasedPrices.find(itemId); paid != mPurchasedPrices.end())
        return paid->second;
    Item* item = FindMarketItem(itemId);
    return item ? mSettings.SaleValue(*item, wholeStack) : 0;
}

void MarketClient::CreateUIPlayerBuyText(std::uint32_t itemId, std::vector<GameTextLine>& lines) {
    const LocalizationManager& texts = LocalizationManager::Instance();
    std::vector<std::unique_ptr<MarketEntry>>* list = nullptr;
    const MarketEntry* entry = Find(itemId, &list);
    // Anything not Available, including a purchase still awaiting the server, shows the Sold
    // banner.
    if (!entry || entry->status != MarketItemStatus_Available) {
        lines.emplace_back(GameTextClass_ItemBanner, texts.Format("Sold"));
        return;
    }
    const bool affordable = IsItemAffordable(itemId);
    // Items in the sold-back list use the previous-transaction tags; all others use the regular
    // cost tags.
    const char* tag = list == &mSoldBack
                          ? (affordable ? "MarketCostPreviousTransaction"
                                        : "MarketCostPreviousTransactionTooExpensive")
                          : (affordable ? "MarketCostAffordable" : "MarketCostTooExpensive");
    lines.emplace_back(GameTextClass_ItemBanner, texts.Format(tag, entry->price));
}

void MarketClient::CreateUIPlayerSellText(std::uint32_t itemId, std::vector<GameTextLine>& lines) {
    const LocalizationManager& texts = LocalizationManager::Instance();
    const unsigned value = GetSaleValue(itemId, true);
    const auto bought = mPurchasedFromStock.find(itemId);
    const MarketEntry* entry =
        bought != mPurchasedFromStock.end() ? FindEntry(bought->second) : nullptr;
    // The previous-transaction tag depends on boughtByMe alone. A static copy with a paid price
    // shows the plain value tag, and a value of 0 means the merchant does not take it.
    if (entry && entry->boughtByMe)
        lines.emplace_back(GameTextClass_ItemBanner,
                           texts.Format("MarketValuePreviousTransaction", value));
    else if (value != 0)
        lines.emplace_back(GameTextClass_ItemBanner, texts.Format("MarketValue", value));
    else
        lines.emplace_back(GameTextClass_ItemBanner, texts.Format("CanNotBeSoldHere"));
}

}  // namespace GAME
