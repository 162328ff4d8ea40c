/*
 * Runs the secondary skills that hang off a base skill, in four kinds. The base forwards primary
 * activation and stop to the skill's secondary skills, and on its own activation it only notifies
 * the UI. The Bonus kind gives each target the profile's life and mana bonus, then passes the same
 * targets on. The pet modifier raises a named skill on each pet target. The pet spawn kind works
 * in two steps: the controlling side finds free places around the caster, reserves spawn ids and
 * sends one spawn command; SkillSpawnObject then builds one monster per id at its place, bound to
 * the caster.
 */
#include "Game/skills/secondary/SkillSecondary.h"

#include <algorithm>
#include <string>

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/World.h"
#include "Engine/world/nav/PathFinder.h"
#include "Game/characters/Character.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameUIInterface.h"
#include "Game/core/players/Bonus.h"
#include "Game/core/util/StringUtil.h"
#include "Game/skills/SkillTargets.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/spawn/SpawnedCharacters.h"

namespace GAME {

RTTI_IMPLEMENT(SkillSecondary, Skill)
RTTI_IMPLEMENT(SkillSecondary_Bonus, SkillSecondary)
RTTI_IMPLEMENT(SkillSecondary_PetModifier, SkillSecondary)
RTTI_IMPLEMENT(SkillSecondary_PetSpawn, SkillSecondary)

namespace {

// Reads the life and mana bonus at the skill's current level, plus the profile's bonus effect
// name, so the values follow the level at the moment of activation.
Bonus SecondaryBonus(const Skill& skill) {
    const std::uint32_t level = skill.GetCurrentLevel();
    Bonus bonus;
    bonus.lifePoints = skill.GetSkillProfile().GetLifeBonus(level);
    bonus.manaPoints = skill.GetSkillProfile().GetManaBonus(level);
    bonus.effectName = skill.GetSkillProfile().GetBonusEffectName();
    return bonus;
}

}  // namespace

// --- The base ---

SkillSecondary::SkillSecondary() {
    MarkEnabled();
    SetTypeText("^bSecondary Skill");
}

// Null whenever there is no manager; every caller that sends a command checks for null and returns
// early, so a skill without a manager sends nothing.
SkillServicesBase* SkillSecondary::Services() const {
    return HasManager() ? GetManager()->GetSkillServices() : nullptr;
}

// The single target id is dropped, and only the target list and point reach the secondary skills.
// The pet spawn and buff radius overrides call this first, so their chained skills start before
// their own work.
void SkillSecondary::PrimaryActivateNow(Character& caster, std::uint32_t,
                                        const std::vector<std::uint32_t>& targets,
                                        const WorldCoords& point) {
    PrimaryActivateSecondarySkills(caster, targets, point);
}

// Has no world effect: it only reports the activation by object id, and it is skipped when there
// is no engine or no UI.
void SkillSecondary::ActivateNow(Character&, std::uint32_t, const std::vector<std::uint32_t>&,
                                 const WorldCoords&) {
    if (GameUIInterface* ui = gGameEngine ? gGameEngine->GetUI() : nullptr)
        ui->OnSecondarySkillActivated(GetObjectId());
}

void SkillSecondary::PrimaryStop(Character& caster) {
    PrimaryStopSecondarySkills(caster);
}

// --- Bonus ---

SkillSecondary_Bonus::SkillSecondary_Bonus() {
    SetTypeText("^bSecondary Skill - Bonus");
}

void SkillSecondary_Bonus::ActivateNow(Character& caster, std::uint32_t,
                                       const std::vector<std::uint32_t>& targets,
                                       const WorldCoords& point) {
    // Built once before the loop, so every target gets identical values even if the level changes
    // during the loop.
    const Bonus bonus = SecondaryBonus(*this);
    auto& objects = Singleton<ObjectManager>::Get();
    // Ids that no longer resolve to a Character are skipped without error.
    for (std::uint32_t id : targets)
        if (Character* target = objects.GetObject<Character>(id))
            target->TakeBonus(bonus, false, 0);
    // Runs with target id 0 and the unfiltered list, even when no target was found to take the
    // bonus.
    ActivateSecondarySkills(caster, 0, targets, point);
}

// --- Pet modifier ---

SkillSecondary_PetModifier::SkillSecondary_PetModifier() {
    SetTypeText("^bSecondary Skill - Pet Modifier");
}

void SkillSecondary_PetModifier::Load(const LoadTable& table) {
    // Object::Load reads the table's own fields first; the profile resources below then come from
    // a different record.
    Object::Load(table);
    mPetSkillName = table.GetString("petSkillName");
    NormalizePath(mPetSkillName);
    std::string resource = table.GetString("buffSkillName");
    NormalizePath(resource);
    // The buff record takes precedence, and the pet skill's record is the fallback. For example,
    // with buffSkillName empty and petSkillName set, the pet skill's record becomes this skill's
    // profile.
    if (resource.empty())
        resource = mPetSkillName;
    // With neither name set, the skill loads as a plain Skill from its own table.
    if (resource.empty()) {
        Skill::Load(table);
        return;
    }
    // The pet's skill (or the buff) is what this skill shows and is measured by.
    auto& objects = Singleton<ObjectManager>::Get();
    // The record file must be loaded before GetLoadTable can read it.
    objects.LoadTableFile(resource);
    const LoadTable record = objects.GetLoadTable(resource);
    SetResourceName(Name::Create(resource));
    LoadResources(record);
    LoadOriginalSkillResource(record);
}

void SkillSecondary_PetModifier::ActivateNow(Character& caster, std::uint32_t,
                                             const std::vector<std::uint32_t>& targets,
                                             const WorldCoords& point) {
    // At level 0 no pet gains anything. At level 3, each pet target's mPetSkillName rises by 3,
    // and the unsigned level is cast to int for the call.
    if (GetCurrentLevel() > 0) {
        auto& objects = Singleton<ObjectManager>::Get();
        for (std::uint32_t id : targets)
            if (Character* pet = objects.GetObject<Character>(id))
                pet->AddToSkillLevel(mPetSkillName, static_cast<int>(GetCurrentLevel()));
    }
    // Secondary skills run even at level 0.
    ActivateSecondarySkills(caster, 0, targets, point);
}

// --- Pet spawn ---

SkillSecondary_PetSpawn::SkillSecondary_PetSpawn() {
    SetTypeText("^bSecondary Skill - Pet Spawn");
}

std::size_t SkillSecondary_PetSpawn::GetClientSpawnLimit() const {
    // Never below 1: a profile pet limit of 0 still yields one spawn.
    return std::max<std::size_t>(1, GetSkillProfile().GetPetLimit(GetCurrentLevel()));
}

void SkillSecondary_PetSpawn::PrimaryActivateNow(Character& caster, std::uint32_t targetId,
                                                 const std::vector<std::uint32_t>& targets,
                                                 const WorldCoords& point) {
    // Runs the chained secondary skills first, even when the spawn below is then skipped.
    SkillSecondary::PrimaryActivateNow(caster, targetId, targets, point);
    SkillServicesBase* services = Services();
    // Only a side with services, and with the skill enabled, picks places and sends the spawn
    // command.
    if (!IsSkillEnabled() || !services)
        return;
    const std::size_t count = GetClientSpawnLimit();
    // Index 0 reserves the caster's own place, with 1.5 added to the caster's extents; each pet
    // then needs its own extents. With count 3, the list has 4 entries.
    mClearances.assign(1, GetCharacterExtents(caster) + 1.5f);
    mClearances.insert(mClearances.end(), count, GetPetExtents());
    mPoints.clear();
    // The first place is the caster's own; the pets stand on the others.
    if (!World::Get().GetPathFinder().FillPointSet(caster.GetPosition(), mClearances, mPoints,
                                                   true))
        return;
    std::vector<WorldCoords> places;
    std::vector<std::uint32_t> ids;
    // Walks from the last point down to index 1, so index 0 (the caster's place) is never used.
    // With 4 points, i takes the values 3, 2 and 1, and places end up in reverse point order.
    for (std::size_t i = mPoints.size(); i-- > 1;) {
        WorldVec3 floor = mPoints[i];
        floor.PutOnFloor();
        const std::uint32_t id = CreateSkillSpawnId();
        // An id of 0 means no spawn id was reserved; the loop stops there, so places and ids stay
        // the same length and only what was reserved is sent.
        if (id == 0)
            break;
        places.emplace_back(floor.GetRegion(), Coords::FromOrigin(floor.local));
        ids.push_back(id);
    }
    // The random seed is cut to its low 16 bits before sending.
    if (!ids.empty() && gGameEngine)
        services->SendSpawnObject(GetObjectId(), caster.GetCoords(), 0, places, ids,
                                  gGameEngine->GetRandomSeed() & 0xFFFFu);
}

// Runs for each spawn command received. Ids and points pair by index; when points is shorter, the
// extra ids spawn at the command's coords.
void SkillSecondary_PetSpawn::SkillSpawnObject(Character& caster, const WorldCoords& coords,
                                               std::uint32_t,
                                               const std::vector<WorldCoords>& points,
                                               const std::vector<std::uint32_t>& ids,
                                               std::uint32_t) {
    // Plays one hit sound per command, not one per pet.
    if (!ids.empty())
        PlayHitSound(coords.GetPosition());
    for (std::size_t i = 0; i < ids.size(); ++i)
        SpawnPet(caster, i < points.size() ? points[i] : coords, ids[i]);
    // The secondary skills receive the new pet ids as their targets, including ids whose spawn
    // failed.
    ActivateSecondarySkills(caster, 0, ids, coords);
}

void SkillSecondary_PetSpawn::SpawnPet(Character& caster, const WorldCoords& at, std::uint32_t id) {
    CreateTargetFx(at.GetPosition());
    const std::uint32_t level = GetCurrentLevel();
    const std::string& record = GetSkillProfile().GetSpawnObject(level);
    // When the id cannot be taken, pet stays null, and the failure below is logged without
    // creating anything.
    auto* pet = MayTakeSpawnId(id)
                    ? Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(record, id)
                    : nullptr;
    if (!pet) {
        gEngine->Log(1, "Failed to spawn pet object (%s)", record.c_str());
        return;
    }
    pet->JoinMe(caster.GetObjectId(), -1, false);
    // Its damage and its release belong to its summoner.
    pet->SetMasterId(caster.GetObjectId());
    // Only a Monster caster passes its anger to the pet; other characters skip this step.
    if (auto* master = dynamic_cast<Monster*>(&caster))
        master->TransferAnger(*pet);
    // A time to live of zero or less leaves the pet's lifetime as created.
    if (const int timeToLive = GetSkillProfile().GetSpawnObjectTimeToLive(level); timeToLive > 0)
        pet->SetLifetime(timeToLive);
    pet->SetOwnedByClient(true);
    // Added to the world only after master, lifetime and ownership are set, so it enters the world
    // fully configured.
    World::Get().AddEntity(pet, at, true);
}

void SkillSecondary_PetSpawn::PreLoadResources() {
    SkillSecondary::PreLoadResources();
    // Runs the base preload first, then preloads the pet.
    PreLoadPet();
}

}  // namespace GAME
