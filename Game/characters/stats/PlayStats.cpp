/*
 * Keeps the player's play statistics: counters bumped by game code, damage and healing sums by
 * type, and a short record of recent damage. Update turns elapsed milliseconds into whole play
 * seconds and marks the report stale; UpdateStrings rebuilds the two report lists only when they
 * are stale, and each getter or Dump calls it first. The score comes from a designer equation
 * loaded when the PreRun event arrives, with this object passed to its parser. StreamProperties
 * saves and loads the counts, the greatest-monster fields per difficulty and the greatest damage.
 */
#include "Game/characters/stats/PlayStats.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/IOStream.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

namespace {

// Loaded when the PreRun event arrives; its scoreEquation text becomes the score formula.
constexpr const char* kScoreRecord = "Records/Game/PlayerScore.dbr";

// Walks from the object's class up through its parents, so a subclass of the named class also
// matches.
bool IsOfClass(const Object& object, std::string_view className) {
    for (const RTTI_ClassInfo* info = &object.GetClassInfo(); info; info = info->GetParent())
        if (className == info->GetClassName())
            return true;
    return false;
}
// A report line longer than this is cut short by vsnprintf rather than overflowing the buffer.
constexpr std::size_t kMaxReportLine = 1023;

// Consumes args: each caller starts and ends its own va_list around exactly one call.
void AppendFormatted(std::vector<std::string>& lines, const char* format, va_list args) {
    char buffer[kMaxReportLine + 1];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    lines.emplace_back(buffer);
}

}  // namespace

// The listener routes the PreRun event to OnPreRun, which loads the score formula.
PlayStats::PlayStats() : mPreRunListener(GameEventName("PreRun"), "PlayStats") {
    mPreRunListener.SetOwner(this, &PlayStats::OnPreRun);
}

PlayStats::~PlayStats() = default;

// Names are matched with strcmp; an unknown name sets 0 and returns false. Counts become floats,
// so a count above 2^24 loses its low digits.
bool PlayStats::GetDesignerVariable(const char* name, float& value) {
    struct Variable {
        const char* name;
        std::uint32_t PlayStats::*field;
    };
    static constexpr Variable kCounts[] = {
        {"numberOfDeaths", &PlayStats::mDeaths},
        {"experienceFromKills", &PlayStats::mExperienceFromKills},
        {"numberOfKills", &PlayStats::mKills},
        {"healthPotionsUsed", &PlayStats::mHealthPotions},
        {"manaPotionsUsed", &PlayStats::mManaPotions},
        {"maxLevel", &PlayStats::mMaxLevel},
    };
    if (std::strcmp(name, "playTimeInMinutes") == 0) {
        value = static_cast<float>(GetPlayTimeInMinutes());
        return true;
    }
    if (std::strcmp(name, "greatestDamageInflicted") == 0) {
        value = mGreatestDamageInflicted;
        return true;
    }
    for (const Variable& variable : kCounts) {
        if (std::strcmp(name, variable.name) == 0) {
            value = static_cast<float>(this->*variable.field);
            return true;
        }
    }
    value = 0.0f;
    return false;
}

// Hits are summed across kills for the average hits per kill in the log.
void PlayStats::IncrementKills(std::uint32_t experience, std::uint32_t hits) {
    mExperienceFromKills += experience;
    ++mKills;
    mHitsInflicted += hits;
}

// Sets the flag that makes the real-time report show the chance.
void PlayStats::SetShieldBlockChance(float chance) {
    mShieldBlockShown = true;
    mShieldBlockChance = chance;
}

// Null is ignored; health is tested first, so an object of both classes counts as a health potion.
void PlayStats::IncrementPotion(const Object* oneShot) {
    if (!oneShot)
        return;
    if (IsOfClass(*oneShot, "OneShot_PotionHealth"))
        IncrementHealthPotions();
    else if (IsOfClass(*oneShot, "OneShot_PotionMana"))
        IncrementManaPotions();
}

// Each recent record carries the whole play second it happened in; only damage from the Attack
// source can set the greatest single hit.
void PlayStats::TallyDamageInflicted(float amount, const PlayStatsDamageType& type) {
    // Damage that is not a number (a record's formula dividing 0 by 0) is none: summed in, it
    // would leave the total not a number for good.
    if (std::isnan(amount))
        return;
    mDamageInflicted[type] += amount;
    // Pruned here too, so a long fight without reports does not grow the list without bound.
    PruneRecentDamage();
    mRecentDamage.push_back({mPlayTimeSeconds, type, amount});
    if (type.source == PlayStatsDamageType::Attack && amount > mGreatestDamageInflicted)
        mGreatestDamageInflicted = amount;
}

// Amounts that are not a number are dropped here and in the reduction sums too.
void PlayStats::TallyDamageReceived(float amount, const PlayStatsDamageType& type) {
    if (!std::isnan(amount))
        mDamageReceived[type] += amount;
}

void PlayStats::TallyDamageReduction(float amount, PlayStatsDamageReductionType type) {
    if (!std::isnan(amount))
        mDamageReduction[type] += amount;
}

void PlayStats::GainLife(float amount, PlayStatsLifeType type) {
    mLifeHealed[type] += amount;
}

// Same fallback as elsewhere: a difficulty outside 0 to kDifficultyCount-1, or no game engine,
// reads and writes the first slot.
std::size_t PlayStats::DifficultyIndex() const {
    const int difficulty = gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
    if (difficulty < 0 || difficulty >= kDifficultyCount)
        return 0;
    return static_cast<std::size_t>(difficulty);
}

const std::wstring& PlayStats::GetGreatestMonsterKilledName() const {
    return mGreatestMonsterName[DifficultyIndex()];
}
void PlayStats::SetGreatestMonsterKilledName(const std::wstring& name) {
    mGreatestMonsterName[DifficultyIndex()] = name;
}
std::uint32_t PlayStats::GetGreatestMonsterKilledLevel() const {
    return mGreatestMonsterLevel[DifficultyIndex()];
}
void PlayStats::SetGreatestMonsterKilledLevel(std::uint32_t level) {
    mGreatestMonsterLevel[DifficultyIndex()] = level;
}
std::uint32_t PlayStats::GetGreatestMonsterKilledLifeAndMana() const {
    return mGreatestMonsterLifeAndMana[DifficultyIndex()];
}
void PlayStats::SetGreatestMonsterKilledLifeAndMana(std::uint32_t value) {
    mGreatestMonsterLifeAndMana[DifficultyIndex()] = value;
}

// Milliseconds are summed and only whole seconds are taken out, the rest carried: remainder 400
// plus 700 ms gives 1100, so 1 second, remainder 100, accumulator 0. When no whole second forms,
// the accumulator keeps growing. The report is marked stale on every call.
void PlayStats::Update(int ms) {
    mMsAccumulator += ms;
    const int seconds = WholeSeconds(mMsAccumulator + mMsRemainder);
#ifndef NDEBUG
    // Debug builds stop if the integer split disagrees with floor of the milliseconds over 1000,
    // which also checks negative totals.
    if (seconds !=
        static_cast<int>(std::floor(static_cast<double>(mMsAccumulator + mMsRemainder) * 0.001)))
        std::abort();  // the integer seconds parted from the double formula
#endif
    if (seconds != 0) {
        mPlayTimeSeconds += static_cast<std::uint32_t>(seconds);
        mMsRemainder = mMsAccumulator + mMsRemainder - seconds * 1000;
        mMsAccumulator = 0;
    }
    mStringsStale = true;
}

// No formula scores 0; a result beyond int range is held at that range's end.
int PlayStats::GetScore() const {
    if (!mScoreFormula)
        return 0;
    return SaturatedInt((*mScoreFormula)());
}

// An empty equation leaves any formula already loaded; a failed parse drops it and logs the record
// name, so the score becomes 0.
void PlayStats::Load(const LoadTable& record) {
    const std::string text = record.GetString("scoreEquation");
    if (text.empty())
        return;
    auto formula = std::make_unique<DesignerEquation_Algebra>();
    const std::string source = record.GetRecordName() + " scoreEquation";
    if (formula->ParseEquation(text.c_str(), this, source.c_str())) {
        mScoreFormula = std::move(formula);
    } else {
        mScoreFormula.reset();
        gEngine->Log(1, "-=- PlayStats Equation load failure : scoreEquation %s",
                     record.GetRecordName().c_str());
    }
}

// If the record file cannot be loaded the formula stays as it was.
void PlayStats::OnPreRun(const GameEvent_PreRun&) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (!objects.LoadTableFile(kScoreRecord))
        return;
    Load(objects.GetLoadTable(kScoreRecord));
}

void PlayStats::AddRealTimeString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(mRealTimeStrings, format, args);
    va_end(args);
}

void PlayStats::AddLogString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatted(mLogStrings, format, args);
    va_end(args);
}

// Drops records from the front while older than the window; this relies on records being pushed in
// nondecreasing play time.
void PlayStats::PruneRecentDamage() {
    while (!mRecentDamage.empty() &&
           mPlayTimeSeconds - mRecentDamage.front().time > kRecentDamageWindow)
        mRecentDamage.pop_front();
}

float PlayStats::GetLifeHealed(PlayStatsLifeType type) const {
    const float* amount = mLifeHealed.Find(type);
    return amount ? *amount : 0.0f;
}

float PlayStats::GetDamageReceived(const PlayStatsDamageType& type) const {
    const float* amount = mDamageReceived.Find(type);
    return amount ? *amount : 0.0f;
}

float PlayStats::GetDamageReduction(PlayStatsDamageReductionType type) const {
    const float* amount = mDamageReduction.Find(type);
    return amount ? *amount : 0.0f;
}

std::map<std::string, int> PlayStats::GetSkillsUsed() const {
    std::map<std::string, int> used;
    for (const auto& [name, count] : mSkillsUsed)
        used.emplace(name.str(), count);
    return used;
}

// Cheap when nothing changed: the lists are rebuilt only after Update has marked them stale.
void PlayStats::UpdateStrings() {
    if (!mStringsStale)
        return;
    mRealTimeStrings.clear();
    mLogStrings.clear();
    PruneRecentDamage();

    const unsigned seconds = mPlayTimeSeconds;
    AddRealTimeString("Play Statistics:");
    AddRealTimeString("    Play Time:           %d min %d sec", seconds / 60, seconds % 60);
    AddRealTimeString("    Total Score:         %d", GetScore());
    AddRealTimeString("    Number of deaths:    %d", mDeaths);
    AddRealTimeString("    Number of kills:     %d", mKills);
    AddRealTimeString("    Health potions used: %d", mHealthPotions);
    AddRealTimeString("    Mana potions used:   %d", mManaPotions);
    AddRealTimeString("    Max. level achieved: %d", mMaxLevel);
    AddRealTimeString("%s", "");
    float recent = 0.0f;
    mRecentDamage.ForEach([&recent](const RecentDamage& record) { recent += record.amount; });
    // The recent sum is scaled by 0.2: 50 damage in the record shows as 10.00.
    AddRealTimeString("    Damage per second: %0.2f", static_cast<double>(recent * 0.2f));
    AddRealTimeString("%s", "");
    AddRealTimeString("    Skills Used:");
    for (const auto& [name, count] : mSkillsUsed)
        AddRealTimeString("        %s : %d", name.c_str(), count);
    float healed = 0.0f;
    for (const auto& entry : mLifeHealed)
        healed += entry.second;
    AddRealTimeString("    Life healed: %.2f", static_cast<double>(healed));
    if (mShieldBlockShown)
        AddRealTimeString("    Shield block chance    : %.2f",
                          static_cast<double>(mShieldBlockChance));

    // Every whole-game rate below divides by the whole play seconds.
    const float t = static_cast<float>(mPlayTimeSeconds);
    AddLogString("    Kills per second (whole game): %.2f",
                 static_cast<double>(static_cast<float>(mKills) / t));
    // Zero kills shows 0.00 rather than dividing by zero.
    AddLogString("    Average hits per kill: %.2f",
                 mKills == 0 ? 0.0
                             : static_cast<double>(static_cast<float>(mHitsInflicted) /
                                                   static_cast<float>(mKills)));
    AddLogString("    Damage per second (whole game, by type)");
    for (const auto& [type, amount] : mDamageInflicted)
        AddLogString("         %s %.2f", GetPlayStatsDamageTypeName(type).c_str(),
                     static_cast<double>(amount / t));
    AddLogString("%s", "");
    AddLogString("  Damage Totals");
    AddLogString("%s", "");
    AddLogString("    Damage Inflicted (by type)");
    float total = 0.0f;
    for (const auto& [type, amount] : mDamageInflicted) {
        AddLogString("         %s %.2f", GetPlayStatsDamageTypeName(type).c_str(),
                     static_cast<double>(amount));
        total += amount;
    }
    AddLogString("    Damage Inflicted (total)   %.2f", static_cast<double>(total));
    AddLogString("%s", "");
    AddLogString("    Damage Received (by type)");
    total = 0.0f;
    for (const auto& [type, amount] : mDamageReceived) {
        AddLogString("         %s %.2f", GetPlayStatsDamageTypeName(type).c_str(),
                     static_cast<double>(amount));
        total += amount;
    }
    AddLogString("    Damage Received (total)   %.2f", static_cast<double>(total));
    AddLogString("    Damage Reduction (by type)");
    total = 0.0f;
    for (const auto& [type, amount] : mDamageReduction) {
        AddLogString("         %s %.2f", GetPlayStatsDamageReductionTypeName(type),
                     static_cast<double>(amount));
        total += amount;
    }
    AddLogString("    Damage Reduction (total)   %.2f", static_cast<double>(total));
    AddLogString("%s", "");
    AddLogString("  Experience");
    AddLogString("         Total Gained %d", mExperienceGained);
    AddLogString("         Total Lost   %d", mExperienceLost);
    AddLogString("         Gained per second %.2f",
                 static_cast<double>(static_cast<float>(mExperienceGained) / t));
    AddLogString("         Lost per second   %.2f",
                 static_cast<double>(static_cast<float>(mExperienceLost) / t));
    AddLogString("%s", "");
    AddLogString("  Life healed (by type)");
    for (const auto& [type, amount] : mLifeHealed)
        AddLogString("         %s %.2f", GetPlayStatsLifeTypeName(type),
                     static_cast<double>(amount));
    AddLogString("%s", "");
    AddLogString("  Mana used (total):      %.2f", static_cast<double>(mManaUsed));
    AddLogString("  Mana used (per second): %.2f", static_cast<double>(mManaUsed / t));
    AddLogString("%s", "");
    AddLogString("  Critical hits inflicted: %d", mCriticalHitsInflicted);
    AddLogString("  Critical hits received:  %d", mCriticalHitsReceived);
    AddLogString("   Monster misses: %d", mMissesAgainstMe);
    AddLogString("   Player misses:  %d", mMyMisses);
    mStringsStale = false;
}

const std::vector<std::string>& PlayStats::GetRealTimeStrings() {
    UpdateStrings();
    return mRealTimeStrings;
}

const std::vector<std::string>& PlayStats::GetLogStrings() {
    UpdateStrings();
    return mLogStrings;
}

void PlayStats::Dump() {
    UpdateStrings();
    for (const std::string& line : mRealTimeStrings)
        gEngine->Log(0, "%s", line.c_str());
    for (const std::string& line : mLogStrings)
        gEngine->Log(0, "%s", line.c_str());
}

// The key order here is the save format; a count above the int range is stored as a negative int
// and cast back to the same unsigned value on reading.
void PlayStats::StreamProperties(IOStream& stream) {
    // The stream keeps signed and unsigned words alike; counts travel as its ints.
    auto streamCount = [&stream](const char* key, std::uint32_t& value) {
        auto signedValue = static_cast<std::int32_t>(value);
        stream.StreamInt(key, signedValue);
        value = static_cast<std::uint32_t>(signedValue);
    };
    stream.BeginBlock("playStats");
    streamCount("playTimeInSeconds", mPlayTimeSeconds);
    streamCount("numberOfDeaths", mDeaths);
    streamCount("numberOfKills", mKills);
    streamCount("experienceFromKills", mExperienceFromKills);
    streamCount("healthPotionsUsed", mHealthPotions);
    streamCount("manaPotionsUsed", mManaPotions);
    streamCount("maxLevel", mMaxLevel);
    streamCount("numHitsReceived", mHitsReceived);
    streamCount("numHitsInflicted", mHitsInflicted);
    stream.StreamFloat("greatestDamageInflicted", mGreatestDamageInflicted);
    // The three per-difficulty fields are interleaved per difficulty, with the same keys each
    // time, so only their order tells the difficulties apart.
    for (std::size_t i = 0; i < kDifficultyCount; ++i) {
        stream.StreamWString("(*greatestMonsterKilledName)[i]", mGreatestMonsterName[i]);
        streamCount("(*greatestMonsterKilledLevel)[i]", mGreatestMonsterLevel[i]);
        streamCount("(*greatestMonsterKilledLifeAndMana)[i]", mGreatestMonsterLifeAndMana[i]);
    }
    streamCount("criticalHitsInflicted", mCriticalHitsInflicted);
    streamCount("criticalHitsReceived", mCriticalHitsReceived);
    stream.EndBlock();
}

}  // namespace GAME
