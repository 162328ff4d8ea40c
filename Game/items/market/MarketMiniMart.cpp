/*
 * Fills one market kind's share of a stock. Refresh draws a count, opens the loot table that the
 * record names for the tier, and collects that many distinct items in mItems, each with a random
 * seed. It then hands them to the owning market's random or static list. The macro at the end
 * generates, for each kind, the overrides that read the count bounds and table field from the
 * record. Of these, only MarketMisc_Static sends its goods to the static list. mItems is only a
 * staging list: it is emptied on every upload, so each Refresh starts with nothing staged.
 */
#include "Game/items/market/MarketMiniMart.h"

#include <cstdio>
#include <string_view>

#include "Engine/records/LoadTable.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/items/loot/LootBase.h"
#include "Game/items/market/MarketTypes.h"

namespace GAME {

namespace {
// LoadItem makes at most this many draws for one item. A table that keeps repeating items leaves
// the stock short rather than looping.
constexpr int kMarketLoadTries = 5;
constexpr int kMarketItemSeedMin = 1;
// A seed is drawn only for an item that is kept, so a rejected duplicate uses no seed.
constexpr int kMarketItemSeedMax = 32767;

// Kinds are told apart by the stringized class name in the macro below.
constexpr bool IsStaticKind(std::string_view kind) {
    return kind == "MarketMisc_Static";
}

// A kind draws one item at a time, so a record asking for billions would stall every restock;
// no stock sells more than its entries.
int ReadCount(const LoadTable& record, const char* field) {
    return *field ? record.GetIntAtMost(field, 0, static_cast<int>(kMarketMaxEntries)) : 0;
}

// The field name is the stem with the tier appended: stem "table" and tier 3 read field "table3".
// An empty stem yields an empty name, which Refresh treats as no goods. snprintf cuts longer names
// at 63 characters.
std::string TableName(const LoadTable& record, const char* stem, unsigned tier) {
    if (!*stem)
        return {};
    char field[64];
    std::snprintf(field, sizeof field, "%s%u", stem, tier);
    return record.GetString(field);
}
}  // namespace

void MarketMiniMart::Refresh(const LoadTable& marketRecord, unsigned tier, RandomUniform& rng) {
    // The count is drawn before the table is looked up, so the generator advances by this draw
    // even when the kind has no table.
    const int count = rng.IGenerate(GetNumItemsMin(marketRecord), GetNumItemsMax(marketRecord));
    const std::string name = GetTableName(marketRecord, tier);
    if (!name.empty()) {
        if (std::unique_ptr<LootBase> table = LootBase::Create(name)) {
            // Both level bounds are pinned to the tier.
            table->SetNoBrokenItems(true);
            table->SetLevel(tier, tier);
            for (int i = 0; i < count; ++i)
                LoadItem(table.get(), rng);
        }
    }
    // Runs even when no table was made, so the staging list is always emptied.
    UploadItems();
}

void MarketMiniMart::LoadItem(LootBase* table, RandomUniform& rng) {
    ItemReplicaInfo record;
    int depth = kMarketLoadTries;
    // The names run on from one try into the next, as the table leaves them.
    for (int i = 0; i < kMarketLoadTries; ++i) {
        table->GetLootName(record.baseName, record.prefixName, record.suffixName, rng, depth);
        // The comparison ignores the seed, so two items with the same three names are never both
        // stocked. A repeat only uses up a try.
        if (!IsUnique(record.baseName, record.prefixName, record.suffixName))
            continue;
        // A unique draw with an empty base name ends the attempt without an item, and the
        // remaining tries are not used.
        if (!record.baseName.empty()) {
            record.seed =
                static_cast<std::uint32_t>(rng.IGenerate(kMarketItemSeedMin, kMarketItemSeedMax));
            mItems.push_back(record);
        }
        return;
    }
}

bool MarketMiniMart::IsUnique(const std::string& base, const std::string& prefix,
                              const std::string& suffix) const {
    for (const ItemReplicaInfo& item : mItems)
        if (item.baseName == base && item.prefixName == prefix && item.suffixName == suffix)
            return false;
    return true;
}

// The macro's overrides replace this for every listed kind and may pick the static list.
void MarketMiniMart::UploadItems() {
    Upload(false);
}

void MarketMiniMart::Upload(bool toStatic) {
    if (mMarket) {
        std::list<ItemReplicaInfo>& queue = toStatic ? mMarket->statics : mMarket->random;
        queue.insert(queue.end(), mItems.begin(), mItems.end());
    }
    // Cleared even when no market is set, so items never carry over into the next Refresh.
    mItems.clear();
}

#define GAME_MARKET_KIND_DEFINE(Kind, type, minField, maxField, tableField)        \
    int Kind::GetNumItemsMin(const LoadTable& record) const {                      \
        return ReadCount(record, minField);                                        \
    }                                                                              \
    int Kind::GetNumItemsMax(const LoadTable& record) const {                      \
        return ReadCount(record, maxField);                                        \
    }                                                                              \
    std::string Kind::GetTableName(const LoadTable& record, unsigned tier) const { \
        return TableName(record, tableField, tier);                                \
    }                                                                              \
    void Kind::UploadItems() {                                                     \
        Upload(IsStaticKind(#Kind));                                               \
    }
// For each kind that GAME_MARKET_KINDS lists, defines the count bounds, table name and upload from
// the given record field names.
GAME_MARKET_KINDS(GAME_MARKET_KIND_DEFINE)
#undef GAME_MARKET_KIND_DEFINE

}  // namespace GAME
