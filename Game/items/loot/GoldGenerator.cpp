/*
 * Decides a gold drop as a list of pile records. LoadFromDatabase checks one record's bounds and
 * split settings, keeps them with its amount equations and actor names, and sets loaded.
 * RunGenerator does nothing until a load succeeds. It rolls the chance, refreshes player data,
 * draws a total between the two clamped equation results, splits it with SplitGold and makes one
 * record per piece. The equations read their variables back through GetDesignerVariable, so the
 * setters must run before RunGenerator, and ResetRun clears those values between runs.
 */
#include "Game/items/loot/GoldGenerator.h"

#include <algorithm>
#include <cstring>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

GoldGenerator::GoldGenerator() = default;
GoldGenerator::~GoldGenerator() = default;

// Answers the equations' variable lookups from the run fields. An unknown name yields false with
// value 0. Player values come from the last RunGenerator and level values from the setters, so
// before either has run they all read 0.
bool GoldGenerator::GetDesignerVariable(const char* name, float& value) {
    value = 0.0f;
    const struct {
        const char* name;
        float value;
    } variables[] = {
        {"averagePlayerLevel", static_cast<float>(playerInfo.averageLevel)},
        {"minPlayerLevel", static_cast<float>(playerInfo.minLevel)},
        {"maxPlayerLevel", static_cast<float>(playerInfo.maxLevel)},
        {"numberOfPlayers", static_cast<float>(playerInfo.numPlayers)},
        {"gameDifficulty", static_cast<float>(playerInfo.gameDifficulty)},
        {"currentPlayerLevel", static_cast<float>(currentPlayerLevel)},
        {"generatorLevel", static_cast<float>(generatorLevel)},
    };
    for (const auto& variable : variables)
        if (std::strcmp(name, variable.name) == 0) {
            value = variable.value;
            return true;
        }
    return false;
}

namespace {
// Returns no equation when the field is empty or fails to parse, and only the parse failure is
// logged; the source string gives the parser the record and field names.
std::unique_ptr<DesignerEquation<float>> LoadAmountEquation(const LoadTable& record,
                                                            const char* field,
                                                            EquationInterface<float>* owner) {
    const std::string text = record.GetString(field);
    if (text.empty())
        return nullptr;
    auto equation = std::make_unique<DesignerEquation_Algebra>();
    const std::string source = record.GetRecordName() + " " + field;
    if (equation->ParseEquation(text.c_str(), owner, source.c_str()))
        return equation;
    gEngine->Log(1, "-=- GoldGenerator Equation load failure : %s %s", field,
                 record.GetRecordName().c_str());
    return nullptr;
}

bool Refuse(const std::string& record, const char* reason, const char* key, int value,
            int other = 0) {
    gEngine->Log(1, reason, record.c_str(), key, value, other);
    return false;
}
}  // namespace

bool GoldGenerator::LoadFromDatabase(const std::string& recordName) {
    // Cleared first so that a refused record leaves the generator inert even after an earlier good
    // load: the old bounds and equations stay, but RunGenerator skips.
    loaded = false;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(recordName);
    const LoadTable record = objects.GetLoadTable(recordName);
    const int valueMin = record.GetInt("goldValueMin", 0);
    const int valueMax = record.GetInt("goldValueMax", 0);
    const int splitMin = record.GetInt("goldSplitMin", 0);
    const int splitMax = record.GetInt("goldSplitMax", 0);
    const int splitSizeMin = record.GetInt("goldSplitSizeMin", 0);
    const struct {
        const char* key;
        int value;
    } bounds[] = {{"goldValueMin", valueMin},
                  {"goldValueMax", valueMax},
                  {"goldSplitMin", splitMin},
                  {"goldSplitMax", splitMax},
                  {"goldSplitSizeMin", splitSizeMin}};
    // Every bound is checked before any member changes, so a record with goldValueMin 10 and
    // goldValueMax 5 is refused and nothing is stored.
    for (const auto& bound : bounds)
        if (bound.value < 0)
            return Refuse(recordName, "GoldGenerator: %s refused: %s is negative (%d)", bound.key,
                          bound.value);
    if (valueMin > valueMax)
        return Refuse(recordName, "GoldGenerator: %s refused: %s (%d) is above goldValueMax (%d)",
                      "goldValueMin", valueMin, valueMax);
    if (splitMin > splitMax)
        return Refuse(recordName, "GoldGenerator: %s refused: %s (%d) is above goldSplitMax (%d)",
                      "goldSplitMin", splitMin, splitMax);
    goldAmountEquation = LoadAmountEquation(record, "goldAmountEquation", this);
    goldAmountEquation2 = LoadAmountEquation(record, "goldAmountEquation2", this);
    goldValueMin = valueMin;
    goldValueMax = valueMax;
    goldSplitMin = splitMin;
    goldSplitMax = splitMax;
    goldSplitSizeMin = splitSizeMin;
    record.GetStringArray("goldActors", goldActors);
    loaded = true;
    return true;
}

void GoldGenerator::RunGenerator(std::vector<ItemReplicaInfo>& piles) {
    if (!loaded || !gGameEngine)
        return;
    RandomUniform& random = gGameEngine->GetRandomGen();
    // With chance 40, a roll of 55 skips the run. The roll comes before GetPlayerInfo, so a
    // skipped run keeps the player data of the last run.
    if (chance > 0.0f && random.FGenerate(0.0f, 100.0f) > chance)
        return;
    gGameEngine->GetPlayerInfo(playerInfo);
    // Adding 0.5 before the truncating SaturatedInt rounds the result, so 37.6 gives 38. Without a
    // first equation the result is 0, which the clamp lifts to goldValueMin; without a second, the
    // first is repeated.
    const int first = goldAmountEquation ? SaturatedInt((*goldAmountEquation)() + 0.5f) : 0;
    const int second = goldAmountEquation2 ? SaturatedInt((*goldAmountEquation2)() + 0.5f) : first;
    const int a = std::clamp(first, goldValueMin, goldValueMax);
    const int b = std::clamp(second, goldValueMin, goldValueMax);
    // Min and max put the pair in order, since either equation may give the larger result: with
    // bounds 10 to 50, results 60 and 20 clamp to 50 and 20, and the total is drawn between 20 and
    // 50.
    const int total = random.IGenerate(std::min(a, b), std::max(a, b));
    amounts.clear();
    SplitGold(total, amounts, random);
    for (int amount : amounts) {
        const std::string& name = GetGoldActor(random);
        if (name.empty()) {
            gEngine->Log(1, "GoldGenerator:  Unable to resolve gold actor name");
            continue;
        }
        // A piece drawn as 0 (a split size minimum of 0) holds no gold and makes no pile; its
        // actor is drawn all the same, so the draws after it stay where they were.
        if (amount < 1)
            continue;
        ItemReplicaInfo pile;
        pile.baseName = name;
        pile.relicLevel = static_cast<std::uint32_t>(amount);
        piles.push_back(std::move(pile));
    }
}

void GoldGenerator::SplitGold(int total, std::vector<int>& amounts, RandomUniform& random) const {
    // Cuts pieces off the front of the total while the remainder is above twice goldSplitSizeMin,
    // each drawn between that minimum and the remainder less it. With total 100, three pieces and
    // minimum 10, a cut of 40 leaves 60, a cut of 25 leaves 35, and the last pile is 35.
    const int pieces = random.IGenerate(goldSplitMin, goldSplitMax);
    int remaining = total;
    // With one piece drawn or none, the whole total becomes a single pile, and a total below 1
    // makes no pile.
    if (pieces - 1 < 1) {
        if (remaining >= 1)
            amounts.push_back(remaining);
        return;
    }
    for (int i = 0; i < pieces - 1 && remaining >= 1; ++i) {
        int piece = remaining;
        if (static_cast<std::uint32_t>(remaining) >
            2u * static_cast<std::uint32_t>(goldSplitSizeMin))
            piece = random.IGenerate(goldSplitSizeMin, remaining - goldSplitSizeMin);
        remaining -= piece;
        amounts.push_back(piece);
    }
    if (remaining >= 1)
        amounts.push_back(remaining);
}

// Leaves the loaded bounds, equations, actors and loaded flag untouched, so the generator runs
// again without a reload.
void GoldGenerator::ResetRun() {
    chance = 100.0f;
    playerInfo = PlayerInfo();
    currentPlayerLevel = 0;
    generatorLevel = 0;
    monsterExperience = 0;
}

const std::string& GoldGenerator::GetGoldActor(RandomUniform& random) const {
    static const std::string none;
    if (goldActors.empty())
        return none;
    const int last = static_cast<int>(goldActors.size()) - 1;
    // The clamp keeps the index inside the list whatever the draw returns. The static empty string
    // gives a reference that outlives the call.
    const int index = std::clamp(random.IGenerate(0, last), 0, last);
    return goldActors[static_cast<std::size_t>(index)];
}

}  // namespace GAME
