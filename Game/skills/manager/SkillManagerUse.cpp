// Skill use through the manager: starting a skill, the animation events of its use, the results
// of the skill commands, and the character-wide effects that several skills share.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/sys/RandomUniform.h"
#include "Engine/text/Name.h"
#include "Engine/world/Math.h"
#include "Game/characters/Character.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/skills/SkillActivated.h"
#include "Game/skills/SkillKinds.h"
#include "Game/skills/buffs/SkillBuff.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/secondary/SkillSecondary_Chain.h"
#include "Game/world/effects/CharFxPak.h"
#include "Game/world/props/Prop.h"

namespace GAME {

namespace {

// clang-format off
// The animation events a skill's animation sends, with what each does.
#define GAME_SKILL_ANIMATION_EVENTS(X) \
    X(End, "End") \
    X(Swipe, "Swipe") \
    X(SwipeRight, "SwipeRight") \
    X(SwipeLeft, "SwipeLeft") \
    X(SwipeBoth, "SwipeBoth") \
    X(SkillSound1, "SkillSound1") \
    X(SkillSound2, "SkillSound2") \
    X(SkillPropAdd, "SkillPropAdd") \
    X(SkillPropHide, "SkillPropHide") \
    X(SkillPropRemove, "SkillPropRemove") \
    X(SkillProp1Add, "SkillProp1Add") \
    X(SkillProp1Hide, "SkillProp1Hide") \
    X(SkillProp1Remove, "SkillProp1Remove") \
    X(SkillProp2Add, "SkillProp2Add") \
    X(SkillProp2Hide, "SkillProp2Hide") \
    X(SkillProp2Remove, "SkillProp2Remove") \
    X(PS1Start, "PS1Start") \
    X(PS1End, "PS1End") \
    X(PS2Start, "PS2Start") \
    X(PS2End, "PS2End") \
    X(PS3Start, "PS3Start") \
    X(PS3End, "PS3End") \
    X(Hit, "Hit") \
    X(RightHandHit, "RightHandHit") \
    X(LeftHandHit, "LeftHandHit") \
    X(FootHit, "FootHit") \
    X(SpecialHit01, "SpecialHit01") \
    X(SpecialHit02, "SpecialHit02") \
    X(SpecialHit03, "SpecialHit03") \
    X(SpecialHit04, "SpecialHit04")
// clang-format on

enum class SkillAnimationEvent : std::size_t {
// Each X entry becomes one enumerator in list order, so an enumerator's value is its index in the
// names array. IsHitEvent depends on the hit events being the last ones before Count.
#define GAME_SKILL_ANIMATION_EVENT_ID(Id, Text) Id,
    GAME_SKILL_ANIMATION_EVENTS(GAME_SKILL_ANIMATION_EVENT_ID)
#undef GAME_SKILL_ANIMATION_EVENT_ID
        Count
};

// 30 events, from End at index 0 to SpecialHit04 at 29.
constexpr std::size_t kAnimationEventCount = static_cast<std::size_t>(SkillAnimationEvent::Count);

// Made once.
const std::array<Name, kAnimationEventCount>& SkillAnimationEventNames() {
    // A function-local static, so it is built on first use and the language makes that first build
    // thread-safe.
    static const std::array<Name, kAnimationEventCount> names{
#define GAME_SKILL_ANIMATION_EVENT_NAME(Id, Text) Name::Create(Text),
        GAME_SKILL_ANIMATION_EVENTS(GAME_SKILL_ANIMATION_EVENT_NAME)
#undef GAME_SKILL_ANIMATION_EVENT_NAME
    };
    return names;
}
// First used when the library loads: the first swing of a fight interns no names.
[[maybe_unused]] const auto& gSkillAnimationEventNamesMade = SkillAnimationEventNames();

// Linear search over the 30 names; "PS2Start", for example, matches index 18. An unknown event
// returns Count, which every caller treats as doing nothing.
SkillAnimationEvent ClassifyEvent(const Name& event) {
    const auto& names = SkillAnimationEventNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (event == names[i])
            return static_cast<SkillAnimationEvent>(i);
    return SkillAnimationEvent::Count;
}

enum class PropChange { Add, Hide, Remove };

// A null prop does nothing. Without a character, Add and the detach part of Remove are skipped,
// but Hide and Remove still change the prop's visibility. Remove makes the prop visible again, so
// a prop hidden earlier is not left invisible when it is next added.
void ChangeProp(Character* character, Prop* prop, PropChange change) {
    if (!prop)
        return;
    switch (change) {
        case PropChange::Add:
            if (character)
                character->AddEquipmentProp(prop);
            break;
        case PropChange::Hide:
            prop->SetVisibility(false);
            break;
        case PropChange::Remove:
            if (character)
                character->RemoveEquipmentProp(prop->GetObjectId());
            prop->SetVisibility(true);
            break;
    }
}

}  // namespace

namespace {

// A walk may set off another manager's (a hit that triggers a skill of the one hit): one stack
// of copies serves every manager of the thread. A new depth's copy takes room for more skills
// than a character holds, so that no later walk there grows it in the middle of a fight.
struct WalkCopies {
    // Reserved once so the outer vector seldom grows. Each copy sits behind a unique_ptr, so even
    // when it does grow, the reference Enter returned to an outer walk stays valid.
    static constexpr std::size_t kDepths = 8;
    // A walk, the walk of the manager its hit sets off, and one more.
    static constexpr std::size_t kReservedDepths = 3;
    // Room reserved in each depth's copy.
    static constexpr std::size_t kRoom = 64;
    std::vector<std::unique_ptr<std::vector<std::uint32_t>>> copies;
    // Number of walks open on this thread, which is also the index of the next copy to hand out.
    std::size_t depth = 0;
    void AddDepth() {
        if (copies.empty())
            copies.reserve(kDepths);
        copies.push_back(std::make_unique<std::vector<std::uint32_t>>());
        copies.back()->reserve(kRoom);
    }
    // Hands out the copy for the current depth and adds a depth only the first time that level is
    // reached. clear() keeps the reserved capacity.
    std::vector<std::uint32_t>& Enter() {
        if (depth == copies.size()) [[unlikely]]
            AddDepth();
        std::vector<std::uint32_t>& copy = *copies[depth++];
        copy.clear();
        return copy;
    }
};
// Each thread has its own stack of copies, so walks on different threads never share one.
thread_local WalkCopies tWalkCopies;

}  // namespace

// Creates up to three depths on the calling thread ahead of time; calling it again adds nothing
// once three exist.
void SkillManager::ReserveWalkCopies() {
    WalkCopies& walk = tWalkCopies;
    while (walk.copies.size() < WalkCopies::kReservedDepths)
        walk.AddDepth();
}

// `fill` snapshots ids into this depth's copy, and `visit` runs on each id that still resolves
// through Find. A visit may therefore change the manager's lists, or start a nested walk one depth
// down, without disturbing this iteration.
template <class Fill, class Visit>
void SkillManager::WalkCopy(Fill&& fill, Visit&& visit) {
    WalkCopies& walk = tWalkCopies;
    std::vector<std::uint32_t>& copy = walk.Enter();
    fill(copy);
    for (std::uint32_t id : copy)
        if (Skill* skill = Find(id))
            visit(*skill);
    --walk.depth;
}

// References below mSkills.size() index the owned skills; any other reference has
// kItemSkillReferenceBase subtracted and indexes mItemSkills. With unsigned arithmetic, a
// reference under the base wraps to a huge value, fails the size check and leaves id 0.
SkillActivated* SkillManager::FindActivated(std::uint32_t reference) const {
    // One lookup: the typed one also answers whether the id still names a skill.
    std::uint32_t id = 0;
    if (reference < mSkills.size())
        id = mSkills[reference];
    else if (const std::uint32_t item = reference - kItemSkillReferenceBase;
             item < mItemSkills.size())
        id = mItemSkills[item];
    SkillActivated* found =
        id != 0 ? Singleton<ObjectManager>::Get().GetObject<SkillActivated>(id) : nullptr;
#ifndef NDEBUG
    const std::uint32_t named = GetSkillIdFromReference(reference);
    if (found !=
        (named ? Singleton<ObjectManager>::Get().GetObject<SkillActivated>(named) : nullptr)) {
        gEngine->Log(0, "SkillManager: the activated skill of reference %u is not the named one",
                     reference);
        std::abort();
    }
#endif
    return found;
}

// True exactly for Hit through SpecialHit04, because those are the last enumerators before Count.
bool SkillManager::IsHitEvent(const Name& event) {
    const SkillAnimationEvent kind = ClassifyEvent(event);
    return kind >= SkillAnimationEvent::Hit && kind < SkillAnimationEvent::Count;
}

// --- Skill use ---

bool SkillManager::StartSkill(std::uint32_t reference, std::uint32_t targetId,
                              const WorldVec3& point, int seed) {
    // Fails when the reference resolves to no activated skill, when there is no parent, or when
    // the skill is disabled.
    SkillActivated* skill = FindActivated(reference);
    if (!skill || !GetParent() || !skill->IsSkillEnabled())
        return false;
    // The int seed is cast to unsigned, so a negative seed wraps rather than being rejected.
    const bool started =
        skill->StartAction(*GetParent(), targetId, point, static_cast<std::uint32_t>(seed));
    if (started) {
        // The use is reported to services and the play stats only when the action started.
        if (mServices)
            mServices->StartUse();
        GetParent()->GetPlayStats().SkillUsed(skill->GetObjectName());
    } else {
        gEngine->Log(2, "Animation failed to start in SkillManager::StartSkill - %s %s",
                     GetParent()->GetObjectName().c_str(), skill->GetObjectName().c_str());
    }
    return started;
}

// Only End returns a meaningful result (EndAction's); every other event, including an unrecognized
// one (Count), returns false.
bool SkillManager::HandleSkillAnimationCallback(const Name& event, std::uint32_t reference,
                                                std::uint32_t targetId, const WorldVec3& point) {
    const SkillAnimationEvent kind = ClassifyEvent(event);
    SkillActivated* skill = FindActivated(reference);
    if (!skill || !GetParent())
        return false;
    Character& parent = *GetParent();
    switch (kind) {
        case SkillAnimationEvent::End:
            return skill->EndAction(parent);
        case SkillAnimationEvent::Swipe:
        case SkillAnimationEvent::SwipeRight:
        case SkillAnimationEvent::SwipeLeft:
        case SkillAnimationEvent::SwipeBoth:
            skill->SwipeAction(parent, event, targetId, point);
            break;
        case SkillAnimationEvent::SkillSound1:
            skill->PlaySkillSound1(parent.GetPosition());
            break;
        case SkillAnimationEvent::SkillSound2:
            skill->PlaySkillSound2(parent.GetPosition());
            break;
        // The unnumbered SkillProp events act on prop 1, the same as the SkillProp1 events.
        case SkillAnimationEvent::SkillPropAdd:
        case SkillAnimationEvent::SkillProp1Add:
            ChangeProp(GetParent(), skill->GetProp1(), PropChange::Add);
            break;
        case SkillAnimationEvent::SkillPropHide:
        case SkillAnimationEvent::SkillProp1Hide:
            ChangeProp(GetParent(), skill->GetProp1(), PropChange::Hide);
            break;
        case SkillAnimationEvent::SkillPropRemove:
        case SkillAnimationEvent::SkillProp1Remove:
            ChangeProp(GetParent(), skill->GetProp1(), PropChange::Remove);
            break;
        case SkillAnimationEvent::SkillProp2Add:
            ChangeProp(GetParent(), skill->GetProp2(), PropChange::Add);
            break;
        case SkillAnimationEvent::SkillProp2Hide:
            ChangeProp(GetParent(), skill->GetProp2(), PropChange::Hide);
            break;
        case SkillAnimationEvent::SkillProp2Remove:
            ChangeProp(GetParent(), skill->GetProp2(), PropChange::Remove);
            break;
        // Each Start/End pair shares one call; the flag is true for Start.
        case SkillAnimationEvent::PS1Start:
        case SkillAnimationEvent::PS1End:
            skill->ParticleEffect1(parent, kind == SkillAnimationEvent::PS1Start);
            break;
        case SkillAnimationEvent::PS2Start:
        case SkillAnimationEvent::PS2End:
            skill->ParticleEffect2(parent, kind == SkillAnimationEvent::PS2Start);
            break;
        case SkillAnimationEvent::PS3Start:
        case SkillAnimationEvent::PS3End:
            skill->ParticleEffect3(parent, kind == SkillAnimationEvent::PS3Start);
            break;
        case SkillAnimationEvent::Hit:
        case SkillAnimationEvent::RightHandHit:
        case SkillAnimationEvent::LeftHandHit:
        case SkillAnimationEvent::FootHit:
        case SkillAnimationEvent::SpecialHit01:
        case SkillAnimationEvent::SpecialHit02:
        case SkillAnimationEvent::SpecialHit03:
        case SkillAnimationEvent::SpecialHit04:
            // The hit counter is advanced before HitAction, so the action runs with this hit
            // already counted.
            if (mServices)
                mServices->IncHitIteration();
            skill->HitAction(parent, event, targetId, point);
            break;
        case SkillAnimationEvent::Count:
            break;
    }
    return false;
}

// Switches off all three particle effects and detaches both props before telling the skill to
// cancel.
void SkillManager::CancelSkillAction(std::uint32_t reference) {
    SkillActivated* skill = FindActivated(reference);
    if (!skill || !GetParent())
        return;
    skill->ParticleEffect1(*GetParent(), false);
    skill->ParticleEffect2(*GetParent(), false);
    skill->ParticleEffect3(*GetParent(), false);
    ChangeProp(GetParent(), skill->GetProp1(), PropChange::Remove);
    ChangeProp(GetParent(), skill->GetProp2(), PropChange::Remove);
    skill->Cancel(*GetParent());
}

// Ending a warm-up returns false, and records the reference for FollowCharge if the warm-up was
// active. Starting one returns WarmUpStart's result.
bool SkillManager::SkillWarmUp(std::uint32_t reference, bool ending) {
    SkillActivated* skill = FindActivated(reference);
    if (!skill)
        return false;
    if (ending) {
        skill->WarmUpEnd();
        if (skill->GetWarmUpWasActive())
            mReleasedCharge = reference;
        return false;
    }
    return skill->WarmUpStart();
}

// std::exchange clears the released charge on every path. A follow-up from the same reference is
// the charged skill's own use; any other reference abandons the charge.
void SkillManager::FollowCharge(std::uint32_t reference) {
    const std::uint32_t charged = std::exchange(mReleasedCharge, kNoReference);
    if (charged == kNoReference || charged == reference)
        return;
    // A walk given up never strikes: left marked, the next use would count as charged.
    const SkillActivated* skill = FindActivated(charged);
    if (skill && skill->GetWarmUpWasActive())
        CancelSkillAction(charged);
}

// --- Results of the skill commands, on every machine ---

void SkillManager::SkillTargetResult(std::uint32_t reference,
                                     const std::vector<std::uint32_t>& targets,
                                     const WorldCoords& origin, std::uint32_t seed,
                                     std::uint32_t weaponId, bool useWeapon, int hitIteration) {
    // The reference is turned into an id with GetSkillIdFromReference, not FindActivated, so any
    // Skill kind is accepted here.
    Skill* skill = Find(GetSkillIdFromReference(reference));
    if (!skill || !GetParent())
        return;
    skill->TargetResult(*GetParent(), targets, origin, seed, weaponId, useWeapon);
    // Only the first hit of a use pays; later hits and projectile hits (0) do not.
    if (hitIteration == 1 && !targets.empty()) {
        skill->SubtractManaCost();
        skill->StartCooldown();
    }
}

void SkillManager::CreateProjectile(std::uint32_t reference, std::uint32_t weaponId,
                                    const WorldCoords& origin, std::uint32_t targetId,
                                    const WorldVec3& aim, std::uint32_t projectileId,
                                    std::uint32_t seed, std::uint32_t hitIteration) {
    Skill* skill = Find(GetSkillIdFromReference(reference));
    if (!skill || !GetParent())
        return;
    // Projectiles pay on the first iteration whether or not anything is hit; the seed passed on
    // keeps only its low 16 bits.
    if (hitIteration == 1) {
        skill->SubtractManaCost();
        skill->StartCooldown();
    }
    skill->CreateProjectile(*GetParent(), weaponId, origin, targetId, aim, projectileId,
                            static_cast<std::uint16_t>(seed));
}

// --- Character-wide effects ---

std::uint32_t SkillManager::SelectWeaponPoolSkill(RandomUniform& random) {
    // (running total after the skill, its id), in list order; the default attack last.
    // Summed wide: records may weigh skills near the top of the int range.
    thread_local std::vector<std::pair<std::int64_t, std::uint32_t>> pairs;
    // Weighted draw. Example: weights 30 and 20 give running totals 30 and 50; the default gets
    // max(100-50, its own weight), say 50, for a total of 100. A draw of 40 then picks the second
    // skill, and a draw of 70 picks the default.
    pairs.clear();
    std::int64_t total = 0;
    for (std::uint32_t id : mWeaponPoolSkills) {
        Skill* skill = Find(id);
        if (!skill || skill->GetCurrentLevel() == 0)
            continue;
        // Skills with a weight of zero or below are left out of the draw.
        const auto weight = static_cast<int>(skill->GetChanceWeight(false));
        if (weight <= 0)
            continue;
        total += weight;
        pairs.emplace_back(total, id);
    }
    // The default attack at least tops the listed skills up to 100, and never weighs less than its
    // own chance weight.
    const std::int64_t defaultWeight =
        std::max<std::int64_t>(100 - total, static_cast<int>(mDefaultWPChanceWeight));
    total += defaultWeight;
    pairs.emplace_back(total, mDefaultWPSkillId);
    const int draw = random.IGenerate(0, SaturatedInt(total));
    for (const auto& [runningTotal, id] : pairs)
        if (runningTotal >= draw)
            return id;
    // Reached only if no running total is at least the draw.
    return 0;
}

// Ends the cooldown of active and item skills; buffs cast by others are not included.
void SkillManager::RefreshCooldown() {
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) {
            copy.assign(mActive.begin(), mActive.end());
            copy.insert(copy.end(), mItemSkills.begin(), mItemSkills.end());
        },
        [](Skill& skill) { skill.EndCooldown(); });
}

// Unlike RefreshCooldown, this also reaches the buffs others cast on the character.
void SkillManager::ApplyCooldownDamage(float value) {
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) {
            copy.assign(mActive.begin(), mActive.end());
            for (const auto& [name, entry] : mBuffs)
                copy.push_back(entry.buff);
            copy.insert(copy.end(), mItemSkills.begin(), mItemSkills.end());
        },
        [value](Skill& skill) { skill.ApplyDisruptionCooldownTime(value); });
}

// Counts the attack and stamps the game time (0 when there is no engine). Active skills react only
// when their on-hit trigger is active, item skills whenever they have a level. Each list gets its
// own walk and snapshot.
void SkillManager::UnderAttack(const ParametersCombat& parameters) {
    if (!GetParent())
        return;
    Character& parent = *GetParent();
    ++mAttacksResolved;
    mLastAttackTime = gEngine ? gEngine->GetGameTime() : 0;
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) { copy.assign(mActive.begin(), mActive.end()); },
        [&](Skill& skill) {
            if (skill.IsSkillOnHitActive())
                skill.OnHitActivation(parent, parameters);
        });
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) {
            copy.assign(mItemSkills.begin(), mItemSkills.end());
        },
        [&](Skill& skill) {
            if (skill.GetCurrentLevel() > 0)
                skill.OnHitActivation(parent, parameters);
        });
}

// Drops any earlier start of the same skill and any start older than kClientStartMs, so each skill
// keeps at most one entry. now - min(now, at) gives 0 instead of wrapping when an entry is stamped
// later than now.
void SkillManager::NoteClientStart(std::uint32_t skillId, std::uint64_t now) {
    std::erase_if(mClientStarts, [&](const auto& start) {
        return start.first == skillId || now - std::min(now, start.second) > kClientStartMs;
    });
    mClientStarts.emplace_back(skillId, now);
    // What hangs from a skill starts with it.
    NoteClientLanding(skillId, now);
}

// Drops expired landings, then adds min(count, 64) entries, each with the next landing number.
// Once 64 are held, each addition pushes out the oldest; a count of 100, for example, adds only
// 64.
void SkillManager::NoteClientLanding(std::uint32_t skillId, std::uint64_t now, std::size_t count) {
    // Bounded: an honest character has a handful in the window, a hostile one no more than
    // its results the server took.
    constexpr std::size_t kMostKept = 64;
    std::erase_if(mClientLandings, [&](const ClientLanding& landing) {
        return now - std::min(now, landing.at) > kClientLandingMs;
    });
    for (std::size_t i = 0; i < std::min<std::size_t>(count, kMostKept); ++i) {
        if (mClientLandings.size() >= kMostKept)
            mClientLandings.erase(mClientLandings.begin());
        mClientLandings.push_back({skillId, ++mClientLandingCount, now});
    }
}

namespace {

// A chain's or fork's own results land for what hangs from it; another secondary may activate
// with its base alone, so its base's landings count for what hangs from it too.
bool LandsOnItsOwn(const Skill& skill) {
    // A base that is not a secondary, or is a chain or a fork, produces landings of its own; any
    // other secondary is looked through to its own bases.
    return !skill.IsA<SkillSecondary>() || dynamic_cast<const SkillSecondaryChain*>(&skill) ||
           skill.IsA<SkillSecondary_ForkLightning>();
}

}  // namespace

// Lets a secondary claim each landing at most once. It remembers, per secondary, the highest
// landing number it took, and takes the first unexpired landing above that number from any of its
// bases. Example: base landings 5 and 6 are taken on the first two calls; the third call returns
// false.
bool SkillManager::TakeClientLanding(const Skill& secondary, std::uint64_t now) {
    auto answered =
        std::find_if(mLandingsAnswered.begin(), mLandingsAnswered.end(),
                     [&](const auto& entry) { return entry.first == secondary.GetObjectId(); });
    const std::uint64_t last = answered == mLandingsAnswered.end() ? 0 : answered->second;
    // The skills it hangs from, through those that land only with their own base.
    thread_local std::vector<std::uint32_t> bases;
    bases.assign(secondary.GetBaseSkills().begin(), secondary.GetBaseSkills().end());
    // The list grows inside the loop. The bound of 16 expansions stops base skills that refer back
    // to each other from looping forever.
    for (std::size_t i = 0; i < bases.size() && i < 16; ++i)
        if (const Skill* base = Find(bases[i]); base && !LandsOnItsOwn(*base))
            bases.insert(bases.end(), base->GetBaseSkills().begin(), base->GetBaseSkills().end());
    const auto next = std::find_if(
        mClientLandings.begin(), mClientLandings.end(), [&](const ClientLanding& landing) {
            return landing.number > last && now - std::min(now, landing.at) <= kClientLandingMs &&
                   std::find(bases.begin(), bases.end(), landing.skillId) != bases.end();
        });
    if (next == mClientLandings.end())
        return false;
    if (answered == mLandingsAnswered.end())
        mLandingsAnswered.emplace_back(secondary.GetObjectId(), next->number);
    else
        answered->second = next->number;
    return true;
}

// Same window and underflow guard as NoteClientStart; const, so nothing is pruned here.
bool SkillManager::StartedByClientLately(std::uint32_t skillId, std::uint64_t now) const {
    return std::any_of(mClientStarts.begin(), mClientStarts.end(), [&](const auto& start) {
        return start.first == skillId && now - std::min(now, start.second) <= kClientStartMs;
    });
}

// First dispels the buffs others cast through DispelBuff, then lets every active and item skill
// drop its self-buff.
void SkillManager::DispelSkillBuffs() {
    if (!GetParent())
        return;
    Character& parent = *GetParent();
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) {
            copy.clear();
            for (const auto& [name, entry] : mBuffs)
                copy.push_back(entry.buff);
        },
        [&](Skill& skill) {
            if (skill.IsA<SkillBuff>())
                static_cast<SkillBuff&>(skill).DispelBuff(parent);
        });
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) {
            copy.assign(mActive.begin(), mActive.end());
            copy.insert(copy.end(), mItemSkills.begin(), mItemSkills.end());
        },
        [&](Skill& skill) { skill.DispellSelfBuff(parent); });
}

// Reaches only the buffs others cast; the character's own skills are not walked.
void SkillManager::DispelSkillDeBuffs() {
    if (!GetParent())
        return;
    Character& parent = *GetParent();
    WalkCopy(
        [this](std::vector<std::uint32_t>& copy) {
            copy.clear();
            for (const auto& [name, entry] : mBuffs)
                copy.push_back(entry.buff);
        },
        [&](Skill& skill) {
            if (skill.IsA<SkillBuff>())
                static_cast<SkillBuff&>(skill).DispelDeBuff(parent);
        });
}

// Queues the pet for InitializeWaitingPets and notes that the manager has extra work.
void SkillManager::PushPetInitialize(Character* pet) {
    if (!pet)
        return;
    mPetsToInitialize.push_back(pet->GetObjectId());
    NoteExtraWork();
}

void SkillManager::PopPetInitialize(Character* pet) {
    if (!pet)
        return;
    std::erase(mPetsToInitialize, pet->GetObjectId());
    NoteExtraWork();
}

// The swap empties the queue before any pet updates, so a pet pushed during this loop waits for
// the next call. A pet that no longer resolves is skipped.
void SkillManager::InitializeWaitingPets() {
    if (mPetsToInitialize.empty())
        return;
    // Taken out first: a pet's first update may push or pop pets (they wait for the next one).
    std::vector<std::uint32_t> waiting;
    waiting.swap(mPetsToInitialize);
    NoteExtraWork();
    // Pets waiting here are templates: what they make is this machine's alone.
    const TemplateIds templateIds;
    for (std::uint32_t id : waiting)
        if (Character* pet = Singleton<ObjectManager>::Get().GetObject<Character>(id)) {
            pet->PreLoad(true);
            pet->InitialUpdate();
        }
}

// The newest enchantment added becomes the visible one.
void SkillManager::AddWeaponEnchantment(std::uint32_t skillId, const std::string& name) {
    mWeaponEnchantments.emplace_back(skillId, name);
    mVisibleEnchantment = name;
    if (GetParent())
        GetParent()->SetWeaponEnchantment(mVisibleEnchantment);
}

// Removes every entry of this skill, not just one.
void SkillManager::RemoveWeaponEnchantment(std::uint32_t skillId) {
    std::erase_if(mWeaponEnchantments,
                  [skillId](const auto& entry) { return entry.first == skillId; });
    // The most recent enchantment still present shows.
    mVisibleEnchantment =
        mWeaponEnchantments.empty() ? std::string() : mWeaponEnchantments.back().second;
    if (GetParent())
        GetParent()->SetWeaponEnchantment(mVisibleEnchantment);
}

void SkillManager::AddCharFxPak(std::uint32_t skillId, const std::vector<std::string>& names) {
    // A buff adds its paks on every activation; a skill's later pair could never show (its
    // removal takes all of them), so it is not kept: recasts would pile them up.
    if (std::none_of(mCharFxPaks.begin(), mCharFxPaks.end(),
                     [skillId](const auto& entry) { return entry.first == skillId; }))
        mCharFxPaks.emplace_back(skillId, names);
    // Rebuilds even when nothing was added.
    RebuildCharFxPaks();
}

// A rebuild is needed only when the removed skill owned the paks on show.
void SkillManager::RemoveCharFxPak(std::uint32_t skillId) {
    std::erase_if(mCharFxPaks, [skillId](const auto& entry) { return entry.first == skillId; });
    if (skillId == mCurrentFxPakSkill)
        RebuildCharFxPaks();
}

// Disables and unloads every pak on show, then loads the paks of the oldest entry in order: load,
// parent, preload, initialize, enable. Empty names are skipped, and without a parent the paks get
// parent id 0.
void SkillManager::RebuildCharFxPaks() {
    for (const auto& pak : mCurrentFxPaks) {
        pak->Enable(false);
        pak->UnLoad();
    }
    mCurrentFxPaks.clear();
    mCurrentFxPakSkill = 0;
    // Unlike the enchantment, the oldest entry still present shows.
    if (mCharFxPaks.empty())
        return;
    const auto& [skillId, names] = mCharFxPaks.front();
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        auto pak = std::make_unique<CharFxPak>();
        pak->LoadFromDatabase(name);
        pak->SetParent(GetParent() ? GetParent()->GetObjectId() : 0);
        pak->PreLoad();
        pak->InitializeFxPak();
        pak->Enable(true);
        mCurrentFxPaks.push_back(std::move(pak));
    }
    mCurrentFxPakSkill = skillId;
}

}  // namespace GAME
