// A character's vitals, life and action states, death and respawn, level and experience.
#include "Game/characters/Character.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Engine.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/physics/PhysicsEngine.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/characters/CharacterEvents.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/anim/AnimationSet.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/core/players/Bonus.h"
#include "Game/rules/death/DeathManager.h"
#include "Game/rules/death/DeathRemovals.h"
#include "Game/rules/death/DefaultDeathHandler.h"
#include "Game/rules/death/DissolveActorDeathHandler.h"
#include "Game/rules/death/FadeActorDeathHandler.h"
#include "Game/rules/death/PlayEffectDeathHandler.h"
#include "Game/rules/death/PlaySoundDeathHandler.h"
#include "Game/rules/death/SpawnActorDeathHandler.h"
#include "Game/rules/death/SpawnMyBonesDeathHandler.h"

namespace GAME {

// The default handler is always added first. At most one of dissolve, fade or play-sound follows,
// chosen by the delete behaviour string; three names lead to dissolve, and any other name adds
// none of them. The spawn-actor, bones and effect handlers are each added on their own whenever
// their field is non-empty.
void Character::BuildDeathManager() {
    mDeathManager = std::make_unique<DeathManager>(this);
    mDeathManager->AddHandler(std::make_unique<DefaultDeathHandler>(this));
    if (mDeleteBehavior == "Delete" || mDeleteBehavior == "Dissolve" ||
        mDeleteBehavior == "DissolveOnCallback")
        mDeathManager->AddHandler(std::make_unique<DissolveActorDeathHandler>(this));
    else if (mDeleteBehavior == "Fade")
        mDeathManager->AddHandler(std::make_unique<FadeActorDeathHandler>(this));
    else if (mDeleteBehavior == "PlaySound")
        mDeathManager->AddHandler(std::make_unique<PlaySoundDeathHandler>(this));
    if (!mActorToSpawnOnDeath.empty())
        mDeathManager->AddHandler(std::make_unique<SpawnActorDeathHandler>(this));
    if (!mActorToSpawnForMyBones.empty())
        mDeathManager->AddHandler(std::make_unique<SpawnMyBonesDeathHandler>(this));
    if (!mDeathEffect.empty())
        mDeathManager->AddHandler(std::make_unique<PlayEffectDeathHandler>(this));
}

// Does nothing unless a manager exists and is running. Once it reports finished, the character's
// actions are stopped before the post-processing.
void Character::UpdateDeathManager(int elapsed) {
    if (!mDeathManager || !mDeathManager->IsRunning())
        return;
    mDeathManager->Update(elapsed);
    if (mDeathManager->IsFinished()) {
        mActionHandler->Stop();
        mDeathManager->PostProcess();
    }
}

// Both are needed: inside the pre-load frustum and with rigid body data.
bool Character::ShouldDoRagDoll() const {
    return InRenderPreLoadFrustum() && HasRigidBodyData();
}

bool Character::PlayDeathAnimation() {
    return mAnimationSet &&
           mAnimationSet->PlayAnimation(*this, AnimationSet_Type::Die, Name(), 1.0f, false, 0);
}

// When already stunned nothing is replayed. A stun animation that fails to start is only logged:
// the state still becomes Stun, so ReleaseStun still ends it.
void Character::ExecuteStun() {
    if (mActionState == Character_ActionState::Stun)
        return;
    if (mAnimationSet == nullptr ||
        !mAnimationSet->PlayAnimation(*this, AnimationSet_Type::Stun, Name(), 1.0f, true, 0))
        gEngine->Log(2, "Failed to start stun animation.");
    SetActionState(Character_ActionState::Stun);
}

// A release acts only while that state still holds, so a stale release never undoes a later state.
void Character::ReleaseStun() {
    if (mActionState == Character_ActionState::Stun)
        CharacterStop();
}

// The state is set first, then the animation set is adjusted with a factor of zero.
void Character::ExecuteImmobilize() {
    if (mActionState == Character_ActionState::Immobilize)
        return;
    SetActionState(Character_ActionState::Immobilize);
    if (mAnimationSet != nullptr)
        mAnimationSet->AdjustAnimation(*this, 0.0f);
}

void Character::ReleaseImmobilize() {
    if (mActionState == Character_ActionState::Immobilize)
        CharacterStop();
}

// The flag is set even when already trapped. ReleaseTrap clears only the flag; the action state is
// left as it is.
void Character::ExecuteTrap() {
    mTrapped = true;
    if (mActionState != Character_ActionState::Trap)
        SetActionState(Character_ActionState::Trap);
}

void Character::ReleaseTrap() {
    mTrapped = false;
}

// Each Begin/End pair only forwards to the combat controller and does nothing without one.
void Character::BeginStun() {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->BeginStun();
}
void Character::EndStun() {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->EndStun();
}
void Character::BeginImmobilize() {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->BeginImmobilize();
}
void Character::EndImmobilize() {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->EndImmobilize();
}
void Character::BeginTrap() {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->BeginTrap();
}
void Character::EndTrap() {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->EndTrap();
}

// Order: combat manager, skill manager, auras cleared, controller told, dying effect spawned at
// the current coords, then CharacterIsDying, which Player overrides and extends.
void Character::ImDying() {
    mCombatManager->ImDying();
    mSkillManager->ImDead();
    mAuraManager.Clear(*this);
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->CharacterIsDying();
    if (!mDyingFxPak.empty()) {
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        if (auto* effect = objects.CreateObjectFromFile<EffectEntity>(mDyingFxPak))
            World::Get().AddEntity(effect, GetCoords(), true);
    }
    CharacterIsDying();
}

// When distress on dying is set, the distress call names the attacker; the death event carries
// this character's name and id and the attacker's id.
void Character::CharacterIsDying() {
    if (mDistressCallWhenDying)
        DoDistressCall(mAttackerId);
    GameEvent_CreatureDeath death;
    death.objectName = GetObjectName();
    death.objectId = GetObjectId();
    death.attackerId = mAttackerId;
    SendGameEvent(death, "CreatureDeath");
}

// The body leaves the physics simulation before the controller hears of the death.
void Character::ImDead() {
    mCombatManager->ImDead();
    PhysicsEngine::Get().RemoveEntityFromSimulation(this);
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->CharacterIsDead();
    CharacterHasDied();
}

void Character::UnderAttack(std::uint32_t attacker) {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->UnderAttack(attacker);
    // Each call made uses up one of the calls left and restarts the countdown from the call time.
    if (ShouldUseDistressCall()) {
        DoDistressCall(attacker);
        --mDistressCallsLeft;
        mDistressCountdown = mDistressCallTime;
    }
}

void Character::AllyAttacked(std::uint32_t a, std::uint32_t b) {
    if (auto* controller = FindController<ControllerCombat>(*this))
        controller->AllyAttacked(a, b);
}

// Teleport first, then full bio values, trap cleared, death handlers reset and any pending removal
// of this id cancelled, and only then the Respawning state and the spawn effect. StopRespawn ends
// it with Alive.
void Character::StartRespawn(const WorldCoords& coords) {
    TeleportToLocation(coords);
    mBio.ReloadValues();
    mTrapped = false;
    if (mDeathManager)
        mDeathManager->Reset();
    Singleton<DeathRemovals>::Get().Cancel(GetObjectId());
    SetLifeState(Character_LifeState::Respawning);
    StartSpawnEffect();
}

void Character::StopRespawn() {
    DetachSpawnEffect();
    SetLifeState(Character_LifeState::Alive);
}

// Any positive life up to 1 shows as 1, so a living character never reads 0: 0.3 gives 1, 0 or
// below gives 0, and 57.8 goes through SaturatedInt.
int Character::GetCurrentLifeInt() const {
    const float life = GetCurrentLife();
    if (life > 1.0f)
        return SaturatedInt(life);
    return life > 0.0f ? 1 : 0;
}

// Invincible or god: no life is lost and none is tallied.
void Character::SubtractLife(float amount, const PlayStatsDamageType& type) {
    if (mInvincible || mGod)
        return;
    mBio.SubtractLife(amount);
    mPlayStats.TallyDamageReceived(amount, type);
}

// Omnipotent: no mana is spent and none is tallied.
void Character::SubtractMana(float amount) {
    if (mOmnipotent)
        return;
    mBio.SubtractMana(amount);
    mPlayStats.UseMana(amount);
}

// The life type passed in is ignored; the gain is always tallied as Unknown.
void Character::AddLifeSlow(float amount, PlayStatsLifeType) {
    mPlayStats.GainLife(amount, PlayStatsLifeType::Unknown);
    mBio.AddLifeSlow(amount);
}

void Character::GetSkillCharAttributes(CharAttributeAccumulator& accumulator) {
    mSkillManager->GetCharAttributes(accumulator);
}

void Character::ReceiveExperience(std::uint32_t amount, bool quiet) {
    const float bonus = mBio.GetAttribute(CharAttributeType::IncreasedExperience);
    if (bonus != 0.0f) {
        // Rounded by truncating after adding 0.5. Example: bonus 25 on 100 gives 25 extra, so 125.
        // Bonus -150 on 10 gives trunc(-14.5) = -14, a total of -4, clamped to 0.
        const float extra = std::trunc(bonus * 0.01f * static_cast<float>(amount) + 0.5f);
        // A bonus below -100 % takes the whole gain, never more.
        const float total = std::max(static_cast<float>(amount) + extra, 0.0f);
        amount = SaturatedUInt32(total);
    }
    // A zero gain returns before anything, the play stats included.
    if (amount == 0)
        return;
    const std::uint32_t levelBefore = mExperience.GetLevel();
    // The level before is kept so the loop below can count every level passed.
    if (mExperience.ReceiveExperience(amount)) {
        // The new level's full life and mana at once, not at the next update of the bio: a
        // kill's experience reaches the other machines by packet, on their side of that update,
        // and the machines would part for a frame.
        mBio.ReloadValues();
        mBio.Update(*this, 0);
        mSkillManager->UpdateMasteriesAllowed(mExperience.GetLevel());
        GameEvent_CharacterId levelUp;
        levelUp.objectId = GetObjectId();
        SendGameEvent(levelUp, "PlayerLevelUp");
        if (!quiet) {
            SoundPak* sound = GetSoundPak(LevelUpSound);
            if (sound && gGameEngine && gGameEngine->GetMainPlayer() == this)
                sound->Play(GetCoords().GetPosition());
            if (!mLevelUpFx.empty())
                mFxManager.OneShotParticleEffect(mLevelUpFx, std::string());
        }
        // One gain may pass several levels: each counts towards the level reached.
        for (std::uint32_t level = levelBefore; level < mExperience.GetLevel(); ++level)
            mPlayStats.IncrementLevel();
    }
    // Tallied whether or not a level was reached, after the bonus.
    mPlayStats.GainExperience(amount);
}

// Gives the gap to the next level's threshold, quietly, or zero when already there. The gap passes
// through ReceiveExperience, so the experience bonus scales it: at +25 % a gap of 400 becomes 500.
void Character::IncrementCharLevel() {
    const std::uint32_t next = mExperience.GetNextLevelExperience();
    const std::uint32_t have = mExperience.GetExperiencePoints();
    ReceiveExperience(next > have ? next - have : 0, true);
}

// Without a game engine the reward is the raw experience points.
std::uint32_t Character::GetExperienceReward() const {
    if (!gGameEngine)
        return GetExperiencePoints();
    return gGameEngine->CalculateExperienceReward(GetCharLevel(), GetExperiencePoints());
}

// Each of these spends a point from the experience control and adds the amount it returns to the
// base attribute.
void Character::IncrementBaseStrength() {
    IncrementBaseAttribute(CharAttributeType::Strength,
                           static_cast<float>(mExperience.SpendStrengthPoint()));
}

void Character::IncrementBaseDexterity() {
    IncrementBaseAttribute(CharAttributeType::Dexterity,
                           static_cast<float>(mExperience.SpendDexterityPoint()));
}

void Character::IncrementBaseIntelligence() {
    IncrementBaseAttribute(CharAttributeType::Intelligence,
                           static_cast<float>(mExperience.SpendIntelligencePoint()));
}

void Character::IncrementBaseLife() {
    IncrementBaseLife(static_cast<int>(mExperience.SpendLifePoint()));
}

void Character::IncrementBaseMana() {
    IncrementBaseMana(static_cast<int>(mExperience.SpendManaPoint()));
}

void Character::IncrementBaseLife(int points) {
    IncrementBaseAttribute(CharAttributeType::Life, static_cast<float>(points));
}

void Character::IncrementBaseMana(int points) {
    IncrementBaseAttribute(CharAttributeType::Mana, static_cast<float>(points));
}

// Experience goes through ReceiveExperience, so the bonus attribute applies and a level-up is
// never quiet. Only skill points send an event; attribute points do not. The life gain is tallied
// with lifeType cast to the stats' type.
void Character::TakeBonus(const Bonus& bonus, bool slow, int lifeType) {
    mBio.BioIsTainted();
    // Measured before the bonus lands: what the bonus is worth to this character now.
    const float lifeGained = mBio.GetBonusLifeAmount(bonus);
    mBio.TakeBonus(bonus, slow);
    if (bonus.experience != 0)
        ReceiveExperience(bonus.experience, false);
    if (bonus.gold != 0)
        AddMoney(bonus.gold);
    if (bonus.attributePoints != 0)
        mExperience.AddModifierPoints(bonus.attributePoints);
    if (bonus.skillPoints != 0) {
        mExperience.AddSkillPoints(bonus.skillPoints);
        GameEvent_CharacterId skillUp;
        skillUp.objectId = GetObjectId();
        SendGameEvent(skillUp, "PlayerSkillUp");
    }
    if (!bonus.effectName.empty())
        mFxManager.OneShotParticleEffect(bonus.effectName, std::string());
    mPlayStats.GainLife(lifeGained, static_cast<PlayStatsLifeType>(lifeType));
}

}  // namespace GAME
