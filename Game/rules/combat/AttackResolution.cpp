// How a character's combat manager settles one attack on its character. Every random decision
// comes from the attack's stored seeds, so each machine that resolves it reaches the same end.
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/text/LocalizationManager.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/characters/Player.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/items/kinds/Armor.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/combat/CombatEvents.h"
#include "Game/rules/combat/CombatFilter.h"
#include "Game/rules/combat/CombatManager.h"
#include "Game/rules/combat/CombatRandom.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/manager/SkillManager.h"

namespace GAME {

namespace {

// Names used only in trace output; the fallback covers values outside the listed regions.
const char* RegionName(CombatAttributeRegion region) {
    switch (region) {
        case CombatAttributeRegion::FullyProtected:
            return "FullyProtected";
        case CombatAttributeRegion::Unprotected:
            return "Unprotected";
        case CombatAttributeRegion::Head:
            return "Head";
        case CombatAttributeRegion::Torso:
            return "Torso";
        case CombatAttributeRegion::Arms:
            return "Arms";
        case CombatAttributeRegion::Legs:
            return "Legs";
    }
    return "Unknown Region";
}

// Damage types 0 through this value, inclusive, are tallied for a player attacker.
constexpr int kLastTalliedType = 46;

}  // namespace

// Returns true only when a blow lands. It returns false for a missing or dead character, a dodge,
// fumble, deflection, PTH miss or invulnerability. Mana absorption, retaliation and reflection
// still run after a miss.
bool CombatManager::TakeAttack(ParametersCombat& params) {
    Character* const character = mCharacter;
    if (!character || !character->IsAlive())
        return false;
    // Paired with DisarmAbsEffects at the end, so effects fired by this attack's damage are scoped
    // to it.
    character->ResetAbsEffects();
    // Kept for the life leech, which is measured across everything this call takes away.
    const float lifeBefore = character->GetCurrentLife();
    // Zeroed per attack, so only a leech set during this call is paid out at the end.
    mLifeLeechPercent = 0.0f;

    CombatRandom attackGen;
    // The order of draws from this generator fixes each outcome: dodge, fumble, hit roll, then
    // shield block. Inserting or reordering a draw changes results.
    attackGen.Seed(params.attackRandoms.GetValue(ParametersCombat::kDefenderRollSeed));
    // What the attack carried before any defense acted: the source of a reflection. Building it
    // draws only from a scratch generator, never from the attack's.
    CombatRandom scratch;
    ParametersCombat copy(scratch);
    // The copy must be taken here, before SetRegion and the defense steps change
    // params.accumulator.
    copy = params;

    mRacialDefense = RacialBonus_Defense{};
    CombatAttributeAccumulator& attack = params.accumulator;
    // The region draw uses the accumulator's own generator, not attackGen.
    attack.SetRegion(PickRegion(attack.GetRandomGen()));

    mState = CombatManager_State::InCombat;
    // Every attack, hit or miss, restarts the in-combat countdown that Update runs down.
    mInCombatLeft = mInCombatDuration;
    // Damage over time added by this attack's payloads is credited to its attacker and merged
    // once the attack is over.
    mDurationDamage.SetAttacker(params.attackerId);
    // ApplyDamage credits damage it deals to this id.
    mLastAttacker = params.attackerId;

    Trace("combat\n");
    Trace("[\n");
    Character* const attacker = FindCharacter(params.attackerId);
    if (attacker) {
        // Without a found attacker the racial defense stays at its default, and races below fall
        // back to an empty list.
        character->ContributeRacialBonusDefense(attacker->GetRace(), mRacialDefense);
        Trace("    attackerName = %s\n", attacker->GetObjectName().c_str());
    }
    Trace("    attackerID = %d\n", static_cast<int>(params.attackerId));
    Trace("    defenderName = %s\n", character->GetObjectName().c_str());
    Trace("    defenderID = %d\n", static_cast<int>(character->GetObjectId()));

    // 0 means no blow, 1 a normal hit and anything above 1 a critical; direct attacks keep 1 and
    // skip dodge and hit rolls.
    float multiplier = 1.0f;
    float pth = 0.0f;
    switch (params.combatStyle) {
        case ParametersCombatStyle::Probability: {
            Trace("    combatType = Probability Attack\n");
            // The fumble roll is still drawn after a successful dodge, whenever fumbleChance is
            // above 0.
            const bool dodged = CanIDodgeAttack(attackGen);
            if (dodged)
                multiplier = 0.0f;
            bool fumbled = false;
            if (params.fumbleChance > 0.0f) {
                // For example, with fumbleChance 5 any draw in [0, 100) below 5 is a fumble.
                const float x = attackGen.FGenerate(0.0f, 100.0f);
                if (x < params.fumbleChance) {
                    multiplier = 0.0f;
                    fumbled = true;
                    Trace("    ^yFumble Chance (%f) caused a miss\n",
                          static_cast<double>(params.fumbleChance));
                } else {
                    Trace("    ^yFumble Chance (%f) not met (%f)\n",
                          static_cast<double>(params.fumbleChance), static_cast<double>(x));
                }
            }
            if (!fumbled && !dodged) {
                // Defensive ability is computed with a bonus of 0; the hit roll lies in [0, 1] and
                // CalculateDamageModifier turns the pair into the multiplier.
                const float da = DesignerCalculateDefensiveAbility(0.0f);
                pth = DesignerCalculateProbabilityToHit(params.offensiveAbility, da);
                const float roll = attackGen.FGenerate(0.0f, 1.0f);
                multiplier = CalculateDamageModifier(pth, roll);
            }
            break;
        }
        case ParametersCombatStyle::Projectile:
            Trace("    combatType = Projectile Attack\n");
            // Projectiles only test deflection; pth stays 0 and is passed as such to the shield
            // block.
            if (CanIDeflectProjectile(attackGen))
                multiplier = 0.0f;
            break;
        default:
            Trace("    combatType = Direct Attack\n");
            break;
    }

    bool invulnerable = false;
    // Invulnerability is sought only for blows that would land; the first filter granting it ends
    // the search.
    if (multiplier > 0.0f) {
        static const std::vector<std::string> kNoRaces;
        const std::vector<std::string>& races = attacker ? attacker->GetRace() : kNoRaces;
        for (CombatFilter* filter : mFilters) {
            if (filter->ProvidesInvulnerability(races)) {
                invulnerable = true;
                Trace("    ^ySkill provided Invulerability\n");
                break;
            }
        }
    }

    character->GetAllDefenseAttributes(attack);
    // Read before any defense is applied, and on every path, so a miss can still reflect.
    const float reflectPercent = attack.GetTotalDefenseType(CombatAttributeType::Reflect);

    bool hit = false;
    if (invulnerable) {
        Trace("    ^bInvulnerable Shield in place\n");
    } else if (!(multiplier > 0.0f)) {
        // A multiplier that is not a number (a record's formula dividing 0 by 0) lands no
        // blow either: taken as a hit, it passed by every ward unasked.
        Trace("    Miss occured\n");
        if (attacker)
            attacker->GetPlayStats().IMissed();
        character->GetPlayStats().IWasMissed();
    } else {
        // Its result is the figure shown in critical-hit floating text.
        const float blunt = attack.ProcessBluntDamageModifier(multiplier);
        attack.ProcessDefense(*character, 0.0f, ContributeDefensiveReduction(),
                              ContributeTotalResistanceReductionPercent(),
                              ContributeTotalResistanceReductionAbsolute());
        // The shield and racial percent reductions come after ProcessDefense and before
        // ExecuteDefense, whose totals are read next.
        TryShieldBlock(params, attack, pth, attackGen);
        if (mRacialDefense.percent > 0.0f) {
            attack.ReduceDamage(mRacialDefense.percent);
            Trace("    ^yRacial Bonus Percent Defense = %f\n",
                  static_cast<double>(mRacialDefense.percent));
        }
        attack.ExecuteDefense();
        float absolute = 0.0f;
        float overTime = 0.0f;
        attack.GetTotalDamage(absolute, overTime);
        Trace("    Total Damage:  Absolute (%f), Over Time (%f)", static_cast<double>(absolute),
              static_cast<double>(overTime));
        // A character without a life limit gets no push rather than an infinite one.
        const float lifeLimit = character->GetLifeLimit();
        // For example, 50 absolute damage on a life limit of 300 gives 50 * 3 / 300 = 0.5.
        params.ragDollData.amplification = lifeLimit > 0.0f ? absolute * 3.0f / lifeLimit : 0.0f;
        // Set before ExecuteDamage, so the push data is in place when the damage lands.
        character->SetRagdollData(params.ragDollData, false);
        attack.ExecuteDamage(*character);
        Trace("    ^bRacial Bonus Damage:  (%f)", static_cast<double>(params.racialBonusDamage));
        // Going through ApplyDamage lets racial absolute defense and the filters absorb it; 0 or
        // less does nothing.
        ApplyDamage(params.racialBonusDamage,
                    {PlayStatsDamageType::RacialBonus, CombatAttributeType::BasePhysical},
                    CombatAttributeType::BasePhysical);
        // A counter-attack's damage is tallied once, by the retaliation or reflection itself.
        // By the class table: a failed dynamic_cast compares type names.
        auto* player =
            attacker && attacker->IsA<Player>() ? static_cast<Player*>(attacker) : nullptr;
        if (player && params.combatStyle != ParametersCombatStyle::Retaliation) {
            PlayStats& stats = player->GetPlayStats();
            for (int t = 0; t <= kLastTalliedType; ++t) {
                const auto type = static_cast<CombatAttributeType>(t);
                float typeAbsolute = 0.0f;
                float typeOverTime = 0.0f;
                attack.GetTotalDamageType(typeAbsolute, typeOverTime, type);
                // Zero amounts are skipped; absolute and over-time amounts of a type are tallied
                // under the same kind.
                if (typeAbsolute != 0.0f)
                    stats.TallyDamageInflicted(typeAbsolute, {PlayStatsDamageType::Attack, type});
                if (typeOverTime != 0.0f)
                    stats.TallyDamageInflicted(typeOverTime, {PlayStatsDamageType::Attack, type});
            }
            if (params.racialBonusDamage != 0.0f)
                stats.TallyDamageInflicted(
                    params.racialBonusDamage,
                    {PlayStatsDamageType::RacialBonus, CombatAttributeType::BasePhysical});
        }
        // Critical stats count only with a known attacker and a multiplier above 1.
        if (attacker && multiplier > 1.0f) {
            attacker->GetPlayStats().InflictCriticalHit();
            character->GetPlayStats().ReceiveCriticalHit();
        }
        Trace("    criticalStrike = %f\n", static_cast<double>(multiplier));
        Trace("    regionHit = %s\n", RegionName(attack.GetRegion()));
        HitFeedback(params, attacker, multiplier, blunt);
        // Cleared only after the totals and the feedback have used it.
        attack.Clear();
        Trace("\n");
        hit = true;
    }

    // Absorption applies on misses and invulnerable blocks too: absorption 20 on a manaCost of 50
    // returns 0.2 * 50 = 10 mana.
    const float absorption =
        character->GetTotalCharAttribute(CharAttributeType::EnergyAbsorptionPercent);
    if (absorption > 0.0f) {
        const float mana = absorption * 0.01f * params.manaCost;
        if (mana > 0.0f)
            character->AddManaSlow(mana);
    }

    // A retaliation reaching this defender starts no further retaliation, UnderAttack notice or
    // reflection, so a retaliation cannot trigger another.
    if (params.combatStyle != ParametersCombatStyle::Retaliation) {
        // Only probability attacks provoke a retaliation; every other non-retaliation style still
        // notifies the character and its skills.
        if (params.combatStyle == ParametersCombatStyle::Probability)
            Retaliation(params);
        character->UnderAttack(params.attackerId);
        character->GetSkillManager().UnderAttack(params);
        // The copy holds the damage as the attack carried it, so a missed swing or a shielded
        // defender still returns its share.
        if (reflectPercent > 0.0f) {
            Trace("    ^b%f%% Damage Reflected\n", static_cast<double>(reflectPercent));
            // Only the reflectable part of the untouched copy is scaled and sent back to the
            // attacker.
            copy.accumulator.FilterReflectDamage();
            copy.accumulator.ScaleDamage(reflectPercent);
            ReflectCombatDamage(copy, params.attackerId);
        }
    }

    if (mLifeLeechPercent > 0.0f && attacker) {
        const float lost = lifeBefore - character->GetCurrentLife();
        // For example, a 25 percent leech on 40 life lost heals the attacker 10; no attacker or no
        // loss means no heal.
        const float heal = mLifeLeechPercent * 0.01f * lost;
        if (lost > 0.0f && heal > 0.0f) {
            Trace("    ^b%f%% Life Leech return %f Life\n", static_cast<double>(mLifeLeechPercent),
                  static_cast<double>(heal));
            Bonus bonus;
            bonus.lifePoints = heal;
            attacker->TakeBonus(bonus, false, 0);
        }
    }

    Trace("]\n");
    // Merges the duration damage credited to this attacker, then disarms the effects armed at the
    // start.
    mDurationDamage.EndAttack();
    character->DisarmAbsEffects();
    return hit;
}

// Blocks only once the recovery from the last block has run out and only with a shield in the left
// hand. Direct and retaliation attacks never block and draw nothing from attackGen here.
void CombatManager::TryShieldBlock(const ParametersCombat& params,
                                   CombatAttributeAccumulator& attack, float pth,
                                   RandomUniform& attackGen) {
    Character* const character = mCharacter;
    if (mBlockRecoveryLeft > 0)
        return;
    auto* shield = Singleton<ObjectManager>::Get().GetObject<WeaponArmor_Shield>(
        mEquipManager.GetWeaponIdLeft());
    if (!shield)
        return;
    const float chance = shield->GetShieldBlockChance();
    const float modifier = attack.GetTotalDefenseType(CombatAttributeType::BlockModifier);
    bool blocked = false;
    if (params.combatStyle == ParametersCombatStyle::Probability)
        blocked = DesignerCalculateMeleeBlockChance(chance, modifier, pth, attackGen);
    else if (params.combatStyle == ParametersCombatStyle::Projectile)
        blocked = DesignerCalculateProjectileBlockChance(chance, modifier, pth, attackGen);
    if (!blocked)
        return;
    // Cuts the pending damage by the shield's defense and absorption through the shield formulas.
    attack.DamageReductionByShield(*character, shield->GetShieldDefense(),
                                   shield->GetShieldAbsorption());
    shield->PlayBlockSound(character->GetPosition());
    const float t = static_cast<float>(shield->GetShieldRecoveryTime());
    const float reduction =
        character->GetTotalCharAttribute(CharAttributeType::DefensiveBlockRecoveryReduction);
    // Counted down in milliseconds by Update: a recovery of 1000 with 25 percent reduction gives
    // 1000 - 250 = 750.
    mBlockRecoveryLeft = SaturatedInt(t - t * 0.01f * reduction);
}

// Impact sounds play for probability attacks only. Criticals add a sound, and floating text needs
// all of: blunt damage above 0, the global switch on, an engine, and the main player on one side
// of the blow.
void CombatManager::HitFeedback(const ParametersCombat& params, Character* attacker,
                                float multiplier, float blunt) {
    Character* const character = mCharacter;
    if (params.combatStyle == ParametersCombatStyle::Probability) {
        character->PlayImpactSound();
        if (auto* armor =
                Singleton<ObjectManager>::Get().GetObject<Armor>(mEquipManager.GetBodyArmor()))
            armor->PlayImpactSound(character->GetPosition());
    }
    if (multiplier <= 1.0f)
        return;
    if (SoundPak* sound = character->GetCriticalHitSound())
        sound->Play(character->GetPosition(), false);
    if (blunt <= 0.0f || !IsCriticalHitTextEnabled() || !gGameEngine)
        return;
    const Player* mainPlayer = gGameEngine->GetMainPlayer();
    const char* styleKey = nullptr;
    // The style follows whether the main player took the critical or dealt it.
    if (mainPlayer && mainPlayer == character)
        styleKey = "CriticalHitOnPlayerStyle";
    else if (mainPlayer && mainPlayer == attacker)
        styleKey = "CriticalHitOnMonsterStyle";
    if (!styleKey)
        return;
    GameEvent_FloatingText text;
    text.text = LocalizationManager::Instance().Format("CriticalHitFormat", blunt, multiplier);
    text.style = gGameEngine->GetDatabase().GetString(styleKey);
    text.position = character->GetPosition();
    text.objectId = character->GetObjectId();
    SendGameEvent(text, "FloatingText");
}

}  // namespace GAME
