// A spawn proxy's record, formulas and pools (what Load does on the loader thread).
#include "Game/world/proxies/Proxy.h"

#include <cstring>
#include <limits>

#include "Engine/Engine.h"
#include "Engine/media/EditorFilter.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"
#include "Game/world/proxies/ProxyAccessoryPool.h"
#include "Game/world/proxies/ProxyPool.h"

namespace GAME {

RTTI_IMPLEMENT(Proxy, Actor)

namespace {

// A formula may divide by a variable that is 0: its infinity or NaN must not reach a cast.
int Truncate(float value) {
    return SaturatedInt(value);
}

}  // namespace

// Loads the file into the manager's tables first, then returns the table by value under the same
// name.
LoadTable LoadProxyRecord(const std::string& name) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(name);
    return objects.GetLoadTable(name);
}

// Totals within int range draw directly: a total of 10 gives 0 to 10. Larger totals scale a draw
// of 0 to INT_MAX by the total, so the result still spans 0 to total, but only INT_MAX + 1
// distinct values can come out.
std::uint64_t DrawWeight(std::uint64_t total) {
    constexpr int kMost = std::numeric_limits<int>::max();
    RandomUniform& random = gGameEngine->GetRandomGen();
    if (total <= static_cast<std::uint64_t>(kMost))
        return static_cast<std::uint64_t>(random.IGenerate(0, static_cast<int>(total)));
    const double share = static_cast<double>(random.IGenerate(0, kMost)) / kMost;
    return static_cast<std::uint64_t>(share * static_cast<double>(total));
}

Proxy::Proxy() = default;

Proxy::~Proxy() {
    // Outside the editor the filter is not touched.
    if (gEngine->IsEditor())
        EditorFilter::Get().RemoveFilterObject(GetObjectId());
}

std::unique_ptr<DesignerEquation<float>> Proxy::ParseFormula(const LoadTable& record,
                                                             const char* key) {
    const std::string text = record.GetString(key);
    if (text.empty())
        return nullptr;
    auto formula = std::make_unique<DesignerEquation_Algebra>();
    // Messages from the parser name the record and key: record R with key difficultyEquation gives
    // "R difficultyEquation".
    const std::string source = record.GetRecordName() + " " + key;
    // The proxy is passed as the variable source, so names in the formula resolve through
    // GetDesignerVariable.
    if (!formula->ParseEquation(text.c_str(), this, source.c_str())) {
        gEngine->Log(1, "-=- Proxy Equation load failure : %s %s", key,
                     record.GetRecordName().c_str());
        return nullptr;
    }
    return formula;
}

void Proxy::Load(const LoadTable& record) {
    // Held through the whole load, since Load runs on the loader thread.
    CriticalSectionLock lock(mLock);
    Actor::Load(record);
    // In the editor, or without a game engine, only the Actor part loads: no formulas, limits or
    // pools.
    if (gEngine->IsEditor() || !gGameEngine)
        return;
    // Player info is read first, because the limits and every formula read it through
    // GetDesignerVariable.
    gGameEngine->GetPlayerInfo(mPlayerInfo);
    mPlacementExtents = record.GetFloat("placementExtents", 2.5f);
    mChanceToRun = record.GetFloat("chanceToRun", 0.0f);
    // An empty name would only ask the records for a table of defaults (and log it).
    if (const std::string file = record.GetString("difficultyEquationFile"); !file.empty()) {
        const LoadTable formulas = LoadProxyRecord(file);
        mDifficultyEquation = ParseFormula(formulas, "difficultyEquation");
        mCharacterDifficultyEquation = ParseFormula(formulas, "characterDifficultyEquation");
        mChampionDifficultyEquation = ParseFormula(formulas, "championDifficultyEquation");
    }
    mLimitsFile = record.GetString("difficultyLimitsFile");
    // Limits are set after the formulas are parsed and before the pools run, so the difficulty
    // formula evaluated in InitializePools sees the limited average level.
    SetDesignerLimits();
    // A proxy whose saved state came first has run already: it makes nothing to throw away.
    if (!mRestored)
        InitializePools(record);
}

void Proxy::SetDesignerLimits() {
    // A 0 on either side means no limit, and a side whose formula is missing or does not parse
    // stays 0.
    unsigned int minimum = 0, maximum = 0;
    // The limit formulas read "averagePlayerLevel": the players' own, before the limits.
    mLimitedAverageLevel = mPlayerInfo.averageLevel;
    if (mLimitsFile.empty()) {
        gEngine->Log(2, "Proxy: No Limits equation file specified (%s)", GetObjectName().c_str());
    } else {
        const LoadTable limits = LoadProxyRecord(mLimitsFile);
        const char* minKey = "minPlayerLevelEquationNormal";
        const char* maxKey = "maxPlayerLevelEquationNormal";
        // Difficulty 2 and 1 each use their own keys; any other value uses the normal keys.
        if (mPlayerInfo.gameDifficulty == 2) {
            minKey = "minPlayerLevelEquationLegendary";
            maxKey = "maxPlayerLevelEquationLegendary";
        } else if (mPlayerInfo.gameDifficulty == 1) {
            minKey = "minPlayerLevelEquationEpic";
            maxKey = "maxPlayerLevelEquationEpic";
        }
        const struct {
            const char* key;
            const char* label;
            unsigned int& out;
        } sides[] = {{minKey, "minPlayerLevel", minimum}, {maxKey, "maxPlayerLevel", maximum}};
        for (const auto& side : sides) {
            const std::string text = limits.GetString(side.key);
            if (text.empty()) {
                gEngine->Log(2, "-=- Proxy Warning: missing equation for %s (%s) ", side.label,
                             text.c_str());
                continue;
            }
            DesignerEquation_Algebra formula;
            const std::string source = mLimitsFile + " " + side.key;
            if (!formula.ParseEquation(text.c_str(), this, source.c_str())) {
                gEngine->Log(1, "-=- Proxy Limit Equation load failure : %s (%s) %s", side.label,
                             text.c_str(), source.c_str());
                continue;
            }
            const int value = Truncate(formula());
            // A negative result becomes 0, which turns that side's limit off.
            side.out = value < 0 ? 0u : static_cast<unsigned int>(value);
        }
    }
    // The minimum is checked first, and the maximum only when the minimum did not apply. With min
    // 10 and max 5, an average of 3 becomes 10, and an average of 12 becomes 5.
    if (minimum != 0 && mLimitedAverageLevel < minimum)
        mLimitedAverageLevel = minimum;
    else if (maximum != 0 && mLimitedAverageLevel > maximum)
        mLimitedAverageLevel = maximum;
}

void Proxy::LoadPoolSelection(const LoadTable& record, const char* poolKey, const char* weightKey,
                              std::vector<ProxySelection>& out) const {
    // Slots 1 to 6 are read and empty names are skipped, so the list holds only the named slots,
    // in slot order; list indices need not match slot numbers.
    for (int i = 1; i <= 6; ++i) {
        const std::string number = std::to_string(i);
        ProxySelection selection;
        selection.name = record.GetString((poolKey + number).c_str());
        if (selection.name.empty())
            continue;
        const int weight = record.GetInt((weightKey + number).c_str(), 0);
        if (weight < 0)
            gEngine->Log(1, "Proxy %s: \"%s%s\" is below 0; taken as 0", GetObjectName().c_str(),
                         weightKey, number.c_str());
        // A weight of 0 adds nothing to the walk in SelectPool, so such an entry is picked only
        // when it is first and the draw is 0.
        selection.weight = weight < 0 ? 0u : static_cast<std::uint32_t>(weight);
        out.push_back(std::move(selection));
    }
}

unsigned int Proxy::SelectPool(const std::vector<ProxySelection>* list) const {
    // An empty list still makes its draw, so the draws after it keep their place.
    if (!list)
        return 0;
    // The draw includes the total itself. With weights 3 and 1 the draw runs from 0 to 4: draws 0
    // to 3 pick the first entry, and 4 picks the second.
    std::uint64_t total = 0;
    for (const ProxySelection& selection : *list)
        total += selection.weight;
    const std::uint64_t r = DrawWeight(total);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        sum += (*list)[i].weight;
        if (sum >= r)
            return static_cast<unsigned int>(i);
    }
    // Reached only for an empty list, since otherwise the running sum ends at the total, which is
    // at least the draw; GetPoolName then gives an empty name.
    return 0;
}

std::string Proxy::GetPoolName(const std::vector<ProxySelection>* list, unsigned int index) const {
    return list && index < list->size() ? (*list)[index].name : std::string();
}

void Proxy::InitializePools(const LoadTable& record) {
    const ProxyType type = gGameEngine->GetProxyType(this);
    // A unique proxy that the game did not select builds no pools at all.
    if (type == ProxyType_Unique && !gGameEngine->IsUniqueProxySelected(this))
        return;
    const std::uint32_t difficulty = mPlayerInfo.gameDifficulty;
    std::vector<ProxySelection> list;
    // Pool lists fall back by difficulty. Legendary uses its own pools if any are named, else
    // epic, else normal. Epic uses its own, else normal. Every other difficulty uses the normal
    // pools.
    if (difficulty == 2)
        LoadPoolSelection(record, "poolLegendary", "weightLegendary", list);
    if (difficulty != 2 || list.empty()) {
        if (difficulty == 1 || difficulty == 2)
            LoadPoolSelection(record, "poolEpic", "weightEpic", list);
        if (list.empty())
            LoadPoolSelection(record, "pool", "weight", list);
    }
    std::string accessory;
    // The accessory falls back in the same order, but only slot 1 is read at each level.
    if (difficulty == 2)
        accessory = record.GetString("accessoryLegendary1");
    if (accessory.empty() && (difficulty == 1 || difficulty == 2))
        accessory = record.GetString("accessoryEpic1");
    if (accessory.empty())
        accessory = record.GetString("accessory1");

    // The budget stays 0 without a difficulty formula. A positive modifier is a percentage, and
    // 0.5 is added before truncation: a formula value of 41 with modifier 150 gives 61.5, then 62.
    int budget = 0;
    if (mDifficultyEquation) {
        float value = (*mDifficultyEquation)();
        const float modifier =
            gGameEngine->GetDatabase().GetArrayFloat("difficultyModifier", difficulty, 0.0f);
        if (modifier > 0)
            value = modifier * 0.01f * value;
        budget = Truncate(value + 0.5f);
    }

    unsigned int index = 0;
    // A unified proxy reuses an index the game engine already holds for it. Only when none is held
    // does it draw one and hand that draw back.
    if (type != ProxyType_Unified) {
        index = SelectPool(&list);
    } else if (!gGameEngine->GetUnifiedProxyPool(this, index)) {
        index = SelectPool(&list);
        gGameEngine->SetUnifiedProxyPool(this, index);
    }
    // An index past the end of the list gives an empty name, and then no main pool is made.
    const std::string poolName = GetPoolName(&list, index);

    // The accessory pool is built and run before the main pool, and both get the same budget.
    if (!accessory.empty()) {
        mAccessoryPool = std::make_unique<ProxyAccessoryPool>();
        mAccessoryPool->SetParent(this);
        mAccessoryPool->LoadFromFile(accessory);
        mAccessoryPool->RunPool(budget);
    }
    if (!poolName.empty()) {
        mMainPool = std::make_unique<ProxyPool>();
        mMainPool->SetParent(this);
        mMainPool->LoadFromFile(poolName);
        mMainPool->RunPool(budget);
    }
}

void Proxy::PreLoad(bool now) {
    Actor::PreLoad(now);
    if (mMainPool)
        mMainPool->PreLoad(now);
    if (mAccessoryPool)
        mAccessoryPool->PreLoad(now);
}

void Proxy::GetPrimaryObjects(std::vector<std::uint32_t>& out) {
    // Leaves `out` untouched when no main pool was made.
    if (mMainPool)
        out = mMainPool->GetObjects();
}

void Proxy::GetAccessoryObjects(std::vector<std::uint32_t>& out) {
    if (mAccessoryPool)
        out = mAccessoryPool->GetObjects();
}

int Proxy::RunEquation(const std::string& formula, int value) {
    // Set before parsing, so "poolValue" in the formula reads `value`.
    mPoolValue = value;
    if (formula.empty()) {
        gEngine->Log(2, "-=- Proxy RunEquation: missing equation for poolValue ");
        return value;
    }
    DesignerEquation_Algebra equation;
    if (!equation.ParseEquation(formula.c_str(), this, "poolValue")) {
        gEngine->Log(1, "-=- Proxy RunEquation load failure : poolValue (%s) ", formula.c_str());
        return value;
    }
    // A NaN or infinite result goes through SaturatedInt rather than a plain cast.
    return Truncate(equation());
}

int Proxy::CalculateCharacterDifficulty(const LoadTable& monsterRecord,
                                        unsigned int entryDifficulty) const {
    // The level comes from charLevel at the game difficulty's index, and a negative level becomes
    // 0; both values are stored for the formula's variables.
    const int level = monsterRecord.GetArrayInt("charLevel", mPlayerInfo.gameDifficulty, 0);
    mCharacterLevel = level < 0 ? 0u : static_cast<unsigned int>(level);
    mEntryDifficulty = entryDifficulty;
    const int own = static_cast<int>(entryDifficulty);
    if (!mCharacterDifficultyEquation)
        return own;
    // Rounded to nearest and floored at the entry's own difficulty. With entry 5, a formula result
    // of 7.6 gives 8, and one of 3 gives 5.
    const int priced = Truncate((*mCharacterDifficultyEquation)() + 0.5f);
    return priced > own ? priced : own;
}

int Proxy::CalculateChampionDifficulty(unsigned int available) const {
    // Stored before the formula runs, so availableChampionDifficulty reads it.
    mAvailableChampionDifficulty = available;
    if (!mChampionDifficultyEquation)
        return static_cast<int>(available);
    float value = (*mChampionDifficultyEquation)();
    const float modifier = gGameEngine->GetDatabase().GetArrayFloat(
        "championDifficultyModifier", mPlayerInfo.gameDifficulty, 0.0f);
    if (modifier > 0)
        value = modifier * 0.01f * value;
    // With 20 available, a formula result of 30 and modifier 50, the share is 15. A result of 50
    // gives 25, which is capped at 20.
    const int share = Truncate(value + 0.5f);
    if (share < 0)
        return 0;
    return static_cast<unsigned int>(share) > available ? static_cast<int>(available) : share;
}

bool Proxy::GetDesignerVariable(const char* name, float& value) {
    const struct {
        const char* name;
        float value;
    } variables[] = {
        {"averagePlayerLevel", static_cast<float>(mLimitedAverageLevel)},
        {"minPlayerLevel", static_cast<float>(mPlayerInfo.minLevel)},
        {"maxPlayerLevel", static_cast<float>(mPlayerInfo.maxLevel)},
        {"numberOfPlayers", static_cast<float>(mPlayerInfo.numPlayers)},
        {"gameDifficulty", static_cast<float>(mPlayerInfo.gameDifficulty)},
        {"characterLevel", static_cast<float>(mCharacterLevel)},
        {"entryDifficulty", static_cast<float>(mEntryDifficulty)},
        {"poolValue", static_cast<float>(mPoolValue)},
        {"availableChampionDifficulty", static_cast<float>(mAvailableChampionDifficulty)},
    };
    for (const auto& variable : variables)
        if (std::strcmp(name, variable.name) == 0) {
            value = variable.value;
            return true;
        }
    // Unknown names give 0 and false, so the parser can tell them from a variable whose value is
    // 0.
    value = 0;
    return false;
}

}  // namespace GAME
