// The loot of a chest or shrine, decided on the machine that owns the game state: how many
// items, which, the gold and one item per party member, every draw from the root's generator (on
// that machine alone). Every item is created through the root's network creation.
#include <algorithm>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/PartyManager.h"
#include "Game/items/loot/GoldGenerator.h"
#include "Game/items/loot/LootDrop.h"
#include "Game/items/loot/LootLoader.h"
#include "Game/rules/formulas/DesignerEquation.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/fixeditems/FixedItemController.h"

namespace GAME {

namespace {
// The count of lootNChance/lootNName/lootNWeight key triples read from a loot record, loot1
// through loot6.
constexpr int kLootEntries = 6;
// Items one chest drops at once, each made on every machine: a few hundred already bury it.
constexpr int kMostLootItems = 256;
}  // namespace

void FixedItemController::DropAt(ItemReplicaInfo record) {
    // With no parent the record is dropped silently, so callers never check mParent themselves.
    if (mParent)
        DropLootRecord(mParent->GetLootDropCoords(), std::move(record));
}

void FixedItemController::DropAdditionalItems(const ItemReplicaInfo& item, unsigned int count) {
    // The loop bound is max(count, 1), so a count of 0 still drops one copy, while 3 drops three.
    for (unsigned int i = 0; i < std::max(count, 1u); ++i)
        DropAt(item);
}

// Without a count formula for the record, the count is a weighted draw over "numberWeights".
// Otherwise it is a uniform draw between the min and max formulas' values.
unsigned int FixedItemController::SelectLootNumber(const LoadTable& lootRecord) {
    RandomUniform& random = gGameEngine->GetRandomGen();
    const CountFormulas* formulas = FindCountFormulas(lootRecord.GetRecordName());
    if (!formulas || !formulas->hasFormula) {
        std::vector<int> weights;
        lootRecord.GetIntArray("numberWeights", weights);
        // A negative weight counts as none; the sum is wide, as modders' weights may be large.
        std::int64_t total = 0;
        // Clamping happens in place, so WeightedCount sees the same weights that were summed: {2,
        // -1, 3} becomes {2, 0, 3} with total 5.
        for (int& weight : weights) {
            weight = std::max(weight, 0);
            total += weight;
        }
        return WeightedCount(weights, random.IGenerate(0, SaturatedInt(total)));
    }
    // A missing formula counts as 0, and every value is saturated into int range.
    auto value = [](const Formula& formula) {
        const float v = formula ? (*formula)() : 0.0f;
        return SaturatedInt(v);
    };
    const int a = value(formulas->min);
    const int b = value(formulas->max);
    // The bounds are ordered first, so a min of 5 with a max of 2 still draws from 2 to 5.
    const int drawn = random.IGenerate(std::min(a, b), std::max(a, b));
    // A draw above kMostLootItems is passed to HoldAtMost with that limit, and its result becomes
    // the count.
    if (drawn > kMostLootItems)
        return static_cast<unsigned int>(
            lootRecord.HoldAtMost("numSpawnMaxEquation", drawn, kMostLootItems));
    // Zero or negative draws drop nothing.
    return drawn > 0 ? static_cast<unsigned int>(drawn) : 0u;
}

// Picks one of the six entries by cumulative chance. A LootLoader set up with the chest
// classification's weight modifiers, no broken items and the level against the players' average
// level then writes the base, prefix and suffix names into item.
void FixedItemController::SelectLoot(const LoadTable& lootRecord, ItemReplicaInfo& item,
                                     unsigned int level, ChestClassification classification) {
    LootLoader loader;
    RandomizerWeightModifiers modifiers{};
    gGameEngine->GetChestLootWeightModifiers(classification, modifiers);
    loader.SetRandomizerWeightModifiers(modifiers);
    loader.SetNoBrokenItems();
    PlayerInfo players;
    gGameEngine->GetPlayerInfo(players);
    loader.SetLevel(level, players.averageLevel);
    float running[kLootEntries] = {};
    float total = 0.0f;
    // With chances 0.2, 0.3, 0, 0, 0, 0.5, the running sums are 0.2, 0.5, 0.5, 0.5, 0.5, 1.0. A
    // roll of 0.6 passes every sum below it and lands on loot6.
    for (int k = 0; k < kLootEntries; ++k) {
        const std::string key = "loot" + std::to_string(k + 1) + "Chance";
        total += lootRecord.GetFloat(key.c_str());
        running[k] = total;
    }
    const float roll = gGameEngine->GetRandomGen().FGenerate(0.0f, total);
    int entry = 0;
    // The walk stops at the last entry. With all chances zero the roll is 0, and the first entry
    // is taken because 0 < 0 fails.
    while (entry < kLootEntries - 1 && running[entry] < roll)
        ++entry;
    const std::string name = "loot" + std::to_string(entry + 1) + "Name";
    const std::string weight = "loot" + std::to_string(entry + 1) + "Weight";
    loader.Load(lootRecord, name.c_str(), weight.c_str(), kLootEntries,
                static_cast<unsigned>(gGameEngine->GetGameDifficulty()));
    loader.GetLootName(item.baseName, item.prefixName, item.suffixName,
                       gGameEngine->GetRandomGen());
}

void FixedItemController::LoadDropLoot() {
    // Loot is decided only on the server or in single player, and only with a parent.
    if (!gGameEngine || !gGameEngine->IsServerOrSingle() || !mParent)
        return;
    gGameEngine->GetPlayerInfo(mPlayerInfo);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const LoadTable record = objects.GetLoadTable(mRecordName);
    if (!record.IsValid())
        return;
    const ChestClassification classification =
        GameEngine::ResolveChestClassificationEnum(record.GetString("lootClassification"));
    // The fixed item level must be computed before the loot record is picked from it.
    CalculateFixedItemLevel();
    std::vector<std::string> tables;
    record.GetStringArray("tables", tables);
    const std::string lootName = PickLootRecord(tables, mFixedItemLevel);
    // With no pick, a default table skips the item phase, but gold and per-member items still
    // follow with gold level 0.
    const LoadTable loot = lootName.empty() ? LoadTable() : objects.GetLoadTable(lootName);
    unsigned int goldLevel = 0;
    if (loot.IsValid()) {
        const int level = loot.GetInt("goldGeneratorLevel");
        // A negative generator level is taken as 0.
        goldLevel = level > 0 ? static_cast<unsigned int>(level) : 0u;
        const unsigned int count = SelectLootNumber(loot);
        for (unsigned int i = 0; i < count; ++i) {
            ItemReplicaInfo item;
            SelectLoot(loot, item, goldLevel, classification);
            // Draws that yield no base name are skipped without a replacement, so fewer than count
            // items may drop.
            if (item.baseName.empty())
                continue;
            // Each dropped item gets a fresh seed from the engine.
            item.seed = gGameEngine->GetRandomSeed();
            DropAt(item);
        }
    }
    RunGoldGenerator(record.GetFloat("goldGeneratorChance"), goldLevel,
                     record.GetString("goldGenerator"));
    const ItemReplicaInfo perMember = mParent->GetDropPerPartyMemberItem();
    if (perMember.baseName.empty())
        return;
    const PartyManager* parties = gGameEngine->GetPartyManager();
    // Without a party manager one copy drops. Otherwise each member of the toucher's party gets
    // one, each with its own seed.
    const int members = parties ? parties->GetNumInPlayersParty(mToucherId) : 1;
    for (int i = 0; i < members; ++i) {
        ItemReplicaInfo item = perMember;
        item.seed = gGameEngine->GetRandomSeed();
        DropAt(item);
    }
}

void FixedItemController::RunGoldGenerator(float chance, unsigned int level,
                                           const std::string& record) {
    // The negated test also rejects a NaN chance.
    if (record.empty() || !(chance > 0.0f))
        return;
    GoldGenerator generator;
    if (!generator.LoadFromDatabase(record))
        return;
    generator.SetChance(chance);
    generator.SetGeneratorLevel(static_cast<float>(level));
    const Character* toucher = Singleton<ObjectManager>::Get().GetObject<Character>(mToucherId);
    // If the toucher no longer exists, the player level passed is 0.
    generator.SetPlayerLevel(toucher ? static_cast<float>(toucher->GetCharLevel()) : 0.0f);
    std::vector<ItemReplicaInfo> piles;
    generator.RunGenerator(piles);
    for (const ItemReplicaInfo& pile : piles)
        DropAt(pile);
}

}  // namespace GAME
