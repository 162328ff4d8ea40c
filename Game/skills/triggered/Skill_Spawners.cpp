/*
 * Two skills make objects through a spawn command. The controlling side picks a point and a new id
 * from CreateSkillSpawnId and sends them with SendSpawnObject, and SkillSpawnObject later builds
 * the object under that id. Skill_OnDeathSpawnActor sends one actor, set on the floor where its
 * owner stands, built from the record for its current level. Skill_MonsterGenerator keeps two
 * slots, mFirstId and mSecondId: Update refills an empty or dead slot, and mSpawnPending holds
 * back later updates until SkillSpawnObject clears it. Each TakesClientSpawn decides whether a
 * spawn request from a client is accepted.
 */
#include "Game/skills/triggered/Skill_Spawners.h"

#include "Engine/Engine.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/characters/monster/Monster.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/manager/SkillServicesBase.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/profile/SkillProfile.h"
#include "Game/skills/spawn/SpawnedCharacters.h"

namespace GAME {

RTTI_IMPLEMENT(Skill_OnDeathSpawnActor, SkillOnDeath)
RTTI_IMPLEMENT(Skill_MonsterGenerator, Skill)

namespace {

// Takes the low 16 bits of the engine's random seed, or 0 when there is no game engine. Every
// spawn command carries this value.
std::uint32_t SpawnSeed() {
    return gGameEngine ? gGameEngine->GetRandomSeed() & 0xFFFFu : 0u;
}

// Gives the point for the i-th id. If a command has fewer points than ids, the extra ids use
// fallback: two ids with one point put the second at fallback.
const WorldCoords& SpawnPointAt(const std::vector<WorldCoords>& points, std::size_t i,
                                const WorldCoords& fallback) {
    return i < points.size() ? points[i] : fallback;
}

}  // namespace

// --- On death ---

Skill_OnDeathSpawnActor::Skill_OnDeathSpawnActor() {
    SetTypeText("^bSpawn Actor on Death");
    SetPrimary(false);
    SetSecondary(false);
    SetRepeatable(false);
}

// Does nothing at level 0 or without skill services. Only the actor's point is dropped to the
// floor. The command's own coords stay at the owner's raw coordinates, and SkillSpawnObject uses
// them for the hit sound and as the fallback point.
void Skill_OnDeathSpawnActor::ActivateOnDeathNow(Character& owner) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    if (GetCurrentLevel() == 0 || !services)
        return;
    WorldCoords point = owner.GetCoords();
    WorldVec3 floor = point.GetPosition();
    floor.PutOnFloor();
    point.SetPosition(floor);
    // An id of 0 means none could be taken, so no command is sent.
    const std::uint32_t id = CreateSkillSpawnId();
    if (id == 0)
        return;
    services->SendSpawnObject(GetObjectId(), owner.GetCoords(), 0, {point}, {id}, SpawnSeed());
}

// Only for a death the server decided, once: while alive the client would raise actors at will.
bool Skill_OnDeathSpawnActor::TakesClientSpawn(const Character& caster, std::size_t) const {
    // The death count is stored, so only the first request for a given death passes. With deaths
    // at 3, the first call stores 3 and returns true, and repeats return false until deaths
    // reaches 4. The store starts at 0, so a dead caster with no counted deaths is refused.
    const std::uint32_t death = caster.GetPlayStats().GetDeaths();
    if (caster.IsAlive() || death == mClientSpawnDeath)
        return false;
    mClientSpawnDeath = death;
    return true;
}

void Skill_OnDeathSpawnActor::SkillSpawnObject(Character& owner, const WorldCoords& coords,
                                               std::uint32_t,
                                               const std::vector<WorldCoords>& points,
                                               const std::vector<std::uint32_t>& ids,
                                               std::uint32_t seed) {
    // The sound plays once per command, at the command coords, and only when there are ids to
    // spawn.
    if (!ids.empty())
        PlayHitSound(coords.GetPosition());
    for (std::size_t i = 0; i < ids.size(); ++i)
        SpawnActor(owner, SpawnPointAt(points, i, coords), ids[i], seed);
}

// The record comes from the current level, not from the command's index. An id that MayTakeSpawnId
// rejects is logged like a failed load, and nothing is added to the world.
void Skill_OnDeathSpawnActor::SpawnActor(Character&, const WorldCoords& coords, std::uint32_t id,
                                         std::uint32_t) {
    const std::string& record = GetSkillProfile().GetSpawnObject(GetCurrentLevel());
    auto* actor = MayTakeSpawnId(id)
                      ? Singleton<ObjectManager>::Get().CreateObjectFromFile<Actor>(record, id)
                      : nullptr;
    if (!actor) {
        gEngine->Log(1, "Failed to spawn object (%s)", record.c_str());
        return;
    }
    World::Get().AddEntity(actor, coords, true);
}

// --- Generator ---

Skill_MonsterGenerator::Skill_MonsterGenerator() {
    SetTypeText("^bMonster Skill - Generator");
    SetPrimary(false);
    SetSecondary(false);
}

void Skill_MonsterGenerator::Update(Character& owner, int) {
    SkillServicesBase* services = HasManager() ? GetManager()->GetSkillServices() : nullptr;
    // At level 0 (an item's grant taken off, which keeps the skill and its update) it raises
    // nothing more.
    if (GetCurrentLevel() == 0 || !owner.IsAlive() || mSpawnPending || !services)
        return;
    auto& objects = Singleton<ObjectManager>::Get();
    // Both slots are checked in one pass, so two empty slots send two commands in the same update.
    // The pending flag only stops later updates.
    for (const bool second : {false, true}) {
        std::uint32_t& slot = second ? mSecondId : mFirstId;
        const Character* monster = slot ? objects.GetObject<Character>(slot) : nullptr;
        if (monster && monster->IsAlive())
            continue;
        // The slot is cleared before the send. If SendSpawnPet returns early, the slot stays 0 and
        // is tried again on a later update.
        slot = 0;
        SendSpawnPet(owner, *services, slot, second);
    }
}

// An id of 0, or an id with no object behind it, counts as not living.
bool Skill_MonsterGenerator::IsLiving(std::uint32_t id) const {
    const auto* monster = id ? Singleton<ObjectManager>::Get().GetObject<Character>(id) : nullptr;
    return monster && monster->IsAlive();
}

// Two at a time while the owner lives, counted by the monsters this machine made for the skill.
bool Skill_MonsterGenerator::TakesClientSpawn(const Character& caster, std::size_t count) const {
    // With one monster living, a request for one more passes (1 + 1 ≤ 2), but a request for two
    // fails (1 + 2 = 3). A dead caster is refused whatever the count.
    const std::size_t living = (IsLiving(mFirstId) ? 1u : 0u) + (IsLiving(mSecondId) ? 1u : 0u);
    return caster.IsAlive() && living + count <= 2;
}

void Skill_MonsterGenerator::SendSpawnPet(Character& owner, SkillServicesBase& services,
                                          std::uint32_t& slot, bool second) {
    const auto count = static_cast<int>(GetSkillProfile().GetNumberOfSpawnObjects());
    // Nothing to make: no id is taken and no roll drawn.
    if (count == 0 || !gGameEngine)
        return;
    slot = CreateSkillSpawnId();
    if (slot == 0)
        return;
    mSpawnPending = true;
    // The point is 2 along the owner's y axis and 2 to one side along its x axis. The second slot
    // takes the opposite side, so the pair stand apart.
    const WorldCoords& at = owner.GetCoords();
    WorldVec3 point = at.GetPosition();
    point.Translate(at.coords.xAxis * (second ? -2.0f : 2.0f) + at.coords.yAxis * 2.0f);
    point.PutOnFloor();
    WorldCoords spawn = at;
    spawn.SetPosition(point);
    // Index 0 names no record: every draw names one of them.
    const int index = gGameEngine->GetRandomGen().IGenerate(1, count);
    // The index tells each receiver which record to build. The single point and single id pair up
    // in SkillSpawnObject.
    services.SendSpawnObject(GetObjectId(), spawn, static_cast<std::uint32_t>(index), {spawn},
                             {slot}, SpawnSeed());
}

void Skill_MonsterGenerator::SkillSpawnObject(Character& owner, const WorldCoords& coords,
                                              std::uint32_t index,
                                              const std::vector<WorldCoords>& points,
                                              const std::vector<std::uint32_t>& ids,
                                              std::uint32_t) {
    // The pending flag is cleared first, even if every creation below fails, so Update can ask
    // again.
    mSpawnPending = false;
    auto& objects = Singleton<ObjectManager>::Get();
    const std::string& record = GetSkillProfile().GetSpawnObject(index);
    // The record follows the command's index, but the time to live follows the current level. A
    // value of 0 or below sets no lifetime.
    const int timeToLive = GetSkillProfile().GetSpawnObjectTimeToLive(GetCurrentLevel());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const WorldCoords& at = SpawnPointAt(points, i, coords);
        CreateTargetFx(at.GetPosition());
        auto* monster = MayTakeSpawnId(ids[i])
                            ? objects.CreateObjectFromFile<Monster>(record, ids[i])
                            : nullptr;
        if (!monster) {
            gEngine->Log(1, "Failed to spawn pet object (%s)", record.c_str());
            continue;
        }
        // A monster made for a player is joined to that player. A monster owner instead passes its
        // anger to the new monster.
        if (dynamic_cast<Player*>(&owner)) {
            monster->JoinMe(owner.GetObjectId(), -1, false);
            // Its damage and its release belong to its summoner.
            monster->SetMasterId(owner.GetObjectId());
        } else if (auto* master = dynamic_cast<Monster*>(&owner))
            master->TransferAnger(*monster);
        if (timeToLive > 0)
            monster->SetLifetime(timeToLive);
        monster->SetOwnedByClient(true);
        World::Get().AddEntity(monster, at, true);
        // A machine that did not ask for it (the server, for a client's owner) keeps it in a
        // slot too, to count what it has made.
        if (ids[i] != mFirstId && ids[i] != mSecondId)
            (IsLiving(mFirstId) ? mSecondId : mFirstId) = ids[i];
    }
}

}  // namespace GAME
