// Equipment: loading, rebuilding from the instance record, cost and formula variables.
#include "Game/items/ItemEquipment.h"

#include <string_view>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/Math.h"
#include "Game/core/GameEngine.h"
#include "Game/items/ItemRelic.h"
#include "Game/items/ItemSeed.h"
#include "Game/items/kinds/EquipmentKindTable.h"
#include "Game/rules/RacialBonus.h"
#include "Game/rules/formulas/DesignerEquation_Algebra.h"

namespace GAME {

// Registers ItemEquipment as a kind of Item with the type system, the same one AddRelic queries
// with IsA.
RTTI_IMPLEMENT(ItemEquipment, Item)

namespace {
// The cost record used when neither the item's own record nor the engine's database names one, or
// when there is no engine.
constexpr const char* kDefaultItemCostRecord = "Records/Game/ItemCost.dbr";
// Log prefixes looked up by FormulaIndex, so their order must stay cost, strength, dexterity,
// intelligence, level, matching the enum.
constexpr const char* kFormulaFailures[] = {
    "-=- Item Equation load failure : itemCostEquation ",
    "-=- Item Equation load failure : itemStrengthEquation ",
    "-=- Item Equation load failure : itemDexterityEquation ",
    "-=- Item Equation load failure : itemIntelligenceEquation ",
    "-=- Item Equation load failure : levelRequirementEquation ",
};
// Spread handed to skillAttributes.AddJitter in InitializeItem, after scaling and while the seeded
// generator is still attached to the stores.
constexpr float kSkillJitterPercent = 20.0f;

// A requirement from its formula: never below 0, rounded half up.
std::uint32_t FormulaRequirement(float value) {
    // Adding 0.5 before the integer conversion does the rounding: 12.4 gives 12, 12.5 gives 13,
    // and -3 is clamped to 0 first, so it gives 0.
    return static_cast<std::uint32_t>(SaturatedInt(std::max(value, 0.0f) + 0.5f));
}
}  // namespace

ItemEquipment::ItemEquipment() = default;

ItemEquipment::~ItemEquipment() = default;

// A field the row marks kInherit keeps what the parent kind's row set. This lets kind rows stack
// from parent to child, with the child overriding only what it names.
void ItemEquipment::ApplyKindRow(const EquipmentKindRow& row) {
    if (row.itemType != kInherit)
        itemType = static_cast<Item_Type>(row.itemType);
    if (row.marketType != kInherit)
        marketType = static_cast<Market_TypeEnum>(row.marketType);
    if (row.weaponType != kInherit)
        weaponType = static_cast<Weapon_Type>(row.weaponType);
    if (row.rightHand != kInherit)
        rightHand = static_cast<EquipmentHandTypes>(row.rightHand);
    if (row.leftHand != kInherit)
        leftHand = static_cast<EquipmentHandTypes>(row.leftHand);
    if (row.armorPiece != kInherit)
        armorPieceCode = static_cast<CombatAttributeRegion>(row.armorPiece);
    // A formula key is replaced only when the row supplies one. Otherwise the parent's key stays,
    // and Load looks that key up in the cost record.
    for (int i = 0; i < kFormulaCount; ++i)
        if (row.formulaKeys[i])
            formulaKeys[i] = row.formulaKeys[i];
    // The three slots are strength, dexterity and intelligence. GetRequirementReductions reads
    // them and treats a default CharAttributeType as an unset slot.
    for (int i = 0; i < 3; ++i) {
        if (row.kindReductions[i] != kInherit)
            kindReductionAttributes[i] = static_cast<CharAttributeType>(row.kindReductions[i]);
        if (row.groupReductions[i] != kInherit)
            groupReductionAttributes[i] = static_cast<CharAttributeType>(row.groupReductions[i]);
    }
}

// The base Item fields are loaded first, then the equipment fields. After that the five formulas
// are parsed from the cost record, each read by its formulaKeys entry.
void ItemEquipment::Load(const LoadTable& record) {
    Item::Load(record);
    itemNameTag = record.GetString("itemNameTag");
    itemStyleTag = record.GetString("itemStyleTag");
    itemQualityTag = record.GetString("itemQualityTag");
    bitmap = record.GetString("bitmap");
    bitmapFemale = record.GetString("bitmapFemale");
    attributeScalePercent = record.GetFloat("attributeScalePercent", 0.0f);
    itemSetName = record.GetString("itemSetName");
    hidePrefixName = record.GetBool("hidePrefixName", false);
    hideSuffixName = record.GetBool("hideSuffixName", false);
    // Each ItemSkillAugment::Load adds to the augments, as the base, prefix and suffix calls in
    // InitializeItem show. Clearing first keeps a reload from stacking on the old ones.
    skillAugments.Clear();
    skillAugments.Load(record);

    // The cost record is chosen in this order: the item's own itemCostName, then the engine
    // database's itemCostName, then kDefaultItemCostRecord.
    std::string costRecord = record.GetString("itemCostName");
    if (costRecord.empty()) {
        GameEngine* engine = gGameEngine;
        costRecord = engine
                         ? engine->GetDatabase().GetString("itemCostName", kDefaultItemCostRecord)
                         : std::string(kDefaultItemCostRecord);
    }
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // If the cost record cannot be loaded, the equations and costEquation keep whatever an earlier
    // load left, possibly nothing.
    if (!objects.LoadTableFile(costRecord))
        return;
    const LoadTable formulas = objects.GetLoadTable(costRecord);
    // The source text reads "<cost record name> <key>". It only appears in the failure log line.
    for (int i = 0; i < kFormulaCount; ++i)
        SetEquation(static_cast<FormulaIndex>(i), formulas.GetString(formulaKeys[i].c_str()),
                    formulas.GetRecordName() + " " + formulaKeys[i]);
}

// The slot is emptied first, so empty or unparsable text leaves this formula absent rather than
// keeping an older one. A parse failure logs one level-1 line with the formula's prefix and
// source.
void ItemEquipment::SetEquation(FormulaIndex index, const std::string& text,
                                const std::string& source) {
    equations[index].reset();
    if (!text.empty()) {
        auto equation = std::make_unique<DesignerEquation_Algebra>();
        if (equation->ParseEquation(text.c_str(), this, source.c_str()))
            equations[index] = std::move(equation);
        else
            gEngine->Log(1, "%s(%s)", kFormulaFailures[index], source.c_str());
    }
    // costEquation is re-pointed after every call, not just for the cost formula, so it always
    // mirrors equations[kCostFormula]. It is null when that formula is missing or failed.
    costEquation = equations[kCostFormula].get();
}

// Only a bonus RacialBonus::Create actually returns is kept. A record that yields none adds
// nothing.
void ItemEquipment::CreateItemRacialBonus(const LoadTable& record) {
    if (auto bonus = RacialBonus::Create(record))
        racialBonuses.push_back(std::move(bonus));
}

// The item is rebuilt from replicaInfo in a fixed order: reset the derived state, load the affix
// records, roll the stores with the seeded generator, then scale and jitter. Next come the cost
// summaries, the cost, the requirements, the set, the item skills and the relic. The generator is
// detached last, then the kind's hook runs. The cost summaries are filled before any formula is
// evaluated, because GetDesignerVariable reports them.
void ItemEquipment::InitializeItem() {
    Item::InitializeItem();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    // If the base record cannot be loaded, only Item::InitializeItem has run, and the previous
    // equipment state stays.
    if (!objects.LoadTableFile(GetObjectName()))
        return;
    const LoadTable base = objects.GetLoadTable(GetObjectName());

    // Everything below is rebuilt from the records alone, so a second run gives the same item.
    racialBonuses.clear();
    // Reset to Common, then set again from the base, prefix and suffix records through
    // SetItemClassification.
    classification = ItemClassification::Common;
    SetItemClassification(base);
    skillAugments.Clear();
    skillAugments.Load(base);
    marketAdjustmentPercent = 0.0f;
    prefixCost = 0;
    suffixCost = 0;
    prefixDisplayName.clear();
    suffixDisplayName.clear();
    itemCostValue = 0;

    // The prefix and suffix pointers point at these locals. They are valid only during this call,
    // including the InitializeEquipmentSpecial call at the end.
    LoadTable prefixRecord, suffixRecord;
    const LoadTable* prefix = nullptr;
    const LoadTable* suffix = nullptr;
    // An affix whose name is empty, or whose record fails to load, counts as absent. It adds no
    // bonus, name, cost, scale or level.
    if (!replicaInfo.prefixName.empty() && objects.LoadTableFile(replicaInfo.prefixName)) {
        prefixRecord = objects.GetLoadTable(replicaInfo.prefixName);
        prefix = &prefixRecord;
        CreateItemRacialBonus(prefixRecord);
    }
    if (!replicaInfo.suffixName.empty() && objects.LoadTableFile(replicaInfo.suffixName)) {
        suffixRecord = objects.GetLoadTable(replicaInfo.suffixName);
        suffix = &suffixRecord;
        CreateItemRacialBonus(suffixRecord);
    }
    CreateItemRacialBonus(base);

    RandomUniform random;
    SeedItemGenerator(random, replicaInfo.seed);
    charAttributes.SetRandomGen(&random);
    skillAttributes.SetRandomGen(&random);
    damageAttributes.SetRandomGen(&random);
    retaliationAttributes.SetRandomGen(&random);
    defenseAttributes.SetRandomGen(&random);
    // armorFlag goes to every store. Only the defense store also takes armorPieceCode.
    charAttributes.Load(base, prefix, suffix, armorFlag);
    skillAttributes.Load(base, prefix, suffix, armorFlag);
    damageAttributes.Load(base, prefix, suffix, armorFlag);
    retaliationAttributes.Load(base, prefix, suffix, armorFlag);
    defenseAttributes.Load(base, prefix, suffix, armorFlag, armorPieceCode);

    // The scale is the sum of the prefix, suffix and base percents. For example, 10 + 5 + 0 = 15
    // is applied once to every store, and a total of 0 skips scaling.
    float scale = 0.0f;
    std::uint32_t prefixLevel = 0;
    std::uint32_t suffixLevel = 0;
    if (prefix) {
        prefixDisplayName = prefix->GetString("lootRandomizerName");
        prefixCost = prefix->GetInt("lootRandomizerCost", 0);
        scale += prefix->GetFloat("lootRandomizerScale", 0.0f);
        prefixLevel = prefix->GetUInt("levelRequirement", 0);
        marketAdjustmentPercent += prefix->GetFloat("marketAdjustmentPercent", 0.0f);
        skillAugments.Load(*prefix);
        SetItemClassification(*prefix);
        // Hiding clears only the display name. The affix's cost, scale, level, augments and
        // classification still apply.
        if (hidePrefixName)
            prefixDisplayName.clear();
    }
    if (suffix) {
        suffixDisplayName = suffix->GetString("lootRandomizerName");
        suffixCost = suffix->GetInt("lootRandomizerCost", 0);
        scale += suffix->GetFloat("lootRandomizerScale", 0.0f);
        suffixLevel = suffix->GetUInt("levelRequirement", 0);
        marketAdjustmentPercent += suffix->GetFloat("marketAdjustmentPercent", 0.0f);
        skillAugments.Load(*suffix);
        SetItemClassification(*suffix);
        if (hideSuffixName)
            suffixDisplayName.clear();
    }
    // This reads the base record again rather than using the attributeScalePercent field filled by
    // Load.
    scale += base.GetFloat("attributeScalePercent", 0.0f);
    if (scale != 0.0f) {
        charAttributes.ScaleAttributes(scale);
        skillAttributes.ScaleAttributes(scale);
        damageAttributes.ScaleAttributes(scale);
        retaliationAttributes.ScaleAttributes(scale);
        defenseAttributes.ScaleAttributes(scale);
    }
    skillAttributes.AddJitter(kSkillJitterPercent);

    // Each summary starts empty on every run before the stores and augments report into it.
    charCost.Clear();
    skillCost.Clear();
    defenseCost.Clear();
    damageCost.Clear();
    retaliationCost.Clear();
    augmentCost.Clear();
    charAttributes.GetCostInfo(charCost);
    skillAttributes.GetCostInfo(skillCost);
    defenseAttributes.GetCostInfo(defenseCost);
    damageAttributes.GetCostInfo(damageCost);
    retaliationAttributes.GetCostInfo(retaliationCost);
    skillAugments.GetCostInfo(augmentCost);

    // The cost is the formula value raised by the market and cost-scale percents, rounded half up.
    // For example, 200 with 10% and 5% gives 200 + 200 × 15 × 0.01 = 230, then 230.5, which
    // becomes 230. With no cost formula the value stays 0.
    if (costEquation) {
        const float e = (*costEquation)();
        itemCostValue =
            SaturatedInt(e + e * (marketAdjustmentPercent + itemCostScalePercent) * 0.01f + 0.5f);
    }
    // Entry i pairs with equations[kStrengthFormula + i]. This relies on the enum listing
    // strength, dexterity, intelligence and level in that order after kCostFormula.
    std::uint32_t* requirements[] = {&strengthRequirement, &dexterityRequirement,
                                     &intelligenceRequirement, &levelRequirement};
    const char* requirementKeys[] = {"strengthRequirement", "dexterityRequirement",
                                     "intelligenceRequirement", "levelRequirement"};
    for (int i = 0; i < 4; ++i) {
        // The record's own value each run: a formula result never sticks as a record value.
        *requirements[i] = base.GetUInt(requirementKeys[i], 0);
        // A non-zero record value wins. A value of 0 falls back to the formula if there is one, so
        // a formula result of 37.6 gives 38.
        if (*requirements[i] == 0 && equations[kStrengthFormula + i])
            *requirements[i] = FormulaRequirement((*equations[kStrengthFormula + i])());
    }
    // The level is the largest of the base or formula level and the two affix levels. For example,
    // 10, 15 and 0 give 15.
    levelRequirement = std::max({levelRequirement, prefixLevel, suffixLevel});

    // The set is loaded only when an engine exists and the item names a set.
    if (GameEngine* engine = gGameEngine; engine && !itemSetName.empty())
        engine->LoadItemSet(itemSetName);
    // This runs after the base, prefix and suffix augments have all been loaded, so the item
    // skills cover all three.
    skillAugments.CreateItemSkills();
    // The relic is rebuilt from replicaInfo. An empty relic name removes any relic currently
    // inserted.
    AddRelic(replicaInfo.relicName, replicaInfo.relicBonusName, replicaInfo.relicLevel);
    charAttributes.SetRandomGen(nullptr);
    skillAttributes.SetRandomGen(nullptr);
    damageAttributes.SetRandomGen(nullptr);
    retaliationAttributes.SetRandomGen(nullptr);
    defenseAttributes.SetRandomGen(nullptr);
    // The kind hook runs last and receives pointers to the local records. It must not keep them.
    InitializeEquipmentSpecial(prefix, suffix);
}

void ItemEquipment::InitializeEquipmentSpecial(const LoadTable*, const LoadTable*) {}

void ItemEquipment::CreateUIAttributeText(std::vector<GameTextLine>&) {}

// The relic's cost, passed withRelic, is added in 64 bits and then saturated, so two large ints
// cannot overflow the sum.
int ItemEquipment::GetItemCost(bool withRelic) {
    std::int64_t cost = itemCostValue;
    if (ItemRelic* inserted = relic.Get())
        cost += inserted->GetItemCost(withRelic);
    return SaturatedInt(cost);
}

float ItemEquipment::GetTotalAttrCostCount() const {
    return static_cast<float>(charCost.GetTotalCount() + skillCost.GetCount() +
                              defenseCost.GetCount() + damageCost.GetCount() +
                              retaliationCost.GetCount() + augmentCost.GetCount());
}

// The "Rounded Cost" logged here is the raw formula value without the market or cost-scale
// percents. It can differ from itemCostValue: 200 with 10% logs 200, while itemCostValue is 220.
void ItemEquipment::DumpCostAttributes() {
    Item::DumpCostAttributes();
    charCost.Dump();
    skillCost.Dump();
    defenseCost.Dump();
    damageCost.Dump();
    retaliationCost.Dump();
    augmentCost.Dump();
    gEngine->Log(0, "Total Attr Count %f", static_cast<double>(GetTotalAttrCostCount()));
    if (costEquation) {
        const float e = (*costEquation)();
        gEngine->Log(0, "^bCalculated Cost: %f, Rounded Cost: %f", static_cast<double>(e),
                     static_cast<double>(SaturatedInt(e + 0.5f)));
    }
}

// An inserted relic's classification replaces the item's own.
ItemClassification ItemEquipment::GetItemClassification() const {
    if (ItemRelic* inserted = relic.Get())
        return inserted->GetItemClassification();
    return classification;
}

// The table is rebuilt on every call from the current fields. Results therefore reflect the last
// InitializeItem. The charAttr* names always answer 0.
bool ItemEquipment::GetDesignerVariable(const char* name, float& value) {
    const std::string_view key(name);
    auto count = [](int n) { return static_cast<float>(n); };
    struct Entry {
        std::string_view name;
        float value;
    };
    const CostInfo_CharacterAttributes& c = charCost;
    const Entry entries[] = {
        {"itemLevel", static_cast<float>(itemLevel)},
        {"itemAttrScale", attributeScalePercent},
        {"charPrimaryAtt", c.primaryAtt},
        {"charPrimaryAttCount", count(c.primaryAttCount)},
        {"charSecondaryAtt", c.secondaryAtt},
        {"charSecondaryAttCount", count(c.secondaryAttCount)},
        {"charBonus", c.bonus},
        {"charBonusCount", count(c.bonusCount)},
        {"charPrimaryMod", c.primaryMod},
        {"charPrimaryModCount", count(c.primaryModCount)},
        {"charSecondaryMod", c.secondaryMod},
        {"charSecondaryModCount", count(c.secondaryModCount)},
        {"charBonusMod", c.bonusMod},
        {"charBonusModCount", count(c.bonusModCount)},
        {"charAttackSpeed", c.attackSpeed},
        {"charAttackSpeedCount", count(c.attackSpeedCount)},
        {"charOtherSpeed", c.otherSpeed},
        {"charOtherSpeedCount", count(c.otherSpeedCount)},
        {"charAttackSpeedMod", c.attackSpeedMod},
        {"charAttackSpeedModCount", count(c.attackSpeedModCount)},
        {"charOtherSpeedMod", c.otherSpeedMod},
        {"charOtherSpeedModCount", count(c.otherSpeedModCount)},
        {"skillAttrBase", skillCost.base},
        {"skillAttrBonus", skillCost.bonus},
        {"skillAttrModifier", skillCost.modifier},
        {"skillAttrBonusCount", count(skillCost.bonusCount)},
        {"defenseAttrArmor", defenseCost.armor},
        {"defenseAttrBase", defenseCost.base},
        {"defenseAttrBaseDuration", defenseCost.baseDuration},
        {"defenseAttrMod", defenseCost.mod},
        {"defenseAttrModDuration", defenseCost.modDuration},
        {"defenseAttrCount", count(defenseCost.count)},
        {"damageAvgBase", damageCost.avgBase},
        {"damageAvgPierceRatio", damageCost.avgPierceRatio},
        {"damageAvgBonus", damageCost.avgBonus},
        {"damageAvgOverTime", damageCost.avgOverTime},
        {"damageMod", damageCost.mod},
        {"damageModDur", damageCost.modDur},
        {"damageCount", count(damageCost.count)},
        {"retaliationAvgBonus", retaliationCost.avgBonus},
        {"retaliationAvgOverTime", retaliationCost.avgOverTime},
        {"retaliationMod", retaliationCost.mod},
        {"retaliationModDur", retaliationCost.modDur},
        {"retaliationCount", count(retaliationCost.count)},
        {"skillAugmentLevel", count(augmentCost.augmentLevel)},
        {"skillAugmentCount", count(augmentCost.augmentCount)},
        {"shieldBlockChance", shieldCost.blockChance},
        {"shieldBlockDefense", shieldCost.blockDefense},
        {"shieldBlockAbsorption", shieldCost.blockAbsorption},
        {"shieldBlockRecoveryTime", shieldCost.blockRecoveryTime},
        {"totalAttCount", GetTotalAttrCostCount()},
        {"charAttrBase", 0.0f},
        {"charAttrBonus", 0.0f},
        {"charAttrModifier", 0.0f},
        {"charAttrSpeed", 0.0f},
        {"charAttrBonusCount", 0.0f},
        {"itemBaseCost", static_cast<float>(GetBaseItemCost())},
        {"itemPrefixCost", static_cast<float>(prefixCost)},
        {"itemSuffixCost", static_cast<float>(suffixCost)},
    };
    // The lookup is linear and the first matching name wins. An unknown name returns false and
    // leaves value unchanged.
    for (const Entry& entry : entries)
        if (entry.name == key) {
            value = entry.value;
            return true;
        }
    return false;
}

}  // namespace GAME
