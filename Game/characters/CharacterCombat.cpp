// The combat rules' hooks into a character, its speeds, and the skills its actions drive.
#include "Game/characters/Character.h"

#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/characters/anim/AnimationSet.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/SkillActivated.h"

namespace GAME {

namespace {

// The current game difficulty, or 0 when there is no game engine; it indexes the per-difficulty
// arrays of the settings record.
int Difficulty() {
    return gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
}

// An effect type with no named case of its own: the default branch of both involuntary-effect
// switches compares against it to start and stop immobilization.
constexpr auto kImmobilizeEffect = static_cast<CombatAttributeType>(38);

}  // namespace

// The combat manager turns the total run speed attribute into a speed. While a skill warm-up has
// changed the speeds (mWarmUpSpeed, set in SkillWarmUp), the absolute caps of the settings record
// bound it instead of CapRunSpeed.
float Character::GetRunSpeed() const {
    const float speed =
        mCombatManager->GetRunSpeed(GetTotalCharAttribute(CharAttributeType::RunSpeed));
    return mWarmUpSpeed ? CapAbsoluteRunSpeed(speed) : CapRunSpeed(speed);
}

float Character::GetAttackSpeed() const {
    const float speed = GetTotalCharAttribute(CharAttributeType::AttackSpeed);
    float base = GetTotalCharAttribute(CharAttributeType::BaseAttackSpeed);
    // With a hand state of 2 the base attack speed counts half: an attack speed of 5 and a base of
    // 10 give 5 + 5 = 10 before the combat manager and the cap.
    if (mHandState == 2)
        base *= 0.5f;
    return CapAttackSpeed(mCombatManager->GetAttackSpeed(speed + base));
}

// Spell cast speed takes the attack speed's path without a base or hand state: the total
// attribute, then the combat manager, then the cap.
float Character::GetSpellCastSpeed() const {
    return CapSpellCastSpeed(mCombatManager->ContributeSpellCastSpeed(
        GetTotalCharAttribute(CharAttributeType::SpellCastSpeed)));
}

float Character::CapAbsoluteRunSpeed(float speed) const {
    if (!gGameEngine)
        return speed;
    const LoadTable database = gGameEngine->GetDatabase();
    const auto index = static_cast<std::size_t>(Difficulty());
    // Both caps default to 0 when the array has no value, which CapSpeedToBase takes as no cap.
    return CapSpeedToBase(speed, database.GetArrayFloat("absoluteRunSpeedCapMin", index, 0.0f),
                          database.GetArrayFloat("absoluteRunSpeedCapMax", index, 0.0f),
                          CharAttributeType::RunSpeed);
}

// The caps are percentages of the character's base value of the attribute `base`: caps of 50 and
// 150 on a base of 4 clamp the speed to [2, 6].
float Character::CapSpeedToBase(float speed, float capMin, float capMax,
                                CharAttributeType base) const {
    // A cap of "nan" in the settings record is no cap, as 0 is: clamped by it, the speed
    // would be the maximum or not a number.
    if (!(capMin > 0.0f) || !(capMax > 0.0f))
        return speed;
    // The bio's base value, not the total the speed was built from.
    const float baseSpeed = mBio.GetBaseCharAttribute(base);
    return Clamp(speed, capMin * 0.01f * baseSpeed, capMax * 0.01f * baseSpeed);
}

bool Character::IsUnderAttack() const {
    return mCombatManager->GetCombatState() != CombatManager_State::NotInCombat;
}

bool Character::TakeAttack(ParametersCombat& parameters) {
    mBio.BioIsTainted();
    mPlayStats.ReceiveHit();
    // A carried aura is added before the combat manager resolves the hit, whatever that resolution
    // returns.
    if (!parameters.auraName.empty())
        AddAura(parameters.auraName, false, parameters.auraLevel);
    // Only a blow the combat manager takes names the attacker: one landing on the dying would
    // take the kill from the one who dealt it.
    if (IsAlive())
        mAttackerId = parameters.attackerId;
    return mCombatManager->TakeAttack(parameters);
}

float Character::DesignerCalculatePhysicalDamageDefense(float physical, float protection,
                                                        float absorbedProtection,
                                                        float armorBonus) const {
    const float result = mCombatManager->DesignerCalculatePhysicalDamageDefense(
        physical, protection, absorbedProtection, armorBonus);
    // Though the method is const, it tallies what the formula took off through the character the
    // combat manager points to: 100 physical reduced to 70 tallies 30 as an unknown reduction.
    mCombatManager->GetCharacter()->GetPlayStats().TallyDamageReduction(
        physical - result, PlayStatsDamageReductionType::Unknown);
    return result;
}

float Character::DesignerCalculateShieldBlockDamageReduction(float damage, float shieldDefense,
                                                             float shieldAbsorption) const {
    const float result = mCombatManager->DesignerCalculateShieldBlockDamageReduction(
        damage, shieldDefense, shieldAbsorption);
    // The same tally as the physical defense, filed as blocked: 40 damage reduced to 25 tallies
    // 15.
    mCombatManager->GetCharacter()->GetPlayStats().TallyDamageReduction(
        damage - result, PlayStatsDamageReductionType::Blocked);
    return result;
}

void Character::ApplyDamage(float damage, const PlayStatsDamageType& kind,
                            CombatAttributeType type) {
    // The combat manager's result is dropped here; ApplyCombatDamage is the form that returns it.
    mCombatManager->ApplyDamage(damage, kind, type);
}

void Character::AddDurationDamage(CombatAttributeType type, float amount, float duration) {
    GetDurationDamageManager().AddDamage(type, amount, duration);
}

// Differs from AddDurationDamage only in calling AddFixedDamage on the duration damage manager.
void Character::AddFixedDurationDamage(CombatAttributeType type, float amount, float duration) {
    GetDurationDamageManager().AddFixedDamage(type, amount, duration);
}

void Character::StartInvoluntaryEffect(CombatAttributeType type) {
    // Each of the four named effects and kImmobilizeEffect begins its own state; any other type is
    // ignored.
    switch (type) {
        case CombatAttributeType::Stun:
            BeginStun();
            break;
        case CombatAttributeType::Trap:
            BeginTrap();
            break;
        case CombatAttributeType::Freeze:
            BeginFreeze();
            break;
        case CombatAttributeType::Petrify:
            BeginPetrify();
            break;
        default:
            if (type == kImmobilizeEffect)
                BeginImmobilize();
            break;
    }
}

void Character::StopInvoluntaryEffect(CombatAttributeType type) {
    // The mirror of StartInvoluntaryEffect: the same types end their states and others are
    // ignored.
    switch (type) {
        case CombatAttributeType::Stun:
            EndStun();
            break;
        case CombatAttributeType::Trap:
            EndTrap();
            break;
        case CombatAttributeType::Freeze:
            EndFreeze();
            break;
        case CombatAttributeType::Petrify:
            EndPetrify();
            break;
        default:
            if (type == kImmobilizeEffect)
                EndImmobilize();
            break;
    }
}

bool Character::IsSkillSpeedUpdateNeeded() {
    // A one-shot read: the flag is cleared as it is returned, so a second call gives false until a
    // skill sets it again.
    const bool needed = mSkillSpeedUpdate;
    mSkillSpeedUpdate = false;
    return needed;
}

void Character::ForceSpeedUpdate() {
    // The bio is updated before the speeds are read for the animation.
    mBio.Update(*this, 0);
    if (mAnimationSet == nullptr)
        return;
    // Only a moving or attacking animation is rescaled, to the run or attack speed; other action
    // states, and a character without an animation set, keep theirs.
    if (mActionState == Character_ActionState::Move)
        mAnimationSet->AdjustAnimation(*this, GetRunSpeed());
    else if (mActionState == Character_ActionState::Attack)
        mAnimationSet->AdjustAnimation(*this, GetAttackSpeed());
}

// The combat manager's attacker is the one its damage statistics and kill credit go to. A tick
// landing on the dying, like a blow, leaves the kill with the one who dealt it.
void Character::SetCombatAttacker(std::uint32_t attacker) {
    if (IsAlive())
        mAttackerId = attacker;
    // Unlike mAttackerId, the combat manager's attacker is set whether or not the character is
    // alive.
    mCombatManager->SetAttacker(attacker);
}

// False when a filter took the whole of it: nothing was dealt, so nothing is leeched.
bool Character::ApplyCombatDamage(float damage, const PlayStatsDamageType& kind,
                                  CombatAttributeType type) {
    return mCombatManager->ApplyDamage(damage, kind, type);
}

void Character::GiveCombatBonus(const Bonus& bonus, std::uint32_t attacker) {
    mCombatManager->GiveBonus(bonus, attacker);
}

void Character::CombatExertInfluenceTaunt(float value) {
    // Only a character with a ControllerCombat can be taunted; the combat manager's current
    // attacker is passed along with the value.
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->TauntMe(value, mCombatManager->GetAttackerId());
}

void Character::CombatExertInfluenceFear(int value) {
    // As with taunting, but ScareMe takes the attacker first and the value converted to a float.
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->ScareMe(mCombatManager->GetAttackerId(), static_cast<float>(value));
}

void Character::CombatAddCooldownDamage(int ms) {
    mSkillManager->ApplyCooldownDamage(static_cast<float>(ms));
}

void Character::CombatAddLifeLeechDamage(float amount) {
    mCombatManager->ApplyLifeLeech(amount);
}

void Character::GetActiveStatusSkills(std::vector<std::string>& names) const {
    // Names are appended to the caller's vector, UI skills before temporary ones. Ids that no
    // longer resolve to a Skill, and skills neither showing an icon nor trackable for this
    // character, are left out.
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const std::uint32_t self = GetObjectId();
    for (const auto* list :
         {&mSkillManager->GetUISkillList(), &mSkillManager->GetUITempSkillList()})
        for (std::uint32_t id : *list)
            if (const Skill* skill = objects.GetObject<Skill>(id);
                skill && (skill->HasIconDisplay(self) || skill->IsTempTrackable(self)))
                names.push_back(skill->GetObjectName());
}

bool Character::StartSkill(std::uint32_t skillId, std::uint32_t targetId, const WorldVec3& point,
                           int seed) {
    // The bio is marked before the skill manager starts the skill, as TakeAttack does before an
    // attack.
    mBio.BioIsTainted();
    return mSkillManager->StartSkill(skillId, targetId, point, seed);
}

void Character::ActivateSkill(std::uint32_t reference, const Name& event, std::uint32_t targetId,
                              const WorldVec3& point) {
    // The reference is turned into a skill id; if that id is not a SkillActivated object, nothing
    // is activated.
    const std::uint32_t skillId = mSkillManager->GetSkillIdFromReference(reference);
    if (auto* skill = Singleton<ObjectManager>::Get().GetObject<SkillActivated>(skillId))
        skill->ActivateNow(*this, event, targetId, point);
}

// The skill manager reports whether the warm-up changed speed. Ending clears mWarmUpSpeed only if
// it was set, starting sets it only on a change, and either switch recomputes the speeds so
// GetRunSpeed applies the matching cap.
void Character::SkillWarmUp(std::uint32_t skillId, bool ending) {
    const bool speedChange = mSkillManager->SkillWarmUp(skillId, ending);
    if (ending && mWarmUpSpeed) {
        mWarmUpSpeed = false;
        ForceSpeedUpdate();
    } else if (!ending && speedChange) {
        mWarmUpSpeed = true;
        ForceSpeedUpdate();
    }
}

void Character::CancelSkillAction(std::uint32_t skillId) {
    mSkillManager->CancelSkillAction(skillId);
}

}  // namespace GAME
