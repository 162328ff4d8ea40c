/*
 * A weapon-pool skill that builds a charge from its pooled hits and, once the charge reaches the
 * level's maximum, turns its next swing into a finale of its own. WPAttackCallback spends mana and
 * cooldown on each pooled hit. Where Services() is present it also raises mChargeLevel, publishes
 * it and restarts mChargeTimer. Update counts that timer down, and Discharge drops the whole
 * charge when it runs out. StartAction, SwipeAction and HitAction each ask IsFullyCharged, then
 * either defer to the pooled base or play the finale, whose executed hit discharges.
 * ReceiveActiveUpdate swaps the charge aura to match the received subLevel.
 */
#include "Game/characters/Character.h"
#include "Game/characters/anim/AnimationSetType.h"
#include "Game/skills/pool/Skill_WeaponPool.h"
#include "Game/skills/profile/SkillProfile.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_WeaponPool_ChargedFinale, SkillActivatedWeaponPool)

Skill_WeaponPool_ChargedFinale::Skill_WeaponPool_ChargedFinale() {
    SetTypeText("^bCharging Weapon Attack with Finale");
    SetPrimary(true);
    SetSecondary(true);
    SetUseDefaultWhenUnavailable(true, true);
    // The pooled swings stay plain: the finale is the skill's own.
    SetWpUsesParentResources(false);
}

// The tracked total is the maximum charge count at the current level, not a time, and the argument
// is ignored.
int Skill_WeaponPool_ChargedFinale::TrackableTotalTime(std::uint32_t) const {
    return static_cast<int>(GetSkillProfile().GetMaxChargeLevel(GetCurrentLevel()));
}

// Full is judged on the active state's subLevel, not on mChargeLevel. With no charge list in the
// record the maximum is 0, so every subLevel of 0 or more counts as full.
bool Skill_WeaponPool_ChargedFinale::IsFullyCharged() const {
    return GetActiveState().subLevel >=
           static_cast<int>(GetSkillProfile().GetMaxChargeLevel(GetCurrentLevel()));
}

// Count and timer are cleared together and 0 is published. StopSkill, an expired timer and an
// executed finale all end here.
void Skill_WeaponPool_ChargedFinale::Discharge() {
    mChargeLevel = 0;
    mChargeTimer = 0;
    PublishCharge(0);
}

void Skill_WeaponPool_ChargedFinale::WPAttackCallback(Character&,
                                                      const std::vector<std::uint32_t>& targets) {
    // An empty target list costs nothing. Otherwise mana and cooldown are spent even without
    // Services(), but the charge only grows where Services() is present.
    if (targets.empty())
        return;
    NotePooledHit();
    SubtractManaCost();
    StartCooldown();
    if (!Services())
        return;
    // Capped at the largest charge of the level: a charge past it would only wait for a finale
    // it cannot make any stronger.
    if (mChargeLevel < static_cast<int>(GetSkillProfile().GetMaxChargeLevel(GetCurrentLevel())))
        ++mChargeLevel;
    PublishCharge(mChargeLevel);
    // The timer is looked up by the new charge count, not the skill level, and is in milliseconds.
    // With skillChargeDuration {2.0, 3.0}, charge 1 gets 2000 and charge 2 or more gets 3000.
    mChargeTimer = SkillProfile::SaturatedInt(
        GetSkillProfile().GetChargeDuration(static_cast<unsigned>(mChargeLevel)));
}

void Skill_WeaponPool_ChargedFinale::Update(Character& character, int ms) {
    SkillActivatedWeaponPool::Update(character, ms);
    // Only a held charge ticks. A timer of 2000 fed 16 ms updates reaches 0 after 125 of them, and
    // any value below 1 discharges.
    if (Services() && mChargeLevel > 0) {
        mChargeTimer -= ms;
        // The whole charge is lost at once.
        if (mChargeTimer < 1)
            Discharge();
    }
    // The UI hears of activation on every update while the received subLevel is non-zero.
    if (GetActiveState().subLevel != 0)
        NotifyUIOnActivate();
}

void Skill_WeaponPool_ChargedFinale::ReceiveActiveUpdate(Character& character,
                                                         const SkillActiveState& state,
                                                         bool fromReplica) {
    Skill::ReceiveActiveUpdate(character, state, fromReplica);
    // The charged state's mana is taken only for updates that are not from a replica and carry a
    // subLevel of 1 or more.
    if (!fromReplica && state.subLevel >= 1)
        SubtractManaCost();
    SetChargeEffect(character, state.subLevel);
}

void Skill_WeaponPool_ChargedFinale::SetChargeEffect(Character& character, int level) {
    // The old aura goes first, so at most one charge aura is held. A level of 0 or below reads as
    // 0, which the level list turns into the empty name, so no aura is added.
    if (mChargeEffect != 0)
        character.RemoveAura(mChargeEffect);
    mChargeEffect = 0;
    const std::string& name =
        GetSkillProfile().GetChargeAuraName(level > 0 ? static_cast<unsigned>(level) : 0u);
    if (!name.empty())
        mChargeEffect = character.AddAura(name, true, 0);
}

void Skill_WeaponPool_ChargedFinale::StopSkill(Character&) {
    // Without Services() stopping does nothing here. Otherwise the charge drops before the UI
    // hears of deactivation.
    if (!Services())
        return;
    Discharge();
    NotifyUIOnDeactivate();
}

// --- The swing: a pooled attack, or at full charge the finale ---

bool Skill_WeaponPool_ChargedFinale::StartAction(Character& character, std::uint32_t target,
                                                 const WorldVec3& point, std::uint32_t seed) {
    // Below full charge the pooled attack is chosen as usual. At full charge the pooled choice is
    // cleared and the skill's special animation is tried first, falling back to the generic attack
    // animation under the skill's name. Both run at the manager's attack speed, or 1.0 without a
    // manager.
    if (!IsFullyCharged())
        return SkillActivatedWeaponPool::StartAction(character, target, point, seed);
    ClearChosenAttack();
    const float speed = HasManager() ? GetManager()->GetAttackSpeed() : 1.0f;
    if (StartSpecialAnimation(character, speed, false))
        return true;
    return StartNormalAnimation(character, static_cast<int>(AnimationSet_Type::Attack), Name(),
                                speed, 0, 0);
}

void Skill_WeaponPool_ChargedFinale::SwipeAction(Character& character, const Name& event,
                                                 std::uint32_t target, const WorldVec3& point) {
    // A finale swing only plays the skill's swipe sound at the character's position.
    if (IsFullyCharged())
        PlaySwipeSound(character.GetPosition());
    else
        SkillActivatedWeaponPool::SwipeAction(character, event, target, point);
}

void Skill_WeaponPool_ChargedFinale::HitAction(Character& character, const Name& event,
                                               std::uint32_t target, const WorldVec3& point) {
    // The charge is spent only when ExecuteWeaponHit returns true and Services() is present; a
    // finale that does not execute keeps the charge for the next swing.
    if (!IsFullyCharged()) {
        SkillActivatedWeaponPool::HitAction(character, event, target, point);
        return;
    }
    // Only the controlling machine executes; it spends the charge.
    if (ExecuteWeaponHit(character, event, target, point) && Services())
        Discharge();
}

bool Skill_WeaponPool_ChargedFinale::EndAction(Character& character) {
    return SkillActivatedWeaponPool::EndAction(character);
}

void Skill_WeaponPool_ChargedFinale::TargetResult(Character& character,
                                                  const std::vector<std::uint32_t>& targets,
                                                  const WorldCoords& origin, std::uint32_t seed,
                                                  std::uint32_t weaponId, bool melee) {
    // The melee flag alone picks the damage path; both get the same targets, origin, seed and
    // weapon.
    if (melee)
        ApplyMeleeDamage(character, targets, origin, seed, weaponId);
    else
        ApplyRangedDamage(character, targets, origin, seed, weaponId);
}

}  // namespace GAME
