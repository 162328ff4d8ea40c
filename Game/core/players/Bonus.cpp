/*
 * Reads a bonus's life, mana, gold, skill, attribute and experience amounts and its effect name
 * from a record table, copies the amounts from one bonus to another, and sums them into one value.
 */
#include "Game/core/players/Bonus.h"

#include <cmath>

#include "Engine/records/LoadTable.h"

namespace GAME {

// Each key missing from the table reads as 0 and the effect name as an empty string, so a record
// with no bonus keys loads a bonus worth nothing.
void Bonus::Load(const LoadTable& table) {
    // A negative count is none, not a wrapped-round fortune.
    auto count = [&table](const char* key) {
        const int value = table.GetInt(key, 0);
        return value > 0 ? static_cast<std::uint32_t>(value) : 0u;
    };
    // Not a number is none: taken, it would leave life a number no blow brings to 0.
    auto amount = [&table](const char* key) {
        const float value = table.GetFloat(key, 0.0f);
        return std::isnan(value) ? 0.0f : value;
    };
    lifePoints = amount("bonusLifePoints");
    lifePercent = amount("bonusLifePercent");
    manaPoints = amount("bonusManaPoints");
    manaPercent = amount("bonusManaPercent");
    gold = count("bonusGoldPoints");
    skillPoints = count("bonusSkillPoints");
    attributePoints = count("bonusAttributePoints");
    experience = count("bonusExperiencePoints");
    effectName = table.GetString("bonusEffectName", std::string());
}

// Assigns field by field, the id and sourceId included along with the amounts.
void Bonus::CopyValues(const Bonus& other) {
    id = other.id;
    lifePoints = other.lifePoints;
    lifePercent = other.lifePercent;
    manaPoints = other.manaPoints;
    manaPercent = other.manaPercent;
    gold = other.gold;
    skillPoints = other.skillPoints;
    attributePoints = other.attributePoints;
    experience = other.experience;
    sourceId = other.sourceId;
}

// Percents scale the life and mana passed in: life 200, lifePercent 0.1 and lifePoints 5 give a
// life part of 25. The four counts are added on as floats.
float Bonus::GetTotalValue(float life, float mana) const {
    return life * lifePercent + lifePoints + manaPoints + mana * manaPercent +
           static_cast<float>(gold) + static_cast<float>(skillPoints) +
           static_cast<float>(attributePoints) + static_cast<float>(experience);
}

}  // namespace GAME
