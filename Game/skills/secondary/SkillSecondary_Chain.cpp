/*
 * Lightning and bonus skills that travel from target to target, in two shapes. The chain's
 * controlling side picks targets hop by hop and sends them. TargetResult turns them into links,
 * and Grow then sends one bolt at a time, each starting from the last target reached. Each bolt
 * pauses at its target until its link is done; Arrive then runs OnArrival (a bonus or a strike)
 * and the secondary skills. After the last link, Decay releases the paused bolts one by one and
 * clears the chain. The fork picks several targets around one point, fires all its bolts at once,
 * and strikes each target as its bolt arrives. AcceptClientResult checks, for each shape, that the
 * reported targets could really be reached.
 */
#include "Game/skills/secondary/SkillSecondary_Chain.h"

#include <algorithm>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/players/Bonus.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/buffs/TargetSearch.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/world/lightning/Lightning.h"

namespace GAME {

RTTI_IMPLEMENT(SkillSecondary_ChainBonus, SkillSecondary)
RTTI_IMPLEMENT(SkillSecondary_ChainLightning, SkillSecondary)
RTTI_IMPLEMENT(SkillSecondary_ForkLightning, SkillSecondary)

namespace {

Lightning* FindBolt(std::uint32_t id) {
    // An id of 0 means no bolt, and no lookup is made.
    return id ? Singleton<ObjectManager>::Get().GetObject<Lightning>(id) : nullptr;
}

// A bolt of the profile's lightning from one point to the other, in the world; 0 when the
// profile names none (or it cannot be made).
std::uint32_t MakeBolt(const Skill& skill, const WorldVec3& from, const WorldVec3& to,
                       bool pauseAtTarget) {
    const std::string& name = skill.GetSkillProfile().GetLightningName();
    if (name.empty())
        return 0;
    auto* bolt = Singleton<ObjectManager>::Get().CreateObjectFromFile<Lightning>(name);
    if (!bolt)
        return 0;
    bolt->SetTarget(from, to);
    // The chain passes true, so its bolts wait at their targets until Decay or LetBoltsGo releases
    // them; the fork passes false.
    bolt->SetPauseAtTarget(pauseAtTarget);
    World::Get().AddEntity(bolt, WorldCoords(from.GetRegion(), Coords::FromOrigin(from.local)),
                           true);
    return bolt->GetObjectId();
}

WorldVec3 TargetPointOf(const Character& target) {
    // Aims at the target's "Target" attachment rather than its origin.
    return target.GetAttachedCoords("Target").GetPosition();
}

WorldCoords WithoutRotation(const WorldCoords& coords) {
    // Keeps the region and origin but drops any rotation.
    return WorldCoords(coords.GetRegion(), Coords::FromOrigin(coords.GetRegionCoords().origin));
}

// The strike of a bolt's arrival, from a generator seeded with the command's seed.
void StrikeOnArrival(Skill& skill, Character& caster, Character& target, std::uint32_t seed,
                     const WorldVec3& from) {
    // A fresh generator seeded with the command's seed gives the same rolls for the same seed,
    // however many strikes came before.
    RandomUniform random;
    random.Seed(seed);
    ParametersCombat parameters(random);
    skill.CollectCombatParameters(caster, &target, ParametersCombatStyle::Direct, false, 0,
                                  parameters, 0.0f);
    // Rag doll data points from the bolt's start toward the target's position.
    skill.InitRagDollData(parameters.ragDollData, from, target.GetPosition());
    target.TakeAttack(parameters);
}

// Where a base skill lands, as its secondary skills start from it: a launch or a wave's centre
// near where the caster stood, which it may have left while a projectile flew.
constexpr float kLandingReach = 2.0f * Skill::kWaveReach;

}  // namespace

// --- The chain ---

SkillSecondaryChain::~SkillSecondaryChain() {
    // Releases paused bolts so none stay hanging at their targets after the skill is gone.
    LetBoltsGo();
}

void SkillSecondaryChain::LetBoltsGo() {
    // Only unpauses the bolts; the links stay in mChain.
    for (const Link& link : mChain)
        if (Lightning* bolt = FindBolt(link.effectId))
            bolt->SetPauseAtTarget(false);
}

// A dead caster's skills stand still: kept, the chain's bolts would hang at their targets while
// it lies dead, and the rest of the chain would strike once it was back.
void SkillSecondaryChain::StopSkill(Character&) {
    LetBoltsGo();
    // Clearing the links lets the next TargetResult start a new chain.
    mChain.clear();
    mDecaying = false;
}

void SkillSecondaryChain::ActivateNow(Character& caster, std::uint32_t targetId,
                                      const std::vector<std::uint32_t>& targets,
                                      const WorldCoords& point) {
    SkillServicesBase* services = Services();
    // Only an enabled skill with services and an engine picks hops.
    if (!IsSkillEnabled() || !services || !gGameEngine)
        return;
    const std::uint32_t level = GetCurrentLevel();
    const float gap = GetSkillProfile().GetSparkGap(level);
    const float chance = GetSkillProfile().GetSparkChance(level);
    const std::uint32_t hops = GetSkillProfile().GetSparkMaxNumber(level);
    // The incoming targets and the base target are excluded, so the chain never jumps back to
    // them.
    mExcluded.assign(targets.begin(), targets.end());
    mExcluded.push_back(targetId);
    WorldVec3 current = point.GetPosition();
    mHops.clear();
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t i = 0; i < hops; ++i) {
        // Each hop gets its own roll, and a failed roll skips that hop while the loop goes on.
        // With 3 hops and a chance of 50, up to three hops are tried, each at about even odds.
        const int roll = gGameEngine->GetRandomGen().IGenerate(0, 100);
        if (!(static_cast<float>(roll) < chance))
            continue;
        // Searches around the last target reached; HopsToFriends chooses which team relation is
        // searched.
        FindTargetsInRadius(caster.GetTeam(), current, gap, mCandidates, 0, HopsToFriends());
        const std::uint32_t pick = gGameEngine->PickObject(mCandidates, mExcluded);
        const Character* next = pick ? objects.GetObject<Character>(pick) : nullptr;
        // With no valid pick, the whole chain stops here, even if hops remain.
        if (!next)
            break;
        mExcluded.push_back(pick);
        mHops.push_back(pick);
        current = next->GetPosition();
    }
    // A message is sent only when at least one hop was found.
    if (!mHops.empty())
        services->SendTargetResult(GetObjectId(), mHops, WithoutRotation(point),
                                   gGameEngine->GetRandomSeed(), 0, false);
}

bool SkillSecondaryChain::AcceptClientResult(const Character& caster,
                                             const std::vector<std::uint32_t>& targets,
                                             const WorldCoords& origin) const {
    const std::uint32_t level = GetCurrentLevel();
    // More targets than the level's spark maximum are rejected outright.
    if (targets.size() > GetSkillProfile().GetSparkMaxNumber(level))
        return false;
    const WorldVec3 start = origin.GetPosition();
    // Written as a negated <= so that a NaN distance is rejected too.
    if (!(caster.GetPosition().DistanceTo(start) <= kLandingReach))
        return false;
    // Each hop leaves from the last foe reached: the n-th lies within n hops of the start.
    const float gap = std::max(GetSkillProfile().GetSparkGap(level), 0.0f);
    auto& objects = Singleton<ObjectManager>::Get();
    float reach = kClientLeeway;
    // Each target's reach adds another gap, plus the extents of every resolved target up to and
    // including it. With gap 4 and extents 1, the first target may lie within leeway plus 5 of the
    // start, and the second within leeway plus 10. An unresolved id still adds its gap.
    for (std::uint32_t id : targets) {
        reach += gap;
        const Character* target = objects.GetObject<Character>(id);
        if (!target)
            continue;
        reach += target->GetExtents();
        if (!(target->GetPosition().DistanceTo(start) <= reach))
            return false;
    }
    return true;
}

void SkillSecondaryChain::TargetResult(Character& caster, const std::vector<std::uint32_t>& targets,
                                       const WorldCoords& origin, std::uint32_t seed, std::uint32_t,
                                       bool) {
    // One chain at a time: a new one starts only when the last has gone.
    if (!mChain.empty())
        return;
    // Grow starts the first bolt from here.
    mStart = origin.GetPosition();
    for (std::uint32_t id : targets)
        mChain.push_back(Link{0, id, false, {}, {}});
    mDecaying = false;
    mSeed = seed;
    // Growing at once lets the first bolt leave in the same call.
    Grow(caster);
}

void SkillSecondaryChain::Update(Character& caster, int ms) {
    SkillSecondary::Update(caster, ms);
    // A chain is either decaying or growing, never both in one update.
    if (mDecaying)
        Decay();
    else if (!mChain.empty())
        Grow(caster);
}

// Walks the links in order, and done links only move the start point forward. The first link not
// done either waits on its bolt or launches one, then the function returns, so at most one bolt is
// in flight.
void SkillSecondaryChain::Grow(Character& caster) {
    WorldVec3 previous = mStart;
    auto& objects = Singleton<ObjectManager>::Get();
    for (Link& link : mChain) {
        if (link.done) {
            previous = link.targetPoint;
            continue;
        }
        if (link.effectId != 0) {
            const Lightning* bolt = FindBolt(link.effectId);
            // A bolt that can no longer be found counts as arrived.
            if (!bolt || bolt->HasReachedTarget()) {
                link.done = true;
                Arrive(caster, link);
            }
            return;
        }
        Character* target = objects.GetObject<Character>(link.targetId);
        if (!target) {
            // Gone before the bolt left: the next one leaves from where this chain stands.
            link.done = true;
            continue;
        }
        link.targetPoint = TargetPointOf(*target);
        link.startPoint = previous;
        // The new bolt is paused at its target, and it stays there until Decay releases it.
        link.effectId = MakeBolt(*this, previous, link.targetPoint, true);
        PlayHitSound(previous);
        // Without a bolt to wait for, the target is reached at once.
        if (link.effectId == 0) {
            link.done = true;
            Arrive(caster, link);
        }
        return;
    }
    // Reached only when every link is done.
    mDecaying = true;
}

void SkillSecondaryChain::Arrive(Character& caster, Link& link) {
    // The effect plays even when the target has gone, but OnArrival runs only for a live target.
    CreateTargetFx(link.targetPoint);
    if (Character* target = Singleton<ObjectManager>::Get().GetObject<Character>(link.targetId))
        OnArrival(caster, *target, link);
    // The secondary skills run for every link, with an empty target list and the link's target
    // point.
    ActivateSecondarySkills(
        caster, link.targetId, mNoTargets,
        WorldCoords(link.targetPoint.GetRegion(), Coords::FromOrigin(link.targetPoint.local)));
}

void SkillSecondaryChain::Decay() {
    // The first link whose bolt is still found is released, and Decay returns until a later update
    // no longer finds that bolt. Links with no bolt have their id zeroed and are passed over. Only
    // when no bolt is found does the chain clear, so a new one can start.
    for (Link& link : mChain) {
        if (Lightning* bolt = FindBolt(link.effectId)) {
            bolt->SetPauseAtTarget(false);
            return;
        }
        link.effectId = 0;
    }
    mChain.clear();
    mDecaying = false;
}

SkillSecondary_ChainBonus::SkillSecondary_ChainBonus() {
    SetTypeText("^bSecondary Skill Chain Bonus");
}

void SkillSecondary_ChainBonus::OnArrival(Character&, Character& target, const Link&) {
    // Same bonus as the Bonus kind: life and mana at the current level, plus the profile's effect
    // name.
    const std::uint32_t level = GetCurrentLevel();
    Bonus bonus;
    bonus.lifePoints = GetSkillProfile().GetLifeBonus(level);
    bonus.manaPoints = GetSkillProfile().GetManaBonus(level);
    bonus.effectName = GetSkillProfile().GetBonusEffectName();
    target.TakeBonus(bonus, false, 0);
}

SkillSecondary_ChainLightning::SkillSecondary_ChainLightning() {
    SetTypeText("^bSecondary Skill Chain Lightning");
}

void SkillSecondary_ChainLightning::OnArrival(Character& caster, Character& target,
                                              const Link& link) {
    // The strike's rag doll runs from the link's start point.
    StrikeOnArrival(*this, caster, target, GetSeed(), link.startPoint);
}

// --- The fork ---

SkillSecondary_ForkLightning::SkillSecondary_ForkLightning() {
    SetTypeText("^bSecondary Skill Fork Lightning");
}

void SkillSecondary_ForkLightning::ActivateNow(Character& caster, std::uint32_t targetId,
                                               const std::vector<std::uint32_t>& targets,
                                               const WorldCoords& point) {
    SkillServicesBase* services = Services();
    // Only an enabled skill with services and an engine can fork.
    if (!IsSkillEnabled() || !services || !gGameEngine)
        return;
    const std::uint32_t level = GetCurrentLevel();
    // One roll decides the whole fork; a failed roll sends nothing.
    const int roll = gGameEngine->GetRandomGen().IGenerate(0, 100);
    if (!(static_cast<float>(roll) < GetSkillProfile().GetSparkChance(level)))
        return;
    // Searches once around the point, always with the friends flag false.
    FindTargetsInRadius(caster.GetTeam(), point.GetPosition(), GetSkillProfile().GetSparkGap(level),
                        mCandidates, 0, false);
    mExcluded.assign(targets.begin(), targets.end());
    mExcluded.push_back(targetId);
    mPicked.clear();
    auto& objects = Singleton<ObjectManager>::Get();
    // Picks up to the spark maximum of distinct targets, and stops at the first pick that is 0 or
    // does not resolve.
    for (std::uint32_t i = 0; i < GetSkillProfile().GetSparkMaxNumber(level); ++i) {
        const std::uint32_t pick = gGameEngine->PickObject(mCandidates, mExcluded);
        if (!pick || !objects.GetObject<Character>(pick))
            break;
        mExcluded.push_back(pick);
        mPicked.push_back(pick);
    }
    if (!mPicked.empty())
        services->SendTargetResult(GetObjectId(), mPicked, WithoutRotation(point),
                                   gGameEngine->GetRandomSeed(), 0, false);
}

bool SkillSecondary_ForkLightning::AcceptClientResult(const Character& caster,
                                                      const std::vector<std::uint32_t>& targets,
                                                      const WorldCoords& origin) const {
    const std::uint32_t level = GetCurrentLevel();
    // Targets must not outnumber the spark maximum and must lie around the origin within the spark
    // gap. The origin itself must lie within kLandingReach.
    return targets.size() <= GetSkillProfile().GetSparkMaxNumber(level) &&
           AroundPlaceWithinReach(caster, targets, origin, kLandingReach,
                                  GetSkillProfile().GetSparkGap(level));
}

void SkillSecondary_ForkLightning::TargetResult(Character&,
                                                const std::vector<std::uint32_t>& targets,
                                                const WorldCoords& origin, std::uint32_t seed,
                                                std::uint32_t, bool) {
    mSeed = seed;
    // New forks are appended, so forks still in flight from an earlier result are kept.
    auto& objects = Singleton<ObjectManager>::Get();
    for (std::uint32_t id : targets)
        if (const Character* target = objects.GetObject<Character>(id))
            mForks.push_back(Fork{0, id, TargetPointOf(*target), origin.GetPosition()});
    PlayHitSound(origin.GetPosition());
    for (Fork& fork : mForks)
        if (fork.effectId == 0)
            fork.effectId = MakeBolt(*this, fork.startPoint, fork.endPoint, false);
}

void SkillSecondary_ForkLightning::Update(Character& caster, int ms) {
    SkillSecondary::Update(caster, ms);
    if (mForks.empty())
        return;
    auto& objects = Singleton<ObjectManager>::Get();
    // A fork is removed once its bolt reaches the target or can no longer be found; a fork with no
    // bolt strikes on its first update. The effect plays at the end point, and the strike hits
    // only a live target.
    std::erase_if(mForks, [&](const Fork& fork) {
        const Lightning* bolt = FindBolt(fork.effectId);
        if (bolt && !bolt->HasReachedTarget())
            return false;
        CreateTargetFx(fork.endPoint);
        if (Character* target = objects.GetObject<Character>(fork.targetId))
            StrikeOnArrival(*this, caster, *target, mSeed, fork.startPoint);
        return true;
    });
}

void SkillSecondary_ForkLightning::StopSkill(Character&) {
    // A caster's skills stand still while it lies dead: kept, its forks would strike once it
    // was back.
    mForks.clear();
}

}  // namespace GAME
