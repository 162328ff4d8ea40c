/*
 * Implements the base skill: it loads the profile, sounds and props from the skill's record, works
 * out cooldowns, mana cost and attribute totals, and gathers what the skill and its attached
 * modifier skills add to combat and character attributes. The mana cost and the skill-attribute
 * total are kept in mutable fields and reused while the owner's attribute input count and the
 * manager's stamp stay the same; debug builds recompute them and abort on any bitwise difference.
 * Writes to the fields a frame's update reads are followed by ForgetQuiet. Attached skills are
 * held by object id and looked up on each use, so one that no longer exists is skipped.
 */
#include "Game/skills/Skill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/sys/Machine.h"
#include "Engine/text/LocalizationManager.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/ObjectLookup.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/RacialBonus.h"
#include "Game/rules/SkillAttribute.h"
#include "Game/rules/combat/CombatManager.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/SkillTargets.h"
#include "Game/skills/SkillUpdate.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/modifiers/Skill_Modifier.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/secondary/SkillSecondary.h"
#include "Game/world/projectiles/ProjectileBase.h"
#include "Game/world/props/Prop.h"

namespace GAME {

RTTI_IMPLEMENT(Skill, Object)

namespace {

// The profile of skills that never loaded one while no root exists to lend its own.
const SkillProfile& NeverLoadedProfile() {
    // Built on the first call and then shared by every skill that reads it.
    static const SkillProfile profile;
    return profile;
}

// "distanceProfile" words; any other text is melee.
Skill_RangeProfile RangeProfileFromText(const std::string& text) {
    static constexpr const char* kWords[] = {"Melee", "Short", "Moderate", "Long", "Maximum"};
    // A word's index in kWords is its enum value, so "Long" gives 3. The match is exact and
    // case-sensitive, and an empty text falls through to Melee.
    for (int i = 0; i < 5; ++i)
        if (text == kWords[i])
            return static_cast<Skill_RangeProfile>(i);
    return Skill_RangeProfile::Melee;
}

// A character's radius by its size class; other actors by their bounding sphere.
// By the class table: dynamic_cast walks the type names.
float ActorExtents(const Entity& entity) {
    if (entity.IsA<Character>())
        return GetCharacterExtents(static_cast<const Character&>(entity));
    return entity.GetBoundingRadius();
}

Skill* FindSkillById(std::uint32_t id) {
    // Id 0 means no skill and skips the lookup.
    return id ? Singleton<ObjectManager>::Get().GetObject<Skill>(id) : nullptr;
}

using detail::DrawSeed;
#ifdef NDEBUG
using detail::SkipSeed;
#endif

}  // namespace

#ifdef NDEBUG
void detail::SkipRootSeed() {
    SkipSeed(gGameEngine);
}
#endif

constinit thread_local std::uint64_t detail::tDestroyedSkills = 0;

Skill::Skill() = default;

#ifndef NDEBUG
void Skill::CopyUpdateBytes(SkillUpdateBytes& out) const {
    // Debug only: the size check aborts when a field added to or resized in the block from
    // mManager to mActiveState no longer matches SkillUpdateBytes.
    const auto* const first = reinterpret_cast<const std::byte*>(&mManager);
    const auto* const end = reinterpret_cast<const std::byte*>(&mActiveState + 1);
    if (end - first != static_cast<std::ptrdiff_t>(out.size())) {
        gEngine->Log(0, "Skill: the update block is %td bytes", end - first);
        std::abort();
    }
    std::memcpy(out.data(), first, out.size());
    // The mark's byte is zeroed so that two copies compare equal whether or not the skill was
    // marked quiet.
    out[static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&mQuiet) - first)] = {};
}
#endif

Skill::~Skill() {
    // Feeds DestroyedOnThisThread.
    ++detail::tDestroyedSkills;
}

// --- Loading ---

void Skill::Load(const LoadTable& table) {
    Object::Load(table);
    // The resource name is taken from the object name after the base load, and LoadResources then
    // loads the profile under it.
    mResourceName = Name::Create(GetObjectName());
    LoadResources(table);
}

void Skill::LoadResources(const LoadTable& table) {
    if (gGameEngine)
        mProfile = gGameEngine->LoadSkillResource(mResourceName, table);
    // Must follow every profile change: availability tests read the kept copies, not the profile.
    KeepProfileRules();
    ContributionChanged();
    mRangeProfile = RangeProfileFromText(table.GetString("distanceProfile"));
    ForgetQuiet();
    LoadSounds();
    auto& objects = Singleton<ObjectManager>::Get();
    const SkillProfile& profile = GetSkillProfile();
    // A prop is made only when its name is non-empty, and Reset replaces any prop made by an
    // earlier load.
    if (!profile.GetPropName1().empty())
        mProp1.Reset(objects.CreateObjectFromFile<Prop>(profile.GetPropName1()));
    if (!profile.GetPropName2().empty())
        mProp2.Reset(objects.CreateObjectFromFile<Prop>(profile.GetPropName2()));
}

void Skill::LoadOriginalSkillResource(const LoadTable& table) {
    if (gGameEngine)
        gGameEngine->LoadSkillResource(Name::Create(GetObjectName()), table);
}

const SkillProfile& Skill::FallbackProfile() {
    GameEngine* engine = gGameEngine;
    return engine ? *engine->GetNullSkillResource() : NeverLoadedProfile();
}

void Skill::KeepProfileRules() {
    const SkillProfile& profile = GetSkillProfile();
    // An empty weapon list means any weapon, the same test HoldsQualifyingWeapon makes.
    mAnyWeapon = profile.GetQualifyingWeapons().empty();
    mDualWeaponsOnly = profile.GetQualifyingDualWeapons();
    mUltimateLevel = profile.GetUltimateLevel();
    ForgetQuiet();
}

void Skill::OnDestroy() {
    auto& objects = Singleton<ObjectManager>::Get();
    for (OwnedObject<Prop>* prop : {&mProp1, &mProp2}) {
        // Released first, so the owner no longer holds the prop when it is detached and destroyed.
        Prop* object = prop->Release();
        if (!object)
            continue;
        if (auto* parent = objects.GetObject<Entity>(object->GetAttachParentId()))
            parent->Detach(object);
        objects.DestroyObjectEx(object, kSourceFile, __LINE__);
    }
}

void Skill::Install(Character*) {}

void Skill::UnInstall(Character*) {
    if (!mManager)
        return;
    // Removes the enchantment and the effect pack the manager holds under this skill's object id.
    mManager->RemoveWeaponEnchantment(GetObjectId());
    mManager->RemoveCharFxPak(GetObjectId());
}

void Skill::PreLoad(bool now) {
    Object::PreLoad(now);
    for (std::size_t slot = 0; slot < SoundCount; ++slot)
        if (SoundPak* pak = mSounds.Get(slot))
            pak->PreLoad(now);
    for (OwnedObject<Prop>* prop : {&mProp1, &mProp2})
        if (Prop* object = prop->Get())
            object->PreLoad(true);
}

// --- Levels that other skills set ---

std::uint32_t Skill::GetMasteryLevel() const {
    const Skill* mastery = FindSkillById(mMasteryId);
    // Reads the mastery skill's bought level, not its current level, and gives 0 when there is no
    // mastery id or the skill is gone.
    return mastery ? mastery->GetSkillLevel() : 0;
}

bool Skill::IsBaseSkillEnabled() const {
    // No base skills means enabled. Otherwise one existing base with a current level above 0 is
    // enough.
    if (mBaseSkills.empty())
        return true;
    return std::any_of(mBaseSkills.begin(), mBaseSkills.end(), [](std::uint32_t id) {
        const Skill* base = FindSkillById(id);
        return base && base->GetCurrentLevel() > 0;
    });
}

// --- Cooldown and mana ---

float Skill::GetCooldownTime() const {
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    const float reduction = GetTotalSkillAttribute(SkillAttributeType::CooldownReduction);
    // A percent reduction applied to the profile's time, scaled by 1000 to give milliseconds. For
    // example, a cooldown time of 10 with a reduction of 20 gives 0.8 × 10 × 1000 = 8000.
    return (1.0f - reduction * 0.01f) * data.cooldownTime * 1000.0f;
}

void Skill::StartCooldown() {
    const float time = GetCooldownTime();
    // Times of 0.1 or less do not start a cooldown.
    if (time > 0.1f)
        ReplaceCooldownTime(time);
}

// A running longer cooldown is never shortened.
void Skill::ReplaceCooldownTime(float ms) {
    // Non-positive times are ignored. With 5000 remaining, a new 3000 leaves the cooldown as it
    // is, while 9000 replaces it. Remaining and total are both set, so completion starts again at
    // 0.
    if (ms > 0.0f && static_cast<float>(mCooldownRemaining) < ms) {
        mCooldownRemaining = SkillProfile::SaturatedInt(ms);
        mCooldownTotal = mCooldownRemaining;
        ForgetQuiet();
    }
}

void Skill::ApplyDisruptionCooldownTime(float ms) {
    // Only kinds that called SetDisruptionApplies(true) take a disruption cooldown.
    if (mDisruptionApplies)
        ReplaceCooldownTime(ms);
}

float Skill::GetCooldownCompletion() const {
    // A total below 1 means no cooldown ever ran, which counts as complete. For example, 2000
    // remaining of 8000 gives 0.75.
    if (mCooldownTotal < 1)
        return 1.0f;
    return 1.0f - static_cast<float>(mCooldownRemaining) / static_cast<float>(mCooldownTotal);
}

float Skill::GetModifierManaCost() const {
    const Character* owner = mManager ? mManager->GetParent() : nullptr;
    // The kept cost is used only with an owner, a kept value and an unchanged attribute input
    // count; in any other case it is worked out again.
    if (owner && mManaCostKept && owner->GetCharAttributeInputs() == mManaCostInputs) {
#ifndef NDEBUG
        SkillProfile_Modifiers fresh;
        GetSkillModifierData(fresh);
        // Compared bitwise, so a different rounding or a sign of zero also counts as stale.
        if (std::memcmp(&fresh.manaCost, &mManaCost, sizeof mManaCost) != 0) {
            gEngine->Log(0, "Skill: the kept mana cost of %s is stale", GetObjectName().c_str());
            std::abort();
        }
#endif
        return mManaCost;
    }
    return RefreshModifierManaCost(owner);
}

float Skill::RefreshModifierManaCost(const Character* owner) const {
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    // Kept only with an owner, because the count it is checked against is the owner's.
    mManaCostKept = owner != nullptr;
    mManaCostInputs = owner ? owner->GetCharAttributeInputs() : 0u;
    mManaCost = data.manaCost;
    return data.manaCost;
}

float Skill::GetManaCost() const {
    return KeptOrFreshManaCost();
}

float Skill::RefreshManaCost(const Character* owner) const {
    // Both parts are asked for first, so ManaCostPartsKept below sees whether each part was just
    // kept. GetTotalSkillAttribute is virtual, which is why a kind with other parts turns keeping
    // off through mTotalHasOtherParts.
    const float manaCost = GetModifierManaCost();
    const float cost =
        ReducedManaCost(manaCost, GetTotalSkillAttribute(SkillAttributeType::ManaCostReduction));
    // Cleared before the kept-cost fields, which lie in the update block, are written.
    ForgetQuiet();
    mCostKept = owner && !mTotalHasOtherParts && ManaCostPartsKept(*owner);
    if (mCostKept) {
        mCostInputs = owner->GetCharAttributeInputs();
        mCostStamp = mManager->GetSkillAttributesStamp();
        mCost = cost;
    }
    return cost;
}

bool Skill::ManaCostPartsKept(const Character& owner) const {
    // A kept own part has an owner, so a manager.
    const std::uint32_t inputs = owner.GetCharAttributeInputs();
    // The own part must be kept for ManaCostReduction specifically: only one attribute type is
    // kept at a time, so a call for another type in between replaces it and the cost is not kept.
    return mManaCostKept && mManaCostInputs == inputs && mOwnAttributeKept &&
           mOwnAttributeType == SkillAttributeType::ManaCostReduction &&
           mOwnAttributeInputs == inputs && mTotalKept &&
           mTotalStamp == mManager->GetSkillAttributesStamp();
}

#ifndef NDEBUG
void Skill::CheckKeptManaCost(std::uint32_t seed) const {
    GameEngine* engine = gGameEngine;
    const RandomUniformLocked* walkRandom = mManager->GetWalkRandom();
    // A walk's generator other than the root's would break the seed sequence the kept values
    // depend on.
    if (walkRandom && (!engine || walkRandom != &engine->GetRandomGen())) {
        gEngine->Log(0, "Skill: the walk's generator of %s is not the root's",
                     GetObjectName().c_str());
        std::abort();
    }
    SkillProfile_Modifiers fresh;
    GetSkillModifierData(fresh);
    bool drew = false;
    const auto type = SkillAttributeType::ManaCostReduction;
    const float own = SumOwnSkillAttribute(type, seed, drew);
    const float total = own + mManager->GetTotalSkillAttribute(type);
    const float cost = ReducedManaCost(fresh.manaCost, total);
    // A gathering that rolled could never have been kept, so a roll here also aborts.
    if (drew || std::memcmp(&cost, &mCost, sizeof cost) != 0) {
        gEngine->Log(0, "Skill: the kept mana cost of %s is stale", GetObjectName().c_str());
        std::abort();
    }
}
#endif

void Skill::SubtractManaCost() {
    // Without a manager no mana is taken.
    if (mManager)
        mManager->SubtractMana(GetManaCost());
}

// --- Availability ---

#ifndef NDEBUG
void Skill::CheckKeptUltimateLevel() const {
    // Any change to the profile must pass through KeepProfileRules, or this check fails.
    if (mUltimateLevel != GetSkillProfile().GetUltimateLevel()) {
        gEngine->Log(0, "Skill: the kept ultimate level of %s is stale", GetObjectName().c_str());
        std::abort();
    }
}
#endif

bool Skill::HoldsQualifyingWeapon() const {
    const auto& qualifying = GetSkillProfile().GetQualifyingWeapons();
    if (qualifying.empty())
        return true;
    Weapon_Type right = Weapon_Type::None;
    Weapon_Type left = Weapon_Type::None;
    // Without a manager both hands stay None, so the skill qualifies only when None is in the
    // list.
    if (mManager)
        mManager->GetWeaponTypes(right, left);
    // One hand holding a listed type is enough.
    return std::find(qualifying.begin(), qualifying.end(), right) != qualifying.end() ||
           std::find(qualifying.begin(), qualifying.end(), left) != qualifying.end();
}

bool Skill::SetAvailability(bool ignoreMana, bool ignoreCooldown) {
    return BaseAvailability(ignoreMana, ignoreCooldown);
}

bool Skill::UseDefaultWhenUnavailable() const {
    // Weapon and hand failures always fall back to the default skill; mana and cooldown failures
    // do so only for kinds that asked with SetUseDefaultWhenUnavailable.
    if (mWeaponNotQualifying || mHandStateNotQualifying)
        return true;
    return (mNotEnoughMana && mDefaultWhenOutOfMana) || (mCoolingDown && mDefaultWhenCoolingDown);
}

// --- Update and replication ---

void Skill::Update(Character&, int ms) {
    RunDown<false>(ms);
}

void Skill::SendStateUpdate() {
    // Only the controlling side, whose manager has services, sends; this is the same test as
    // IsControllingSkill.
    if (SkillServicesBase* services = mManager ? mManager->GetSkillServices() : nullptr)
        services->SendSkillStateUpdate(GetObjectId(), mSkillState);
}

void Skill::SendActiveStateUpdate() {
    if (SkillServicesBase* services = mManager ? mManager->GetSkillServices() : nullptr)
        services->SendSkillActiveUpdate(GetObjectId(), mActiveState);
}

void Skill::ReceiveStateUpdate(const SkillState& state, bool force) {
    // The controlling side ignores incoming state unless it is forced.
    if (IsControllingSkill() && !force)
        return;
    const std::uint32_t before = mSkillState.level;
    mSkillState = state;
    ForgetQuiet();
    ContributionChanged();
    if (mManager) {
        // A level of 0 or a temporary skill leaves the active list; any other state joins it.
        if (mSkillState.level < 1 || mIsTemporary)
            mManager->RemoveFromActiveList(this);
        else
            mManager->AddToActiveList(this);
    }
    // Resources are preloaded only when the level actually changed.
    if (mSkillState.level != before)
        PreLoadResources();
}

// --- Attributes ---

void Skill::GetSkillModifierData(SkillProfile_Modifiers& data) const {
    const std::uint32_t level = GetCurrentLevel();
    // At level 0 neither the skill nor its modifiers add anything, and `data` is left untouched.
    if (level == 0)
        return;
    data.Add(GetSkillProfile().GetSkillModifierData(level));
    // Each modifier adds its share through its own virtual GetSkillModifierData.
    ForEachModifier([&](Skill& modifier) { modifier.GetSkillModifierData(data); });
}

float Skill::GetTotalSkillAttribute(SkillAttributeType type) const {
    // The root draws on every call; the sum needs the value only when it is worked out again.
    GameEngine* engine = gGameEngine;
    const Character* owner = mManager ? mManager->GetParent() : nullptr;
    float own;
    // The own part is reused only for the same type and an unchanged input count of an existing
    // owner.
    if (owner && mOwnAttributeKept && mOwnAttributeType == type &&
        owner->GetCharAttributeInputs() == mOwnAttributeInputs) {
#ifndef NDEBUG
        bool drew = false;
        // Debug builds draw the seed and recompute, while release builds skip it. Either way the
        // root's generator advances once per call, whether or not the kept value is used.
        const float fresh = SumOwnSkillAttribute(type, DrawSeed(engine), drew);
        if (drew || std::memcmp(&fresh, &mOwnAttribute, sizeof fresh) != 0) {
            gEngine->Log(0, "Skill: the kept attribute sum of %s is stale",
                         GetObjectName().c_str());
            std::abort();
        }
#else
        SkipSeed(engine);
#endif
        // A kept own part has an owner, so a manager.
        if (mTotalKept && mManager->GetSkillAttributesStamp() == mTotalStamp) {
#ifndef NDEBUG
            const float total = mOwnAttribute + mManager->GetTotalSkillAttribute(type);
            if (std::memcmp(&total, &mTotal, sizeof total) != 0) {
                gEngine->Log(0, "Skill: the kept attribute total of %s is stale",
                             GetObjectName().c_str());
                std::abort();
            }
#endif
            return mTotal;
        }
        own = mOwnAttribute;
    } else {
        own = RefreshOwnSkillAttribute(type, DrawSeed(engine), owner);
    }
    if (!mManager)
        return own + 0.0f;  // as the sum with no manager's part always was (-0 reads +0)
    // The total goes with the own part as it now stands: it is read only while that is kept.
    mTotalStamp = mManager->GetSkillAttributesStamp();
    mTotal = own + mManager->GetTotalSkillAttribute(type);
    mTotalKept = true;
    return mTotal;
}

float Skill::SumOwnSkillAttribute(SkillAttributeType type, std::uint32_t seed, bool& drew) const {
    SkillAttributeAccumulator accumulator;
    accumulator.SetSeed(seed);
    // The state right after seeding, compared below to tell whether the gathering rolled.
    const std::uint32_t seeded = accumulator.GetRandomGen().GetState();
    GetSkillProfile().GetSkillAttributes(accumulator, GetCurrentLevel());
    AddModifierSkillAttributes(accumulator);
    // Every attribute rolls, whatever the seed; a seed whose state never moves hides the rolls.
    drew = accumulator.GetRandomGen().GetState() != seeded ||
           RandomUniform::NextState(seeded) == seeded;
    return accumulator.GetValue(type);
}

float Skill::RefreshOwnSkillAttribute(SkillAttributeType type, std::uint32_t seed,
                                      const Character* owner) const {
    bool drew = false;
    const float sum = SumOwnSkillAttribute(type, seed, drew);
    // Without a roll the sum follows from the sources alone, which the change count follows.
    mOwnAttributeKept = owner != nullptr && !drew;
    // Type and inputs are stored even when the part is not kept; mOwnAttributeKept alone decides
    // whether they are read.
    mOwnAttributeType = type;
    mOwnAttributeInputs = owner ? owner->GetCharAttributeInputs() : 0u;
    mOwnAttribute = sum;
    return sum;
}

void Skill::CollectLocalOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    // The profile's share at the current level, then each modifier's.
    GetSkillProfile().GetOffensiveDamageAttributes(accumulator, GetCurrentLevel());
    AddModifierOffensiveDamageAttributes(accumulator);
}

void Skill::CollectLocalOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    GetSkillProfile().GetOffensiveModifierAttributes(accumulator, GetCurrentLevel());
    AddModifierOffensiveModifierAttributes(accumulator);
}

void Skill::CollectLocalRacialBonusDamage(const std::vector<std::string>& races,
                                          RacialBonus_Damage& bonus) {
    GetSkillProfile().GetRacialBonusDamage(races, bonus, GetCurrentLevel());
    AddModifierRacialBonusDamage(races, bonus);
}

// Only Skill_Modifier objects pass ForEachModifier's class test.
#define GAME_EACH_MODIFIER(call) \
    ForEachModifier([&](Skill& m) { static_cast<Skill_Modifier&>(m).call; })

void Skill::AddModifierCharAttributes(CharAttributeAccumulator& accumulator) {
    GAME_EACH_MODIFIER(CollectModifierCharAttributes(accumulator));
}

void Skill::AddModifierSkillAttributes(SkillAttributeAccumulator& accumulator) const {
    GAME_EACH_MODIFIER(CollectModifierSkillAttributes(accumulator));
}

void Skill::AddModifierOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    GAME_EACH_MODIFIER(CollectModifierOffensiveDamageAttributes(accumulator));
}

void Skill::AddModifierOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    GAME_EACH_MODIFIER(CollectModifierOffensiveModifierAttributes(accumulator));
}

void Skill::AddModifierRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    GAME_EACH_MODIFIER(CollectModifierRetaliationAttributes(accumulator));
}

void Skill::AddModifierDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    GAME_EACH_MODIFIER(CollectModifierDefenseAttributes(accumulator));
}

void Skill::AddModifierRacialBonusDamage(const std::vector<std::string>& races,
                                         RacialBonus_Damage& bonus) {
    GAME_EACH_MODIFIER(CollectModifierRacialBonusDamage(races, bonus));
}

void Skill::AddModifierRacialBonusDefense(const std::vector<std::string>& races,
                                          RacialBonus_Defense& bonus) {
    GAME_EACH_MODIFIER(CollectModifierRacialBonusDefense(races, bonus));
}

#undef GAME_EACH_MODIFIER

ProjectileModifierStruct Skill::MakeProjectileModifier() const {
    // The explosion radius and piercing add the level's modifier data to the profile's projectile
    // data, while the fragment fields come from the profile alone.
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    const auto& projectile = GetSkillProfile().GetSkillProjectileModifierData(GetCurrentLevel());
    ProjectileModifierStruct modifier;
    modifier.skillId = GetObjectId();
    modifier.radius = data.explosionRadius + projectile.explosionRadius;
    modifier.fragmentRecord = projectile.fragmentsName;
    modifier.fragmentCountMin = projectile.fragmentsLaunchNumberMin;
    modifier.fragmentCountMax = projectile.fragmentsLaunchNumberMax;
    modifier.piercing = data.projectilePiercing + projectile.piercingChance;
    return modifier;
}

void Skill::AddProjectileModifier(ProjectileBase& projectile) {
    // At level 0 nothing is added, including from modifiers.
    if (GetCurrentLevel() == 0)
        return;
    projectile.AddProjectileModifier(MakeProjectileModifier());
    // The modifier kinds that shape projectiles add their own entries.
    for (std::uint32_t id : mModifiers)
        if (Object* object = FindObjectOfClass(id, "Skill_ProjectileModifier"))
            static_cast<Skill*>(object)->AddProjectileModifier(projectile);
}

// --- Combat parameters ---

void Skill::CollectCombatParameters(Character& attacker, Character* target,
                                    ParametersCombatStyle style, bool useItemDamage,
                                    std::uint32_t itemId, ParametersCombat& parameters,
                                    float damagePercent) {
    if (target) {
        RacialBonus_Damage racial;
        const std::vector<std::string>& races = target->GetRace();
        CollectLocalRacialBonusDamage(races, racial);
        // The attacker's own racial damage is added only when the profile asks for it.
        if (GetSkillProfile().IncludeRacialDamage())
            attacker.ContributeRacialBonusDamage(races, itemId, racial);
        parameters.racialBonusDamage = racial.absolute;
        if (racial.percent > 0.0f) {
            // A damage percent of 0 counts as 100 here. For example, a racial 20 gives 120, and
            // with 50 passed in it gives 70.
            damagePercent = racial.percent + (damagePercent == 0.0f ? 100.0f : damagePercent);
            CombatManager::Trace("^bRacial Bonus Damage Percent %f",
                                 static_cast<double>(racial.percent));
        }
        // On the combat trace, which writes only when switched on: attacks must not allocate.
        if (racial.absolute > 0.0f)
            CombatManager::Trace("^bRacial Bonus Damage Absolute %f",
                                 static_cast<double>(racial.absolute));
    }
    parameters.attackerId = attacker.GetObjectId();
    parameters.combatStyle = style;

    CombatAttributeAccumulator& accumulator = parameters.accumulator;
    // Offensive modifiers come first, the skill's and the manager's available ones, and then the
    // skill's own damage.
    CollectLocalOffensiveModifierAttributes(accumulator);
    if (mManager)
        mManager->CollectAvailableOffensiveModifierAttributes(accumulator);
    CollectLocalOffensiveDamageAttributes(accumulator);

    float offensiveReduction = 0.0f;
    // Item damage, and with it the attacker's offensive reduction, applies only when useItemDamage
    // is set; otherwise the reduction is 0.
    if (useItemDamage) {
        if (mManager)
            mManager->CollectAvailableOffensiveDamageAttributes(itemId, accumulator);
        offensiveReduction = attacker.GetOffensiveReduction();
    }
    accumulator.ProcessDamage(attacker, damagePercent, offensiveReduction,
                              attacker.GetTotalDamageReductionPercent(),
                              attacker.GetTotalDamageReductionAbsolute());

    // Without a manager the offensive ability is 0.
    parameters.offensiveAbility = mManager ? mManager->CalculateOffensiveAbility(0.0f) : 0.0f;
    parameters.fumbleChance = attacker.GetFumbleDamage();
    parameters.manaCost = GetManaCost();
}

// --- Targets ---

float Skill::GetRange() const {
    // One look-up of the root: each reads the thread's machine and its slot.
    const GameEngine* engine = gGameEngine;
    // Without a root every range is 1.
    if (!engine)
        return 1.0f;
    switch (mRangeProfile) {
        case Skill_RangeProfile::Melee:
            return engine->GetMeleeRange();
        case Skill_RangeProfile::Short:
            return engine->GetShortRange();
        case Skill_RangeProfile::Moderate:
            return engine->GetModerateRange();
        case Skill_RangeProfile::Long:
            return engine->GetLongRange();
        case Skill_RangeProfile::Maximum:
            return engine->GetMaximumRange();
    }
    return 1.0f;
}

bool Skill::IsTargetInRange(const Character& caster, std::uint32_t target, float range) const {
    // Target 0 and targets that no longer exist count as out of range.
    const Actor* actor =
        target ? Singleton<ObjectManager>::Get().GetObject<Actor>(target) : nullptr;
    if (!actor)
        return false;
    // Surface distance: the centre distance minus both extents. For example, centres 10 apart with
    // extents 1 and 1.5 give 7.5. Overlapping actors give a negative value, which is within any
    // range that is not negative.
    const float distance = caster.GetPosition().DistanceTo(actor->GetPosition()) -
                           ActorExtents(caster) - ActorExtents(*actor);
    return distance <= range;
}

bool Skill::AroundPlaceWithinReach(const Character& caster, std::span<const std::uint32_t> targets,
                                   const WorldCoords& place, float placeReach, float radius) {
    const WorldVec3 centre = place.GetPosition();
    // Written as a negated comparison, so a NaN distance fails the check.
    if (!(caster.GetPosition().DistanceTo(centre) <= placeReach))
        return false;
    auto& objects = Singleton<ObjectManager>::Get();
    return std::all_of(targets.begin(), targets.end(), [&](std::uint32_t id) {
        const Actor* target = objects.GetObject<Actor>(id);
        // Targets that no longer exist pass, and a negative radius counts as 0. For example, with
        // radius 5 and target extents 1, the target must lie within 8 of the place.
        return !target || target->GetPosition().DistanceTo(centre) <=
                              std::max(radius, 0.0f) + ActorExtents(*target) + kClientLeeway;
    });
}

void Skill::Cancel(Character&) {
    if (!mManager)
        return;
    auto& objects = Singleton<ObjectManager>::Get();
    // Both hands' weapons lose their trails; an id of 0 is skipped.
    for (std::uint32_t id : {mManager->GetRightHandWeapon(), mManager->GetLeftHandWeapon()})
        if (Weapon* weapon = id ? objects.GetObject<Weapon>(id) : nullptr)
            weapon->DisableWeaponTrail();
}

// --- Attached skills ---

void Skill::AddMastery(std::uint32_t id) {
    if (id != 0)
        mMasteryId = id;
}

void Skill::AddModifier(std::uint32_t id) {
    if (id != 0)
        mModifiers.push_back(id);
    // Runs even for id 0.
    ContributionChanged();
}

void Skill::AddSecondarySkill(std::uint32_t id) {
    if (id != 0)
        mSecondarySkills.push_back(id);
}

void Skill::AddBaseSkill(std::uint32_t id) {
    if (id != 0)
        mBaseSkills.push_back(id);
}

// Each attached secondary skill that still exists. The walk goes over the ids as they were: a
// secondary skill may run further secondary skills meanwhile but never changes this list.
template <class Fn>
static void ForEachSecondary(const std::vector<std::uint32_t>& ids, Fn fn) {
    for (std::uint32_t id : ids)
        if (Object* object = FindObjectOfClass(id, "SkillSecondary"))
            fn(*static_cast<SkillSecondary*>(object));
}

void Skill::ActivateSecondarySkills(Character& character, std::uint32_t targetId,
                                    const std::vector<std::uint32_t>& targets,
                                    const WorldCoords& coords) {
    ForEachSecondary(mSecondarySkills, [&](SkillSecondary& secondary) {
        secondary.ActivateNow(character, targetId, targets, coords);
    });
}

void Skill::PrimaryActivateSecondarySkills(Character& character,
                                           const std::vector<std::uint32_t>& targets,
                                           const WorldCoords& coords) {
    ForEachSecondary(mSecondarySkills, [&](SkillSecondary& secondary) {
        // Primary activation always passes 0 as the target id.
        secondary.PrimaryActivateNow(character, 0, targets, coords);
    });
}

void Skill::PrimaryStopSecondarySkills(Character& character) {
    ForEachSecondary(mSecondarySkills,
                     [&](SkillSecondary& secondary) { secondary.PrimaryStop(character); });
}

bool Skill::GetModifierInfo(std::size_t index, std::string& name, std::uint32_t& level) const {
    // An index out of range or a modifier that no longer exists returns false and leaves `name`
    // and `level` untouched.
    if (index >= mModifiers.size())
        return false;
    const Skill* modifier = FindSkillById(mModifiers[index]);
    if (!modifier)
        return false;
    name = modifier->GetObjectName();
    level = modifier->GetCurrentLevel();
    return true;
}

std::string Skill::GetBaseNameText() const {
    // Only the first base skill's tag is used; the result is empty when there is none or it is
    // gone.
    const Skill* base = mBaseSkills.empty() ? nullptr : FindSkillById(mBaseSkills.front());
    return base ? base->GetDisplayNameTag() : std::string();
}

std::wstring Skill::GetBaseNamesText() const {
    const auto& texts = LocalizationManager::Instance();
    std::wstring out;
    // One formatted entry per existing base skill, joined in list order.
    for (std::uint32_t id : mBaseSkills)
        if (const Skill* base = FindSkillById(id))
            out += texts.Format("SkillBaseNamesFormat", texts.GetText(base->GetDisplayNameTag()));
    return out;
}

void Skill::AddOwnCharAttributes(CharAttributeAccumulator& accumulator) {
    GetSkillProfile().GetCharAttributes(accumulator, GetCurrentLevel());
    // The penalty is read at the same level, after the bonuses and before the modifiers.
    GetSkillProfile().GetCharAttributesPenalty(accumulator, GetCurrentLevel());
    AddModifierCharAttributes(accumulator);
}

void Skill::AddOwnSkillAttributes(SkillAttributeAccumulator& accumulator) {
    GetSkillProfile().GetSkillAttributes(accumulator, GetCurrentLevel());
    AddModifierSkillAttributes(accumulator);
}

void Skill::AddOwnOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    GetSkillProfile().GetOffensiveDamageAttributes(accumulator, GetCurrentLevel());
    AddModifierOffensiveDamageAttributes(accumulator);
}

void Skill::AddOwnOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    GetSkillProfile().GetOffensiveModifierAttributes(accumulator, GetCurrentLevel());
    AddModifierOffensiveModifierAttributes(accumulator);
}

void Skill::AddOwnRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    GetSkillProfile().GetRetaliationAttributes(accumulator, GetCurrentLevel());
    AddModifierRetaliationAttributes(accumulator);
}

void Skill::AddOwnDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    GetSkillProfile().GetDefenseAttributes(accumulator, GetCurrentLevel());
    AddModifierDefenseAttributes(accumulator);
}

void Skill::AddOwnRacialBonusDefense(const std::vector<std::string>& races,
                                     RacialBonus_Defense& bonus) {
    GetSkillProfile().GetRacialBonusDefense(races, bonus, GetCurrentLevel());
    AddModifierRacialBonusDefense(races, bonus);
}

}  // namespace GAME
