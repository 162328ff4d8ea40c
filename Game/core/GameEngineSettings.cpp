// The game-wide settings of "Records/Game/GameEngine.dbr".
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/rules/DefenseAttributeRootAccess.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"
#include "Game/rules/formulas/DesignerVariableNames.h"

namespace GAME {

namespace {
// Colour texts are held in a buffer of 511 characters.
std::wstring ColorText(const std::string& text) {
    std::wstring wide = LocalizationManager::ToWChar(text);
    // Anything past 511 characters is cut off; a 600-character colour keeps only its first 511.
    if (wide.size() > 511)
        wide.resize(511);
    return wide;
}

// A formula of the record, or null when the text is empty or does not parse.
std::unique_ptr<DesignerEquation<float>> LoadEquation(const std::string& text, const char* key,
                                                      EquationInterface<float>* owner) {
    // An empty text gives null without a log entry; only a text that fails to parse is logged.
    if (text.empty())
        return nullptr;
    auto equation = std::make_unique<DesignerEquation_Algebra>();
    if (!equation->ParseEquation(text.c_str(), owner, key)) {
        gEngine->Log(1, "-=- GameEngine Equation load failure : %s ", key);
        return nullptr;
    }
    return equation;
}

SoundPak* LoadMarketSound(const std::string& record) {
    // An empty record name never reaches LoadSoundPak and leaves the sound null, which the
    // PlayMarket methods check.
    return record.empty() ? nullptr : LoadSoundPak(record.c_str());
}

GameEngine::RandomizerWeightModifiers ReadModifiers(const LoadTable& table,
                                                    const std::string& suffix) {
    // kKeys is indexed up to modifiers.size(), so its five names must match that size and order.
    static constexpr const char* kKeys[] = {"noPrefixNoSuffixModifier", "bothPrefixSuffixModifier",
                                            "prefixOnlyModifier", "suffixOnlyModifier",
                                            "brokenOnlyModifier"};
    GameEngine::RandomizerWeightModifiers modifiers{};
    for (std::size_t i = 0; i < modifiers.size(); ++i) {
        // The key is the base name followed by the suffix, e.g. "prefixOnlyModifier" + "Champion"
        // gives "prefixOnlyModifierChampion". A missing key reads as 0.
        const std::string key = std::string(kKeys[i]) + suffix;
        const float value = table.GetFloat(key.c_str(), 0.0f);
        // A record's "nan" parses as a number but has no int value at all.
        if (std::isnan(value)) {
            gEngine->Log(1, "GameEngine: %s is not a number; 0 is used", key.c_str());
            modifiers[i] = 0;
            continue;
        }
        // A float beyond the int range has no truncated value; the nearest bound stands in.
        constexpr float kLimit = 2147483648.0f;
        // kLimit is 2^31. For example, 3e9 stores INT_MAX and -3e9 stores INT_MIN, while exactly
        // -2^31 is in range and converts as usual.
        if (value >= kLimit || value < -kLimit) {
            gEngine->Log(1, "GameEngine: %s %g is out of range", key.c_str(),
                         static_cast<double>(value));
            modifiers[i] =
                value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
            continue;
        }
        // Truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
        modifiers[i] = static_cast<int>(value);
    }
    return modifiers;
}

// "nan" and "inf" parse, but some settings cannot take them: a camera value would freeze the
// camera, an absorption would leave blows on armour at no damage, and a range of no number is
// never reached (a range without bound is kept). Such a value counts as missing.
float FiniteSetting(const LoadTable& table, const char* key, bool infiniteAllowed = false) {
    const float value = table.GetFloat(key, 0.0f);
    // A finite value always passes. With infiniteAllowed, +inf and -inf also pass but NaN never
    // does. A missing key returns the 0 default without a log entry.
    if (std::isfinite(value) || (infiniteAllowed && !std::isnan(value)))
        return value;
    gEngine->Log(1, "GameEngine: %s is %g; 0 is used", key, static_cast<double>(value));
    return 0.0f;
}
}  // namespace

void GameEngine::LoadFromDatabase(const std::string& name) {
    monsterCaps.Forget();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(name);
    const LoadTable table = objects.GetLoadTable(name);

    // The absorption must be read here, before the attribute packs load further down, because the
    // callback installed there returns this field.
    armorDefensiveAbsorption = FiniteSetting(table, "armorDefensiveAbsorption");
    meleeRange = FiniteSetting(table, "meleeRange", true);
    shortRange = FiniteSetting(table, "shortRange", true);
    moderateRange = FiniteSetting(table, "moderateRange", true);
    longRange = FiniteSetting(table, "longRange", true);
    maximumRange = FiniteSetting(table, "maximumRange", true);
    // Rotation and slowdown values are read as they stand, without the finite check used for the
    // ranges and camera.
    minRotationSpeed = table.GetFloat("minRotationSpeed", 0.0f);
    maxRotationSpeed = table.GetFloat("maxRotationSpeed", 0.0f);
    pathSlowdownLength = table.GetFloat("pathSlowdownLength", 0.0f);
    minPlayerRotationSpeed = table.GetFloat("minPlayerRotationSpeed", 0.0f);
    maxPlayerRotationSpeed = table.GetFloat("maxPlayerRotationSpeed", 0.0f);
    playerPathSlowdownLength = table.GetFloat("playerPathSlowdownLength", 0.0f);
    marketPurchaseSound = LoadMarketSound(table.GetString("marketPurchaseSound"));
    marketSaleSound = LoadMarketSound(table.GetString("marketSaleSound"));
    experienceEquation =
        LoadEquation(table.GetString("experienceEquation"), "experienceEquation", this);
    deathPenaltyEquation =
        LoadEquation(table.GetString("deathPenaltyEquation"), "deathPenaltyEquation", this);
    // Whole numbers with 0 as the default when the record lacks them.
    deathPenaltyMin = table.GetInt("deathPenaltyMin", 0);
    deathPenaltyMax = table.GetInt("deathPenaltyMax", 0);

    table.GetString("commonItemColor");
    static constexpr struct {
        const char* prefix;
        int itemClass;
        int textStyle;
    } kItemClasses[] = {{"magical", 1, 3}, {"rare", 2, 4},   {"epic", 3, 5},  {"legendary", 4, 6},
                        {"broken", 5, 7},  {"potion", 6, 8}, {"relic", 8, 9}, {"quest", 9, 10}};
    // Each entry builds its keys from its prefix. For example, "rare" reads "rareItemColor" and
    // "rareItemSparkle" and is stored under item class 2 with text style 4.
    for (const auto& entry : kItemClasses) {
        const std::string prefix = entry.prefix;
        ItemClassInfo info;
        info.color = ColorText(table.GetString((prefix + "ItemColor").c_str()));
        info.sparkle = table.GetString((prefix + "ItemSparkle").c_str());
        info.textStyle = entry.textStyle;
        itemClassTable.emplace(entry.itemClass, std::move(info));
    }
    itemForearmAnimationName = table.GetString("itemForearmAnimationName");
    static constexpr const char* kMonsterColors[] = {"commonMonsterColor", "championMonsterColor",
                                                     "heroMonsterColor", "bossMonsterColor"};
    // Slots 0 to 3 are common, champion, hero and boss, in that order.
    for (int i = 0; i < 4; ++i)
        monsterColorTable[i] = ColorText(table.GetString(kMonsterColors[i]));

    const float distanceMin = FiniteSetting(table, "CameraDistanceMin");
    const float distanceMax = FiniteSetting(table, "CameraDistanceMax");
    const float pitchMin = FiniteSetting(table, "CameraPitchMin");
    const float pitchMax = FiniteSetting(table, "CameraPitchMax");
    const float distanceDefault = FiniteSetting(table, "CameraDistanceDefault");
    const float pitchDefault = FiniteSetting(table, "CameraPitchDefault");
    camera.SetCameraDistanceDefault(distanceDefault);
    camera.SetCameraPitchDefault(pitchDefault);
    // The current distance and pitch start at their defaults.
    camera.SetCameraDistance(distanceDefault);
    // The default pitch is given in degrees and converted to radians for the current pitch, e.g.
    // 45 gives about 0.785. The default setter and the extents get the raw values.
    camera.SetCameraPitch(pitchDefault * 0.017453292f);
    camera.SetMovementExtents(distanceMin, distanceMax, pitchMin, pitchMax);

    {
        // The packs load while this root is still being built (before gGameEngine names it):
        // their protection takes this root's absorption, not none.
        auto& access = Singleton<DefenseAttributeRootAccess>::Get();
        // std::exchange puts in a callback that returns this root's absorption and keeps the old
        // callback. The old one is moved back after both packs load, so the override lasts only
        // for these loads. A pack whose name is empty is skipped.
        auto previous = std::exchange(access.armorDefensiveAbsorption,
                                      [this] { return armorDefensiveAbsorption; });
        if (const std::string pak = table.GetString("monsterAttributePak"); !pak.empty())
            monsterAttributePak.LoadFromDatabase(pak);
        if (const std::string pak = table.GetString("playerAttributePak"); !pak.empty())
            playerAttributePak.LoadFromDatabase(pak);
        access.armorDefensiveAbsorption = std::move(previous);
    }
    // A sack is drawn in the character window: no wider or taller than the screen it is laid
    // out for (a sack's cells are searched one by one at each placing).
    const auto side = [&table](const char* key, int most) {
        return static_cast<float>(table.GetIntAtMost(key, 0, most));
    };
    constexpr int kWide = GraphicsEngine::kWidth, kHigh = GraphicsEngine::kHeight;
    sackDims[0] = Vec2(side("UICharWindowInventorySack0DimsX", kWide),
                       side("UICharWindowInventorySack0DimsY", kHigh));
    sackDims[1] = Vec2(side("UICharWindowInventorySack1DimsX", kWide),
                       side("UICharWindowInventorySack1DimsY", kHigh));
    // When downsizing, each sack's size is mapped through GetResAdjRect from the origin and stored
    // as the adjusted rectangle's right and bottom edges.
    if (GraphicsEngine& graphics = GraphicsEngine::Get(); graphics.IsDownsizing()) {
        for (Vec2& dims : sackDims) {
            const Rect adjusted = graphics.GetResAdjRect(Rect{0.0f, 0.0f, dims.x, dims.y});
            dims = Vec2(adjusted.left + adjusted.width, adjusted.top + adjusted.height);
        }
    }
    table.GetUIntArray("skillMasteryTierLevel", masteryTierLevels);
    LoadGameTextStyles(table, textStyles);

    // Four monster kinds read every modifier, e.g. "brokenOnlyModifierBoss". Chests have only
    // three kinds, so no Boss chest keys are read.
    static constexpr const char* kMonsterSuffixes[] = {"Common", "Champion", "Hero", "Boss"};
    for (int i = 0; i < 4; ++i)
        monsterLootModifiers[i] = ReadModifiers(table, kMonsterSuffixes[i]);
    static constexpr const char* kChestSuffixes[] = {"CommonChest", "ChampionChest", "HeroChest"};
    for (int i = 0; i < 3; ++i)
        chestLootModifiers[i] = ReadModifiers(table, kChestSuffixes[i]);
}

void GameEngine::PlayMarketPurchaseSound() {
    // Null when the record was empty or did not make a SoundPak; the sound plays at a
    // default-constructed position.
    if (marketPurchaseSound)
        marketPurchaseSound->Play(WorldVec3());
}

void GameEngine::PlayMarketSaleSound() {
    if (marketSaleSound)
        marketSaleSound->Play(WorldVec3());
}

namespace {

// Names and fields are paired by position: the name at index i reads the field at
// kFormulaFields[i], and the static_assert keeps the two counts equal.
constexpr DesignerVariableNames<8> kFormulaNames{
    {"averagePlayerLevel", "minPlayerLevel", "maxPlayerLevel", "numberOfPlayers",
     "gameDifficultyDV", "monsterLevel", "monsterExperience", "currentPlayerLevel"}};
// In the order of the names above.
constexpr unsigned int GameEngine::FormulaVariables::*kFormulaFields[] = {
    &GameEngine::FormulaVariables::averagePlayerLevel,
    &GameEngine::FormulaVariables::minPlayerLevel,
    &GameEngine::FormulaVariables::maxPlayerLevel,
    &GameEngine::FormulaVariables::numberOfPlayers,
    &GameEngine::FormulaVariables::gameDifficulty,
    &GameEngine::FormulaVariables::monsterLevel,
    &GameEngine::FormulaVariables::monsterExperience,
    &GameEngine::FormulaVariables::currentPlayerLevel};
static_assert(std::size(kFormulaFields) == kFormulaNames.size());

}  // namespace

bool GameEngine::GetDesignerVariable(const char* name, float& value) {
    // Cleared first, so a false return leaves the caller with 0.
    value = 0.0f;
    return GetDesignerVariableAt(kFormulaNames.Find(name), value);
}

int GameEngine::ResolveDesignerVariable(const char* name) {
    const int index = kFormulaNames.Find(name);
    // Lets a caller resolve a name once and later read by slot through GetDesignerVariableAt.
    return index == kFormulaNames.kNotFound ? kNoSlot : index;
}

bool GameEngine::GetDesignerVariableAt(int slot, float& value) {
    // Rejects any slot outside 0 to size - 1, kNoSlot included if it falls outside that range.
    if (slot < 0 || static_cast<std::size_t>(slot) >= kFormulaNames.size())
        return false;
    // The unsigned field is read through the member pointer and converted to float, e.g. slot 5
    // reads monsterLevel.
    value = static_cast<float>(formulaVariables.*kFormulaFields[slot]);
    return true;
}

}  // namespace GAME
