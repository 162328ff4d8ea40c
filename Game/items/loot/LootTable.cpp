/*
 * Reads a loot record's weighted list of names and its prefix and suffix randomizer lists, then
 * draws a name with an optional prefix and suffix from them. Load fills each list through
 * ReadList, which also keeps that list's weight total. It also reads two percent chances and four
 * outcome weights. GetLootName draws the base name, lets each randomizer side roll its chance and
 * draw on its own, then one roll over the four outcome weights decides which drawn names survive.
 */
#include "Game/items/loot/LootTable.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/Math.h"
#include "Game/items/loot/LootBase.h"
#include "Game/items/loot/LootRandomizerTable.h"
#include "Game/items/loot/LootRecordCache.h"

namespace GAME {

RTTI_IMPLEMENT(LootTable, Object)

namespace {
// Each name and weight pair that ReadLootPairs reports is appended in record order and its weight
// added to total, so total stays the sum that PlainDraw walks the list against.
void ReadList(const LoadTable& record, const char* nameField, const char* weightField,
              std::vector<LootTable::Entry>& list, std::uint32_t& total) {
    ReadLootPairs(record, nameField, weightField, LootTable::kEntryCount,
                  [&](std::string name, std::uint32_t weight) {
                      list.push_back({std::move(name), weight});
                      total += weight;
                  });
}
}  // namespace

void LootTable::Load(const LoadTable& record) {
    Object::Load(record);
    ReadList(record, "lootName", "lootWeight", entries, totalWeight);
    prefixChance = record.GetFloat("prefixRandomizerChance", 0.0f);
    ReadList(record, "prefixRandomizerName", "prefixRandomizerWeight", prefixEntries,
             prefixTotalWeight);
    suffixChance = record.GetFloat("suffixRandomizerChance", 0.0f);
    ReadList(record, "suffixRandomizerName", "suffixRandomizerWeight", suffixEntries,
             suffixTotalWeight);
    // A negative weight is none: wrapped round, it would make its outcome all but certain.
    const auto weight = [&record](const char* key) {
        const int value = record.GetInt(key, 0);
        return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
    };
    bothPrefixSuffix = weight("bothPrefixSuffix");
    noPrefixNoSuffix = weight("noPrefixNoSuffix");
    prefixOnly = weight("prefixOnly");
    suffixOnly = weight("suffixOnly");
}

bool LootTable::ManualLoad(const std::string& recordName) {
    // An empty name fails without asking the object manager to load anything.
    if (recordName.empty())
        return false;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(recordName);
    const LoadTable record = objects.GetLoadTable(recordName);
    // A record of any other class is rejected, and nothing of this table changes.
    if (record.GetString("Class") != "LootTable")
        return false;
    Load(record);
    return true;
}

void LootTable::GetLootName(std::string& name, std::string& prefix, std::string& suffix,
                            RandomUniform& random) const {
    const Entry* chosen = PlainDraw(entries, totalWeight, random);
    // With no base name drawn, name, prefix and suffix are all left as the caller passed them.
    if (!chosen)
        return;
    name = chosen->name;
    GetRandomizerName(prefixEntries, prefixChance, static_cast<float>(prefixTotalWeight), prefix,
                      random);
    GetRandomizerName(suffixEntries, suffixChance, static_cast<float>(suffixTotalWeight), suffix,
                      random);
    // Summed wide: four weights near the int range's top would wrap round to a few.
    const std::uint64_t both = bothPrefixSuffix;
    const std::uint64_t prefixBand = both + prefixOnly;
    const std::uint64_t suffixBand = prefixBand + suffixOnly;
    const std::uint64_t total = suffixBand + noPrefixNoSuffix;
    const auto roll = static_cast<std::uint64_t>(random.IGenerate(0, DrawBound(total)));
    // Bands in order are both, prefix only, suffix only, neither. With weights 10, 5, 5 and 80 the
    // total is 100: a roll up to 10 keeps both, 11 to 15 drops the suffix, 16 to 20 drops the
    // prefix, and above 20 drops both. With all four weights 0 the roll is 0, so both are kept.
    if (roll <= both)
        return;
    if (roll <= prefixBand) {
        suffix.clear();
    } else if (roll <= suffixBand) {
        prefix.clear();
    } else {
        prefix.clear();
        suffix.clear();
    }
}

void LootTable::GetRandomizerName(const std::vector<Entry>& list, float chance, float total,
                                  std::string& out, RandomUniform& random) const {
    // Strictly below the chance: a chance of 0 never draws.
    if (!(random.FGenerate(0.0f, 100.0f) < chance))
        return;
    // The total came through a float: a sum near the top of 32 bits rounds past it, where it is
    // held rather than converted undefined.
    const Entry* chosen = PlainDraw(list, SaturatedUInt32(total), random);
    if (!chosen)
        return;
    out = chosen->name;
    // The drawn name may itself name a randomizer table; this replaces it with that table's pick.
    ValidateSelectRandomizerRecursive(out, 5, random);
}

void LootTable::ValidateSelectRandomizerRecursive(std::string& name, int depth,
                                                  RandomUniform& random) const {
    // Each pass replaces name with the pick of the table it names and stops once name is empty or
    // names no table. From a depth of 5, up to six picks are made: the sixth finds depth 0, is
    // logged and ends the loop, and that pick is kept.
    for (;;) {
        if (name.empty())
            return;
        const LootRandomizerTable* table = LootRecordCache::Get().FindRandomizerTable(name);
        if (!table)
            return;
        table->GetRandomizerName(name, random);
        if (depth < 1) {
            gEngine->Log(1, "Recursion too deep on LootTable (%s)", name.c_str());
            return;
        }
        --depth;
    }
}

}  // namespace GAME
