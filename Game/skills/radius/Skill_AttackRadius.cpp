/*
 * Two radius spells. For the shock wave, ActivateNow on the deciding machine gathers the foes
 * within the radius and announces the start; ReceiveActiveUpdate charges the cost, records the
 * start in mHeard and shows the wave, Update sends each foe once the growing circle reaches it,
 * and TargetResult damages them. The lightning's ActivateNow sends the aimed foe with those around
 * the point; TargetResult shows a bolt and stores foes and seed, and Update strikes them when the
 * bolt lands or its time runs out. Both spells refuse a new cast while their strike is under way.
 */
#include "Game/skills/radius/Skill_AttackRadius.h"

#include <algorithm>
#include <span>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/skills/spell/Skill_AttackSpell.h"
#include "Game/world/effects/FxPak.h"
#include "Game/world/lightning/Lightning.h"
#include "Game/world/props/RadiusMagic.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_AttackRadius, SkillActivated)
RTTI_IMPLEMENT(Skill_AttackRadiusLightning, SkillActivated)

namespace {

// Null without a manager; ActivateNow and Update then do nothing.
SkillServicesBase* ServicesOf(const Skill& skill) {
    return skill.HasManager() ? skill.GetManager()->GetSkillServices() : nullptr;
}

std::uint32_t NewSeed() {
    // Only the low 16 bits of the engine's seed travel; 0 without an engine.
    return gGameEngine ? gGameEngine->GetRandomSeed() & 0xFFFFu : 0u;
}

float TargetRadius(const Skill& skill) {
    SkillProfile_Modifiers data;
    skill.GetSkillModifierData(data);
    return data.targetRadius;
}

WorldCoords CoordsAt(const WorldVec3& where) {
    WorldCoords coords;
    coords.SetPosition(where);
    return coords;
}

void AddFxPak(const std::string& name, const WorldVec3& where) {
    if (name.empty())
        return;
    if (FxPak* pak = Singleton<ObjectManager>::Get().CreateObjectFromFile<FxPak>(name))
        World::Get().AddEntity(pak, CoordsAt(where), true);
}

}  // namespace

// --- The shock wave ---

Skill_AttackRadius::Skill_AttackRadius() {
    SetTypeText("^bRadius Attack");
    SetPrimary(true);
    SetSecondary(true);
    SetSkillType(1);
}

void Skill_AttackRadius::ActivateNow(Character& character, const Name&, std::uint32_t target,
                                     const WorldVec3&) {
    SkillServicesBase* services = ServicesOf(*this);
    if (!services || !gGameEngine)
        return;
    // Resets the wave: elapsed time, ms per unit, the centre at the caster and the full radius;
    // the previous pending list is dropped.
    mElapsed = 0;
    mRadiusTime = SkillProfile::SaturatedInt(GetSkillProfile().GetRadiusTime(GetCurrentLevel()));
    mCentre = character.GetPosition();
    mRadius = TargetRadius(*this);
    mPending.clear();
    // Every foe within the full radius at the start becomes pending; a foe that enters later is
    // never struck.
    gGameEngine->GetTargetsInRadius(character.GetTeam(), mCentre, mRadius, mPending, 0, false);
    // The start goes out as an active update; ReceiveActiveUpdate, not this method, pays the cost
    // and shows the wave.
    services->SendSkillActiveUpdate(GetObjectId(), SkillActiveState(0, true, false));
    static_cast<void>(target);
    // Secondary skills fire once at the start for all pending foes, before any of them is struck.
    PrimaryActivateSecondarySkills(character, mPending, CoordsAt(mCentre));
}

void Skill_AttackRadius::ReceiveActiveUpdate(Character& character, const SkillActiveState& state,
                                             bool fromReplica) {
    Skill::ReceiveActiveUpdate(character, state, fromReplica);
    // Only an active update not marked as from a replica pays, restarts mHeard and shows the wave.
    if (state.active && !fromReplica) {
        SubtractManaCost();
        StartCooldown();
        PlayHitSound(character.GetPosition());
        // Every machine reads the time from the profile: only the deciding one ran ActivateNow.
        const float radius = TargetRadius(*this);
        const int radiusTime =
            SkillProfile::SaturatedInt(GetSkillProfile().GetRadiusTime(GetCurrentLevel()));
        mHeard.Hear(gEngine ? gEngine->GetGameTime() : 0, radius, radiusTime);
        CreateVisualEffect(character.GetCoords(), radius, radiusTime);
    }
    // The state is passed on again as inactive, keeping its sub-level and transition, so the skill
    // does not stay active after the start; the running wave lives in mPending instead.
    Skill::ReceiveActiveUpdate(character, SkillActiveState(state.subLevel, false, state.transition),
                               fromReplica);
}

void Skill_AttackRadius::Update(Character& character, int ms) {
    SkillActivatedSpell::Update(character, ms);
    SkillServicesBase* services = ServicesOf(*this);
    if (mPending.empty() || !services)
        return;
    mElapsed += ms;
    // Elapsed ms over ms per unit gives the front in units: at 50 ms per unit, 200 ms in it stands
    // at 4; a time of zero or less reaches the full radius at once.
    const float current =
        mRadiusTime > 0 ? static_cast<float>(mElapsed) / static_cast<float>(mRadiusTime) : mRadius;
    mReached.clear();
    auto& objects = Singleton<ObjectManager>::Get();
    // In-place compaction: foes still out of reach move down to index kept, reached ones go to
    // mReached, and ids naming no object are dropped.
    std::size_t kept = 0;
    for (std::uint32_t id : mPending) {
        const Character* foe = objects.GetObject<Character>(id);
        if (!foe)
            continue;
        if (mCentre.DistanceTo(foe->GetPosition()) <= current)
            mReached.push_back(id);
        else
            mPending[kept++] = id;
    }
    mPending.resize(kept);
    if (!mReached.empty()) {
        // Each frame's reached foes go out as one target result with a fresh seed, and since they
        // leave mPending each foe is sent at most once.
        services->ClearHitIteration();
        services->SendTargetResult(GetObjectId(), mReached, CoordsAt(mCentre), NewSeed(), 0, false);
    }
    // The wave has reached its full size: whoever it missed stays unhurt.
    if (!(current < mRadius))
        mPending.clear();
}

bool Skill_AttackRadius::AcceptClientResult(const Character& caster,
                                            const std::vector<std::uint32_t>& targets,
                                            const WorldCoords& origin) const {
    // Only the full radius is checked here, not how far the front has run; TakeClientHits adds the
    // timing.
    return AroundPlaceWithinReach(caster, targets, origin, kWaveReach, TargetRadius(*this));
}

void Skill_AttackRadius::TargetResult(Character& character,
                                      const std::vector<std::uint32_t>& targets,
                                      const WorldCoords& origin, std::uint32_t seed, std::uint32_t,
                                      bool) {
    if (targets.empty())
        return;
    ApplyDamageToTargets(character, targets, origin, seed, ParametersCombatStyle::Direct, false, 0,
                         0.0f, false);
    ActivateSecondarySkills(character, 0, targets, origin);
}

void Skill_AttackRadius::CreateVisualEffect(const WorldCoords& coords, float radius,
                                            int radiusTime) {
    const SkillProfile& profile = GetSkillProfile();
    if (!profile.GetRadiusMagicName().empty()) {
        auto* magic = Singleton<ObjectManager>::Get().CreateObjectFromFile<RadiusMagic>(
            profile.GetRadiusMagicName());
        if (magic) {
            magic->SetEffect(radius, static_cast<float>(radiusTime));
            WorldVec3 raised = coords.GetPosition();
            raised.Translate(Vec3{0.0f, 1.0f, 0.0f});
            World::Get().AddEntity(magic, CoordsAt(raised), true);
        }
    }
    AddFxPak(profile.GetRadiusEffectName(), coords.GetPosition());
}

bool Skill_AttackRadius::SetAvailability(bool ignoreMana, bool ignoreCooldown) {
    // A running wave reports CoolingDown before the base check runs, so no second wave starts over
    // the first.
    if (!mPending.empty()) {
        SetReason(SkillReason::CoolingDown);
        return false;
    }
    return SkillActivatedSpell::SetAvailability(ignoreMana, ignoreCooldown);
}

// --- The lightning strike ---

Skill_AttackRadiusLightning::Skill_AttackRadiusLightning() {
    SetTypeText("^bLightning Radius Attack");
    SetPrimary(true);
    SetSecondary(true);
    SetSkillType(0);
}

void Skill_AttackRadiusLightning::ActivateNow(Character& character, const Name&,
                                              std::uint32_t target, const WorldVec3& point) {
    SkillServicesBase* services = ServicesOf(*this);
    if (!services || !gGameEngine)
        return;
    mStrikePoint = point;
    // A list of its own: the stored targets are those the command brings back.
    std::vector<std::uint32_t>& targets = mChosen;
    targets.clear();
    // The aimed id goes first even when it is 0 for a bare point, so AcceptClientResult can read
    // it from the front.
    targets.push_back(target);
    // The primary target is left out of the search: it is struck once, not once more for
    // standing inside the radius.
    gGameEngine->GetTargetsInRadius(character.GetTeam(), mStrikePoint, TargetRadius(*this), targets,
                                    target, false);
    // The primary target's id travels in the weapon's place.
    services->SendTargetResult(GetObjectId(), targets, CoordsAt(mStrikePoint), NewSeed(), target,
                               false);
}

void Skill_AttackRadiusLightning::TargetResult(Character& character,
                                               const std::vector<std::uint32_t>& targets,
                                               const WorldCoords& origin, std::uint32_t seed,
                                               std::uint32_t weaponId, bool) {
    // The weapon id carries the aimed foe; the bolt lands on that foe's current coords when this
    // machine has it, else on the sent origin.
    mPrimaryTarget = weaponId;
    PlayHitSound(character.GetPosition());
    const Entity* primary =
        weaponId ? Singleton<ObjectManager>::Get().GetObject<Entity>(weaponId) : nullptr;
    mStrikeCoords = primary ? primary->GetCoords() : origin;
    CreateVisualEffect(mStrikeCoords);
    mTargets.assign(targets.begin(), targets.end());
    mSeed = seed;
}

bool Skill_AttackRadiusLightning::AcceptClientResult(const Character& caster,
                                                     const std::vector<std::uint32_t>& targets,
                                                     const WorldCoords& origin) const {
    // The aimed foe leads the list (0 for a bare point) and is left out of the radius search.
    if (targets.empty())
        return false;
    // Reach is the larger of the skill's range and a spell's reach, plus the client leeway; the
    // caster's extents, and the aimed foe's when it is a character here, widen the reach for the
    // point.
    const float reach = std::max(GetRange(), Skill_AttackSpell::kReach) + kClientLeeway;
    float bodies = caster.GetExtents();
    // The aimed foe, while this machine has it, stands within reach; the point may be its own.
    auto& objects = Singleton<ObjectManager>::Get();
    // An aimed foe this machine does not know skips the range check; only the radius check on the
    // rest, after subspan(1) drops the front, then applies.
    if (targets.front() != 0 && objects.GetObject<Entity>(targets.front())) {
        if (!IsTargetInRange(caster, targets.front(), reach))
            return false;
        if (const auto* aimed = objects.GetObject<Character>(targets.front()))
            bodies += aimed->GetExtents();
    }
    return AroundPlaceWithinReach(caster, std::span(targets).subspan(1), origin, reach + bodies,
                                  TargetRadius(*this));
}

void Skill_AttackRadiusLightning::CreateVisualEffect(const WorldCoords& coords) {
    const std::string& name = GetSkillProfile().GetLightningName();
    if (name.empty())
        return;
    auto* bolt = Singleton<ObjectManager>::Get().CreateObjectFromFile<Lightning>(name);
    if (!bolt)
        return;
    mBolt = bolt->GetObjectId();
    bolt->SetTarget(coords.GetPosition(), coords.GetPosition());
    World::Get().AddEntity(bolt, coords, true);
    mFlightLeft = kMaxFlightMs;
}

void Skill_AttackRadiusLightning::Update(Character& character, int ms) {
    SkillActivatedSpell::Update(character, ms);
    if (mBolt != 0) {
        // A bolt whose object is gone lands at once; otherwise it lands when it reaches its target
        // or kMaxFlightMs runs out.
        if (const auto* bolt = Singleton<ObjectManager>::Get().GetObject<Lightning>(mBolt)) {
            mFlightLeft -= ms;
            if (!bolt->HasReachedTarget() && mFlightLeft > 0)
                return;
        }
        OnLightningComplete(character);
    } else if (!mTargets.empty()) {
        OnLightningComplete(character);
    }
}

void Skill_AttackRadiusLightning::OnLightningComplete(Character& character) {
    mBolt = 0;
    CreateTargetFx(mStrikeCoords.GetPosition());
    CameraShake();
    if (mTargets.empty())
        return;
    ApplyDamageToTargets(character, mTargets, mStrikeCoords, mSeed, ParametersCombatStyle::Direct,
                         false, 0, 0.0f, false);
    ActivateSecondarySkills(character, mPrimaryTarget, mTargets, mStrikeCoords);
    // Clearing mTargets, with mBolt already zero, ends IsStriking and lets the skill be cast
    // again.
    mTargets.clear();
}

bool Skill_AttackRadiusLightning::SetAvailability(bool ignoreMana, bool ignoreCooldown) {
    // The base result is computed first, but while a bolt flies or foes wait the reason becomes
    // CoolingDown and the skill is unavailable.
    const bool available = SkillActivatedSpell::SetAvailability(ignoreMana, ignoreCooldown);
    if (!IsStriking())
        return available;
    SetReason(SkillReason::CoolingDown);
    return false;
}

}  // namespace GAME
