/*
 * Holds a character's life and mana and the attribute sums behind them. These sums rest on a
 * per-record store shared between bios, which a bio copies privately once one of its base values
 * changes. Load fetches the record's stores and the regeneration formulas. UpdateResources sums
 * base, equipment, skill, item-set and balance attributes into mTotals, and each Update
 * regenerates, feeds the slow pools and drains mana. Much is cached: base sums per level, totals
 * keyed by the character's input counter and the balance difficulty, formula values keyed by their
 * input bits, and a settled state that lets an unchanged update return early. Debug builds
 * recompute each cached value and abort on a mismatch.
 */
#include "Game/characters/bio/CharacterBio.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/streams/IOStream.h"
#include "Engine/sys/LogRecorder.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/characters/bio/CharacterBioRecord.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

namespace {

// Hashes each byte by xor and then multiply from a fixed seed; constexpr so FindVariable can hash
// its name table at compile time.
constexpr std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// The five base attributes of the save stream and the replica, in stream order.
constexpr CharAttributeType kSavedTypes[] = {
    CharAttributeType::Strength, CharAttributeType::Dexterity, CharAttributeType::Intelligence,
    CharAttributeType::Life,     CharAttributeType::Mana,
};

// A life or mana fraction of a total of 0 is taken as full, not as a division by zero.
float Fraction(float current, float total) {
    // Example: 50 life of an old total of 200 gives 0.25, which UpdateFully multiplies by a new
    // total of 300 to get 75.
    return total != 0.0f ? current / total : 1.0f;
}

// What a pool hands over in one update; a rate of 0 moves the whole pool at once.
float FlowStep(float pool, float total, float rate, int ms) {
    if (rate <= 0.0f)
        return pool;
    // total / rate is the amount per millisecond: a total of 200, a rate of 2000 (a record value
    // of 2 times 1000) and 16 ms hand over 1.6, or the whole pool if it holds less.
    return std::min(pool, total / rate * static_cast<float>(ms));
}

bool Same(float a, float b) {
    // Compares bit patterns, not numbers, so +0 and -0 differ and two identical NaNs match; the
    // settle and cache checks need exact repetition.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::uint32_t Truncated(float value) {
    return SaturatedUInt32(value);
}

}  // namespace

namespace {
// What a bio never loaded holds.
const CharAttributeStore_Bio kNoBaseStore;
const DefenseAttributeStore_Character kNoDefenseStore;
const CharAttributeAccumulator kNoBaseSums;
}  // namespace

// mBaseSums starts at the empty shared accumulator, never null; Load treats that address as the
// marker for sums it need not save.
CharacterBio::CharacterBio() : mBaseSums(&kNoBaseSums) {}
CharacterBio::~CharacterBio() = default;

// mBaseSums points at the empty sums before CopyFrom runs, so it is valid when CopyFrom replaces
// it.
CharacterBio::CharacterBio(const CharacterBio& other)
    : EquationInterface<float>(other), mBaseSums(&kNoBaseSums) {
    CopyFrom(other);
}

CharacterBio& CharacterBio::operator=(const CharacterBio& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CharacterBio::CopyFrom(const CharacterBio& other) {
    // The settle and caching states are reset rather than copied, so the copy's first update sums
    // its base and totals anew.
    mSettle = Settle::None;
    mBaseStale = true;
    mTotalsKept = false;
    // The copy shares the record's stores and says what loading them said, as a load would.
    mRecord = other.mRecord;
    if (mRecord) {
        LogRecorder::Replay(mRecord->GetBaseLog());
        LogRecorder::Replay(mRecord->GetDefenseLog());
    }
    mOwnBase.reset();
    // A private base store is copied attribute by attribute through Clone, so a later change in
    // one bio leaves the other untouched.
    if (other.mOwnBase) {
        mOwnBase = std::make_unique<CharAttributeStore_Bio>();
        for (const auto& attribute : other.mOwnBase->GetAttributes())
            mOwnBase->AddToStore(attribute->Clone());
    }
    mLifeRegenFormula.reset();
    mManaRegenFormula.reset();
    mLifeRegenKept = {};
    mManaRegenKept = {};
    // Formulas are parsed anew with this bio as their owner, not shared with the other bio; the
    // rates LoadRegenRecord reads are then overwritten by the other's values below.
    if (other.mLifeRegenFormula || other.mManaRegenFormula)
        LoadRegenRecord();

    mHealthOverStorageLimit = other.mHealthOverStorageLimit;
    mHealthFeedRate = other.mHealthFeedRate;
    mManaOverStorageLimit = other.mManaOverStorageLimit;
    mManaFeedRate = other.mManaFeedRate;
    mManaDrainRate = other.mManaDrainRate;
    mLife = other.mLife;
    mSlowLife = other.mSlowLife;
    mLifeLost = other.mLifeLost;
    mAcceleratedLifeRegenPercent = other.mAcceleratedLifeRegenPercent;
    mAcceleratedLifeRegen = other.mAcceleratedLifeRegen;
    mMana = other.mMana;
    mSlowMana = other.mSlowMana;
    mManaDrain = other.mManaDrain;
    mTotals = other.mTotals;
    // Sums the other bio holds in its own buffer are copied into this bio's buffer, since a
    // pointer to the other's buffer would end with it; record sums are pointed at directly.
    if (other.mBaseSums == other.mOwnSums.get())
        HoldBaseSums(*other.mOwnSums);
    else
        mBaseSums = other.mBaseSums;
    mElapsedTime = other.mElapsedTime;
    mManaRegen = other.mManaRegen;
    mLifeRegen = other.mLifeRegen;
    mManaRegenMod = other.mManaRegenMod;
    mLifeRegenMod = other.mLifeRegenMod;
    mManaTotal = other.mManaTotal;
    mLifeTotal = other.mLifeTotal;
    mIntelligence = other.mIntelligence;
    mCharLevel = other.mCharLevel;
    mTainted = other.mTainted;
    mReloadValues = other.mReloadValues;
    mBalanceChanged = other.mBalanceChanged;
    mLastLifeModifier = other.mLastLifeModifier;
    mLifeModifierChanged = other.mLifeModifierChanged;
    mLastManaModifier = other.mLastManaModifier;
    mManaModifierChanged = other.mManaModifierChanged;
    mInitialized = other.mInitialized;
    mVitalsSet = other.mVitalsSet;
}

// The first slot whose hash matches decides: the name is then compared in full, and a mismatch
// returns Count without trying later slots.
CharacterBio::Variable CharacterBio::FindVariable(const char* name) {
    // One hash and one comparison per lookup.
    static constexpr std::string_view kNames[kVariableCount] = {
        "elapsedTime", "manaRegen", "lifeRegen",    "manaRegenMod", "lifeRegenMod",
        "manaTotal",   "lifeTotal", "intelligence", "charLevel",
    };
    static constexpr auto kHashes = [] {
        std::array<std::uint32_t, kVariableCount> hashes{};
        for (std::size_t i = 0; i < kVariableCount; ++i)
            hashes[i] = NameHash(kNames[i]);
        return hashes;
    }();
    const std::string_view key(name);
    const std::uint32_t hash = NameHash(key);
    for (std::size_t i = 0; i < kVariableCount; ++i)
        if (kHashes[i] == hash)
            return key == kNames[i] ? static_cast<Variable>(i) : Variable::Count;
    return Variable::Count;
}

// The cases follow kNames, so one Variable indexes both; Count gives 0.
float CharacterBio::VariableValue(Variable variable) const {
    switch (variable) {
        case Variable::ElapsedTime:
            return mElapsedTime;
        case Variable::ManaRegen:
            return mManaRegen;
        case Variable::LifeRegen:
            return mLifeRegen;
        case Variable::ManaRegenMod:
            return mManaRegenMod;
        case Variable::LifeRegenMod:
            return mLifeRegenMod;
        case Variable::ManaTotal:
            return mManaTotal;
        case Variable::LifeTotal:
            return mLifeTotal;
        case Variable::Intelligence:
            return mIntelligence;
        case Variable::CharLevel:
            return static_cast<float>(mCharLevel);
        case Variable::Count:
            break;
    }
    return 0.0f;
}

bool CharacterBio::GetDesignerVariable(const char* name, float& value) {
    const Variable variable = FindVariable(name);
    if (variable == Variable::Count) {
        value = 0.0f;
        return false;
    }
    value = VariableValue(variable);
    return true;
}

// A formula is keepable only when it compiled and every name it reads is one of this bio's
// variables, so its value depends on those inputs alone; any other name leaves it computed on
// every run.
CharacterBio::KeptRegen CharacterBio::KeepableRegen(const DesignerEquation<float>* formula) {
    KeptRegen kept;
    if (!formula || !formula->GetProgram().IsCompiled())
        return kept;
    const auto& names = formula->GetProgram().GetNames();
    // reads has room for kVariableCount entries, so a longer name list is refused before the loop
    // could pass that bound.
    if (names.size() > kVariableCount)
        return kept;
    for (const std::string& name : names) {
        const Variable variable = FindVariable(name.c_str());
        if (variable == Variable::Count)
            return kept;
        kept.reads[kept.readCount++] = variable;
    }
    kept.keepable = true;
    return kept;
}

// A keepable formula's kept value is returned only when one was stored before and every input's
// current bits equal those stored at the last run. Example: lifeRegen 5, lifeRegenMod 0 and
// elapsedTime 0.016 on two frames in a row give the same bits, so the second frame reuses the
// stored value.
float CharacterBio::RunRegen(const DesignerEquation<float>* formula, KeptRegen& kept) const {
    if (!formula)
        return 0.0f;
    if (!kept.keepable)
        return (*formula)();
    // The inputs kept are replaced as they are compared: a difference works the value out anew.
    bool same = kept.kept;
    for (std::size_t i = 0; i < kept.readCount; ++i) {
        const auto bits = std::bit_cast<std::uint32_t>(VariableValue(kept.reads[i]));
        same = same && bits == kept.inputs[i];
        kept.inputs[i] = bits;
    }
    // Debug builds still evaluate the formula and abort when the kept value differs, which exposes
    // any input the key leaves out.
    if (same) {
#ifndef NDEBUG
        const float fresh = (*formula)();
        if (std::bit_cast<std::uint32_t>(fresh) != std::bit_cast<std::uint32_t>(kept.value)) {
            gEngine->Log(0, "CharacterBio: the kept regeneration of %s is stale",
                         GetRecordName().c_str());
            std::abort();
        }
#endif
        return kept.value;
    }
    kept.value = (*formula)();
    kept.kept = true;
    return kept.value;
}

// An empty text yields no formula, which RunRegen turns into 0 regeneration; a text that fails to
// parse is logged and also yields none.
std::unique_ptr<DesignerEquation<float>> CharacterBio::ParseFormula(const std::string& text,
                                                                    EquationInterface<float>* owner,
                                                                    const char* key) {
    if (text.empty())
        return nullptr;
    auto formula = std::make_unique<DesignerEquation_Algebra>();
    if (formula->ParseEquation(text.c_str(), owner, key))
        return formula;
    gEngine->Log(1, "-=- CharacterBio Equation load failure : %s %s", key, kRegenRecord);
    return nullptr;
}

// A missing regeneration record leaves formulas and rates as they were. The three rates are
// multiplied by 1000 because FlowStep divides a total by them and multiplies by milliseconds: a
// record rate of 2 moves a full total in 2 seconds.
void CharacterBio::LoadRegenRecord() {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    if (!objects.LoadTableFile(kRegenRecord))
        return;
    const LoadTable regen = objects.GetLoadTable(kRegenRecord);
    mLifeRegenFormula =
        ParseFormula(regen.GetString("lifeRegenEquation"), this, "lifeRegenEquation");
    mManaRegenFormula =
        ParseFormula(regen.GetString("manaRegenEquation"), this, "manaRegenEquation");
    mLifeRegenKept = KeepableRegen(mLifeRegenFormula.get());
    mManaRegenKept = KeepableRegen(mManaRegenFormula.get());
    mHealthOverStorageLimit = regen.GetFloat("healthOverStorageLimit", 0.0f);
    mHealthFeedRate = regen.GetFloat("healthFeedRate", 0.0f) * 1000.0f;
    mManaOverStorageLimit = regen.GetFloat("manaOverStorageLimit", 0.0f);
    mManaFeedRate = regen.GetFloat("manaFeedRate", 0.0f) * 1000.0f;
    mManaDrainRate = regen.GetFloat("manaDrainRate", 0.0f) * 1000.0f;
}

void CharacterBio::Load(const LoadTable& record) {
    mAcceleratedLifeRegenPercent = record.GetFloat("acceleratedLifeRegenPercent", 0.0f);
    mSettle = Settle::None;
    // The sums read until the next update may be the record's, which goes with it.
    if (mBaseSums != &kNoBaseSums && mBaseSums != mOwnSums.get())
        HoldBaseSums(*mBaseSums);
    // mRecord is dereferenced below without a check, so the records' Get must return a record for
    // every table it is given.
    mRecord = Singleton<CharacterBioRecords>::Get().Get(record);
    // Dropping the private copy discards base values set before this load; mBaseStale then makes
    // the next update sum the new record's store.
    mOwnBase.reset();
    LogRecorder::Replay(mRecord->GetBaseLog());
    mBaseStale = true;
    mTotalsKept = false;
    LoadRegenRecord();
    LogRecorder::Replay(mRecord->GetDefenseLog());
}

// A private copy takes precedence over the record's shared store; a bio with neither reads the
// empty store.
const CharAttributeStore_Bio& CharacterBio::GetBaseStore() const {
    if (mOwnBase)
        return *mOwnBase;
    return mRecord ? mRecord->GetBaseStore() : kNoBaseStore;
}

const DefenseAttributeStore_Character& CharacterBio::GetDefenseStore() const {
    return mRecord ? mRecord->GetDefenseStore() : kNoDefenseStore;
}

// Copy on write: the first change to a base value copies the record's store, so other bios sharing
// that record are unaffected.
CharAttributeStore_Bio& CharacterBio::OwnBaseStore() {
    if (!mOwnBase)
        mOwnBase = mRecord ? mRecord->CopyBaseStore() : std::make_unique<CharAttributeStore_Bio>();
    return *mOwnBase;
}

// Record sums come ready per level and are returned by reference; a private store is summed into
// the caller's scratch, so the result lives only as long as scratch does.
const CharAttributeAccumulator& CharacterBio::BaseSumsAt(unsigned level,
                                                         CharAttributeAccumulator& scratch) const {
    if (!mOwnBase)
        return mRecord ? mRecord->GetBaseSums(level) : kNoBaseSums;
    scratch.Clear();
    mOwnBase->AddToAccumulator(scratch, level);
    return scratch;
}

// Sums that came from scratch must be copied into the bio's own buffer; record sums are pointed at
// directly and the private buffer is released.
void CharacterBio::KeepBaseSums(const CharAttributeAccumulator& sums) {
    if (mOwnBase) {
        HoldBaseSums(sums);
        return;
    }
    mBaseSums = &sums;
    mOwnSums.reset();
}

void CharacterBio::HoldBaseSums(const CharAttributeAccumulator& sums) {
    if (!mOwnSums)
        mOwnSums = std::make_unique<CharAttributeAccumulator>();
    *mOwnSums = sums;
    mBaseSums = mOwnSums.get();
}

const std::string& CharacterBio::GetRecordName() const {
    static const std::string kNone;
    return mRecord ? mRecord->GetRecordName() : kNone;
}

unsigned CharacterBio::LevelIndex() const {
    // One look-up of the root, not two: each reads the thread's machine and its slot.
    return LevelIndex(gGameEngine);
}

// Difficulty 0 gives index 1 and difficulty 2 gives 3; a missing engine or a negative difficulty
// counts as 0, so the index is at least 1.
unsigned CharacterBio::LevelIndex(const GameEngine* engine) {
    const int difficulty = engine ? engine->GetGameDifficulty() : 0;
    return static_cast<unsigned>(std::max(difficulty, 0)) + 1u;
}

void CharacterBio::GetBaseCharAttributes(CharAttributeAccumulator& accumulator) const {
    GetBaseStore().AddToAccumulator(accumulator, LevelIndex());
}

void CharacterBio::GetDefenseAttributes(CombatAttributeAccumulator& accumulator) const {
    GetDefenseStore().AddToAccumulator(accumulator, LevelIndex());
}

void CharacterBio::SetBaseValue(CharAttributeType type, float value) {
    // The stale mark and unsettled state are set before the early return, so the next update sums
    // again even when the value proves unchanged.
    mBaseStale = true;
    mSettle = Settle::None;
    // Setting what the store already holds changes nothing: the record's store stays shared
    // (a client restores every monster's base values from the server's).
    for (const auto& attribute : GetBaseStore().GetAttributes())
        if (attribute->GetType() == type && attribute->HoldsOnly(value))
            return;
    OwnBaseStore().SetBaseValue(type, value);
}

bool CharacterBio::RefreshBaseSums() {
    return RefreshBaseSums(LevelIndex());
}

// Returns whether the sums were rebuilt: true when the base store changed or the level differs
// from the one summed last.
bool CharacterBio::RefreshBaseSums(unsigned level) {
    const bool stale = mBaseStale || level != mBaseLevel;
    if (stale) {
        CharAttributeAccumulator scratch;
        mBaseStale = false;
        mBaseLevel = level;
        KeepBaseSums(BaseSumsAt(level, scratch));
    }
#ifndef NDEBUG
    CharAttributeAccumulator fresh;
    GetBaseStore().AddToAccumulator(fresh, level);
    // Debug builds sum afresh on every call and abort when the kept sums differ byte for byte.
    if (std::memcmp(&fresh, mBaseSums, sizeof fresh) != 0) {
        gEngine->Log(0, "CharacterBio: the kept base sums of %s are stale",
                     GetRecordName().c_str());
        std::abort();
    }
#endif
    return stale;
}

// Base comes first, then equipment, skills, item sets and game balance, each adding into the same
// accumulator.
void CharacterBio::SumTotals(Character& character, const CharAttributeAccumulator& base,
                             CharAttributeAccumulator& totals) {
    totals = base;
    character.GetEquipCharAttributes(totals);
    character.GetSkillCharAttributes(totals);
    character.ContributeItemSetCharAttributes(totals);
    character.ContributeGameBalanceCharAttributes(totals);
}

// Sums every source afresh on local accumulators, leaving the kept base sums and totals untouched.
float CharacterBio::SumAttributeNow(Character& character, CharAttributeType type) {
    CharAttributeAccumulator scratch;
    CharAttributeAccumulator totals;
    SumTotals(character, BaseSumsAt(LevelIndex(gGameEngine), scratch), totals);
    return totals.GetValue(type);
}

// Returns true when the totals were summed again. They are kept only when the base stands, the
// character's input counter matches the one the last sum saw and the balance difficulty is
// unchanged.
bool CharacterBio::UpdateResources(Character& character) {
    // One look-up of the root for the level and the balance.
    const GameEngine* engine = gGameEngine;
    const unsigned level = LevelIndex(engine);
    const bool baseChanged = mBaseStale || level != mBaseLevel;
#ifndef NDEBUG
    // Unchanged, the refresh only checks the kept base sums.
    if (!baseChanged)
        RefreshBaseSums(level);
#endif
    // Read before SumResources runs, so a source that changes during the sum leaves the live
    // counter ahead of this one.
    const std::uint32_t inputs = character.GetCharAttributeInputs();
    const unsigned balance = engine ? engine->GetBalanceDifficulty() : 0u;
    if (!baseChanged && TotalsStand(character, engine)) {
#ifndef NDEBUG
        // Kept, the totals are the very sums a fresh pass over every source gives.
        CharAttributeAccumulator fresh;
        SumTotals(character, *mBaseSums, fresh);
        if (std::memcmp(&fresh, &mTotals, sizeof fresh) != 0) {
            gEngine->Log(0, "CharacterBio: the kept totals of %s are stale",
                         GetRecordName().c_str());
            std::abort();
        }
#endif
        return false;
    }
    SumResources(character, level, baseChanged, inputs, balance);
    return true;
}

// All five conditions must hold for the kept totals to be reused; mTotalsKept itself is false
// after any sum during which a source changed.
bool CharacterBio::TotalsStand(const Character& character, const GameEngine* engine) const {
    return mTotalsKept && !mBaseStale && LevelIndex(engine) == mBaseLevel &&
           character.GetCharAttributeInputs() == mTotalsInputs &&
           (engine ? engine->GetBalanceDifficulty() : 0u) == mTotalsBalance;
}

void CharacterBio::SumResources(Character& character, unsigned level, bool baseChanged,
                                std::uint32_t inputs, unsigned balance) {
    // The limits before summing are saved so UpdateFully can rescale life and mana to the same
    // fraction of the new limits.
    mLifeLimitBefore = GetLifeLimit();
    mManaLimitBefore = GetManaLimit();
    if (baseChanged) {
        // A change the sources make while they are summed leaves the store stale again.
        CharAttributeAccumulator scratch;
        const CharAttributeAccumulator& base = BaseSumsAt(level, scratch);
        mBaseStale = false;
        mBaseLevel = level;
        SumTotals(character, base, mTotals);
        KeepBaseSums(base);
    } else {
        SumTotals(character, *mBaseSums, mTotals);
    }
    // A source that changes while it is summed leaves the count moved: summed again next time.
    mTotalsKept = character.GetCharAttributeInputs() == inputs;
    mTotalsInputs = inputs;
    mTotalsBalance = balance;
    const float lifeModifier = mTotals.GetModifier(CharAttributeType::Life);
    // A new life or mana modifier flags a rescale, which UpdateFully applies and clears.
    if (lifeModifier != mLastLifeModifier) {
        mLastLifeModifier = lifeModifier;
        mLifeModifierChanged = true;
    }
    const float manaModifier = mTotals.GetModifier(CharAttributeType::Mana);
    if (manaModifier != mLastManaModifier) {
        mLastManaModifier = manaModifier;
        mManaModifierChanged = true;
    }
    // True here means the base changed during the sum, so the totals rest on old base values and
    // must not be kept.
    if (RefreshBaseSums())
        mTotalsKept = false;
}

void CharacterBio::InitialUpdate(Character& character) {
    mSettle = Settle::None;
    UpdateResources(character);
    mInitialized = true;
}

// Settle::Top means the last update filled life and mana to their totals or stopped before
// regenerating; Settle::Regen means a regeneration step moved nothing. Either lets an update under
// the same conditions return without work.
void CharacterBio::Update(Character& character, int ms) {
    // Most of a crowd stands at full life from one frame to the next.
    if (mSettle != Settle::None && Settled(character, ms)) {
#ifndef NDEBUG
        CheckSettled(character, ms);
#endif
        return;
    }
    UpdateFully(character, ms);
}

bool CharacterBio::Settled(const Character& character, int ms) const {
    if (!TotalsStand(character, gGameEngine) || character.GetCharLevel() != mCharLevel)
        return false;
    // An update that stops before regenerating sets the mana total to the whole limit.
    if (!mTainted || ms <= 0 || mLife <= 0.0f)
        return Same(mManaTotal, GetManaLimit());
    // A Regen settle holds only for the same frame length, since elapsed time feeds the formulas:
    // 16 ms after 16 ms matches, 17 ms after 16 ms does not.
    return mSettle == Settle::Regen && Same(static_cast<float>(ms) * 0.001f, mElapsedTime);
}

#ifndef NDEBUG
// Packs every float of state as bits, along with the flags, runs the full update and aborts if
// anything changed. The regeneration stat must also stay the same and, where regeneration runs,
// already have an entry.
void CharacterBio::CheckSettled(Character& character, int ms) {
    const auto bits = [](const CharacterBio& bio) {
        const auto regen = [](const KeptRegen& kept) {
            std::array<std::uint32_t, kVariableCount + 2> all{};
            std::copy(kept.inputs.begin(), kept.inputs.end(), all.begin());
            all[kVariableCount] = kept.kept;
            all[kVariableCount + 1] = std::bit_cast<std::uint32_t>(kept.value);
            return all;
        };
        constexpr std::size_t kValues = 16;
        const float values[kValues] = {
            bio.mLife,      bio.mSlowLife,     bio.mLifeLost,         bio.mMana,
            bio.mSlowMana,  bio.mManaDrain,    bio.mElapsedTime,      bio.mManaRegen,
            bio.mLifeRegen, bio.mManaRegenMod, bio.mLifeRegenMod,     bio.mManaTotal,
            bio.mLifeTotal, bio.mIntelligence, bio.mLastLifeModifier, bio.mLastManaModifier};
        std::array<std::uint32_t, kValues + 2 * (kVariableCount + 2) + 2> all{};
        std::transform(std::begin(values), std::end(values), all.begin(),
                       [](float v) { return std::bit_cast<std::uint32_t>(v); });
        const auto life = regen(bio.mLifeRegenKept);
        const auto mana = regen(bio.mManaRegenKept);
        auto end = std::copy(life.begin(), life.end(), all.begin() + kValues);
        end = std::copy(mana.begin(), mana.end(), end);
        end[0] = bio.mCharLevel;
        end[1] = (bio.mTainted ? 1u : 0u) | (bio.mReloadValues ? 2u : 0u) |
                 (bio.mBalanceChanged ? 4u : 0u) | (bio.mLifeModifierChanged ? 8u : 0u) |
                 (bio.mManaModifierChanged ? 16u : 0u) | (bio.mVitalsSet ? 32u : 0u) |
                 (bio.mTotalsKept ? 64u : 0u);
        return all;
    };
    const auto before = bits(*this);
    const Settle settle = mSettle;
    PlayStats& stats = character.GetPlayStats();
    const float healed = stats.GetLifeHealed(PlayStatsLifeType::Regeneration);
    UpdateFully(character, ms);
    const bool statsSame = Same(healed, stats.GetLifeHealed(PlayStatsLifeType::Regeneration)) &&
                           (!mTainted || ms <= 0 || mLife <= 0.0f ||
                            stats.HasLifeHealed(PlayStatsLifeType::Regeneration));
    if (before != bits(*this) || !statsSame) {
        gEngine->Log(0, "CharacterBio: the settled update of %s changed its values",
                     GetRecordName().c_str());
        std::abort();
    }
    // The update learned nothing new: settled it stays as it was.
    mSettle = settle;
}
#endif

// The steps run in order: sum the totals, rescale life and mana if a limit changed, record the
// formula inputs, and then take one of three paths. The bio fills to its limits when untainted or
// when a reload is requested. It stops when it is dead or no time passed. Otherwise it regenerates
// life and then mana.
void CharacterBio::UpdateFully(Character& character, int ms) {
    const float seconds = static_cast<float>(ms) * 0.001f;
    const float life = mLife;
    const float mana = mMana;
    // Totals that stayed leave the limits as they were: each is read once.
    const bool summed = UpdateResources(character);
    const float lifeTotal = GetLifeLimit();
    const float manaTotal = GetManaLimit();
    // Only an update that rescales nothing can show what the next one does.
    const bool quietTop =
        !summed && !mBalanceChanged && !mLifeModifierChanged && !mManaModifierChanged;
    mSettle = Settle::None;
    // Example: 50 of 200 life with a modifier raising the limit to 300 becomes 75; when nothing
    // was summed, the old limit is the current one, so the fraction is taken against the current
    // total.
    if (mBalanceChanged || mLifeModifierChanged)
        mLife = lifeTotal * Fraction(life, summed ? mLifeLimitBefore : lifeTotal);
    if (mBalanceChanged || mManaModifierChanged)
        mMana = manaTotal * Fraction(mana, summed ? mManaLimitBefore : manaTotal);
    mBalanceChanged = false;
    mLifeModifierChanged = false;
    mManaModifierChanged = false;

    mLifeTotal = lifeTotal;
    mManaTotal = manaTotal;
    mIntelligence = GetAttribute(CharAttributeType::Intelligence);
    mCharLevel = character.GetCharLevel();

    mVitalsSet = true;
    // Whatever these steps read before, the next update reads it as they leave it.
    if (!mTainted || mReloadValues) {
        mReloadValues = false;
        mLife = lifeTotal;
        mLifeLost = 0.0f;
        mSlowLife = 0.0f;
        mMana = manaTotal;
        mManaDrain = 0.0f;
        mSlowMana = 0.0f;
        mSettle = Settle::Top;
        return;
    }
    // Nothing regenerates for the dead.
    if (ms <= 0 || mLife <= 0.0f) {
        mSettle = Settle::Top;
        return;
    }
    // What the next update over the same time starts from, to see whether this one moved it.
    const float lifeLost = mLifeLost;
    const float slowLife = mSlowLife;
    const float slowMana = mSlowMana;
    const float manaDrain = mManaDrain;
    const float manaRegenBefore = mManaRegen;
    const float manaRegenModBefore = mManaRegenMod;

    float accelerated = 0.0f;
    // The accelerated bonus applies only when no life was lost since the last update: 10 percent
    // of a 500 total over 0.5 s adds 25.
    if (mAcceleratedLifeRegen && mLifeLost == 0.0f)
        accelerated = mAcceleratedLifeRegenPercent * 0.01f * lifeTotal * seconds;
    // mLifeLost is cleared on each regenerating update, so a hit blocks acceleration only for the
    // next step.
    mLifeLost = 0.0f;

    float regen = GetLifeRegenValue(GetAttribute(CharAttributeType::LifeRegen),
                                    GetModifier(CharAttributeType::LifeRegen), seconds);
    // Regeneration never kills; one that is not a number (a formula's 0 / 0) gives nothing.
    if (std::isnan(regen) || (regen < 0.0f && !(-regen < mLife && mLife > 1.0f)))
        regen = 0.0f;
    const float feed = FlowStep(mSlowLife, lifeTotal, mHealthFeedRate, ms);
    mSlowLife = std::max(mSlowLife - feed, 0.0f);
    // Life is capped at the total but has no floor here; the feed comes out of the slow pool at
    // the record's feed rate.
    const float newLife = std::min(regen + accelerated + mLife + feed, lifeTotal);
    const float gained = newLife - mLife;
    // A gain of +0 leaves the stat's sum as it is once the first one made its entry.
    character.GetPlayStats().GainLife(gained, PlayStatsLifeType::Regeneration);
    const bool lifeStays = quietTop && Same(gained, 0.0f) && Same(newLife, mLife) &&
                           Same(lifeLost, 0.0f) && Same(mSlowLife, slowLife);
    mLife = newLife;

    // From here mManaTotal holds the usable amount after the reserve, which is what the mana
    // formula then reads as manaTotal.
    const float usable = std::max(manaTotal - GetManaReserve(), 0.0f);
    mManaTotal = usable;
    float manaRegen = GetManaRegenValue(GetAttribute(CharAttributeType::ManaRegen),
                                        GetModifier(CharAttributeType::ManaRegen), seconds);
    if (std::isnan(manaRegen))
        manaRegen = 0.0f;
    const float manaFeed = FlowStep(mSlowMana, usable, mManaFeedRate, ms);
    mSlowMana = std::max(mSlowMana - manaFeed, 0.0f);
    const float drain = FlowStep(mManaDrain, usable, mManaDrainRate, ms);
    mManaDrain = std::max(mManaDrain - drain, 0.0f);
    // Mana is clamped to 0..usable, so a drain larger than the pool stops at 0: mana 10 with a
    // drain step of 15 and no regen or feed gives 0.
    const float newMana = std::clamp(manaFeed + manaRegen + mMana - drain, 0.0f, usable);
    // A formula worked out every time may log: only kept ones may be skipped.
    const bool formulasKept = (!mLifeRegenFormula || mLifeRegenKept.keepable) &&
                              (!mManaRegenFormula || mManaRegenKept.keepable);
    // Settle::Regen is set only when this step left every value it touched exactly as it found it,
    // so repeating it would change nothing.
    if (lifeStays && formulasKept && Same(newMana, mMana) && Same(mSlowMana, slowMana) &&
        Same(mManaDrain, manaDrain) && Same(mManaRegen, manaRegenBefore) &&
        Same(mManaRegenMod, manaRegenModBefore))
        mSettle = Settle::Regen;
    mMana = newMana;
}

// Life plus what the slow pool still holds, clamped to 0..limit; a negative limit counts as 0.
float CharacterBio::GetLifePotential() const {
    return std::clamp(mLife + mSlowLife, 0.0f, std::max(GetLifeLimit(), 0.0f));
}

float CharacterBio::GetManaPotential() const {
    return std::clamp(mMana + mSlowMana, 0.0f, std::max(GetManaLimit(), 0.0f));
}

// Example: a reserve of 100 with a 25 percent reduction holds back 75; a 150 percent reduction
// gives -50, floored to 0.
float CharacterBio::GetManaReserve() const {
    // Reduced past its whole (or negative itself), a reserve holds nothing back; it never adds.
    return std::max(GetAttribute(CharAttributeType::ManaLimitReserve) *
                        (1.0f - GetAttribute(CharAttributeType::ManaLimitReserveReduction) * 0.01f),
                    0.0f);
}

void CharacterBio::SubtractLife(float amount) {
    mSettle = Settle::None;
    Taint();
    // A negative amount leaves life alone but still taints and unsettles the bio.
    if (amount >= 0.0f) {
        mLife -= amount;
        mLifeLost += amount;
    }
}

void CharacterBio::SubtractMana(float amount) {
    mSettle = Settle::None;
    Taint();
    // Mana does not drop at once: the amount joins mManaDrain, which UpdateFully pays out at the
    // drain rate.
    mManaDrain += amount;
}

// Fast gains skip the slow pool and apply at once, capped at the current limit.
void CharacterBio::AddLifeFast(float amount) {
    mSettle = Settle::None;
    mLife = std::min(mLife + amount, GetLifeLimit());
}

void CharacterBio::AddManaFast(float amount) {
    mSettle = Settle::None;
    mMana = std::min(mMana + amount, GetManaLimit());
}

void CharacterBio::AddLifeSlow(float amount) {
    mSettle = Settle::None;
    // The slow pool may hold up to mHealthOverStorageLimit times the limit: 0.5 on a limit of 400
    // caps it at 200.
    mSlowLife = std::min(mSlowLife + amount, GetLifeLimit() * mHealthOverStorageLimit);
}

void CharacterBio::AddManaSlow(float amount) {
    mSettle = Settle::None;
    const float usable = std::max(GetManaLimit() - GetManaReserve(), 0.0f);
    mSlowMana = std::min(mSlowMana + amount, usable * mManaOverStorageLimit);
}

void CharacterBio::IncrementBaseAttribute(CharAttributeType type, float delta) {
    SetBaseValue(type, GetBaseStore().GetBaseValue(type) + delta);
    // Before the first update life and mana have no value yet: tainted then, they would stay
    // at 0. Untainted, the first update gives them their totals, the spend included.
    if (mVitalsSet)
        mTainted = true;
}

void CharacterBio::SetBaseVital(CharAttributeType type, float value) {
    const auto& attributes = GetBaseStore().GetAttributes();
    const bool present = std::any_of(attributes.begin(), attributes.end(),
                                     [type](const auto& a) { return a->GetType() == type; });
    // A store without a life or mana entry first gets one of the matching type, so SetBaseValue
    // finds an attribute to set.
    if (!present && type == CharAttributeType::Life)
        OwnBaseStore().AddToStore(std::make_unique<CharAttributeVal_Life>());
    else if (!present && type == CharAttributeType::Mana)
        OwnBaseStore().AddToStore(std::make_unique<CharAttributeVal_Mana>());
    SetBaseValue(type, value);
    // Unlike IncrementBaseAttribute, this taints even before the first update, so later updates
    // stop filling life and mana to their totals.
    mTainted = true;
}

void CharacterBio::TakeBonus(const Bonus& bonus, bool slow) {
    // Each percent part is taken of the limit as it stands at that call, and each addition is
    // capped at the limit on its own.
    AddLifeFast(bonus.lifePercent * 0.01f * GetLifeLimit());
    AddManaFast(bonus.manaPercent * 0.01f * GetManaLimit());
    AddManaFast(bonus.manaPoints);
    if (slow)
        AddLifeSlow(bonus.lifePoints);
    else
        AddLifeFast(bonus.lifePoints);
}

// Predicts the life a bonus would give: points are trimmed to the room left, then the percent part
// is added and the sum capped again. Example: 80 of 100 life, 30 points and 10 percent give min(20
// + 10, 20) = 20.
float CharacterBio::GetBonusLifeAmount(const Bonus& bonus) const {
    const float room = mLifeTotal - mLife;
    float points = bonus.lifePoints;
    if (mLife + points > mLifeTotal)
        points = room;
    const float percent = GetLifeLimit() * bonus.lifePercent * 0.01f;
    return std::min(points + percent, room);
}

// The inputs are stored in the fields that VariableValue reads before the formula runs, so the
// formula sees this call's values.
float CharacterBio::GetLifeRegenValue(float lifeRegen, float lifeRegenMod, float elapsedSeconds) {
    mSettle = Settle::None;
    mLifeRegen = lifeRegen;
    mLifeRegenMod = lifeRegenMod;
    mElapsedTime = elapsedSeconds;
    return RunRegen(mLifeRegenFormula.get(), mLifeRegenKept);
}

float CharacterBio::GetManaRegenValue(float manaRegen, float manaRegenMod, float elapsedSeconds) {
    mSettle = Settle::None;
    mManaRegen = manaRegen;
    mManaRegenMod = manaRegenMod;
    mElapsedTime = elapsedSeconds;
    return RunRegen(mManaRegenFormula.get(), mManaRegenKept);
}

void CharacterBio::GetCurrentBioStats(CharacterBioReplicaInfo& info) const {
    info.currentLife = Truncated(mLife);
    info.currentMana = Truncated(mMana);
    info.tainted = mTainted;
    info.baseLife = Truncated(GetBaseStore().GetBaseValue(CharAttributeType::Life));
    info.baseMana = Truncated(GetBaseStore().GetBaseValue(CharAttributeType::Mana));
    info.baseStrength = Truncated(GetBaseStore().GetBaseValue(CharAttributeType::Strength));
    info.baseDexterity = Truncated(GetBaseStore().GetBaseValue(CharAttributeType::Dexterity));
    info.baseIntelligence = Truncated(GetBaseStore().GetBaseValue(CharAttributeType::Intelligence));
}

void CharacterBio::RestoreCurrentBioStats(const CharacterBioReplicaInfo& info, bool restoreBase) {
    mSettle = Settle::None;
    mLife = static_cast<float>(info.currentLife);
    mMana = static_cast<float>(info.currentMana);
    mTainted = info.tainted;
    mVitalsSet = true;
    // mVitalsSet is set even when base values are not restored, so later base increments taint the
    // bio.
    if (!restoreBase)
        return;
    SetBaseValue(CharAttributeType::Life, static_cast<float>(info.baseLife));
    SetBaseValue(CharAttributeType::Mana, static_cast<float>(info.baseMana));
    SetBaseValue(CharAttributeType::Strength, static_cast<float>(info.baseStrength));
    SetBaseValue(CharAttributeType::Dexterity, static_cast<float>(info.baseDexterity));
    SetBaseValue(CharAttributeType::Intelligence, static_cast<float>(info.baseIntelligence));
}

void CharacterBio::StreamProperties(IOStream& stream) {
    stream.BeginBlock("characterBio");
    // All five share one key: their order alone tells them apart.
    for (CharAttributeType type : kSavedTypes) {
        float value = stream.IsReading() ? 0.0f : GetBaseStore().GetBaseValue(type);
        stream.StreamFloat("temp", value);
        // A 0 read from the stream is skipped and leaves the base value in place, so a save
        // holding 0 dexterity keeps the record's dexterity.
        if (!stream.IsReading() || value == 0.0f)
            continue;
        // No attribute is saved below 0 or unbounded: one such would spread through every sum.
        if (!std::isfinite(value) || value < 0.0f) {
            stream.Fail("temp", "a base attribute that is negative or no number");
            // The first bad value stops the loop, so the attributes after it in the block are not
            // read.
            break;
        }
        SetBaseValue(type, value);
    }
    stream.EndBlock();
}

}  // namespace GAME
