/*
 * Active skills' attack searches and damage. On the machine whose manager has skill services, the
 * three Execute functions gather target ids into a per-thread scratch list. They then send either
 * one target result or one projectile command per shot, each with a fresh 16-bit seed. The Apply
 * functions take such a list and seed, seed one random stream, and run every target's combat
 * parameters from it in list order. This way the same list and seed give the same draws. The file
 * also covers camera-shake events, buff hand-off and loading a skill from its buff's record.
 */
#include "Game/skills/SkillActivated.h"

#include <algorithm>
#include <memory>

#include "Engine/events/EventManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/world/Math.h"
#include "Engine/world/QueryScratch.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/CharacterLookup.h"
#include "Game/core/GameEngine.h"
#include "Game/core/GameEvents.h"
#include "Game/core/players/Team.h"
#include "Game/core/util/StringUtil.h"
#include "Game/items/kinds/Weapon.h"
#include "Game/rules/combat/ParametersCombat.h"
#include "Game/skills/manager/SkillBuffTransfer.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/profile/SkillProfileModifiers.h"
#include "Game/world/WorldRandom.h"

namespace GAME {

RTTI_IMPLEMENT(SkillActivated, Skill)

namespace {

// The target list of one attack search, kept per nesting depth so that attacks allocate
// nothing once warm and a search set off while another one's list is in use (a result applied
// at once, retaliation, an on-hit skill) gets a list of its own.
class TargetList {
public:
    // Takes the list for the current depth and raises the depth, so a search started while this
    // one lives gets the next list. Lists must die in reverse order of creation, which scoped
    // locals give.
    TargetList() {
        if (sDepth == sLists.size()) [[unlikely]]
            AddDepth();
        mList = sLists[sDepth++].get();
        PrepareQueryScratch(*mList);
    }
    // The first depths, made before any attack with room for the whole world: an attack and
    // the one its hit sets off.
    static void Reserve(std::size_t population) {
        // Two depths cover an attack and the one its hit sets off. Growth at least doubles, so 600
        // of room with a population of 1000 reserves 1200, not 1000. Lists already holding the
        // population are left as they are.
        while (sLists.size() < kReservedDepths)
            AddDepth();
        for (std::size_t depth = 0; depth < kReservedDepths; ++depth)
            if (sLists[depth]->capacity() < population)
                sLists[depth]->reserve(std::max(population, 2 * sLists[depth]->capacity()));
    }
    // Hands the depth back; the list keeps its capacity for the next search at this depth.
    ~TargetList() { --sDepth; }
    TargetList(const TargetList&) = delete;
    TargetList& operator=(const TargetList&) = delete;
    std::vector<std::uint32_t>& Get() { return *mList; }

private:
    // Nesting deeper than this is rare; it still works.
    static constexpr std::size_t kDepths = 8;
    static constexpr std::size_t kReservedDepths = 2;
    static void AddDepth() {
        // Lists are held by unique_ptr, so a TargetList's pointer stays valid even when nesting
        // past kDepths makes sLists reallocate.
        if (sLists.empty())
            sLists.reserve(kDepths);
        sLists.push_back(std::make_unique<std::vector<std::uint32_t>>());
    }
    // Per thread, so searches on different threads never share a list or a depth.
    static thread_local std::vector<std::unique_ptr<std::vector<std::uint32_t>>> sLists;
    static thread_local std::size_t sDepth;
    std::vector<std::uint32_t>* mList = nullptr;
};

thread_local std::vector<std::unique_ptr<std::vector<std::uint32_t>>> TargetList::sLists;
thread_local std::size_t TargetList::sDepth = 0;

// Keeps the low 16 bits of the engine's seed, e.g. 0x12345678 gives 0x5678; 0 when there is no
// engine.
std::uint32_t NewSeed() {
    return gGameEngine ? gGameEngine->GetRandomSeed() & 0xFFFFu : 0u;
}

template <class T>
T* FindObjectAs(std::uint32_t id) {
    // Id 0 gives null without asking the object manager.
    return id ? Singleton<ObjectManager>::Get().GetObject<T>(id) : nullptr;
}

}  // namespace

void SkillActivated::ReserveTargetLists(std::size_t population) {
    TargetList::Reserve(population);
}

SkillServicesBase* SkillActivated::ControllingServices() const {
    return HasManager() ? GetManager()->GetSkillServices() : nullptr;
}

std::uint32_t SkillActivated::NewCommandSeed() {
    return NewSeed();
}

SkillActivated::SkillActivated() {
    // Disruption may lengthen the cooldown of every skill used actively.
    SetDisruptionApplies(true);
}

void SkillActivated::Load(const LoadTable& table) {
    Skill::Load(table);
    // A missing key reads as 0, which turns the shake off.
    mCameraShakeDuration = table.GetFloat("cameraShakeDurationSecs", 0.0f);
    mCameraShakeAmplitude = table.GetFloat("cameraShakeAmplitude", 0.0f);
}

void SkillActivated::CameraShake() {
    // Written negated so a NaN duration also returns here; a duration of 0.0001 s or less sends
    // nothing.
    if (!(mCameraShakeDuration > 0.0001f))
        return;
    GameEvent_CameraShakeMs shake;
    // Seconds to milliseconds, e.g. 0.25 gives 250.
    shake.durationMs = SaturatedUInt32(mCameraShakeDuration * 1000.0f);
    shake.amplitude = mCameraShakeAmplitude;
    Singleton<EventManager>::Get().Send(&shake, "GameEvent_CameraShake");
}

const std::string& SkillActivated::GetProjectileName() const {
    return GetSkillProfile().GetProjectileName(GetCurrentLevel());
}

bool SkillActivated::ExecuteWeaponHit(Character& character, const Name& event, std::uint32_t target,
                                      const WorldVec3& point) {
    // Engine names, made once.
    static const Name kRightHandHit = Name::Create("RightHandHit");
    static const Name kLeftHandHit = Name::Create("LeftHandHit");
    SkillManagerBase* manager = GetManager();
    if (!manager)
        return false;
    // Any other event leaves weapon 0.
    std::uint32_t weaponId = 0;
    if (event == kRightHandHit)
        weaponId = manager->GetRightHandWeapon();
    else if (event == kLeftHandHit)
        weaponId = manager->GetLeftHandWeapon();
    if (manager->IsRangedWeapon()) {
        // A shot keeps the character's orientation but leaves from the event's attach point.
        WorldCoords origin = character.GetCoords();
        origin.SetPosition(GetCoordsFromCallback(character, event).GetPosition());
        return ExecuteRangedAttack(character, origin, target, point, weaponId);
    }
    return ExecuteMeleeAttack(character, target, point, weaponId);
}

bool SkillActivated::ExecuteMeleeAttack(Character& character, std::uint32_t target,
                                        const WorldVec3&, std::uint32_t weaponId) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    GameEngine* root = gGameEngine;
    if (!services || !root)
        return false;
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    TargetList list;
    std::vector<std::uint32_t>& targets = list.Get();
    // A chosen target farther than 2.5 is dropped and the search runs as if none were given.
    if (target != 0 && !IsTargetInRange(character, target, 2.5f))
        target = 0;
    const WorldCoords& coords = character.GetCoords();
    const WorldVec3 position = character.GetPosition();
    const Vec3& facing = coords.coords.zAxis;
    // With a target angle, the cap is targetNumber (0 means no cap) and the chosen target counts
    // toward it. Without one, only the chosen target is struck, or else the first character found
    // in a cone with the fixed values 10 and 2.5.
    if (data.targetAngle != 0.0f) {
        const std::uint32_t n = data.targetNumber;
        if (n == 1 && target != 0) {
            targets.push_back(target);
        } else {
            root->GetTargetsInCone(character.GetTeam(), position, facing, data.targetAngle, 3.0f,
                                   targets, target, false);
            if (n > 0 && targets.size() >= n) {
                // Shrinks only; erase keeps the optimiser from seeing a growth path.
                targets.erase(targets.begin() + (target != 0 ? n - 1 : n), targets.end());
                if (target != 0)
                    targets.push_back(target);
            } else if (target != 0) {
                targets.push_back(target);
            }
        }
    } else if (target != 0) {
        targets.push_back(target);
    } else {
        root->GetTargetsInCone(character.GetTeam(), position, facing, 10.0f, 2.5f, targets, 0,
                               false);
        if (targets.size() > 1)
            targets.erase(targets.begin() + 1, targets.end());
    }
    if (targets.empty())
        return false;
    // The melee result carries the weapon and true, while the radius attack sends weapon 0 and
    // false.
    services->SendTargetResult(GetObjectId(), targets, coords, NewSeed(), weaponId, true);
    return true;
}

bool SkillActivated::ExecuteRadiusAttack(Character& character, std::uint32_t target,
                                         const WorldVec3& point) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    GameEngine* root = gGameEngine;
    if (!services || !root)
        return false;
    SkillProfile_Modifiers data;
    GetSkillModifierData(data);
    TargetList list;
    std::vector<std::uint32_t>& targets = list.Get();
    // A chosen target farther than 20 is dropped.
    if (target != 0 && !IsTargetInRange(character, target, 20.0f))
        target = 0;
    const float distance = World::Get().GetDistanceSquared(point, character.GetPosition());
    // Squared distance, so 400 means the point lies within 20 of the character. Farther points or
    // a zero radius leave only the chosen target.
    if (data.targetRadius > 0.0f && distance < 400.0f)
        root->GetTargetsInRadius(character.GetTeam(), point, data.targetRadius, targets, target,
                                 false);
    if (target != 0)
        targets.push_back(target);
    if (targets.empty())
        return false;
    services->SendTargetResult(GetObjectId(), targets, character.GetCoords(), NewSeed(), 0, false);
    return true;
}

bool SkillActivated::ExecuteRangedAttack(Character& character, const WorldCoords& origin,
                                         std::uint32_t target, const WorldVec3& point,
                                         std::uint32_t weaponId) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    GameEngine* root = gGameEngine;
    if (!services || !root)
        return false;
    // More than one projectile: up to count-1 characters within 1 of the point are found, and the
    // chosen target goes last. E.g. 3 shots with 5 found keeps 2; the first two shots fly at those
    // and the third at the chosen target.
    const std::uint32_t count = GetSkillProfile().GetNumberOfProjectiles();
    TargetList list;
    std::vector<std::uint32_t>& targets = list.Get();
    if (count > 1) {
        root->GetTargetsInRadius(character.GetTeam(), point, 1.0f, targets, target, false);
        if (targets.size() > count - 1)
            targets.resize(count - 1);
    }
    // Appended even when 0, so a single shot always takes the chosen target's slot.
    targets.push_back(target);
    const float distance = World::Get().GetDistanceSquared(character.GetPosition(), point);
    std::size_t next = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Shots beyond the list's length get id 0 and aim at the point.
        const std::uint32_t id = next < targets.size() ? targets[next++] : 0;
        WorldVec3 aim = point;
        if (Character* aimed = FindCharacter(id)) {
            aim = aimed->GetPosition();
        } else if (i > 0) {
            // Uses the squared distance: 10 away gives 100 × 0.01, a spread of 1; from about 14.2
            // away it stays at 2. The vertical offset only lowers the aim, by up to 0.8.
            const float spread = std::min(distance * 0.01f, 2.0f);
            Vec3 offset;
            offset.z = RandomFloat(-spread, spread);
            offset.y = RandomFloat(-0.8f, 0.0f);
            offset.x = RandomFloat(-spread, spread);
            aim.Translate(offset);
        }
        // Only the first projectile carries the hit's iteration; the others charge nothing.
        if (i > 0)
            services->ClearHitIteration();
        services->SendCreateProjectile(GetObjectId(), origin, id, aim, NewSeed(), weaponId);
    }
    // No projectiles means nothing was sent and false is returned, though the list was still
    // filled.
    return count > 0;
}

bool SkillActivated::ApplyDamageToTargets(Character& character,
                                          const std::vector<std::uint32_t>& targets,
                                          const WorldCoords& origin, std::uint32_t seed,
                                          ParametersCombatStyle style, bool useItemDamage,
                                          std::uint32_t itemId, float damagePercent,
                                          bool stopSoundAfterHit) {
    if (targets.empty())
        return false;
    // One stream for all targets: each target's parameters draw from it in list order, so every
    // machine must apply the same list in the same order.
    RandomUniform random;
    random.Seed(seed);
    bool anyHit = false;
    for (std::uint32_t id : targets) {
        // A target gone since the choice draws nothing, so the others keep their numbers.
        Character* target = FindCharacter(id);
        if (!target)
            continue;
        ParametersCombat parameters(random);
        CollectCombatParameters(character, target, style, useItemDamage, itemId, parameters,
                                damagePercent);
        InitRagDollData(parameters.ragDollData, origin.GetPosition(), target->GetPosition());
        CreateTargetFx(target->GetPosition());
        const bool hit = target->TakeAttack(parameters);
        // Only the first target that takes the attack plays a sound: the item's weapon hit sound
        // when itemId names a weapon, else the character's attack sound.
        if (hit && stopSoundAfterHit && !anyHit) {
            Weapon* weapon = itemId ? FindObjectAs<Weapon>(itemId) : nullptr;
            if (weapon)
                weapon->PlayHitSound(character.GetPosition());
            else if (SoundPak* sound = character.GetSoundPak(Character::AttackSound))
                sound->Play(character.GetPosition());
        }
        // Updated after the sound check, so the check sees only earlier targets.
        anyHit = anyHit || hit;
    }
    return anyHit;
}

void SkillActivated::ApplyRangedDamage(Character& character,
                                       const std::vector<std::uint32_t>& targets,
                                       const WorldCoords& origin, std::uint32_t seed,
                                       std::uint32_t weaponId) {
    // Projectile style with the weapon's damage, full damage and no sound on hit.
    ApplyDamageToTargets(character, targets, origin, seed, ParametersCombatStyle::Projectile, true,
                         weaponId, 0.0f, false);
}

void SkillActivated::ApplyMeleeDamage(Character& character,
                                      const std::vector<std::uint32_t>& targets,
                                      const WorldCoords& origin, std::uint32_t seed,
                                      std::uint32_t weaponId) {
    // The swing's sound plays first, then the first hit's sound from the weapon.
    PlayHitSound(character.GetPosition());
    ApplyDamageToTargets(character, targets, origin, seed, ParametersCombatStyle::Probability, true,
                         weaponId, 0.0f, true);
}

void SkillActivated::ApplyMeleeDamageInherent(Character& character,
                                              const std::vector<std::uint32_t>& targets,
                                              const WorldCoords& origin, std::uint32_t seed) {
    PlayHitSound(character.GetPosition());
    // 0 stands for the full damage; several targets share it in whole percents.
    const float percent =
        targets.size() > 1 ? static_cast<float>(100 / static_cast<int>(targets.size())) : 0.0f;
    ApplyDamageToTargets(character, targets, origin, seed, ParametersCombatStyle::Probability,
                         false, 0, percent, false);
}

void SkillActivated::ApplyBuffOnTarget(Character& caster, Character& target,
                                       const std::string& buffName, int timeToLive) {
    SkillBuffTransfer transfer;
    transfer.buffName = buffName;
    transfer.level = GetCurrentLevel();
    // Slots 0 and 1 of the skill's modifiers travel with the buff alongside its level.
    GetModifierInfo(0, transfer.modifier1Name, transfer.modifier1Level);
    GetModifierInfo(1, transfer.modifier2Name, transfer.modifier2Level);
    transfer.timeToLive = static_cast<std::uint32_t>(timeToLive);
    transfer.casterId = caster.GetObjectId();
    target.ControllerAddSkillBuff(transfer, GetSkillProfile().GetQualifyingWeapons(),
                                  GetSkillProfile().GetQualifyingDualWeapons());
}

std::string SkillActivated::LoadBuffSkillRecord(const LoadTable& table) {
    std::string buffName = table.GetString("buffSkillName");
    // Without a buff name, the table loads as any other skill's.
    if (buffName.empty()) {
        Skill::Load(table);
        return buffName;
    }
    NormalizePath(buffName);
    // Object::Load rather than Skill::Load: the profile comes from the buff's record below. That
    // file is loaded before its table is read.
    Object::Load(table);
    auto& objects = Singleton<ObjectManager>::Get();
    objects.LoadTableFile(buffName);
    const LoadTable buff = objects.GetLoadTable(buffName);
    // The buff's record is the skill's profile and resources: what the skill gives is the buff.
    SetResourceName(Name::Create(buffName));
    LoadResources(buff);
    LoadOriginalSkillResource(buff);
    return buffName;
}

SkillServicesBase* SkillActivatedBuffSelf::Services() const {
    return HasManager() ? GetManager()->GetSkillServices() : nullptr;
}

void SkillActivatedBuffSelf::Publish(bool on) {
    // Set here first, so this machine sees the new state at once; without services it changes only
    // locally.
    mOn = on;
    if (SkillServicesBase* services = Services())
        services->SendSkillActiveUpdate(GetObjectId(), SkillActiveState(0, on, false));
}

}  // namespace GAME
