/*
 * Reads a pool record of up to kEntryCount ordinary and kEntryCount champion monster entries, each
 * with a weight, price, cutoff, limit and flags. RunPool spends a difficulty budget to create
 * monsters outside the world and keeps their ids in mObjects. It first adjusts the four counts
 * from the game's per-difficulty table and from optional formulas. Then, unless the chance draw
 * rules it out, it spends a champion share on must-spawn entries, weighted picks and cheapest
 * fill-ups, and then does the same for ordinary entries with what is left. Each pick lowers that
 * entry's limit; weighted and must-spawn picks also lower the budget. Hero and boss records are
 * registered with the game, and unplaced ids are unregistered and destroyed with the pool.
 */
#include "Game/world/proxies/ProxyPool.h"

#include <algorithm>
#include <cstdint>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/world/proxies/Proxy.h"

namespace GAME {

namespace {

using NameSets = std::vector<ProxyPool::ProxySelectionNameSet>;

// This builds one key set per position. With the suffix "Champion" and i = 0, the keys are
// nameChampion1, weightChampion1 and so on; with no suffix they are name1, weight1 and so on.
NameSets MakeNameSets(const char* suffix) {
    NameSets sets(ProxyPool::kEntryCount);
    for (unsigned int i = 0; i < ProxyPool::kEntryCount; ++i) {
        const std::string tail = suffix + std::to_string(i + 1);
        sets[i] = {"name" + tail,       "weight" + tail,
                   "difficulty" + tail, "difficultyCutoff" + tail,
                   "limit" + tail,      "alwaysSpawn" + tail};
    }
    return sets;
}

// Filled on first use (from whichever thread loads first) and never changed.
const NameSets& OrdinaryNames() {
    static const NameSets sets = MakeNameSets("");
    return sets;
}

const NameSets& ChampionNames() {
    static const NameSets sets = MakeNameSets("Champion");
    return sets;
}

// Creatures one pool raises at once, each a whole monster with its own mind: a few hundred
// already crowd any place a pool stands.
constexpr int kMostSpawned = 256;

}  // namespace

ProxyPool::~ProxyPool() {
    RemoveObjectsNotPlaced();
}

int ProxyPool::ReadCount(const LoadTable& record, const char* key, int most) const {
    const int value = record.GetIntAtMost(key, 0, most);
    if (value >= 0)
        return value;
    gEngine->Log(1, "Proxy Pool (%s): \"%s\" is %d, below 0; taken as 0", mFileName.c_str(), key,
                 value);
    return 0;
}

void ProxyPool::LoadFromFile(const std::string& name) {
    // Both key tables are built here, at load, before any selection reads them.
    OrdinaryNames();
    ChampionNames();
    mFileName = name;
    if (name.empty())
        return;
    const LoadTable record = LoadProxyRecord(name);
    // A negative count is logged and taken as 0, and a count is held at kMostSpawned.
    mSpawnMin = ReadCount(record, "spawnMin", kMostSpawned);
    mSpawnMax = ReadCount(record, "spawnMax", kMostSpawned);
    mChampionMin = ReadCount(record, "championMin", kMostSpawned);
    mChampionMax = ReadCount(record, "championMax", kMostSpawned);
    // This is compared with a draw over 0..100 in RunPool; 0 means champions are always tried.
    mChampionChance = record.GetFloat("championChance", 0.0f);
    LoadSelection(mEntries, record, OrdinaryNames().data(), kEntryCount,
                  static_cast<unsigned int>(mSpawnMax));
    LoadSelection(mChampionEntries, record, ChampionNames().data(), kEntryCount,
                  static_cast<unsigned int>(mChampionMax));
    // An optional second record holds formula strings that AdjustCount passes to the parent's
    // RunEquation.
    if (const std::string formulas = record.GetString("proxyPoolEquation"); !formulas.empty()) {
        const LoadTable equations = LoadProxyRecord(formulas);
        mSpawnMinEquation = equations.GetString("spawnMinEquation");
        mSpawnMaxEquation = equations.GetString("spawnMaxEquation");
        mChampionMinEquation = equations.GetString("championMinEquation");
        mChampionMaxEquation = equations.GetString("championMaxEquation");
    }
}

void ProxyPool::LoadSelection(std::vector<ProxyPoolEntry>& entries, const LoadTable& record,
                              const ProxySelectionNameSet* names, unsigned int count,
                              unsigned int defaultLimit) {
    for (unsigned int i = 0; i < count; ++i) {
        const ProxySelectionNameSet& keys = names[i];
        ProxyPoolEntry entry;
        entry.name = record.GetString(keys.name.c_str());
        // A position with no name is skipped; later positions are still read.
        if (entry.name.empty())
            continue;
        // The price has no upper bound here, and a negative price becomes 0.
        const int difficulty = ReadCount(record, keys.difficulty.c_str());
        entry.difficultyCutoff = record.GetInt(keys.difficultyCutoff.c_str(), 0);
        // ReadCount never returns a negative value, so the cast keeps the value unchanged.
        entry.weight = static_cast<std::uint32_t>(ReadCount(record, keys.weight.c_str()));
        entry.alwaysSpawn = record.GetBool(keys.alwaysSpawn.c_str(), false);
        entry.limit = record.GetIntAtMost(keys.limit.c_str(), 0, kMostSpawned);
        // A limit of 0, or a missing limit, falls back to the default.
        if (entry.limit == 0)
            entry.limit = static_cast<std::int32_t>(defaultLimit);
        const LoadTable monster = LoadProxyRecord(entry.name);
        // The parent may recompute the price from the monster's own record; without a parent, the
        // raw value is used.
        entry.difficulty = mParent ? mParent->CalculateCharacterDifficulty(
                                         monster, static_cast<unsigned int>(difficulty))
                                   : difficulty;
        const MonsterClassification kind = GameEngine::ResolveMonsterClassificationEnum(
            monster.GetString("monsterClassification"));
        // A hero or boss that is already in the game gets limit 0, so the entry is kept but never
        // picked. Otherwise it is flagged, and CreateAddToSpawnList registers it.
        if (kind == MonsterClassification_Hero || kind == MonsterClassification_Boss) {
            if (gGameEngine && gGameEngine->IsProxyHeroBossInGame(entry.name))
                entry.limit = 0;
            else
                entry.heroOrBoss = true;
        }
        entries.push_back(std::move(entry));
    }
}

// Take a price of 10 with a cutoff of 50. A budget of 40 passes, a budget of 60 fails the cutoff,
// and a budget of 5 cannot afford it. A cutoff of 0 means no cutoff.
bool ProxyPool::IsAvailable(const int& budget, const ProxyPoolEntry& entry) const {
    return entry.limit > 0 && entry.difficulty <= budget &&
           (entry.difficultyCutoff == 0 || entry.difficultyCutoff >= budget);
}

bool ProxyPool::IsMustSpawn(const ProxyPoolEntry& entry) const {
    // Must-spawn ignores the budget entirely; only the limit matters.
    return entry.limit > 0 && entry.alwaysSpawn;
}

bool ProxyPool::PickSelection(std::vector<ProxyPoolEntry>& entries, int& budget,
                              ProxyPoolEntry& out) {
    // Only entries available at this budget add to the total.
    std::uint64_t total = 0;
    for (const ProxyPoolEntry& entry : entries)
        if (IsAvailable(budget, entry))
            total += entry.weight;
    const std::uint64_t r = DrawWeight(total);
    std::uint64_t sum = 0;
    // The budget does not change between the two loops, so the same entries count in both.
    for (ProxyPoolEntry& entry : entries) {
        if (!IsAvailable(budget, entry))
            continue;
        sum += entry.weight;
        if (sum >= r) {
            out = entry;
            --entry.limit;
            // Because the price is at most the budget, a budget of 0 or more never drops below 0
            // here.
            budget -= entry.difficulty;
            return true;
        }
    }
    // This is reached when nothing is available or the draw passes the total.
    return false;
}

bool ProxyPool::GetMustPickSelection(std::vector<ProxyPoolEntry>& entries, int& budget,
                                     ProxyPoolEntry& out) {
    // The first must-spawn entry is returned each time. RunPool loops until this returns false, so
    // each such entry is made as many times as its limit allows, at any price.
    for (ProxyPoolEntry& entry : entries)
        if (IsMustSpawn(entry)) {
            out = entry;
            --entry.limit;
            // Prices past the int range leave the budget at its bottom: wrapped round, a budget
            // below 0 would turn into a full one.
            budget = SaturatedInt(std::int64_t{budget} - entry.difficulty);
            return true;
        }
    return false;
}

void ProxyPool::GetLeastDifficultSelection(std::vector<ProxyPoolEntry>& entries,
                                           ProxyPoolEntry& out) {
    ProxyPoolEntry* least = nullptr;
    for (ProxyPoolEntry& entry : entries)
        if (entry.limit > 0 && (!least || static_cast<std::uint32_t>(entry.difficulty) <
                                              static_cast<std::uint32_t>(least->difficulty)))
            least = &entry;
    // When no entry has a limit left, out is untouched. RunPool passes a fresh entry, whose empty
    // name makes CreateAddToSpawnList return false.
    if (!least)
        return;
    out = *least;
    // The budget is not charged here, so fill-ups cost nothing.
    --least->limit;
}

bool ProxyPool::CreateAddToSpawnList(const ProxyPoolEntry& entry) {
    if (entry.name.empty())
        return false;
    Entity* object = Singleton<ObjectManager>::Get().CreateObjectFromFile<Entity>(entry.name);
    if (!object) {
        gEngine->Log(1, "Proxy Pool (%s) could not create object (%s)", mFileName.c_str(),
                     entry.name.c_str());
        return false;
    }
    mObjects.push_back(object->GetObjectId());
    if (entry.heroOrBoss) {
        if (gGameEngine)
            gGameEngine->RegisterProxyHeroBoss(entry.name);
        // One of a kind: no further pick of this pool (a limit above 1, the same record in
        // another position or among the champions) makes a second.
        for (auto* entries : {&mEntries, &mChampionEntries})
            for (ProxyPoolEntry& other : *entries)
                if (other.heroOrBoss && other.name == entry.name)
                    other.limit = 0;
    }
    return true;
}

int ProxyPool::AdjustCount(int count, const char* addKey, const char* modifierKey,
                           const std::string& formula) const {
    // RunPool returns early without gGameEngine, so it is set whenever this runs.
    const int difficulty = gGameEngine->GetGameDifficulty();
    const LoadTable root = gGameEngine->GetDatabase();
    // This reads the root database arrays indexed by game difficulty, under the same key names as
    // the pool's own keys; a missing value gives 0.
    const float add = root.GetArrayFloat(addKey, static_cast<std::size_t>(difficulty), 0.0f);
    const float modifier =
        root.GetArrayFloat(modifierKey, static_cast<std::size_t>(difficulty), 0.0f);
    int value = SaturatedInt(static_cast<float>(static_cast<unsigned int>(count)) + add);
    // The modifier is a percentage: 150 scales 4 to about 6. A modifier of 0 or less leaves the
    // value unchanged.
    if (modifier > 0)
        value = SaturatedInt(modifier * 0.01f * static_cast<float>(value));
    // The formula is applied last, to the already adjusted value.
    if (!formula.empty() && mParent)
        value = mParent->RunEquation(formula, value);
    // A value past kMostSpawned goes through the pool record's HoldAtMost under the add key.
    if (value > kMostSpawned)
        value = LoadProxyRecord(mFileName).HoldAtMost(addKey, value, kMostSpawned);
    return value;
}

void ProxyPool::RunPool(int budget) {
    mBudget = budget;
    if (!gGameEngine)
        return;
    // The adjusted counts replace the loaded ones.
    mSpawnMin = AdjustCount(mSpawnMin, "spawnMin", "spawnMinModifier", mSpawnMinEquation);
    mSpawnMax = AdjustCount(mSpawnMax, "spawnMax", "spawnMaxModifier", mSpawnMaxEquation);
    mChampionMin =
        AdjustCount(mChampionMin, "championMin", "championMinModifier", mChampionMinEquation);
    mChampionMax =
        AdjustCount(mChampionMax, "championMax", "championMaxModifier", mChampionMaxEquation);
    // This counts every creature made, champions included.
    const auto count = [this] { return static_cast<int>(mObjects.size()); };

    // Champions are skipped only when the chance is positive and the draw exceeds it; with chance
    // 25, a draw of 60 skips them.
    if (!(mChampionChance > 0 &&
          gGameEngine->GetRandomGen().FGenerate(0.0f, 100.0f) > mChampionChance)) {
        int share = mParent
                        ? mParent->CalculateChampionDifficulty(static_cast<unsigned int>(budget))
                        : budget;
        // A budget below 0 is read as billions available: its share can pass the int range.
        const std::int64_t rest = std::int64_t{budget} - share;
        ProxyPoolEntry picked;
        while (GetMustPickSelection(mChampionEntries, share, picked))
            CreateAddToSpawnList(picked);
        // This makes max(min, max) attempts; a failed pick simply makes nothing.
        for (int i = 0, n = std::max(mChampionMin, mChampionMax); i < n; ++i) {
            ProxyPoolEntry entry;
            if (PickSelection(mChampionEntries, share, entry))
                CreateAddToSpawnList(entry);
        }
        // If the champions are still short of championMin, the cheapest ones fill the gap for
        // free. The share is then zeroed, so none of it returns to the ordinary budget.
        if (mChampionMin != 0 && count() < mChampionMin) {
            for (int i = 0, n = mChampionMin - count(); i < n; ++i) {
                ProxyPoolEntry entry;
                GetLeastDifficultSelection(mChampionEntries, entry);
                CreateAddToSpawnList(entry);
            }
            share = 0;
        }
        // Unspent share goes back to the budget. With a budget of 100, a share of 40 and 25 spent,
        // 60 + 15 = 75 remains for ordinary picks.
        budget = SaturatedInt(rest + share);
    }

    ProxyPoolEntry picked;
    while (GetMustPickSelection(mEntries, budget, picked))
        CreateAddToSpawnList(picked);
    // Champions already made reduce the target. With spawnMin 2, spawnMax 6 and two champions
    // made, four picks are tried.
    for (int i = 0, n = std::max(mSpawnMin, mSpawnMax) - count(); i < n; ++i) {
        ProxyPoolEntry entry;
        if (PickSelection(mEntries, budget, entry))
            CreateAddToSpawnList(entry);
    }
    // Because the count includes champions, they count toward spawnMin too.
    if (count() < mSpawnMin)
        for (int i = 0, n = mSpawnMin - count(); i < n; ++i) {
            ProxyPoolEntry entry;
            GetLeastDifficultSelection(mEntries, entry);
            CreateAddToSpawnList(entry);
        }
}

void ProxyPool::PreLoad(bool now) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : mObjects)
        if (Entity* entity = objects.GetObject<Entity>(id))
            entity->PreLoad(now);
}

void ProxyPool::RemoveObjectsNotPlaced() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : mObjects)
        if (Object* object = objects.GetObject(id)) {
            // Each destroyed object's name is passed to the game's unregister, whether or not it
            // is a hero or boss.
            if (gGameEngine)
                gGameEngine->UnregisterProxyHeroBoss(object->GetObjectName());
            objects.DestroyObjectEx(object, "Game/ProxyPool", __LINE__);
        }
    mObjects.clear();
}

}  // namespace GAME
