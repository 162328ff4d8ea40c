/*
 * Two loot tables pick an item name and then let the base class draw randomizer names for it. The
 * fixed-weight table keeps entries with running weight sums and draws through CumulativeDraw. The
 * dynamic table reads each listed item's level from that item's own record at load. On its first
 * draw after a reset it evaluates its level equations and marks the entries in the resulting range
 * valid. It then scales their weights by the bellSlope percentage for their distance from the
 * target level and walks the valid entries against a roll. ResetDrawState undoes that processing.
 */
#include "Game/items/loot/LootItemTables.h"

#include <cstdlib>
#include <cstring>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

RTTI_IMPLEMENT(LootItemTable_FixedWeight, LootBase)
RTTI_IMPLEMENT(LootItemTable_DynWeight, LootBase)

namespace {

// The test override walks the entries in turn, one per call, whatever the weights say.
template <class Entries>
bool NextTestEntry(const Entries& entries, std::uint32_t& cursor, std::string& name) {
    if (entries.empty())
        return false;
    // A cursor past the end, as after the entries shrink, restarts at 0. With three entries,
    // successive calls return entries 0, 1, 2 and then 0 again.
    if (cursor >= entries.size())
        cursor = 0;
    name = entries[cursor].itemName;
    cursor = (cursor + 1) % static_cast<std::uint32_t>(entries.size());
    return true;
}

}  // namespace

// LootItemTable_FixedWeight

void LootItemTable_FixedWeight::Load(const LoadTable& record) {
    LootBase::Load(record);
    entries.reserve(entries.size() + kEntryCount);
    std::uint32_t sum = 0;
    // Each accepted pair stores the sum so far, so weights 5 and 3 are kept as 5 and 8; the sum
    // restarts at 0 on each Load.
    ReadLootPairs(record, "lootName", "lootWeight", kEntryCount,
                  [&](std::string name, std::uint32_t weight) {
                      sum += weight;
                      entries.push_back({sum, std::move(name)});
                  });
}

void LootItemTable_FixedWeight::ResetDrawState() {
    LootBase::ResetDrawState();
    testCursor = 0;
}

void LootItemTable_FixedWeight::GetLootName(std::string& name, std::string& prefix,
                                            std::string& suffix, RandomUniform& random, int&) {
    if (entries.empty())
        return;
    // When no entry is chosen, name, prefix and suffix stay as they were.
    const Entry* chosen = CumulativeDraw(entries, random);
    if (!chosen)
        return;
    name = chosen->itemName;
    DrawRandomizerNames(prefix, suffix, random, false);
}

void LootItemTable_FixedWeight::OverrideTest(std::string& name, std::string& prefix,
                                             std::string& suffix, RandomUniform& random) {
    if (NextTestEntry(entries, testCursor, name))
        DrawRandomizerNames(prefix, suffix, random, true);
}

// LootItemTable_DynWeight

namespace {
// A negative default weighs nothing: wrapped round, it would make its items all but certain.
std::uint32_t EntryWeight(int defaultWeight) {
    return defaultWeight > 0 ? static_cast<std::uint32_t>(defaultWeight) : 0u;
}
}  // namespace

LootItemTable_DynWeight::LootItemTable_DynWeight() = default;
LootItemTable_DynWeight::~LootItemTable_DynWeight() = default;

namespace {
// Absent when the text is empty or does not parse (logged with the record and the field).
std::unique_ptr<DesignerEquation<float>> LoadLevelEquation(const LoadTable& record,
                                                           const char* field,
                                                           EquationInterface<float>* owner) {
    const std::string text = record.GetString(field);
    if (text.empty())
        return nullptr;
    auto equation = std::make_unique<DesignerEquation_Algebra>();
    const std::string source = record.GetRecordName() + " " + field;
    if (equation->ParseEquation(text.c_str(), owner, source.c_str()))
        return equation;
    gEngine->Log(1, "-=- LootItemTable_DynWeight:: Equation  load failure : %s %s", field,
                 record.GetRecordName().c_str());
    return nullptr;
}
}  // namespace

void LootItemTable_DynWeight::Load(const LoadTable& record) {
    LootBase::Load(record);
    std::vector<std::string> names;
    record.GetStringArray("itemNames", names);
    // Kept as a signed int and turned into each entry's weight through EntryWeight, both here and
    // on every reset.
    defaultWeight = SaturatedInt(record.GetFloat("defaultWeight", 0.0f));
    record.GetFloatArray("bellSlope", bellSlope);
    minItemLevelEquation = LoadLevelEquation(record, "minItemLevelEquation", this);
    maxItemLevelEquation = LoadLevelEquation(record, "maxItemLevelEquation", this);
    targetLevelEquation = LoadLevelEquation(record, "targetLevelEquation", this);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::string& name : names) {
        if (name.empty())
            continue;
        objects.LoadTableFile(name);
        // The level comes from the item's own record and is 0 when that record has none. The
        // lowest and highest levels seen bound every later level equation.
        const int level = objects.GetLoadTable(name).GetInt(kLevelFieldName, 0);
        if (level < lowestItemLevel)
            lowestItemLevel = level;
        if (level > highestItemLevel)
            highestItemLevel = level;
        // Entries start invalid; only ProcessTableData marks them valid for drawing.
        entries.push_back({std::move(name), static_cast<std::uint32_t>(level),
                           EntryWeight(defaultWeight), false});
    }
}

void LootItemTable_DynWeight::ResetDrawState() {
    LootBase::ResetDrawState();
    // Weights are restored because SetDynamicWeights scales them in place and totalWeight only
    // grows. Without this, the next processing would scale weights already scaled: 50% of 100
    // gives 50, and then 25.
    for (Entry& entry : entries) {
        entry.weight = EntryWeight(defaultWeight);
        entry.valid = false;
    }
    totalWeight = 0;
    parentLevel = 0;
    averagePlayerLevel = 0;
    gameDifficulty = 0;
    processed = false;
    testCursor = 0;
}

// Read only by the equations in ProcessTableData, so a call takes effect only if it comes before
// the first draw after a reset.
void LootItemTable_DynWeight::SetLevel(std::uint32_t parent, std::uint32_t averagePlayer) {
    parentLevel = parent;
    averagePlayerLevel = averagePlayer;
}

bool LootItemTable_DynWeight::GetDesignerVariable(const char* name, float& value) {
    value = 0.0f;
    // The player range and count always answer 1, whatever the game holds.
    if (std::strcmp(name, "minPlayerLevel") == 0 || std::strcmp(name, "maxPlayerLevel") == 0 ||
        std::strcmp(name, "numberOfPlayers") == 0) {
        value = 1.0f;
        return true;
    }
    if (std::strcmp(name, "gameDifficulty") == 0) {
        value = static_cast<float>(gameDifficulty);
        return true;
    }
    if (std::strcmp(name, "parentLevel") == 0) {
        value = static_cast<float>(parentLevel);
        return true;
    }
    if (std::strcmp(name, "averagePlayerLevel") == 0) {
        value = static_cast<float>(averagePlayerLevel);
        return true;
    }
    return false;
}

int LootItemTable_DynWeight::EvaluateLevel(const DesignerEquation<float>* equation) const {
    // Adding 0.5 rounds the result before truncation, and an absent equation gives 0. The result
    // is then held within the item levels: with items from 5 to 20, 25.3 gives 20 and 2 gives 5.
    const int level = equation ? SaturatedInt((*equation)() + 0.5f) : 0;
    // Without entries the bounds cross; the lowest bound is then kept, as a plain clamp would.
    if (level > highestItemLevel)
        return lowestItemLevel > highestItemLevel ? lowestItemLevel : highestItemLevel;
    return level < lowestItemLevel ? lowestItemLevel : level;
}

void LootItemTable_DynWeight::ProcessTableData() {
    // Set before the evaluation, so the table processes once until ResetDrawState clears the flag.
    // The difficulty is 0 when there is no game engine.
    processed = true;
    gameDifficulty = gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
    const int minLevel = EvaluateLevel(minItemLevelEquation.get());
    const int maxLevel = EvaluateLevel(maxItemLevelEquation.get());
    // Validity must be set first, because SetDynamicWeights weighs and totals only the valid
    // entries.
    SetValidItemLevel(minLevel, maxLevel);
    SetDynamicWeights(EvaluateLevel(targetLevelEquation.get()));
}

void LootItemTable_DynWeight::SetValidItemLevel(int minLevel, int maxLevel) {
    const auto low = static_cast<std::uint32_t>(minLevel);
    const auto high = static_cast<std::uint32_t>(maxLevel);
    bool anyValid = false;
    for (Entry& entry : entries) {
        entry.valid = low <= entry.itemLevel && entry.itemLevel <= high;
        anyValid = anyValid || entry.valid;
    }
    if (anyValid || entries.empty())
        return;
    // Nothing in range: the highest item below the range, else the first.
    Entry* best = nullptr;
    // With a range of 10 to 15 and items at levels 3, 8 and 20, the item at 8 is taken. An item at
    // level 0 is passed over by this search.
    for (Entry& entry : entries)
        if (entry.itemLevel > 0 && entry.itemLevel < low &&
            (!best || entry.itemLevel > best->itemLevel))
            best = &entry;
    (best ? *best : entries.front()).valid = true;
}

void LootItemTable_DynWeight::SetDynamicWeights(int targetLevel) {
    if (bellSlope.empty())
        return;
    for (Entry& entry : entries) {
        if (!entry.valid)
            continue;
        const std::int64_t distance =
            std::llabs(static_cast<std::int64_t>(entry.itemLevel) - targetLevel);
        if (distance < static_cast<std::int64_t>(bellSlope.size())) {
            // Truncated as the default weight is: a percentage past the int range (or NaN)
            // must not reach an undefined cast.
            const auto percent = static_cast<std::int64_t>(
                SaturatedInt(bellSlope[static_cast<std::size_t>(distance)]));
            // A negative percentage weighs nothing rather than wrapping around.
            const std::int64_t weight = percent * entry.weight / 100;
            entry.weight = weight < 0 ? 0u : static_cast<std::uint32_t>(weight);
        }
        totalWeight += entry.weight;
    }
}

void LootItemTable_DynWeight::GetLootName(std::string& name, std::string& prefix,
                                          std::string& suffix, RandomUniform& random, int&) {
    if (!processed)
        ProcessTableData();
    if (entries.empty())
        return;
    // A total of 0 (no "bellSlope": the weights stay the default) still draws, over (0, -1),
    // and the walk then takes the first valid entry that weighs anything.
    const int top = totalWeight == 0 ? -1 : DrawBound(totalWeight - 1);
    const auto roll = static_cast<std::uint32_t>(random.IGenerate(0, top));
    // Valid weights 30, 0 and 20 total 50. A roll of 35 passes the sums 30 and 30 and falls below
    // 50, so the third entry is taken. A zero-weight entry never raises the sum, so it is never
    // chosen.
    std::uint32_t sum = 0;
    const Entry* chosen = nullptr;
    for (const Entry& entry : entries) {
        if (!entry.valid)
            continue;
        sum += entry.weight;
        if (roll < sum) {
            chosen = &entry;
            break;
        }
    }
    if (!chosen)
        return;
    name = chosen->itemName;
    DrawRandomizerNames(prefix, suffix, random, false);
}

void LootItemTable_DynWeight::OverrideTest(std::string& name, std::string& prefix,
                                           std::string& suffix, RandomUniform& random) {
    // Walks the entries in order, ignoring validity, weights and whether the table has been
    // processed.
    if (NextTestEntry(entries, testCursor, name))
        DrawRandomizerNames(prefix, suffix, random, true);
}

}  // namespace GAME
