/*
 * Turns each skill configuration command into a network packet and back, and runs it on this
 * machine. A command built from a packet takes the packet's parent id as its object id and copies
 * every other field. GetNetPacket writes the same fields back with the command's object id as
 * parent, so a round trip keeps each value. Execute looks the character up by that id and hands
 * the values to its skill manager or to the character itself; when the character is not on this
 * machine it does nothing. The registrations at the end tie each command type to its packet type.
 */
#include "Game/skills/manager/SkillCommands.h"

#include <algorithm>

#include "Engine/net/NetPacketRegistry.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/text/Name.h"
#include "Game/characters/Character.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillManager.h"
#include "Game/skills/manager/SkillPointSpend.h"

namespace GAME {

// Resolved anew on each call from the command's object id, so a character that left between the
// command's making and its running gives null rather than a stale manager.
SkillManager* SkillConfigCmd::FindManager() const {
    auto* character = Singleton<ObjectManager>::Get().GetObject<Character>(mObjectId);
    return character ? &character->GetSkillManager() : nullptr;
}

// Null when the manager is missing. Otherwise the reference is this machine's index into the
// manager's lists, and one that names no skill resolves to id 0 before the object lookup.
const Skill* SkillConfigCmd::FindSkill(std::uint32_t reference) const {
    const SkillManager* manager = FindManager();
    return manager ? Singleton<ObjectManager>::Get().GetObject<Skill>(
                         manager->GetSkillIdFromReference(reference))
                   : nullptr;
}

// SkillTargetResultConfigCmd
SkillTargetResultConfigCmd::SkillTargetResultConfigCmd(
    const SkillTargetResultConfigCmdPacket& packet)
    : SkillTargetResultConfigCmd(packet.parent.GetId(), packet.reference, packet.targets.GetIds(),
                                 packet.origin, packet.seed, packet.weaponId, packet.useWeapon,
                                 packet.hitIteration) {}

// A character that is not here drops the command. The manager turns the reference back into a
// skill itself, so the command never holds a skill id.
void SkillTargetResultConfigCmd::Execute() {
    if (SkillManager* manager = FindManager())
        manager->SkillTargetResult(reference, targets, origin, seed, weaponId, useWeapon,
                                   hitIteration);
}

// The command keeps its own target list: its destructor hands that storage back for the next
// attack, so only the values go into the packet.
std::unique_ptr<NetPacket> SkillTargetResultConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<SkillTargetResultConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->reference = reference;
    packet->targets = targets;
    packet->origin = origin;
    packet->seed = seed;
    packet->weaponId = weaponId;
    packet->useWeapon = useWeapon;
    packet->hitIteration = hitIteration;
    return packet;
}

// CreateProjectileConfigCmd
CreateProjectileConfigCmd::CreateProjectileConfigCmd(const CreateProjectileConfigCmdPacket& packet)
    : CreateProjectileConfigCmd(packet.parent.GetId(), packet.reference, packet.weaponId,
                                packet.origin, packet.target.GetId(), packet.point,
                                packet.projectileId, packet.seed, packet.hitIteration) {}

// hitIteration is signed in the command and unsigned for the manager, so a value of -1 would
// arrive as 4294967295.
void CreateProjectileConfigCmd::Execute() {
    if (SkillManager* manager = FindManager())
        manager->CreateProjectile(reference, weaponId, origin, targetId, aim, projectileId, seed,
                                  static_cast<std::uint32_t>(hitIteration));
}

std::unique_ptr<NetPacket> CreateProjectileConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<CreateProjectileConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->reference = reference;
    packet->weaponId = weaponId;
    packet->origin = origin;
    packet->target = targetId;
    packet->point = aim;
    packet->projectileId = projectileId;
    packet->seed = seed;
    packet->hitIteration = hitIteration;
    return packet;
}

// SpawnObjectConfigCmd
SpawnObjectConfigCmd::SpawnObjectConfigCmd(const SpawnObjectConfigCmdPacket& packet)
    : SpawnObjectConfigCmd(packet.parent.GetId(), packet.reference, packet.origin, packet.targetId,
                           packet.positions, packet.ids, packet.spawnValue) {}

void SpawnObjectConfigCmd::Execute() {
    SkillManager* manager = FindManager();
    if (!manager)
        return;
    // Each object made under a given id moves the counter past it, and then makes objects of
    // its own (controller, skills): those must not take the ids of the objects still to come.
    if (!ids.empty())
        Singleton<ObjectManager>::Get().SkipIdsThrough(*std::max_element(ids.begin(), ids.end()));
    // Runs after the skip. With ids {40, 42, 41} the counter is first moved past 42, so nothing
    // the spawned objects make for themselves can take 41 or 42 before those are made.
    manager->SkillSpawnObject(reference, origin, targetId, positions, ids, spawnValue);
}

std::unique_ptr<NetPacket> SpawnObjectConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<SpawnObjectConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->reference = reference;
    packet->origin = origin;
    packet->targetId = targetId;
    packet->positions = positions;
    packet->ids = ids;
    packet->spawnValue = spawnValue;
    return packet;
}

// SkillStateUpdateConfigCmd
SkillStateUpdateConfigCmd::SkillStateUpdateConfigCmd(const SkillStateUpdateConfigCmdPacket& packet)
    : SkillStateUpdateConfigCmd(packet.parent.GetId(), packet.reference, packet.state) {}

// False when the character is not here; otherwise the same point-spend test that
// SkillStateUpdateCommand uses to choose between paying levels and a plain state update.
bool SkillStateUpdateConfigCmd::IsStrike() const {
    SkillManager* manager = FindManager();
    return manager && IsSkillPointSpend(*manager, reference, state);
}

// The manager decides whether this state spends points; the command only carries the reference and
// state.
void SkillStateUpdateConfigCmd::Execute() {
    if (SkillManager* manager = FindManager())
        manager->SkillStateUpdateCommand(reference, state);
}

std::unique_ptr<NetPacket> SkillStateUpdateConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<SkillStateUpdateConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->reference = reference;
    packet->state = state;
    return packet;
}

// SkillActiveStateUpdateConfigCmd
SkillActiveStateUpdateConfigCmd::SkillActiveStateUpdateConfigCmd(
    const SkillActiveStateUpdateConfigCmdPacket& packet)
    : SkillActiveStateUpdateConfigCmd(packet.parent.GetId(), packet.reference, packet.state) {}

void SkillActiveStateUpdateConfigCmd::Execute() {
    if (SkillManager* manager = FindManager())
        manager->SkillActiveStateUpdateCommand(reference, state);
}

std::unique_ptr<NetPacket> SkillActiveStateUpdateConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<SkillActiveStateUpdateConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->reference = reference;
    packet->state = state;
    return packet;
}

// CreateRemoveSkillBuffConfigCmd
CreateRemoveSkillBuffConfigCmd::CreateRemoveSkillBuffConfigCmd(
    const CreateRemoveSkillBuffConfigCmdPacket& packet)
    : CreateRemoveSkillBuffConfigCmd(packet.parent.GetId(), packet.skillId, packet.buffName,
                                     packet.level, packet.modifier1Name, packet.modifier1Level,
                                     packet.modifier2Name, packet.modifier2Level, packet.timeToLive,
                                     packet.casterId) {}

// Goes to the character rather than its manager: skillId and casterId are passed as they arrived,
// not turned back from a reference.
void CreateRemoveSkillBuffConfigCmd::Execute() {
    if (auto* character = Singleton<ObjectManager>::Get().GetObject<Character>(GetObjectId()))
        character->CreateRemoveSkillBuff(skillId, buffName, level, modifier1Name, modifier1Level,
                                         modifier2Name, modifier2Level, timeToLive, casterId);
}

// The packet's field order differs from the constructor's, but each field is set by name, so
// nothing depends on it.
std::unique_ptr<NetPacket> CreateRemoveSkillBuffConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<CreateRemoveSkillBuffConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->skillId = skillId;
    packet->level = level;
    packet->modifier1Level = modifier1Level;
    packet->modifier2Level = modifier2Level;
    packet->buffName = buffName;
    packet->modifier1Name = modifier1Name;
    packet->modifier2Name = modifier2Name;
    packet->timeToLive = timeToLive;
    packet->casterId = casterId;
    return packet;
}

// ActivateSkillConfigCmd
ActivateSkillConfigCmd::ActivateSkillConfigCmd(const ActivateSkillConfigCmdPacket& packet)
    : ActivateSkillConfigCmd(packet.parent.GetId(), packet.reference, packet.target.GetId(),
                             packet.point) {}

// The event is always "End"; the reference is resolved on the character's side.
void ActivateSkillConfigCmd::Execute() {
    if (auto* character = Singleton<ObjectManager>::Get().GetObject<Character>(GetObjectId()))
        character->ActivateSkill(reference, Name::Create("End"), targetId, point);
}

std::unique_ptr<NetPacket> ActivateSkillConfigCmd::GetNetPacket() {
    auto packet = std::make_unique<ActivateSkillConfigCmdPacket>();
    packet->parent = GetObjectId();
    packet->reference = reference;
    packet->target = targetId;
    packet->point = point;
    return packet;
}

// Binds each command type to its packet type, matching the packet constructors above; a command
// without a line here has no packet route.
REGISTER_CONFIG_COMMAND(SkillTargetResultConfigCmd, SkillTargetResultConfigCmdPacket);
REGISTER_CONFIG_COMMAND(CreateProjectileConfigCmd, CreateProjectileConfigCmdPacket);
REGISTER_CONFIG_COMMAND(SpawnObjectConfigCmd, SpawnObjectConfigCmdPacket);
REGISTER_CONFIG_COMMAND(SkillStateUpdateConfigCmd, SkillStateUpdateConfigCmdPacket);
REGISTER_CONFIG_COMMAND(SkillActiveStateUpdateConfigCmd, SkillActiveStateUpdateConfigCmdPacket);
REGISTER_CONFIG_COMMAND(CreateRemoveSkillBuffConfigCmd, CreateRemoveSkillBuffConfigCmdPacket);
REGISTER_CONFIG_COMMAND(ActivateSkillConfigCmd, ActivateSkillConfigCmdPacket);

}  // namespace GAME
