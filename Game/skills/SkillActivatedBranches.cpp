/*
 * Runs the action hooks of the activated skill kinds: weapon attacks, spells, self buffs, friend
 * buffs and a weapon pool that hands its work to one drawn attack. The weapon and cast kinds start
 * a special animation first, else their own normal animation, at the manager's attack or cast
 * speed (1 without a manager). SwipeAction plays sounds and, for weapons, switches on hand trails,
 * and GetValidTarget picks the targeting rule of each kind. The pool keeps the id of the attack
 * drawn in StartAction in mChosenAttack and routes swipe, hit, end and sound calls to that attack
 * until the next StartAction. Self buffs also charge mana, cooldown and per-second life and mana
 * upkeep.
 */
#include <algorithm>
#include <cmath>

#include "Engine/sys/RandomUniform.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/characters/anim/AnimationSetType.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/SkillKinds.h"
#include "Game/skills/SkillUpdate.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"

namespace GAME {

RTTI_IMPLEMENT(SkillActivatedWeaponPool, SkillActivated)

namespace {

// Id 0 gives null without asking the object manager.
Weapon* FindWeapon(std::uint32_t id) {
    return id ? Singleton<ObjectManager>::Get().GetObject<Weapon>(id) : nullptr;
}

// A match also needs the found name to be non-empty, so an empty event never matches a text whose
// name comes back empty.
bool IsEvent(const Name& event, const char* text) {
    return event == Name::Find(text) && !Name::Find(text).IsEmpty();
}

// Special animation, else the branch's own, at the given speed.
bool StartCast(Skill& skill, Character& character, AnimationSet_Type type, float speed) {
    // A disabled skill starts nothing and reports failure, before any animation is tried.
    if (!skill.IsSkillEnabled())
        return false;
    if (skill.StartSpecialAnimation(character, speed, false))
        return true;
    return skill.StartNormalAnimation(character, static_cast<int>(type), Name(), speed, 0, 0);
}

float SpellCastSpeed(const Skill& skill) {
    return skill.HasManager() ? skill.GetManager()->GetSpellCastSpeed() : 1.0f;
}

}  // namespace

// --- Weapon attacks ---

void SkillActivatedWeapon::Update(Character&, int ms) {
    UpdateAsWeapon(ms);
}

// Read from the profile's modifier data at the current level each call, so it follows level
// changes at once.
float SkillActivatedWeapon::GetRunSpeedAcceleration() const {
    return GetSkillProfile().GetSkillModifierData(GetCurrentLevel()).speedAcceleration;
}

// Picks a straight attack or a 90-degree turning attack from where the aim lies relative to the
// character's facing (its region z axis). A target straight ahead gives an angle of 0 and Attack;
// a target directly to one side gives about 90 degrees and a turn animation.
AnimationSet_Type SkillActivatedWeapon::ChooseAttackAnimation(Character& character,
                                                              std::uint32_t target,
                                                              const WorldVec3& point) {
    // Non-players always use the plain attack, whatever the aim.
    if (!character.IsA<Player>())
        return AnimationSet_Type::Attack;
    WorldVec3 aim = point;
    // A found target actor's position overrides the given point; id 0 or a missing actor keeps the
    // point.
    if (Actor* actor = target ? Singleton<ObjectManager>::Get().GetObject<Actor>(target) : nullptr)
        aim = actor->GetPosition();
    Vec3 d = character.GetPosition().VectorTo(aim);
    // The vertical part is dropped so only the heading counts. A zero-length vector stays zero:
    // its dot with z is 0, acos gives 90 degrees, and the x dot of 0 selects AttTurnLeft90.
    d.y = 0.0f;
    if (d.Length() > 0.0f)
        d = d.Unit();
    const Coords& coords = character.GetCoords().GetRegionCoords();
    // The clamp keeps acos inside its domain when rounding pushes the dot product just past 1 or
    // -1.
    const float angle = std::acos(std::clamp(d.Dot(coords.zAxis), -1.0f, 1.0f));
    // 45 degrees in radians: anything within 45 degrees of facing on either side counts as ahead.
    if (angle < 45.0f * 0.017453292f)
        return AnimationSet_Type::Attack;
    // Only the turning attacks ask the character to rotate towards the target.
    character.RotateTowardsTarget(true);
    // A negative x component selects the right turn; zero or positive selects the left turn.
    return d.Dot(coords.xAxis) < 0.0f ? AnimationSet_Type::AttTurnRight90
                                      : AnimationSet_Type::AttTurnLeft90;
}

bool SkillActivatedWeapon::StartAction(Character& character, std::uint32_t target,
                                       const WorldVec3& point, std::uint32_t) {
    if (!IsSkillEnabled())
        return false;
    // Weapon attacks use the attack speed rather than the spell cast speed used by StartCast.
    const float speed = HasManager() ? GetManager()->GetAttackSpeed() : 1.0f;
    if (StartSpecialAnimation(character, speed, false))
        return true;
    const AnimationSet_Type type = ChooseAttackAnimation(character, target, point);
    return StartNormalAnimation(character, static_cast<int>(type), Name(), speed, 0, 0);
}

void SkillActivatedWeapon::SwipeAction(Character& character, const Name& event, std::uint32_t,
                                       const WorldVec3&) {
    PlayWeaponSwipeSound(character, event);
    PlaySwipeSound(character.GetPosition());
    if (!HasManager())
        return;
    // SwipeBoth lights both hands, SwipeRight or SwipeLeft one hand; any other event only plays
    // the sounds above. A hand whose weapon id is 0 or not found is skipped.
    const bool both = IsEvent(event, "SwipeBoth");
    if (both || IsEvent(event, "SwipeRight"))
        if (Weapon* weapon = FindWeapon(GetManager()->GetRightHandWeapon()))
            weapon->EnableWeaponTrail();
    if (both || IsEvent(event, "SwipeLeft"))
        if (Weapon* weapon = FindWeapon(GetManager()->GetLeftHandWeapon()))
            weapon->EnableWeaponTrail();
}

bool SkillActivatedWeapon::EndAction(Character& character) {
    // Skill::Cancel switches the trails of both hands off.
    Skill::Cancel(character);
    // Always reports the end as handled.
    return true;
}

bool SkillActivatedWeapon::GetValidTarget(const Character& caster, std::uint32_t& target,
                                          const WorldVec3& point, bool flag, float radius) {
    // A ranged weapon uses the ranged rule; melee passes the profile's warm-up allowance, where
    // the pool's version passes false.
    if (HoldsRangedWeapon())
        return GetValidRangedTarget(caster, target, point, flag, radius);
    return GetValidMeleeTarget(caster, target, point, flag, radius,
                               GetSkillProfile().AllowsWarmUp());
}

// --- Spells ---

SkillActivatedSpell::~SkillActivatedSpell() = default;

bool SkillActivatedSpell::StartAction(Character& character, std::uint32_t, const WorldVec3&,
                                      std::uint32_t) {
    return StartCast(*this, character, AnimationSet_Type::SpellCast, SpellCastSpeed(*this));
}

void SkillActivatedSpell::SwipeAction(Character& character, const Name&, std::uint32_t,
                                      const WorldVec3&) {
    PlaySwipeSound(character.GetPosition());
}

bool SkillActivatedSpell::GetValidTarget(const Character& caster, std::uint32_t& target,
                                         const WorldVec3& point, bool flag, float radius) {
    // Ground-only projectiles and skill type 1 clear the target id and always succeed, so they aim
    // at the point alone.
    if (GetSkillProfile().GetProjectileTargetGroundOnly() || GetSkillType() == 1) {
        target = 0;
        return true;
    }
    return GetValidRangedTarget(caster, target, point, flag, radius);
}

void SkillActivatedSpell::TargetResult(Character& character,
                                       const std::vector<std::uint32_t>& targets,
                                       const WorldCoords& origin, std::uint32_t seed,
                                       std::uint32_t weaponId, bool) {
    // An empty target list applies no damage and starts no secondary skills.
    if (targets.empty())
        return;
    const bool allDamages = GetSkillProfile().ProjectileUsesAllDamages();
    // With all damages used and no weapon, the spell's own object id stands as the item, e.g.
    // weaponId 0 gives GetObjectId(); a non-zero weaponId is always passed through.
    const std::uint32_t itemId = allDamages && weaponId == 0 ? GetObjectId() : weaponId;
    ApplyDamageToTargets(character, targets, origin, seed, ParametersCombatStyle::Projectile,
                         allDamages, itemId, 0.0f, false);
    // Secondary skills run after the damage, with the same targets and origin.
    ActivateSecondarySkills(character, 0, targets, origin);
}

void SkillActivatedSpell::PreLoad(bool now) {
    Skill::PreLoad(now);
    // Forwarded only when PreLoadResources created a spell object.
    if (Object* object = mSpellObject.Get())
        object->PreLoad(now);
}

void SkillActivatedSpell::PreLoadResources() {
    // Reset first so that an empty projectile name leaves no object, rather than the one from an
    // earlier level.
    mSpellObject.Reset();
    const std::string& name = GetProjectileName();
    if (!name.empty())
        mSpellObject.Reset(Singleton<ObjectManager>::Get().CreateObjectFromFile(name));
}

// --- Buffs on the user ---

bool SkillActivatedBuffSelf::StartAction(Character& character, std::uint32_t, const WorldVec3&,
                                         std::uint32_t) {
    return StartCast(*this, character, AnimationSet_Type::BuffSelf, SpellCastSpeed(*this));
}

void SkillActivatedBuffSelf::SwipeAction(Character& character, const Name&, std::uint32_t,
                                         const WorldVec3&) {
    PlaySwipeSound(character.GetPosition());
}

bool SkillActivatedBuffSelf::GetValidTarget(const Character& caster, std::uint32_t& target,
                                            const WorldVec3&, bool, float) {
    // Always the caster itself, whatever point or radius came in.
    target = caster.GetObjectId();
    return true;
}

void SkillActivatedBuffSelf::DispellSelfBuff(Character& character) {
    // Buffs with the not-dispel setting ignore the dispel entirely.
    if (GetSkillProfile().GetNotDispelSetting())
        return;
    // A dispel runs on every machine (inside a target result) but only the controlling one
    // stops the buff, at once there and a step later elsewhere: off here too, so that the
    // dispel's hit meets the same self buffs everywhere.
    if (!Services() && GetActiveState().active)
        StopAheadOfWord(character);
    // The skill is stopped in every case that reaches here, whether or not the early stop above
    // ran.
    StopSkill(character);
}

void SkillActivatedBuffSelf::StopAheadOfWord(Character& character) {
    // Applies an all-default active state immediately (the true argument), which switches the buff
    // off here without waiting for a remote update.
    ReceiveActiveUpdate(character, SkillActiveState(), true);
}

// Mana is always paid at the start; the cooldown starts either at the start or, when
// mCooldownAtEnd is set, at the call with starting false.
void SkillActivatedBuffSelf::ApplyCost(bool starting) {
    if (starting) {
        SubtractManaCost();
        if (!mCooldownAtEnd)
            StartCooldown();
    } else if (mCooldownAtEnd) {
        StartCooldown();
    }
}

void SkillActivatedBuffSelf::ApplyActiveCosts(Character& character, int ms) {
    if (!HasManager())
        return;
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    // Costs are per second, scaled by the step: e.g. ms 500 and activeLifeCost 10 give 0.5 s and a
    // cost of 5.
    const float seconds = static_cast<float>(ms) * 0.001f;
    if (data.activeLifeCost != 0.0f) {
        const float cost = seconds * data.activeLifeCost;
        const float life = character.GetCurrentLife();
        // Life is only taken when the cost is below current life and life is above 1, so the
        // upkeep alone never drops life to zero and never stops the skill.
        if (cost < life && life > 1.0f)
            GetManager()->SubtractLife(cost,
                                       PlayStatsDamageType{6, static_cast<CombatAttributeType>(0)});
    }
    if (data.activeManaCost != 0.0f) {
        // Mana is taken in full even if it drives mana negative; the skill then stops once mana is
        // at or below 0.
        GetManager()->SubtractMana(seconds * data.activeManaCost);
        if (GetManager()->GetCurrentMana() <= 0.0f)
            StopSkill(character);
    }
}

// --- Buffs on a friend ---

bool SkillActivatedBuffOther::StartAction(Character& character, std::uint32_t, const WorldVec3&,
                                          std::uint32_t) {
    return StartCast(*this, character, AnimationSet_Type::BuffOther, SpellCastSpeed(*this));
}

void SkillActivatedBuffOther::SwipeAction(Character& character, const Name&, std::uint32_t,
                                          const WorldVec3&) {
    PlaySwipeSound(character.GetPosition());
}

bool SkillActivatedBuffOther::GetValidTarget(const Character& caster, std::uint32_t& target,
                                             const WorldVec3& point, bool flag, float radius) {
    // Friend buffs hand targeting to the friendly-target rule with the caller's flag and radius.
    return GetValidFriendTarget(caster, target, point, flag, radius);
}

// --- The weapon pool ---

SkillActivated* SkillActivatedWeaponPool::ChosenAttack() const {
    // Looked up on every call rather than cached as a pointer; id 0 or a missing object gives
    // null.
    return mChosenAttack ? Singleton<ObjectManager>::Get().GetObject<Skill_WPAttack>(mChosenAttack)
                         : nullptr;
}

SkillServicesBase* SkillActivatedWeaponPool::Services() const {
    return HasManager() ? GetManager()->GetSkillServices() : nullptr;
}

// The charge travels as the sub level of an active state with both flags false; without services
// nothing is sent.
void SkillActivatedWeaponPool::PublishCharge(int charge) {
    if (SkillServicesBase* services = Services())
        services->SendSkillActiveUpdate(GetObjectId(), SkillActiveState(charge, false, false));
}

// Returns null when the charge is accepted and an error text otherwise. Example with current 2, 3
// pooled hits and 1 answered: charge 3 counts a hit (answered 2); charge 2 also counts one; charge
// 1 is accepted for free; charge 4 skips a step and is refused.
const char* SkillActivatedWeaponPool::TakeClientCharge(int charge) {
    const int current = GetActiveState().subLevel;
    // A hit is earned while fewer hits have been answered than pooled.
    const bool earned = mHitsAnswered < mPooledHits;
    // A fall costs nothing; the same charge again is a hit at the top.
    if (charge <= current) {
        if (earned && charge == current && charge > 0)
            ++mHitsAnswered;
        return nullptr;
    }
    // A rise of more than one step, or any rise without an earned hit, is refused and counts
    // nothing.
    if (charge > current + 1 || !earned)
        return "a charge no pooled hit earned";
    ++mHitsAnswered;
    return nullptr;
}

void SkillActivatedWeaponPool::Update(Character& character, int ms) {
    // The base update runs first, then the weapon range is followed.
    Skill::Update(character, ms);
    FollowWeaponRange();
}

bool SkillActivatedWeaponPool::StartAction(Character& character, std::uint32_t target,
                                           const WorldVec3& point, std::uint32_t seed) {
    if (!HasManager())
        return false;
    // Drawn from the use's seed, so every machine picks the same attack.
    RandomUniform random;
    random.Seed(seed);
    // The manager draws from the seeded generator; the returned id is kept even when no attack
    // object is found for it.
    mChosenAttack = GetManager()->SelectWeaponPoolSkill(random);
    auto* attack = static_cast<Skill_WPAttack*>(ChosenAttack());
    // With no attack found, nothing starts and the use fails.
    if (!attack)
        return false;
    // The parent id is set before the attack starts, so the attack can refer back to the pool
    // during its own StartAction.
    attack->SetParentSkillId(GetObjectId());
    return attack->StartAction(character, target, point, seed);
}

void SkillActivatedWeaponPool::SwipeAction(Character& character, const Name& event,
                                           std::uint32_t target, const WorldVec3& point) {
    if (SkillActivated* attack = ChosenAttack())
        attack->SwipeAction(character, event, target, point);
}

void SkillActivatedWeaponPool::HitAction(Character& character, const Name& event,
                                         std::uint32_t target, const WorldVec3& point) {
    if (SkillActivated* attack = ChosenAttack())
        attack->HitAction(character, event, target, point);
}

bool SkillActivatedWeaponPool::EndAction(Character& character) {
    SkillActivated* attack = ChosenAttack();
    // With no attack chosen the end counts as handled.
    return attack ? attack->EndAction(character) : true;
}

// Sounds come from the chosen attack when there is one, else from the pool's own skill.
void SkillActivatedWeaponPool::PlaySkillSound1(const WorldVec3& where) {
    if (SkillActivated* attack = ChosenAttack())
        attack->PlaySkillSound1(where);
    else
        SkillActivated::PlaySkillSound1(where);
}

void SkillActivatedWeaponPool::PlaySkillSound2(const WorldVec3& where) {
    if (SkillActivated* attack = ChosenAttack())
        attack->PlaySkillSound2(where);
    else
        SkillActivated::PlaySkillSound2(where);
}

bool SkillActivatedWeaponPool::GetValidTarget(const Character& caster, std::uint32_t& target,
                                              const WorldVec3& point, bool flag, float radius) {
    if (HoldsRangedWeapon())
        return GetValidRangedTarget(caster, target, point, flag, radius);
    // Unlike the plain weapon skill, the pool's melee rule never allows warm-up.
    return GetValidMeleeTarget(caster, target, point, flag, radius, false);
}

}  // namespace GAME
