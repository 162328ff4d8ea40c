/*
 * Keeps a character's skills and answers what the character and its skills ask of each other.
 * Skills live in the object manager and are held here only by id: loaded skills in mSkills, whose
 * index is the reference number that commands carry, item-granted skills in mItemSkills with
 * references offset by kItemSkillReferenceBase, and buffs in mBuffs keyed by normalized record
 * name. Every lookup goes back to the object manager, so a destroyed skill reads as null or 0.
 * Switched-on skills sit in mActive; the attribute queries walk it, then buffs and item skills
 * unless mExtraWork is clear. Initialize must come first: nearly every call reaches the character
 * through the parent it sets.
 */
#include "Game/skills/manager/SkillManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/core/GameEngine.h"
#include "Game/core/util/StringUtil.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/combat/CombatManager.h"
#include "Game/skills/Skill.h"
#include "Game/skills/SkillKinds.h"
#include "Game/skills/SkillUpdate.h"
#include "Game/skills/manager/SkillPointSpend.h"
#include "Game/skills/manager/SkillServices_Character.h"
#include "Game/skills/manager/SkillState.h"
#include "Game/world/effects/CharFxPak.h"

namespace GAME {

namespace {

// Passed with the caller's line to DestroyObjectEx, so each destruction names where in this file
// it was asked for.
constexpr const char* kSourceFile = "Game/SkillManager";

// Id 0 is never looked up; it always gives null, which is what every "no skill" slot in this file
// holds.
template <class T>
T* FindAs(std::uint32_t id) {
    return id != 0 ? Objects().GetObject<T>(id) : nullptr;
}

// For example ("skillName", 3) gives "skillName3"; the load table numbers its entries this way
// from 1.
std::string NumberedKey(const char* stem, unsigned number) {
    return stem + std::to_string(number);
}

}  // namespace

SkillManager::SkillManager() = default;

// Each loaded skill and each buff skill has its link to this manager cleared before it is
// destroyed; the buff entries from both tables are gathered into one list, then each entry's buff
// and its two modifiers are destroyed, zero ids being skipped by DestroySkill.
SkillManager::~SkillManager() {
    for (std::uint32_t id : mSkills) {
        if (Skill* skill = Find(id))
            skill->SetManager(nullptr);
        DestroySkill(id, __LINE__);
    }
    for (std::uint32_t id : mItemSkills)
        DestroySkill(id, __LINE__);
    std::vector<BuffEntry> buffs;
    for (const auto& [name, entry] : mBuffs)
        buffs.push_back(entry);
    for (const auto& [entry, replica] : mDeferredBuffs)
        buffs.push_back(entry);
    for (const BuffEntry& entry : buffs)
        for (std::uint32_t id : {entry.buff, entry.modifier1, entry.modifier2}) {
            if (Skill* skill = Find(id))
                skill->SetManager(nullptr);
            DestroySkill(id, __LINE__);
        }
}

Skill* SkillManager::Find(std::uint32_t id) {
    return FindAs<Skill>(id);
}

const Skill* SkillManager::FindKeptFresh(std::uint32_t id) const {
    return id != 0 ? Objects().GetObject(id, mKept) : nullptr;
}

// Does nothing for id 0 or an object already gone; only an actual destruction marks the
// character's attribute inputs changed.
void SkillManager::DestroySkill(std::uint32_t id, int line) {
    if (Object* object = id != 0 ? Objects().GetObject(id) : nullptr) {
        Objects().DestroyObjectEx(object, kSourceFile, line);
        CharAttributesChanged();
    }
}

void SkillManager::CharAttributesChanged() {
    if (GetParent())
        GetParent()->CharAttributeInputsChanged();
}

// A null parent is allowed and leaves the bio pointer null; the combat manager may also be null,
// and the weapon and hand queries below fall back to 0 then.
void SkillManager::Initialize(CombatManager* combatManager, Character* parent) {
    mCombatManager = combatManager;
    SetParent(parent);
    mParentBio = parent ? &parent->GetCharacterBio() : nullptr;
}

// Runs once: a second call keeps the first services. The services take whatever parent is set at
// this moment.
void SkillManager::SetAsControllingManager() {
    if (mServices)
        return;
    mServices = std::make_unique<SkillServices_Character>();
    mServices->SetParent(GetParent());
    SetSkillServices(mServices.get());
}

// ---- Creating the skill set ------------------------------------------------------------------

void SkillManager::LoadSkills(const LoadTable& table, unsigned count) {
    // Entries are read as skillName1 … skillNameN; a count of 0 or above kMaxSkillEntries loads
    // nothing.
    if (count < 1 || count > kMaxSkillEntries)
        return;
    // The difficulty picks the element of each skillLevel array: difficulty 2 reads the third
    // value of skillLevel3. No engine or a negative difficulty reads the first.
    const int difficulty = gGameEngine ? gGameEngine->GetGameDifficulty() : 0;
    const auto index = static_cast<std::size_t>(std::max(difficulty, 0));
    // Carried from entry to entry, so table order builds the tree: a mastery opens a group and the
    // skills after it hang from it.
    std::uint32_t masteryId = 0;
    std::uint32_t baseSkillId = 0;
    for (unsigned i = 1; i <= count; ++i) {
        const std::string name = table.GetString(NumberedKey("skillName", i).c_str());
        // An empty name skips its number but not the ones after it; a negative level is loaded as
        // 0.
        if (name.empty())
            continue;
        const int level = table.GetArrayInt(NumberedKey("skillLevel", i).c_str(), index, 0);
        CreateAndLoadSkill(name, static_cast<std::uint32_t>(std::max(level, 0)), masteryId,
                           baseSkillId);
    }
}

void SkillManager::LoadSkills(const std::string& recordName, unsigned count) {
    if (recordName.empty())
        return;
    // The record is loaded before its table is read; an empty name loads nothing.
    Objects().LoadTableFile(recordName);
    LoadSkills(Objects().GetLoadTable(recordName), count);
}

// The skill's position in mSkills becomes its reference number, so the order of adoption fixes the
// references every machine uses.
void SkillManager::Adopt(Skill& skill, std::uint32_t level) {
    skill.SetManager(this);
    mSkills.push_back(skill.GetObjectId());
    mUISkills.push_back(skill.GetObjectId());
    skill.SetSkillLevel(static_cast<int>(level));
}

void SkillManager::CreateAndLoadSkill(const std::string& recordName, std::uint32_t level,
                                      std::uint32_t& masteryId, std::uint32_t& baseSkillId) {
    // FindSkillId also searches buffs, so a record already held as a buff counts as existing here.
    const std::uint32_t existing = FindSkillId(recordName);
    Skill* skill = nullptr;
    if (existing == 0) {
        skill = Objects().CreateObjectFromFile<Skill>(recordName);
        if (!skill) {
            gEngine->Log(1, "SkillManager::Unable to create skill (%s) (%s)", recordName.c_str(),
                         GetParent() ? GetParent()->GetObjectName().c_str() : "");
            return;
        }
        Adopt(*skill, level);
    } else {
        skill = Find(existing);
        // A modifier shared by several skills is created once and linked to each.
        if (!skill || !dynamic_cast<Skill_Modifier*>(skill)) {
            gEngine->Log(1, "SkillManager::Tried to create duplicate non-modifier skill (%s)",
                         recordName.c_str());
            return;
        }
    }
    const std::uint32_t id = skill->GetObjectId();
    // Traced on a table of mastery A, skill B, modifier C, secondary D, modifier E: A clears the
    // base, B becomes the base, C hangs from B, D hangs from B and becomes the base, and E hangs
    // from D.
    if (dynamic_cast<Skill_Mastery*>(skill)) {
        masteryId = id;
        baseSkillId = 0;
    } else if (dynamic_cast<Skill_Modifier*>(skill)) {
        skill->AddMastery(masteryId);
        skill->AddBaseSkill(baseSkillId);
        if (Skill* base = Find(baseSkillId))
            base->AddModifier(id);
    } else if (dynamic_cast<SkillSecondary*>(skill)) {
        skill->AddMastery(masteryId);
        skill->AddBaseSkill(baseSkillId);
        if (Skill* base = Find(baseSkillId))
            base->AddSecondarySkill(id);
        // A following secondary skill hangs from this one.
        baseSkillId = id;
    } else {
        if (dynamic_cast<Skill_WPAttack*>(skill))
            mWeaponPoolSkills.push_back(id);
        skill->AddMastery(masteryId);
        baseSkillId = id;
        if (dynamic_cast<SkillOnDeath*>(skill))
            mOnDeathSkills.push_back(id);
    }
}

std::uint32_t SkillManager::LoadDefaultSkills() {
    // The weapon pool skill is optional: without it mDefaultWPSkillId and its weight keep their
    // earlier values.
    if (auto* pool = Objects().CreateObjectFromFile<Skill_WPAttack>(kDefaultWeaponPoolSkill)) {
        mDefaultWPSkillId = pool->GetObjectId();
        Adopt(*pool, 1);
        // The weight at its level whether or not the skill is enabled.
        mDefaultWPChanceWeight = pool->GetChanceWeight(true);
    }
    Skill* attack = Objects().CreateObjectFromFile<Skill>(kDefaultAttackSkill);
    // Returns 0 when the default attack cannot be made; both defaults enter at level 1 and take
    // the next reference numbers.
    if (!attack)
        return 0;
    mDefaultSkillId = attack->GetObjectId();
    Adopt(*attack, 1);
    return mDefaultSkillId;
}

void SkillManager::AddItemSkill(std::uint32_t grantingSkillId, std::uint32_t level) {
    // Keyed by the granting skill: a second grant for the same skill only sets the level of the
    // item skill already made, so no duplicate object appears.
    const auto entry = mItemSkillTable.find(grantingSkillId);
    if (entry != mItemSkillTable.end()) {
        if (Skill* itemSkill = Find(entry->second))
            SetItemSkillLevel(*itemSkill, level);
        return;
    }
    Skill* granting = Find(grantingSkillId);
    if (!granting)
        return;
    // Made from the granting skill's own record, so it is a separate object of the same kind.
    Skill* itemSkill = Objects().CreateObjectFromFile<Skill>(granting->GetObjectName());
    if (!itemSkill)
        return;
    // Item skills stay off the active list: they are run and gathered on their own.
    itemSkill->SetAsItemSkill(true);
    itemSkill->SetAsTempSkill(true);
    itemSkill->SetManager(this);
    SetItemSkillLevel(*itemSkill, level);
    mItemSkills.push_back(itemSkill->GetObjectId());
    // Marks that the character now holds extra lists, so ForEachContributor walks the item skills
    // too.
    NoteExtraWork();
    CharAttributesChanged();
    mItemSkillTable[grantingSkillId] = itemSkill->GetObjectId();
    mUISkills.push_back(itemSkill->GetObjectId());
}

// The object and its table entry are kept at level 0; a later AddItemSkill for the same granting
// skill reuses them.
void SkillManager::RemoveItemSkill(std::uint32_t grantingSkillId) {
    const auto entry = mItemSkillTable.find(grantingSkillId);
    if (entry == mItemSkillTable.end())
        return;
    if (Skill* itemSkill = Find(entry->second))
        SetItemSkillLevel(*itemSkill, 0);
}

// Off the active list, an item skill is installed on its own while it holds a level, so that
// a shield it grants guards while the item is worn.
void SkillManager::SetItemSkillLevel(Skill& itemSkill, std::uint32_t level) {
    // Only a crossing of zero installs or removes: 0→3 installs, 3→5 just sets the level, 5→0
    // stops and uninstalls.
    const bool held = itemSkill.GetSkillLevel() > 0;
    itemSkill.SetSkillLevel(static_cast<int>(level));
    if (!held && level > 0) {
        itemSkill.Install(GetParent());
    } else if (held && level == 0) {
        // Kept at level 0 it is still updated: what it keeps going (a switched buff, summons,
        // walls) would go on without the item.
        if (GetParent())
            itemSkill.StopSkill(*GetParent());
        itemSkill.UnInstall(GetParent());
    }
}

// ---- Lookups ---------------------------------------------------------------------------------

std::uint32_t SkillManager::FindSkillId(const std::string& recordName) const {
    // Compares record names as paths, ignoring case; item skills are not searched here
    // (FindItemSkillId does that), and 0 means none.
    for (std::uint32_t id : mSkills)
        if (Skill* skill = Find(id);
            skill && PathEqualsNoCaseStr(skill->GetObjectName(), recordName))
            return id;
    const auto buff = mBuffs.find(MakeNormalizedPath(recordName));
    return buff != mBuffs.end() ? buff->second.buff : 0;
}

std::uint32_t SkillManager::FindItemSkillId(const std::string& recordName) const {
    for (std::uint32_t id : mItemSkills)
        if (Skill* skill = Find(id);
            skill && PathEqualsNoCaseStr(skill->GetObjectName(), recordName))
            return id;
    return 0;
}

// For example the third item skill gives kItemSkillReferenceBase + 2; an id on neither list, or 0,
// gives kNoReference.
std::uint32_t SkillManager::GetSkillReferenceNumber(std::uint32_t skillId) const {
    if (skillId == 0)
        return kNoReference;
    auto at = std::find(mSkills.begin(), mSkills.end(), skillId);
    if (at != mSkills.end())
        return static_cast<std::uint32_t>(at - mSkills.begin());
    at = std::find(mItemSkills.begin(), mItemSkills.end(), skillId);
    if (at != mItemSkills.end())
        return kItemSkillReferenceBase + static_cast<std::uint32_t>(at - mItemSkills.begin());
    return kNoReference;
}

// Loaded skills are checked through FindKept, item skills through Find; either way a reference
// whose object is gone gives 0.
std::uint32_t SkillManager::GetSkillIdFromReference(std::uint32_t reference) const {
    // Mostly the skill a chase goes on to ask for every frame: the kept one.
    if (reference < mSkills.size())
        return FindKept(mSkills[reference]) ? mSkills[reference] : 0;
    // References between the two ranges wrap far past the item list and name nothing.
    const std::uint32_t item = reference - kItemSkillReferenceBase;
    return item < mItemSkills.size() && Find(mItemSkills[item]) ? mItemSkills[item] : 0;
}

// A loaded skill needs a nonzero level; an item skill at level 0 passes only when allowItemSkill
// is set; buffs and unknown ids never pass.
bool SkillManager::IsSkillValidForUse(std::uint32_t skillId, bool allowItemSkill) const {
    if (skillId == 0)
        return false;
    if (std::find(mSkills.begin(), mSkills.end(), skillId) != mSkills.end()) {
        const Skill* skill = Find(skillId);
        return skill && skill->GetSkillLevel() != 0;
    }
    if (std::find(mItemSkills.begin(), mItemSkills.end(), skillId) != mItemSkills.end()) {
        const Skill* skill = Find(skillId);
        return skill && (allowItemSkill || skill->GetSkillLevel() != 0);
    }
    return false;
}

// ---- The active list (the frame walks it: SkillManagerFrame.cpp) -----------------------------

void SkillManager::AddToActiveList(Skill* skill) {
    if (!skill)
        return;
    const std::uint32_t id = skill->GetObjectId();
    // A repeated add changes nothing: the version stays and the skill is not installed twice.
    if (std::find(mActive.begin(), mActive.end(), id) != mActive.end())
        return;
    mActive.push_back(id);
    // Every real change to mActive bumps mActiveVersion, an add or a removal alike.
    ++mActiveVersion;
    CharAttributesChanged();
    skill->Install(GetParent());
}

void SkillManager::RemoveFromActiveList(Skill* skill) {
    if (!skill)
        return;
    const auto at = std::find(mActive.begin(), mActive.end(), skill->GetObjectId());
    if (at == mActive.end())
        return;
    // A skill not on the list is left installed or not as it was; only a found one is uninstalled.
    mActive.erase(at);
    ++mActiveVersion;
    CharAttributesChanged();
    skill->UnInstall(GetParent());
}

void SkillManager::RefreshSkillAttributes(const GameEngine* engine) {
    // The parent is read without a check, so this needs one.
    const std::uint32_t inputs = GetParent()->GetCharAttributeInputs();
    const unsigned balance = engine ? engine->GetBalanceDifficulty() : 0u;
    // The kept sums' generator is left alone: only the gathering below and a new seed move it,
    // and a new seed drops the kept sums.
    if (mSkillAttributesKept && inputs == mSkillAttributesInputs &&
        balance == mSkillAttributesBalance) {
#ifndef NDEBUG
        const std::uint32_t state = mSkillAttributes.GetRandomGen().GetState();
        SkillAttributeAccumulator fresh(mSkillAttributes);
        fresh.Clear();
        CollectAvailableSkillAttributes(fresh);
        // Debug builds regather into a copy and abort when the sums or the generator differ, so a
        // contributor that changed without marking the inputs shows at once.
        if (state != mSkillAttributesState || !fresh.SameSums(mSkillAttributes) ||
            fresh.GetRandomGen().GetState() != state) {
            gEngine->Log(0, "SkillManager: the kept skill attributes of %s are stale",
                         GetParent()->GetObjectName().c_str());
            std::abort();
        }
#endif
        return;
    }
    const std::uint32_t state = mSkillAttributes.GetRandomGen().GetState();
    // Moved on both sides: a total read while the sums are gathered is not kept past it.
    SkillAttributesChanged();
    mSkillAttributes.Clear();
    CollectAvailableSkillAttributes(mSkillAttributes);
    SkillAttributesChanged();
    // Kept only when gathering drew no random number and changed no input: a contributor that
    // draws moves the state, and the next call gathers again.
    mSkillAttributesKept = mSkillAttributes.GetRandomGen().GetState() == state &&
                           GetParent()->GetCharAttributeInputs() == inputs;
    mSkillAttributesInputs = inputs;
    mSkillAttributesBalance = balance;
    mSkillAttributesState = state;
}

void SkillManager::SetSpeedUpdateNeeded() {
    if (Character* parent = GetParent())
        parent->SetSkillSpeedUpdateNeeded();
}

void SkillManager::PreLoad(bool now) {
    if (gGameEngine) {
        // A seed that moves the generator drops the kept sums; one that leaves it at the recorded
        // state keeps them.
        mSkillAttributes.SetSeed(gGameEngine->GetRandomSeed());
        // The next update gathers again unless the seed left the generator where it was.
        mSkillAttributesKept = mSkillAttributesKept &&
                               mSkillAttributes.GetRandomGen().GetState() == mSkillAttributesState;
    }
    for (std::uint32_t id : mSkills)
        if (Skill* skill = Find(id))
            skill->PreLoad(now);
    // Item skills are preloaded only while they hold a level; loaded skills always are.
    for (std::uint32_t id : mItemSkills)
        if (Skill* skill = Find(id); skill && skill->GetCurrentLevel() > 0)
            skill->PreLoad(now);
}

void SkillManager::OnDestroy() {
    for (std::uint32_t id : mSkills)
        if (Skill* skill = Find(id))
            skill->OnDestroy();
    for (const auto& [name, entry] : mBuffs)
        if (Skill* buff = Find(entry.buff))
            buff->OnDestroy();
    for (std::uint32_t id : mItemSkills)
        if (Skill* skill = Find(id))
            skill->OnDestroy();
}

// The services are told first, even without a parent; everything after needs the character.
void SkillManager::ImDead() {
    if (mServices)
        mServices->Dead();
    if (!GetParent())
        return;
    StopSkills(mActive);
    // Cleared after the move because a moved-from map is only valid, not surely empty; the loop
    // then walks the local table, which dropping an entry cannot change.
    auto buffs = std::move(mBuffs);
    mBuffs.clear();
    NoteExtraWork();
    CharAttributesChanged();
    for (const auto& [name, entry] : buffs)
        DropBuffEntry(entry, true);
    mUITempSkills.clear();
    // On-death skills fire after the active skills have stopped and every buff is gone.
    for (std::uint32_t id : mOnDeathSkills)
        if (auto* onDeath = FindAs<SkillOnDeath>(id))
            onDeath->ActivateOnDeathNow(*GetParent());
    // Each item skill is stopped first, and one that is an on-death skill then fires as well.
    for (std::uint32_t id : mItemSkills) {
        if (Skill* skill = Find(id))
            skill->StopSkill(*GetParent());
        if (auto* onDeath = FindAs<SkillOnDeath>(id))
            onDeath->ActivateOnDeathNow(*GetParent());
    }
}

void SkillManager::CharacterLeaves() {
    if (!GetParent())
        return;
    StopSkills(mActive);
    StopSkills(mItemSkills);
}

// Dereferences the parent, so callers check it first, as ImDead and CharacterLeaves do.
void SkillManager::StopSkills(std::vector<std::uint32_t> ids) {
    // Its own copy: a character may die inside a skill's update, while the frame's copy is walked.
    for (std::uint32_t id : ids)
        if (Skill* skill = Find(id))
            skill->StopSkill(*GetParent());
}

// ---- What skills ask of the character --------------------------------------------------------

int SkillManager::GetHandState() {
    // 0 when either the combat manager or the parent is missing.
    return mCombatManager && GetParent() ? GetParent()->GetHandState() : 0;
}

void SkillManager::GetWeaponTypes(Weapon_Type& right, Weapon_Type& left) {
    right = mRightWeaponType;
    left = mLeftWeaponType;
}

void SkillManager::SubtractMana(float amount) {
    if (GetParent())
        GetParent()->SubtractMana(amount);
}

void SkillManager::SubtractLife(float amount, const PlayStatsDamageType& type) {
    if (GetParent())
        GetParent()->SubtractLife(amount, type);
}

std::uint32_t SkillManager::GetRightHandWeapon() const {
    return mCombatManager ? mCombatManager->GetRightHandWeapon() : 0;
}

std::uint32_t SkillManager::GetLeftHandWeapon() const {
    return mCombatManager ? mCombatManager->GetLeftHandWeapon() : 0;
}

// Fills the cached types that GetWeaponTypes returns, so those are stale until this runs; a hand
// with no weapon object stays kGenericWeapon.
void SkillManager::CollectWeaponTypes() {
    mRightWeaponType = kGenericWeapon;
    mLeftWeaponType = kGenericWeapon;
    if (auto* right = FindAs<Weapon>(GetRightHandWeapon()))
        mRightWeaponType = right->GetWeaponType();
    if (auto* left = FindAs<Weapon>(GetLeftHandWeapon()))
        mLeftWeaponType = left->GetWeaponType();
}

// 0 without a combat manager.
float SkillManager::CalculateOffensiveAbility(float value) {
    return mCombatManager ? mCombatManager->DesignerCalculateOffensiveAbility(value) : 0.0f;
}

void SkillManager::ForceSpeedUpdate() {
    if (GetParent())
        GetParent()->ForceSpeedUpdate();
}

float SkillManager::GetAttackSpeed() {
    return GetParent() ? GetParent()->GetAttackSpeed() : 0.0f;
}

float SkillManager::GetSpellCastSpeed() {
    return GetParent() ? GetParent()->GetSpellCastSpeed() : 0.0f;
}

// ---- Attribute gathering ---------------------------------------------------------------------

template <class Visit>
void SkillManager::ForEachContributor(Visit&& visit) {
    // Active skills and item skills count only above level 0; buffs count at any level.
    for (std::uint32_t id : mActive)
        if (Skill* skill = Find(id); skill && skill->GetCurrentLevel() > 0)
            visit(*skill);
#ifndef NDEBUG
    // Debug builds check that mExtraWork matches what the buff and item lists hold.
    CheckExtraWork();
#endif
    // Most characters hold neither buffs nor item skills: their lists' lines stay unread.
    if (!mExtraWork)
        return;
    for (const auto& [name, entry] : mBuffs)
        if (Skill* buff = Find(entry.buff))
            visit(*buff);
    for (std::uint32_t id : mItemSkills)
        if (Skill* skill = Find(id); skill && skill->GetCurrentLevel() > 0)
            visit(*skill);
}

// Each query below visits the same contributors in the same order: active skills, then buffs, then
// item skills.
void SkillManager::GetCharAttributes(CharAttributeAccumulator& accumulator) {
    ForEachContributor([&](Skill& skill) { skill.CollectPassiveCharAttributes(accumulator); });
}

void SkillManager::GetSkillAttributes(SkillAttributeAccumulator& accumulator) {
    ForEachContributor([&](Skill& skill) { skill.CollectPassiveSkillAttributes(accumulator); });
}

void SkillManager::GetOffensiveDamageAttributes(CombatAttributeAccumulator& accumulator) {
    ForEachContributor(
        [&](Skill& skill) { skill.CollectPassiveOffensiveDamageAttributes(accumulator); });
}

void SkillManager::GetOffensiveModifierAttributes(CombatAttributeAccumulator& accumulator) {
    ForEachContributor(
        [&](Skill& skill) { skill.CollectPassiveOffensiveModifierAttributes(accumulator); });
}

void SkillManager::GetRetaliationAttributes(CombatAttributeAccumulator& accumulator) {
    ForEachContributor(
        [&](Skill& skill) { skill.CollectPassiveRetaliationAttributes(accumulator); });
}

void SkillManager::GetDefenseAttributes(CombatAttributeAccumulator& accumulator) {
    ForEachContributor([&](Skill& skill) { skill.CollectPassiveDefenseAttributes(accumulator); });
}

void SkillManager::ContributeRacialBonusDamage(const std::vector<std::string>& races,
                                               RacialBonus_Damage& bonus) {
    ForEachContributor([&](Skill& skill) { skill.CollectPassiveRacialBonusDamage(races, bonus); });
}

void SkillManager::ContributeRacialBonusDefense(const std::vector<std::string>& races,
                                                RacialBonus_Defense& bonus) {
    ForEachContributor([&](Skill& skill) { skill.CollectPassiveRacialBonusDefense(races, bonus); });
}

// Equipment, item sets and game balance are added before the skills; without a parent only the
// skills contribute.
void SkillManager::CollectAvailableSkillAttributes(SkillAttributeAccumulator& accumulator) {
    if (GetParent()) {
        GetParent()->GetEquipSkillAttributes(accumulator);
        GetParent()->ContributeItemSetSkillAttributes(accumulator);
        GetParent()->ContributeGameBalanceSkillAttributes(accumulator);
    }
    GetSkillAttributes(accumulator);
}

void SkillManager::CollectAvailableOffensiveDamageAttributes(
    std::uint32_t weaponId, CombatAttributeAccumulator& accumulator) {
    if (GetParent()) {
        GetParent()->GetEquipArmorDamageAttributes(accumulator);
        GetParent()->ContributeItemSetOffensiveDamageAttributes(accumulator);
        GetParent()->ContributeGameBalanceOffensiveDamageAttributes(accumulator);
    }
    GetOffensiveDamageAttributes(accumulator);
    // A nonzero weapon id uses that weapon's damage and never the bare hand, even if the weapon
    // object is gone; only id 0 asks the combat manager for hand damage.
    if (weaponId != 0) {
        if (auto* weapon = FindAs<Weapon>(weaponId))
            weapon->GetOffensiveDamageAttributes(accumulator);
        return;
    }
    if (mCombatManager)
        mCombatManager->GetHandHitDamage(accumulator);
}

void SkillManager::CollectAvailableOffensiveModifierAttributes(
    CombatAttributeAccumulator& accumulator) {
    if (GetParent()) {
        GetParent()->GetEquipOffensiveModifierAttributes(accumulator);
        GetParent()->ContributeItemSetOffensiveModifierAttributes(accumulator);
        GetParent()->ContributeGameBalanceOffensiveModifierAttributes(accumulator);
    }
    GetOffensiveModifierAttributes(accumulator);
}

void SkillManager::SkillSpawnObject(std::uint32_t reference, const WorldCoords& origin,
                                    std::uint32_t targetId,
                                    const std::vector<WorldCoords>& positions,
                                    const std::vector<std::uint32_t>& ids,
                                    std::uint32_t spawnValue) {
    // The reference is resolved on this machine; nothing happens when it names no skill or there
    // is no parent.
    Skill* skill = Find(GetSkillIdFromReference(reference));
    if (skill && GetParent())
        skill->SkillSpawnObject(*GetParent(), origin, targetId, positions, ids, spawnValue);
}

void SkillManager::SkillStateUpdateCommand(std::uint32_t reference, const SkillState& state) {
    Skill* skill = Find(GetSkillIdFromReference(reference));
    // A rise that spends points is paid through PaySkillLevels; any other state goes to the skill
    // as a received update.
    if (skill && IsSkillPointSpend(*this, reference, state))
        PaySkillLevels(*this, *skill, state);
    else if (skill)
        skill->ReceiveStateUpdate(state, false);
}

void SkillManager::SkillActiveStateUpdateCommand(std::uint32_t reference,
                                                 const SkillActiveState& state) {
    // Ignored when the reference names no skill here or there is no parent.
    Skill* skill = Find(GetSkillIdFromReference(reference));
    if (skill && GetParent())
        skill->ReceiveActiveUpdate(*GetParent(), state, false);
}

}  // namespace GAME
