/*
 * Implements the shared part of every fixed-item controller. LoadFromDatabase keeps the record
 * name and parses the level formula and the loot-count formulas once. Those formulas later read
 * the player and proxy values that GetDesignerVariable supplies. HasBeenTouchedByActor records the
 * toucher before asking the kind's TouchedByActor. RunSkill arms a timer that Update counts down
 * before enqueuing the skill's targets as a command.
 */
#include "Game/world/fixeditems/FixedItemController.h"

#include <cstring>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Game/core/net/packets/FixedItemPackets.h"
#include "Game/quests/triggers/TriggerText.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/fixeditems/FixedItemSkill.h"

namespace GAME {

FixedItemController::FixedItemController() = default;
FixedItemController::~FixedItemController() = default;

// Answers a formula's variable lookup by exact name. The values come from the player info and the
// parent's proxy level, which is 0 without a parent. An unknown name returns false and leaves
// value untouched.
bool FixedItemController::GetDesignerVariable(const char* name, float& value) {
    struct Variable {
        const char* name;
        std::uint32_t value;
    };
    const Variable variables[] = {
        {"averagePlayerLevel", mPlayerInfo.averageLevel},
        {"minPlayerLevel", mPlayerInfo.minLevel},
        {"maxPlayerLevel", mPlayerInfo.maxLevel},
        {"numberOfPlayers", mPlayerInfo.numPlayers},
        {"gameDifficulty", mPlayerInfo.gameDifficulty},
        {"proxyLevel", mParent ? mParent->GetProxyLevel() : 0u},
    };
    for (const Variable& variable : variables)
        if (std::strcmp(name, variable.name) == 0) {
            value = static_cast<float>(variable.value);
            return true;
        }
    return false;
}

FixedItemController::Formula FixedItemController::ParseFormula(const std::string& text,
                                                               const char* failure) {
    // Empty text is no formula, so nothing is logged for it.
    if (text.empty())
        return nullptr;
    auto formula = std::make_unique<DesignerEquation_Algebra>();
    if (formula->ParseEquation(text.c_str(), this, failure))
        return formula;
    // A parse failure is logged with its label and record name, and also gives no formula.
    gEngine->Log(1, "-=- Fixed Item Controller Equation load failure : %s (%s)", failure,
                 mRecordName.c_str());
    return nullptr;
}

void FixedItemController::LoadFromDatabase(const std::string& record) {
    mRecordName = record;
    // The formulas are parsed here, once; a drop only evaluates them.
    mLevelFormula.reset();
    mCountFormulas.clear();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const LoadTable table = objects.GetLoadTable(record);
    if (!table.IsValid())
        return;
    if (const std::string file = table.GetString("levelEquationFile"); !file.empty()) {
        const LoadTable levelRecord = objects.GetLoadTable(file);
        if (levelRecord.IsValid())
            mLevelFormula = ParseFormula(levelRecord.GetString("levelEquation"), "levelEquation");
    }
    std::vector<std::string> tables;
    table.GetStringArray("tables", tables);
    for (const std::string& name : tables) {
        // A record listed twice keeps only its first entry.
        if (FindCountFormulas(name))
            continue;
        const LoadTable loot = objects.GetLoadTable(name);
        CountFormulas& entry = mCountFormulas.emplace_back();
        entry.record = name;
        // An invalid loot record still gets an entry, holding no formulas.
        if (!loot.IsValid())
            continue;
        const std::string min = loot.GetString("numSpawnMinEquation");
        const std::string max = loot.GetString("numSpawnMaxEquation");
        // Set when either text exists, even if its parse failed.
        entry.hasFormula = !min.empty() || !max.empty();
        entry.min = ParseFormula(min, "minEquation");
        entry.max = ParseFormula(max, "maxEquation");
    }
}

const FixedItemController::CountFormulas* FixedItemController::FindCountFormulas(
    const std::string& record) const {
    // As record names: the table read at a drop carries the spelling it was first loaded by.
    for (const CountFormulas& entry : mCountFormulas)
        if (RecordNamesEqual(entry.record, record))
            return &entry;
    return nullptr;
}

void FixedItemController::HasBeenTouchedByActor(unsigned int user) {
    // A touch the kind refuses (locked, opening, spent) leaves the user of the last one taken:
    // the skill still to fire, the drop still to come and its party's shares are that user's.
    const unsigned int taken = mToucherId;
    mToucherId = user;
    if (!TouchedByActor())
        mToucherId = taken;
}

void FixedItemController::RunSkill() {
    if (mParent && mParent->GetSkill())
        mSkillTimer = mParent->GetSkillDelay();
}

void FixedItemController::Update(int ms) {
    if (mSkillTimer <= 0 || !mParent)
        return;
    mSkillTimer -= ms;
    if (mSkillTimer >= 1)
        return;
    // Zeroed so the skill fires once for each RunSkill. With a 1000 ms delay and 16 ms steps, the
    // 62nd step leaves 8 ms and the 63rd fires.
    mSkillTimer = 0;
    // The targets are found here alone; every machine then runs the skill's result with them.
    mTargets.clear();
    if (FixedItemSkill* skill = mParent->GetSkill())
        skill->GetTargets(mToucherId, mTargets);
    mParent->Enqueue(std::make_unique<FixedItemSkillTargetConfigCmd>(mParent->GetObjectId(),
                                                                     mToucherId, mTargets));
}

void FixedItemController::CalculateFixedItemLevel() {
    // Without a level formula the level is 0, which picks the first loot record.
    mFixedItemLevel = 0;
    if (!mLevelFormula)
        return;
    // A value past what a level holds stays at the top (the last loot record).
    mFixedItemLevel = SaturatedUInt32((*mLevelFormula)());
}

std::string FixedItemController::PickLootRecord(const std::vector<std::string>& tables,
                                                unsigned int level) {
    if (tables.empty())
        return {};
    // Example: with three tables, level 5 picks index 2 and level 0 picks index 0.
    return tables[std::min<std::size_t>(level, tables.size() - 1)];
}

// The sum is a long long, so large weights do not overflow int. Example: weights {2,3,5} with roll
// 4 give running sums 2 then 5, so the result is 1. A roll of 11 is past the total of 10 and gives
// 0, and so does a roll of 0 or less.
unsigned int FixedItemController::WeightedCount(const std::vector<int>& weights, int roll) {
    long long sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= roll)
            return static_cast<unsigned int>(i);
    }
    return 0;
}

}  // namespace GAME
