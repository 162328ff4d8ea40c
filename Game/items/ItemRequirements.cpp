// Requirements, their text and the plain item cost.
#include <cmath>
#include <limits>

#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/items/Item.h"
#include "Game/items/ItemCharacterServices.h"

namespace GAME {

namespace {
// Scales a requirement down by a percent and adds 0.5 for rounding in the integer conversion that
// follows: a requirement of 40 at 25% gives 40 - 10 + 0.5 = 30.5.
float ReducedRequirement(std::uint32_t requirement, float reductionPercent) {
    const float value = static_cast<float>(requirement);
    return value - value * reductionPercent * 0.01f + 0.5f;
}
}  // namespace

bool Item::MeetsRequirements(float value, std::uint32_t requirement, float reductionPercent) {
    // A zero requirement always passes, whatever the reduction.
    if (requirement == 0)
        return true;
    // The reduced figure goes through SaturatedInt and back to float, so the value is compared
    // against a whole number.
    return static_cast<float>(SaturatedInt(ReducedRequirement(requirement, reductionPercent))) <=
           value;
}

bool Item::AreRequirementsMet(const Character* character) {
    // With no character, level and reduction stay 0, so any nonzero level requirement fails.
    float level = 0.0f;
    float reduction = 0.0f;
    if (character) {
        level = static_cast<float>(character->GetCharLevel());
        reduction = ItemCharacterServices::Get().GetTotalCharAttribute(
            *character, CharAttributeType::LevelReqReduction);
    }
    return MeetsRequirements(level, GetLevelRequirement(), reduction);
}

bool Item::IsItemAvailable(const Character* character, float strength, float dexterity,
                           float intelligence) {
    const float level = character ? static_cast<float>(character->GetCharLevel()) : 0.0f;
    // An inserted relic's demands count as the item's own: the shortcut may not skip them.
    if (strength >= static_cast<float>(GetStrengthRequirement()) &&
        dexterity >= static_cast<float>(GetDexterityRequirement()) &&
        intelligence >= static_cast<float>(GetIntelligenceRequirement()) &&
        level >= static_cast<float>(GetLevelRequirement()))
        return true;
    // Otherwise only the level requirement, with the character's reduction applied, decides.
    return AreRequirementsMet(character);
}

void Item::GenerateRequirementText(float value, std::uint32_t requirement, float reductionPercent,
                                   const char* labelTag, std::vector<GameTextLine>& lines) {
    if (requirement == 0)
        return;
    // Clamped at 0 so that a reduction above 100%, which makes the formula negative, shows as 0.
    const int reduced =
        std::max(0, SaturatedInt(ReducedRequirement(requirement, reductionPercent)));
    const LocalizationManager& texts = LocalizationManager::Instance();
    const std::wstring label = texts.GetText(labelTag);
    const double required = requirement;
    const double reducedValue = reduced;
    const double percent = reductionPercent;
    std::wstring text;
    // Four cases: met outright, met only thanks to the reduction, failed with a reduction shown,
    // and failed with none. Example: a requirement of 40 with 25% reduction reduces to 30, so
    // level 32 meets 30 but not 40 and gets the with-reduction message.
    if (value >= static_cast<float>(requirement))
        text = texts.Format("MeetsRequirement", label, required);
    else if (value >= static_cast<float>(reduced))
        text =
            texts.Format("MeetsRequirementWithReduction", label, reducedValue, required, percent);
    else if (reductionPercent > 0.0f)
        text =
            texts.Format("FailsRequirementWithReduction", label, reducedValue, required, percent);
    else
        text = texts.Format("FailsRequirement", label, required);
    lines.emplace_back(GameTextClass_ItemRequirements, text);
}

void Item::GetUIRequirementText(const Character* character, std::vector<GameTextLine>& lines) {
    float level = 0.0f;
    float reduction = 0.0f;
    if (character) {
        level = static_cast<float>(character->GetCharLevel());
        reduction = ItemCharacterServices::Get().GetTotalCharAttribute(
            *character, CharAttributeType::LevelReqReduction);
    }
    GenerateRequirementText(level, GetLevelRequirement(), reduction, "LevelRequirement", lines);
}

int Item::GetItemCost(bool) {
    const float base = static_cast<float>(GetBaseItemCost());
    // Scales the base cost by itemCostScalePercent: base 200 at 15% gives 200 + 30 + 0.5 = 230.5
    // before SaturatedInt. The bool argument is ignored.
    return SaturatedInt(base + base * itemCostScalePercent * 0.01f + 0.5f);
}

}  // namespace GAME
