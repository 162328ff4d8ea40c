// The defender strikes back at a melee attacker with what its retaliation attributes add.
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/rules/combat/CombatManager.h"
#include "Game/rules/combat/CombatRandom.h"
#include "Game/rules/combat/ParametersCombat.h"

namespace GAME {

void CombatManager::Retaliation(ParametersCombat& params) {
    Character* const character = mCharacter;
    if (!character)
        return;
    // The counter-attack draws from randoms seeded by the incoming attack's retaliation value, so
    // the same attack gives the same counter-attack draws.
    CombatRandom seeds;
    seeds.Seed(params.attackRandoms.GetValue(ParametersCombat::kRetaliationSeed));
    ParametersCombat counter(seeds);
    CombatAttributeAccumulator& accumulator = counter.accumulator;
    // Equipment, item sets, game balance and skills each add their retaliation attributes into one
    // accumulator.
    character->GetEquipRetaliationAttributes(accumulator);
    character->ContributeItemSetRetaliationAttributes(accumulator);
    character->ContributeGameBalanceRetaliationAttributes(accumulator);
    character->GetSkillManager().GetRetaliationAttributes(accumulator);
    // Processing happens before the emptiness check, so an accumulator that processing leaves
    // empty sends nothing back.
    accumulator.ProcessDamage(*character, 0.0f, 0.0f, 0.0f, 0.0f);
    if (accumulator.IsEmpty())
        return;
    counter.combatStyle = ParametersCombatStyle::Retaliation;
    counter.attackerId = character->GetObjectId();
    counter.offensiveAbility = DesignerCalculateOffensiveAbility(0.0f);
    auto* target =
        dynamic_cast<Character*>(Singleton<ObjectManager>::Get().GetObject(params.attackerId));
    // An attacker id of 0, or one that isn't a live Character, ends it here and the built
    // counter-attack is dropped.
    if (!target || params.attackerId == 0)
        return;
    // A hit clears the accumulator, so what it carries is counted before.
    float absolute = 0.0f;
    float overTime = 0.0f;
    accumulator.GetTotalDamage(absolute, overTime);
    const bool hit = target->TakeAttack(counter);
    // Only a player's hit with nonzero absolute damage is tallied; the over-time damage is never
    // counted.
    if (hit && character->IsA<Player>() && absolute != 0.0f)
        character->GetPlayStats().TallyDamageInflicted(
            absolute, {PlayStatsDamageType::Retaliation, CombatAttributeType::BasePhysical});
}

}  // namespace GAME
