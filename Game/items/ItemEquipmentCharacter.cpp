// Equipment on a character: attaching, requirements, attributes, the relic and the text.
#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/items/ItemCharacterServices.h"
#include "Game/items/ItemEquipment.h"
#include "Game/items/ItemRelic.h"
#include "Game/items/ItemSet.h"
#include "Game/rules/RacialBonus.h"

namespace GAME {

namespace {
// The gender value that selects bitmapFemale.
constexpr int kFemale = 2;
}  // namespace

// The female bitmap is used only when gender equals kFemale and one is set. Otherwise bitmap is
// used, even if it is empty.
std::string ItemEquipment::GetBitmap() {
    return gender == kFemale && !bitmapFemale.empty() ? bitmapFemale : bitmap;
}

// Returns an empty string when no relic is inserted.
std::string ItemEquipment::GetUIBitmapOverlay() {
    ItemRelic* inserted = relic.Get();
    return inserted ? inserted->GetRelicOverlayBitmap() : std::string();
}

// The base attach always runs. With a null character nothing more happens. Augments are keyed by
// the object id and set membership by the object name, and DetachItem undoes each with the same
// keys.
void ItemEquipment::AttachItem(Character* character, const char* attachPoint) {
    Item::AttachItem(character, attachPoint);
    if (!character)
        return;
    skillAugments.InstallOnCharacter(*character, GetObjectId());
    if (!itemSetName.empty())
        ItemCharacterServices::Get().AddItemToSet(*character, itemSetName, GetObjectName());
    if (ItemRelic* inserted = relic.Get())
        inserted->InstallOnCharacter(character);
}

// This mirrors AttachItem step by step. The keys must match the ones used there, or the wearer
// keeps stale augments or set entries.
void ItemEquipment::DetachItem(Character* character) {
    Item::DetachItem(character);
    if (!character)
        return;
    skillAugments.RemoveFromCharacter(*character, GetObjectId());
    if (!itemSetName.empty())
        ItemCharacterServices::Get().RemoveItemFromSet(*character, itemSetName, GetObjectName());
    if (ItemRelic* inserted = relic.Get())
        inserted->RemoveFromCharacter(character);
}

// Each attribute getter adds the item's own store once (count 1), then the inserted relic's
// attributes into the same accumulator.
void ItemEquipment::GetCharAttributes(CharAttributeAccumulator& accumulator) {
    charAttributes.AddToAccumulator(accumulator, 1);
    if (ItemRelic* inserted = relic.Get())
        inserted->GetCharAttributes(accumulator);
}

void ItemEquipment::GetSkillAttributes(SkillAttributeAccumulator& accumulator) {
    skillAttributes.AddToAccumulator(accumulator, 1);
    if (ItemRelic* inserted = relic.Get())
        inserted->GetSkillAttributes(accumulator);
}

void ItemEquipment::GetOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    damageAttributes.AddDamageToAccumulator(accumulator, 1);
    if (ItemRelic* inserted = relic.Get())
        inserted->GetOffensiveDamageAttributes(accumulator);
}

void ItemEquipment::GetOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    damageAttributes.AddModifierToAccumulator(accumulator, 1);
    if (ItemRelic* inserted = relic.Get())
        inserted->GetOffensiveModifierAttributes(accumulator);
}

// Retaliation adds both its damage part and its modifier part to one accumulator, unlike the
// offensive getters, which split them.
void ItemEquipment::GetRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    retaliationAttributes.AddDamageToAccumulator(accumulator, 1);
    retaliationAttributes.AddModifierToAccumulator(accumulator, 1);
    if (ItemRelic* inserted = relic.Get())
        inserted->GetRetaliationAttributes(accumulator);
}

void ItemEquipment::GetDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    defenseAttributes.AddToAccumulator(accumulator, 1);
    if (ItemRelic* inserted = relic.Get())
        inserted->GetDefenseAttributes(accumulator);
}

// Each bonus is lent with count 1 as a pointer owned by racialBonuses. InitializeItem clears that
// vector, so the contributions must not be kept across a rebuild.
void ItemEquipment::ContributeRacialBonusDamage(std::vector<RacialBonusContribution>& bonuses) {
    for (const auto& bonus : racialBonuses)
        bonuses.push_back({bonus.get(), 1});
    if (ItemRelic* inserted = relic.Get())
        inserted->ContributeRacialBonusDamage(bonuses);
}

void ItemEquipment::ContributeRacialBonusDefense(std::vector<RacialBonusContribution>& bonuses) {
    for (const auto& bonus : racialBonuses)
        bonuses.push_back({bonus.get(), 1});
    if (ItemRelic* inserted = relic.Get())
        inserted->ContributeRacialBonusDefense(bonuses);
}

// Each requirement getter answers the larger of the item's and the relic's value. For example, an
// item at 20 with a relic at 25 gives 25.
std::uint32_t ItemEquipment::GetLevelRequirement() const {
    ItemRelic* inserted = relic.Get();
    return inserted ? std::max(levelRequirement, inserted->GetLevelRequirement())
                    : levelRequirement;
}

std::uint32_t ItemEquipment::GetStrengthRequirement() const {
    ItemRelic* inserted = relic.Get();
    return inserted ? std::max(strengthRequirement, inserted->GetStrengthRequirement())
                    : strengthRequirement;
}

std::uint32_t ItemEquipment::GetDexterityRequirement() const {
    ItemRelic* inserted = relic.Get();
    return inserted ? std::max(dexterityRequirement, inserted->GetDexterityRequirement())
                    : dexterityRequirement;
}

std::uint32_t ItemEquipment::GetIntelligenceRequirement() const {
    ItemRelic* inserted = relic.Get();
    return inserted ? std::max(intelligenceRequirement, inserted->GetIntelligenceRequirement())
                    : intelligenceRequirement;
}

// Each ability's reduction is its kind attribute plus its group attribute plus the global
// reduction, which counts only when positive. For example, 5 + 3 + 2 gives 10. A null character
// gives zeros.
std::array<float, 3> ItemEquipment::GetRequirementReductions(const Character* character) const {
    std::array<float, 3> reductions{};
    if (!character)
        return reductions;
    ItemCharacterServices& services = ItemCharacterServices::Get();
    const float global =
        services.GetTotalCharAttribute(*character, CharAttributeType::GlobalReqReduction);
    for (int i = 0; i < 3; ++i) {
        if (kindReductionAttributes[i] != CharAttributeType{})
            reductions[i] += services.GetTotalCharAttribute(*character, kindReductionAttributes[i]);
        if (groupReductionAttributes[i] != CharAttributeType{})
            reductions[i] +=
                services.GetTotalCharAttribute(*character, groupReductionAttributes[i]);
        if (global > 0.0f)
            reductions[i] += global;
    }
    return reductions;
}

// The Item check runs first. Then strength, dexterity and intelligence are tested in order, and
// the first one that fails stops the check. A null character gets zero abilities and zero
// reductions.
bool ItemEquipment::AreRequirementsMet(const Character* character) {
    if (!Item::AreRequirementsMet(character))
        return false;
    const std::array<float, 3> values = GetAbilityValues(character);
    const std::array<float, 3> reductions = GetRequirementReductions(character);
    return MeetsRequirements(values[0], GetStrengthRequirement(), reductions[0]) &&
           MeetsRequirements(values[1], GetDexterityRequirement(), reductions[1]) &&
           MeetsRequirements(values[2], GetIntelligenceRequirement(), reductions[2]);
}

// Lines are added after the base requirement lines, in the order strength, dexterity,
// intelligence, using the same values and reductions as AreRequirementsMet.
void ItemEquipment::GetUIRequirementText(const Character* character,
                                         std::vector<GameTextLine>& lines) {
    Item::GetUIRequirementText(character, lines);
    const std::array<float, 3> values = GetAbilityValues(character);
    const std::array<float, 3> reductions = GetRequirementReductions(character);
    GenerateRequirementText(values[0], GetStrengthRequirement(), reductions[0], "Strength", lines);
    GenerateRequirementText(values[1], GetDexterityRequirement(), reductions[1], "Dexterity",
                            lines);
    GenerateRequirementText(values[2], GetIntelligenceRequirement(), reductions[2], "Intelligence",
                            lines);
}

// With no relic inserted, replicaInfo is left as it is. Otherwise it copies the relic's name,
// bonus and level so a rebuild recreates the same relic.
void ItemEquipment::UpdateReplicaInfo() {
    ItemRelic* inserted = relic.Get();
    if (!inserted)
        return;
    replicaInfo.relicName = inserted->GetObjectName();
    replicaInfo.relicBonusName = inserted->GetReplicaInfo().relicBonusName;
    replicaInfo.relicLevel = inserted->GetReplicaInfo().relicLevel;
    if (Character* character = GetCharacter()) {
        // What the relic gives grows with its shards: the wearer's kept totals are stale.
        character->CharAttributeInputsChanged();
        // The relic is removed and installed again, so the wearer picks up its current values in
        // place of the old ones.
        inserted->RemoveFromCharacter(character);
        inserted->InstallOnCharacter(character);
    }
}

bool ItemEquipment::HasRelic() const {
    return relic.Get() != nullptr;
}

ItemRelic* ItemEquipment::GetRelic() const {
    return relic.Get();
}

// The old relic is taken off the wearer before Reset destroys it, and the new one is installed
// only after it is made. The wearer's attribute inputs are flagged once, at the start.
void ItemEquipment::AddRelic(const std::string& relicName, const std::string& relicBonus,
                             std::uint32_t relicLevel) {
    Character* character = GetCharacter();
    if (character)
        character->CharAttributeInputsChanged();
    if (ItemRelic* inserted = relic.Get()) {
        if (character)
            inserted->RemoveFromCharacter(character);
        relic.Reset();
    }
    if (!relicName.empty()) {
        ItemReplicaInfo record;
        record.baseName = relicName;
        record.relicBonusName = relicBonus;
        record.relicLevel = relicLevel;
        Item* made = Item::CreateItem(record);
        // The static_cast is reached only after IsA confirms the item is a relic. An item of any
        // other kind is logged and destroyed instead.
        if (made && made->IsA<ItemRelic>()) {
            relic.Reset(static_cast<ItemRelic*>(made));
        } else if (made) {
            gEngine->Log(1, "ItemEquipment: %s names %s as its relic, which is no relic",
                         GetObjectName().c_str(), relicName.c_str());
            Singleton<ObjectManager>::Get().DestroyObjectEx(made, "Game/ItemEquipment", __LINE__);
        }
        // These fields are recorded whether or not a relic was actually made.
        replicaInfo.relicName = relicName;
        replicaInfo.relicBonusName = relicBonus;
        replicaInfo.relicLevel = relicLevel;
    }
    // The new relic is installed only when one exists and the item is worn.
    if (ItemRelic* inserted = relic.Get(); inserted && character)
        inserted->InstallOnCharacter(character);
}

// Each bonus adds its text at level 1 in the bonuses class.
void ItemEquipment::GetUIDisplayText_RacialBonus(std::vector<GameTextLine>& lines) const {
    for (const auto& bonus : racialBonuses)
        bonus->GetUIDisplayText(1, GameTextClass_ItemBonuses, lines);
}

// Sections follow in this order: the base text, the kind's attributes, racial bonuses, augments,
// the set, the relic, then requirements. The last three each get a spacer first. Without a
// character, the set text gets an empty worn list.
void ItemEquipment::GetUIDisplayText(const Character* character, std::vector<GameTextLine>& lines) {
    Item::GetUIDisplayText(character, lines);
    CreateUIAttributeText(lines);
    GetUIDisplayText_RacialBonus(lines);
    skillAugments.GetUIDisplayText(GameTextClass_ItemBonuses, lines);
    GameEngine* engine = gGameEngine;
    if (const ItemSet* set =
            engine && !itemSetName.empty() ? engine->GetItemSet(itemSetName) : nullptr) {
        AppendSpacerLine(lines);
        std::vector<std::string> worn;
        if (character)
            worn = ItemCharacterServices::Get().GetItemsInSet(*character, itemSetName);
        set->GetUIDisplayText(worn, lines);
    }
    if (ItemRelic* inserted = relic.Get()) {
        AppendSpacerLine(lines);
        inserted->GetBoundUIDisplayText(lines);
    }
    AppendSpacerLine(lines);
    GetUIRequirementText(character, lines);
}

}  // namespace GAME

namespace GAME {

// The magical format applies when either affix display name is non-empty. An affix whose name was
// hidden does not count. The arguments go in the order name, quality, style, prefix, suffix.
std::wstring ItemEquipment::FormatKindName(const char* magicalFormat,
                                           const char* commonFormat) const {
    const LocalizationManager& texts = LocalizationManager::Instance();
    const bool magical = !prefixDisplayName.empty() || !suffixDisplayName.empty();
    return texts.Format(magical ? magicalFormat : commonFormat, texts.GetText(itemNameTag),
                        texts.GetText(itemQualityTag), texts.GetText(itemStyleTag),
                        texts.GetText(prefixDisplayName), texts.GetText(suffixDisplayName));
}

// Every list is built up front at count 1. Each token is three characters: family, list digit and
// class. For example, "D1B" appends damage[0] as base stats, and any class letter other than B
// means bonuses. The digit must stay within the family's lists: 1–3 for D and R, 1–2 for F and C.
// S ignores the digit.
void ItemEquipment::AppendAttributeText(const char* layout, std::vector<GameTextLine>& lines) {
    std::array<std::vector<std::wstring>, 3> damage, retaliation;
    std::array<std::vector<std::wstring>, 2> defense, character;
    std::vector<std::wstring> skill;
    damageAttributes.CreateText(damage[0], damage[1], damage[2], 1);
    retaliationAttributes.CreateText(retaliation[0], retaliation[1], retaliation[2], 1);
    defenseAttributes.CreateText(defense[0], defense[1], 1);
    charAttributes.CreateText(character[0], character[1], 1);
    skillAttributes.CreateText(skill, 1);
    for (const char* at = layout; *at; ++at) {
        if (*at == ' ')
            continue;
        if (*at == '-') {
            AppendSpacerLine(lines);
            continue;
        }
        const char family = at[0];
        const int index = at[1] - '1';
        const GameTextClass textClass =
            at[2] == 'B' ? GameTextClass_ItemBaseStats : GameTextClass_ItemBonuses;
        // This skip, plus the loop's own increment, moves past the whole three-character token. An
        // unknown family is skipped the same way and appends nothing.
        at += 2;
        const std::vector<std::wstring>* list = nullptr;
        switch (family) {
            case 'D':
                list = &damage[index];
                break;
            case 'R':
                list = &retaliation[index];
                break;
            case 'F':
                list = &defense[index];
                break;
            case 'C':
                list = &character[index];
                break;
            case 'S':
                list = &skill;
                break;
            default:
                break;
        }
        if (list)
            for (const std::wstring& text : *list)
                lines.emplace_back(textClass, text);
    }
}

}  // namespace GAME
