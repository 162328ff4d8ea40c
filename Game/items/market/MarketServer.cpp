/*
 * Runs one merchant's market on the server. Update counts a random refresh timer down. It then
 * computes a tier from the players' levels, through a designer equation when the record names one.
 * Restock then picks a new stock seed and sends the tier, record name and seed in
 * S2C_MarketUpdate. The server draws the records for that seed itself (DrawBook) only when a
 * purchase or sale needs them. Each request is checked against the current tier and seed, the
 * player's reach and his gold, and only then moves gold and makes or removes the item. Per-player
 * ledgers remember prices paid during a visit and goods sold here, so a copy sold back refunds its
 * price and sold goods can be bought back. A restock clears the ledgers.
 */
#include "Game/items/market/MarketServer.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/commands/ItemCommands.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/items/Item.h"
#include "Game/items/market/NpcMerchant.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

namespace {
constexpr int kStockSeedMin = 1;
// Stock seeds fall in 1..32767, which leaves 0 to mean that no stock has been made yet.
constexpr int kStockSeedMax = 32767;
}  // namespace

MarketServer::MarketServer(GameEngineServerServicesModule* owner, std::uint32_t merchant)
    : mOwner(owner), mMerchant(merchant) {
    // Its own sequence, the same for this merchant in every game.
    mRandom.Seed(merchant);
}

MarketServer::~MarketServer() = default;

GameEngineNetworkInterface* MarketServer::Network() const {
    // Null without a game engine; every sender checks it and then skips its packet.
    return gGameEngine ? gGameEngine->GetNetworkInterface() : nullptr;
}

void MarketServer::AttachToMerchant() {
    // Records whether the merchant existed at attach time. Load looks the merchant up again on its
    // own.
    mAttached = Singleton<ObjectManager>::Get().GetObject<NpcMerchant>(mMerchant) != nullptr;
    if (!mAttached) {
        gEngine->Log(1, "MarketServer: merchant %u not found", mMerchant);
        return;
    }
    Load();
}

void MarketServer::Load() {
    const auto* merchant = Singleton<ObjectManager>::Get().GetObject<NpcMerchant>(mMerchant);
    if (!merchant)
        return;
    mRecordName = merchant->GetMarketName();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // A missing record file is only logged. Loading goes on with whatever GetLoadTable returns for
    // the name.
    if (!objects.LoadTableFile(mRecordName))
        gEngine->Log(1, "MarketServer: no market record \"%s\" for merchant %u",
                     mRecordName.c_str(), mMerchant);
    const LoadTable record = objects.GetLoadTable(mRecordName);
    // Reset first, so nothing from a previous record survives a reload.
    mSettings = MarketSettings();
    mSettings.Load(record);
    // The record gives minutes: 2.5 becomes 150000 ms. Huge values saturate at the int limit
    // instead of overflowing.
    mRefreshTimeMin =
        SaturatedInt(static_cast<double>(record.GetFloat("marketRefreshTimeMin")) * 60000.0);
    mRefreshTimeMax =
        SaturatedInt(static_cast<double>(record.GetFloat("marketRefreshTimeMax")) * 60000.0);
    record.GetUIntArray("marketPlayerLevel", mTierThresholds);
    mPlayerLevelEquation.reset();
    const std::string equationFile = record.GetString("marketPlayerLevelEquationFile");
    if (!equationFile.empty()) {
        objects.LoadTableFile(equationFile);
        const std::string text =
            objects.GetLoadTable(equationFile).GetString("playerLevelEquation");
        // The equation reads its variables back through GetDesignerVariable on this object.
        mPlayerLevelEquation = std::make_unique<DesignerEquation_Algebra>();
        if (!mPlayerLevelEquation->ParseEquation(text.c_str(), this, equationFile.c_str())) {
            gEngine->Log(1, "-=- Market Equation load failure : playerLevelEquation");
            // A parse failure drops the equation, so Update falls back to the highest player
            // level.
            mPlayerLevelEquation.reset();
        }
    }
    // This is the first countdown, but mRefreshPending starts true, so the first Update restocks
    // at once.
    mRefreshTimer = mRandom.IGenerate(mRefreshTimeMin, mRefreshTimeMax);
}

bool MarketServer::GetDesignerVariable(const char* name, float& value) {
    // A null name matches nothing and returns false. Unknown names leave value untouched.
    const std::string_view variable(name ? name : "");
    // The values come from the snapshot Update takes just before it evaluates the equation.
    if (variable == "averagePlayerLevel")
        value = static_cast<float>(mPlayerInfo.averageLevel);
    else if (variable == "minPlayerLevel")
        value = static_cast<float>(mPlayerInfo.minLevel);
    else if (variable == "maxPlayerLevel")
        value = static_cast<float>(mPlayerInfo.maxLevel);
    else if (variable == "numberOfPlayers")
        value = static_cast<float>(mPlayerInfo.numPlayers);
    else if (variable == "gameDifficulty")
        value = mGameDifficulty;
    else
        return false;
    return true;
}

void MarketServer::Update(int elapsedMs) {
    // Runs every tick before any early return, so the ledgers of players who left are trimmed even
    // while the stock is unchanged.
    ForgetVisitsAway();
    const auto* merchant = Singleton<ObjectManager>::Get().GetObject<NpcMerchant>(mMerchant);
    if (merchant && merchant->IsChatting()) {
        // While the merchant chats, the countdown is re-rolled each tick, so the stock does not
        // change under a talking player. Only a requested refresh gets through.
        mRefreshTimer = mRandom.IGenerate(mRefreshTimeMin, mRefreshTimeMax);
        if (!mRefreshPending)
            return;
    }
    // The subtraction is done in 64 bits and then saturated, so a large elapsed time cannot wrap
    // the timer to a big positive value.
    mRefreshTimer = SaturatedInt(std::int64_t{mRefreshTimer} - elapsedMs);
    if (mRefreshTimer > 0 && !mRefreshPending)
        return;
    mRefreshTimer = mRandom.IGenerate(mRefreshTimeMin, mRefreshTimeMax);
    mPlayerInfo.Clear();
    if (gGameEngine)
        gGameEngine->GetPlayerInfo(mPlayerInfo);
    mGameDifficulty = static_cast<float>(mPlayerInfo.gameDifficulty);
    // The equation's result is saturated into the unsigned range. Without an equation, the highest
    // player level is used.
    const unsigned level =
        mPlayerLevelEquation ? SaturatedUInt32((*mPlayerLevelEquation)()) : mPlayerInfo.maxLevel;
    // The tier is 1 plus the number of thresholds passed before the first one at or above the
    // level. With {10, 20, 30}, level 25 gives 3, level 10 gives 1 and level 35 gives 4.
    mTier = 1;
    for (unsigned threshold : mTierThresholds) {
        if (threshold >= level)
            break;
        ++mTier;
    }
    Restock();
    mRefreshPending = false;
}

void MarketServer::Restock() {
    // Statuses restart empty. Broadcast and purchases treat indexes past the end as available.
    mStatuses.clear();
    // What was bought or sold against the old stock is gone with it.
    mLedgers.clear();
    const unsigned previous = mStockSeed;
    // Loops until the seed differs from the last one, so every restock announces a new stock and
    // DrawBook's cache sees the change.
    do {
        mStockSeed = static_cast<unsigned>(mRandom.IGenerate(kStockSeedMin, kStockSeedMax));
    } while (mStockSeed == previous);
    Broadcast();
}

void MarketServer::Broadcast() {
    // Only indexes that are not available are sent. The status list grows only up to the highest
    // index bought.
    std::vector<unsigned> unavailable;
    for (std::size_t i = 0; i < mStatuses.size(); ++i)
        if (mStatuses[i] != MarketItemStatus_Available)
            unavailable.push_back(static_cast<unsigned>(i));
    if (GameEngineNetworkInterface* net = Network())
        net->S2C_MarketUpdate(mMerchant, mRecordName, mTier, mStockSeed, unavailable);
}

void MarketServer::C2S_MarketUpdateRequest() {
    // While a refresh is pending, the answer is left to the broadcast that Restock sends.
    if (!mRefreshPending)
        Broadcast();
}

void MarketServer::DrawBook() {
    // Redraws only when the seed or tier changed since the last draw. The first request against a
    // new stock triggers the draw.
    if (mBookSeed == mStockSeed && mBookTier == mTier)
        return;
    mBookSeed = mStockSeed;
    mBookTier = mTier;
    // mStock's lists are copied into vectors so requests can index them, then emptied.
    mStock.Draw(Singleton<ObjectManager>::Get().GetLoadTable(mRecordName), mSettings, mTier,
                mStockSeed);
    mBookRandom.assign(mStock.random.begin(), mStock.random.end());
    mBookStatic.assign(mStock.statics.begin(), mStock.statics.end());
    mStock.random.clear();
    mStock.statics.clear();
}

Player* MarketServer::PlayerAtMerchant(std::uint32_t player) const {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const auto* merchant = objects.GetObject<NpcMerchant>(mMerchant);
    Player* character = player ? objects.GetObject<Player>(player) : nullptr;
    // Reach is checked on every request, so a player who walked off cannot trade. An id of 0 never
    // resolves to a player.
    if (!merchant || !character || !NpcWithinTalkReach(*character, *merchant))
        return nullptr;
    return character;
}

void MarketServer::ForgetVisitsAway() {
    // A visit ends when the player walks away: what he bought is an ordinary item after that.
    for (auto it = mLedgers.begin(); it != mLedgers.end();) {
        Ledger& ledger = it->second;
        // A player who is not at the merchant, or no longer exists, loses his stock-copy and
        // static-price records. A copy he sells later is valued as an ordinary item. His sold
        // goods stay buyable until the next restock.
        if (!PlayerAtMerchant(it->first)) {
            ledger.fromStock.clear();
            ledger.staticPrices.clear();
        }
        // Ledgers left with nothing are removed, including empty ones that a sell-back created.
        it = ledger.soldBack.empty() && ledger.fromStock.empty() && ledger.staticPrices.empty()
                 ? mLedgers.erase(it)
                 : std::next(it);
    }
}

void MarketServer::Deny(unsigned index, std::uint32_t buyer, MarketItemStatus status) {
    // For a random stock slot the status sent can be its current one, such as Sold. The other
    // denials send Unknown.
    if (GameEngineNetworkInterface* net = Network())
        net->S2C_MarketPurchaseDenied(mMerchant, index, buyer, status);
}

void MarketServer::GiveGold(std::uint32_t player, int amount) const {
    GameEngineNetworkInterface* net = Network();
    GameEngineInboundInterface* local =
        gGameEngine ? gGameEngine->GetInboundNetworkInterface() : nullptr;
    // Without the inbound interface, no gold moves at all, not even toward remote clients.
    if (!local)
        return;
    // The clients hear it from the server; here it is the server's own word.
    if (net && net != local)
        net->GiveGoldToPlayer(player, amount);
    // The source host is saved, set to -1 for the local call and put back, so the inbound message
    // being handled keeps its sender.
    const int source = local->GetSourceHost();
    local->SetSourceHost(-1);
    local->GiveGoldToPlayer(player, amount);
    local->SetSourceHost(source);
}

bool MarketServer::Sell(Player& buyer, const ItemReplicaInfo& record, unsigned price,
                        std::uint32_t& copyId) {
    // Prices above the int limit are refused so the negation below fits an int. A price of 250 for
    // a buyer with 200 gold fails here with nothing charged.
    if (price == 0 || price > buyer.GetMoney() || price > 0x7FFFFFFFu || !gGameEngine)
        return false;
    copyId = CreateServerObjectId(ServerIdBand::Drops);
    // An id of 0 means none could be made. This is checked before gold moves, so a failure costs
    // nothing.
    if (copyId == 0)
        return false;
    // Gold is taken before the item is made. The item is a copy of the record under the new id, so
    // each sale is a separate object.
    GiveGold(buyer.GetObjectId(), -static_cast<int>(price));
    ItemReplicaInfo copy = record;
    copy.objectId = copyId;
    gGameEngine->CreateItemForCharacter(buyer.GetObjectId(), buyer.GetCoords(), copy, nullptr);
    return true;
}

void MarketServer::C2S_MarketPurchaseRequest(unsigned tier, unsigned seed, unsigned index,
                                             std::uint32_t buyer) {
    // A request against another stock than the current one (or before the first) is denied.
    if (tier != mTier || seed != mStockSeed || mStockSeed == 0) {
        Deny(index, buyer, MarketItemStatus_Unknown);
        return;
    }
    // The book must match the current seed before any index is resolved. The tier and seed check
    // above applies to all three kinds of index below.
    DrawBook();
    Player* player = PlayerAtMerchant(buyer);
    std::uint32_t copy = 0;
    // An index is a random stock slot, a static good, or otherwise an item the buyer sold here.
    if (IsRandomStockIndex(index)) {
        if (index >= mBookRandom.size()) {
            Deny(index, buyer, MarketItemStatus_Unknown);
            return;
        }
        // Statuses grow on demand, and new slots start available.
        if (mStatuses.size() <= index)
            mStatuses.resize(index + 1, MarketItemStatus_Available);
        const unsigned price = MarketPriceOfRecord(mBookRandom[index], mSettings);
        // The status is checked before Sell, so a sold slot is denied with its Sold status and no
        // gold moves.
        if (mStatuses[index] != MarketItemStatus_Available || !player ||
            !Sell(*player, mBookRandom[index], price, copy)) {
            Deny(index, buyer, mStatuses[index]);
            return;
        }
        mStatuses[index] = MarketItemStatus_Sold;
        // The copy's id keeps the slot and the price, so selling it back during this visit refunds
        // the price and frees the slot.
        mLedgers[buyer].fromStock[copy] = {index, price};
    } else if (IsStaticStockIndex(index)) {
        // Static goods have no status and can be bought any number of times.
        const std::uint32_t entry = MarketIndexValue(index);
        // An entry past the static list is priced 0. That denies the request before mBookStatic
        // would be indexed.
        const unsigned price =
            entry < mBookStatic.size() ? MarketPriceOfRecord(mBookStatic[entry], mSettings) : 0;
        if (!player || price == 0 || !Sell(*player, mBookStatic[entry], price, copy)) {
            Deny(index, buyer, MarketItemStatus_Unknown);
            return;
        }
        // Kept so that a sell-back in this visit refunds exactly what was paid.
        mLedgers[buyer].staticPrices[copy] = price;
    } else {
        // Buying back what he sold here, at what he was paid.
        auto ledger = mLedgers.find(buyer);
        std::vector<SoldBack>* sold = ledger != mLedgers.end() ? &ledger->second.soldBack : nullptr;
        auto goods = sold ? std::find_if(sold->begin(), sold->end(),
                                         [index](const SoldBack& each) {
                                             return IsNamedByMarketIndex(each.itemId, index);
                                         })
                          : std::vector<SoldBack>::iterator();
        // The buyback price is what the buyer was paid for the item when he sold it.
        if (!IsMarketItemIndex(index) || !sold || goods == sold->end() || !player ||
            !Sell(*player, goods->record, goods->price, copy)) {
            Deny(index, buyer, MarketItemStatus_Unknown);
            return;
        }
        // A bought-back item leaves the list, so it cannot be bought twice.
        sold->erase(goods);
    }
    // Sent only after a successful purchase, whichever branch made it.
    if (GameEngineNetworkInterface* net = Network())
        net->S2C_MarketPurchaseConfirmation(mMerchant, index, buyer);
}

std::uint32_t MarketServer::FindSoldItem(const Player& seller, std::uint32_t index) {
    // The index lost the id's top two bits: the one item the seller has of the four ids.
    std::uint32_t found = 0;
    // A value of 5 is tried as 5, 0x40000005, 0x80000005 and 0xC0000005. Id 0 is skipped.
    for (std::uint32_t high = 0; high < 4; ++high) {
        const std::uint32_t id = MarketIndexValue(index) | high << 30;
        if (id == 0 || !seller.HasItem(id))
            continue;
        // A second match makes the index ambiguous, and returning 0 refuses the sale.
        if (found != 0)
            return 0;
        found = id;
    }
    return found;
}

void MarketServer::C2S_MarketSellBack(unsigned tier, unsigned seed, unsigned index,
                                      std::uint32_t seller) {
    // A sale names the item itself: a stock index alone would free the stock item without
    // the copy coming back.
    if (!IsMarketItemIndex(index))
        return;
    Player* player = PlayerAtMerchant(seller);
    const std::uint32_t itemId = player ? FindSoldItem(*player, index) : 0;
    Item* item = itemId ? Singleton<ObjectManager>::Get().GetObject<Item>(itemId) : nullptr;
    // Every check is made before the ledger is touched. A stale tier or seed is denied like a
    // missing player or item.
    if (tier != mTier || seed != mStockSeed || mStockSeed == 0 || !player || !item) {
        Deny(index, seller, MarketItemStatus_Unknown);
        return;
    }
    // Needed so that the stock-copy check below compares against the current stock's records.
    DrawBook();
    // Creates an empty ledger if the seller has none. ForgetVisitsAway removes it if it stays
    // empty.
    Ledger& ledger = mLedgers[seller];
    unsigned value = 0;
    const auto bought = ledger.fromStock.find(itemId);
    // A bought copy refunds its price only while its replica info still equals the stock record.
    // Otherwise the sale falls through to the static price, then to the ordinary sale value.
    const bool stockCopy = bought != ledger.fromStock.end() &&
                           bought->second.first < mBookRandom.size() &&
                           item->GetReplicaInfo() == mBookRandom[bought->second.first];
    const auto paid = ledger.staticPrices.find(itemId);
    // The ordinary value is taken for one item, not the whole stack.
    if (stockCopy)
        value = bought->second.second;
    else if (paid != ledger.staticPrices.end())
        value = paid->second;
    else
        value = mSettings.SaleValue(*item, false);
    // The value must fit an int for GiveGold. Goods worth nothing are refused.
    if (value == 0 || value > 0x7FFFFFFFu) {
        Deny(index, seller, MarketItemStatus_Unknown);
        return;
    }
    GameEngineNetworkInterface* net = Network();
    if (stockCopy) {
        // The stock item is for sale again, for everyone.
        const unsigned stockIndex = bought->second.first;
        if (stockIndex < mStatuses.size())
            mStatuses[stockIndex] = MarketItemStatus_Available;
        ledger.fromStock.erase(bought);
        // Sent so that clients see the slot free again.
        if (net)
            net->S2C_MarketItemStatusUpdate(mMerchant, stockIndex, MarketItemStatus_Available);
    } else if (paid != ledger.staticPrices.end()) {
        // Refunded at the price paid, and not added to the buyback list.
        ledger.staticPrices.erase(paid);
    } else {
        // Ordinary goods can be bought back at the value paid for them. Only the newest
        // kMaxSoldBack are kept, and the oldest is dropped first.
        ledger.soldBack.push_back({itemId, item->GetReplicaInfo(), value});
        if (ledger.soldBack.size() > kMaxSoldBack)
            ledger.soldBack.erase(ledger.soldBack.begin());
    }
    // Gold is paid before the removal command is queued.
    GiveGold(seller, static_cast<int>(value));
    // The item leaves the seller on every machine.
    player->Enqueue(std::make_unique<RemoveInventoryItemConfigCmd>(seller, itemId));
    if (net)
        net->S2C_MarketPurchaseConfirmation(mMerchant, index, seller);
}

}  // namespace GAME
