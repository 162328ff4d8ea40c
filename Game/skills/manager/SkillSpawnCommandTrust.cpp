// What a server takes from a client about objects its own character's skill spawns (summons,
// walls): the skill must be the character's, at a level above 0, and spawn things at all; no
// more of them than that skill makes at once, each under a new id of the client's own band, so
// a client can neither replace an object nor make a crowd; at finite places near the character;
// a use that pays as it spawns (a summons, a ring of projectiles or walls) only as its cooldown
// ends.
// What spawns comes from the server's copy of the skill's record, never from the command.
#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/Character.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillCommands.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillSpawnIds.h"
#include "Game/skills/projectile/Skill_AttackProjectileRing.h"
#include "Game/skills/spawn/Skill_DefensiveWall.h"
#include "Game/skills/spawn/Skill_SpawnPet.h"

namespace GAME {

namespace {

// Farther than any summoning circle or ring of walls reaches from its caster.
constexpr float kSpawnReach = 40.0f;

bool IsNear(const WorldCoords& coords, const Character& caster) {
    const Vec3& p = coords.GetRegionCoords().origin;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !coords.region)
        return false;
    return caster.GetPosition().DistanceTo(coords.GetPosition()) <= kSpawnReach;
}

// Kinds whose spawn is the use itself: it pays the mana and starts the cooldown as it arrives.
bool PaysAsItSpawns(const Skill& skill) {
    return skill.IsA<Skill_AttackProjectileRing>() || skill.IsA<Skill_DefensiveWall>() ||
           skill.IsA<Skill_SpawnPet>();
}

}  // namespace

bool SpawnObjectConfigCmd::AcceptFromClient(int sourceHost) const {
    SkillManager* manager = FindManager();
    auto& objects = Singleton<ObjectManager>::Get();
    const Skill* skill = FindSkill(reference);
    const Character* caster = manager ? manager->GetParent() : nullptr;
    const char* refusal = nullptr;
    if (!skill || !caster)
        refusal = "no such skill of the character";
    else if (skill->GetCurrentLevel() == 0 || ids.size() > skill->GetClientSpawnLimit() ||
             positions.size() > ids.size())
        refusal = "more than the skill spawns";
    else if (std::any_of(ids.begin(), ids.end(), [&](std::uint32_t id) {
                 return !IsSkillSpawnIdOfHost(id, sourceHost) || objects.GetObject(id) ||
                        std::count(ids.begin(), ids.end(), id) > 1;
             }))
        refusal = "an id that is not new or not the client's";
    else if (!IsNear(origin, *caster) ||
             !std::all_of(positions.begin(), positions.end(),
                          [&](const WorldCoords& at) { return IsNear(at, *caster); }))
        refusal = "a place away from the character";
    else if (!skill->TakesClientSpawn(*caster, ids.size()))
        refusal = "a spawn the skill does not make now";
    // Its cooldown here began when the last use arrived: an honest use comes as it ends, give
    // or take the link's jitter. No ids is a release, which pays nothing.
    else if (!ids.empty() && PaysAsItSpawns(*skill) &&
             skill->GetCooldownRemaining() > SkillActiveStateUpdateConfigCmd::kCooldownLeewayMs)
        refusal = "it is cooling down";
    if (!refusal) {
        // A spawn starts the skill (a ring of walls) and what hangs from it.
        if (!ids.empty())
            manager->NoteClientStart(skill->GetObjectId(), gEngine->GetGameTime());
        // Walls falling set off what hangs from them too.
        else
            manager->NoteClientLanding(skill->GetObjectId(), gEngine->GetGameTime());
        return true;
    }
    NetFaultLog::Get().Report(1, sourceHost, NetFault::Refused,
                              PacketType::SpawnObjectConfigCmdPacket,
                              "Net: refused SpawnObjectConfigCmdPacket from host %d: %zu objects "
                              "of skill %u on %u: %s",
                              sourceHost, ids.size(), reference, GetObjectId(), refusal);
    return false;
}

}  // namespace GAME
