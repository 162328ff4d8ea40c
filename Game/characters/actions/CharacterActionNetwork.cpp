#include "Game/characters/actions/CharacterActionNetwork.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Engine/world/World.h"
#include "Game/ai/controllers/CharacterController.h"
#include "Game/ai/controllers/ControllerBaseCharacter.h"
#include "Game/characters/Character.h"
#include "Game/characters/Player.h"
#include "Game/characters/actions/CharacterActionHandler.h"
#include "Game/characters/actions/CharacterActions.h"
#include "Game/characters/npc/Npc.h"
#include "Game/core/net/GameEngineInboundInterface.h"
#include "Game/core/net/packets/CharacterActionPackets.h"
#include "Game/rules/death/DeathManager.h"
#include "Game/rules/duration/DurationDamageManager.h"
#include "Game/skills/buffs/SkillBuff.h"
#include "Game/world/fixeditems/FixedItem.h"
#include "Game/world/strategic/StrategicMovementBase.h"

namespace GAME {

bool SendCharacterAction(const CharacterAction& action) {
    if (!gEngine->IsNetworkEnabled() || !action.SupportsNetwork())
        return false;
    NetworkConnectionManager* connections = gEngine->GetNetworkConnectionManager();
    if (!connections || !connections->IsConnected())
        return false;
    std::unique_ptr<CharacterActionPacketBase> packet = action.GetNetPacket();
    return packet && connections->SendPacket(packet.get());
}

namespace {

// What the starts of one death may part by between the machines: a die action waits behind an
// attack, which the server's copy began a step after the player's machine.
constexpr int kRespawnLeewayMs = 250;

std::unique_ptr<CharacterActionBase> BuildAction(const CharacterActionPacketBase& packet) {
    const std::uint32_t id = packet.character.GetId();
    switch (packet.GetType()) {
        case PacketType::IdleActionPacket:
            return std::make_unique<IdleAction>(id);
        case PacketType::LongIdleActionPacket:
            return std::make_unique<LongIdleAction>(id);
        case PacketType::MoveToPacket: {
            const auto& p = static_cast<const MoveToPacket&>(packet);
            return std::make_unique<MoveToAction>(id, p.startLocation, p.worldLocation, p.targetId,
                                                  p.skillNumber, p.speed);
        }
        case PacketType::WalkPacket: {
            const auto& p = static_cast<const WalkPacket&>(packet);
            return std::make_unique<WalkAction>(id, p.startLocation, p.worldLocation, p.targetId);
        }
        case PacketType::PickUpItemPacket:
            return std::make_unique<PickUpAction>(
                id, static_cast<const PickUpItemPacket&>(packet).itemId);
        case PacketType::UseItemPacket:
            return std::make_unique<UseAction>(id,
                                               static_cast<const UseItemPacket&>(packet).itemId);
        case PacketType::AttackPacket: {
            const auto& p = static_cast<const AttackPacket&>(packet);
            return std::make_unique<AttackAction>(id, p.defenderId, p.location, p.skillNumber,
                                                  p.seed);
        }
        case PacketType::TakeStunPacket:
            return std::make_unique<TakeStunAction>(id);
        case PacketType::ImmobilizePacket:
            return std::make_unique<ImmobilizeAction>(id);
        case PacketType::TakeTrapPacket:
            return std::make_unique<TakeTrapAction>(id);
        case PacketType::DiePacket:
            return std::make_unique<DieAction>(
                id, static_cast<const DiePacket&>(packet).deathHandlerIds);
        case PacketType::ChatActionPacket:
            return std::make_unique<ChatAction>(
                id, static_cast<const ChatActionPacket&>(packet).targetId);
        case PacketType::PlayAnimationActionPacket: {
            const auto& p = static_cast<const PlayAnimationActionPacket&>(packet);
            // A name this machine did not know comes only from the server (a client's is
            // refused unknown): made now, after the vetting.
            const Name name =
                p.unknownName.IsEmpty() ? p.animationName : Name::Create(p.unknownName.View());
            return std::make_unique<PlayAnimationAction>(
                id, static_cast<AnimationSet_Type>(p.animationType), name, p.speedModifier, p.loop,
                p.iteration);
        }
        case PacketType::EngageNpcPacket:
            // The two flags stay on the machine that decided the action.
            return std::make_unique<EngageNpcAction>(
                id, static_cast<const EngageNpcPacket&>(packet).targetId, false, false);
        case PacketType::SpawnActionPacket:
            return std::make_unique<SpawnAction>(id);
        case PacketType::RespawnPacket:
            return std::make_unique<RespawnAction>(
                id, static_cast<const RespawnPacket&>(packet).respawnCoords);
        default:
            return nullptr;
    }
}

CombatAttributeType InvoluntaryEffectOf(PACKET_TYPE type) {
    switch (type) {
        case PacketType::TakeStunPacket:
            return CombatAttributeType::Stun;
        case PacketType::TakeTrapPacket:
            return CombatAttributeType::Trap;
        default:
            return kImmobilize;
    }
}

bool Finite(float value) {
    return std::isfinite(value);
}

bool Finite(const WorldVec3& point) {
    return Finite(point.local.x) && Finite(point.local.y) && Finite(point.local.z);
}

// Where the server has a character come back: a player at the respawn shrine it bound.
WorldCoords RespawnPlaceOf(const Character& character) {
    if (const auto* player = dynamic_cast<const Player*>(&character))
        return player->GetClosestRespawnPoint();
    return character.GetSpawnPoint();
}

// A player's machine respawns it once its death delay has run from the frame after the death
// reached it; the server, which decided the death, counts from the frame it decided it.
bool OwesDeathDelay(const Character& character) {
    const auto* player = dynamic_cast<const Player*>(&character);
    if (!player || player->GetDyingSince() == Player::kNeverDied)
        return false;
    const int delay = SecondsToMilliseconds(Singleton<RecordDatabase>::Get()
                                                .Get(Player::kPlayerControllerRecord)
                                                .GetFloat("controllerDeathDelay", 0.0f));
    const std::uint64_t since = gEngine->GetGameTime() - player->GetDyingSince();
    return since + kRespawnLeewayMs < static_cast<std::uint64_t>(std::max(delay, 0));
}

bool Finite(const WorldCoords& coords) {
    const Coords& c = coords.coords;
    for (const Vec3* v : {&c.xAxis, &c.yAxis, &c.zAxis, &c.origin})
        if (!Finite(WorldVec3(nullptr, *v)))
            return false;
    return true;
}

void Refuse(const CharacterActionPacketBase& packet, int host, const char* why) {
    NetFaultLog::Get().Report(1, host, NetFault::Refused, packet.GetType(),
                              "Character action %s from host %d for character %u refused: %s",
                              GetGamePacketKindName(packet.GetType()), host,
                              packet.character.GetId(), why);
}

// Deaths and coming into the world are the server's to decide; a combat state only as the
// server's own copy of the character holds it (VetClientAction).
bool ClientMaySend(PACKET_TYPE type) {
    switch (type) {
        case PacketType::DiePacket:
        case PacketType::SpawnActionPacket:
            return false;
        default:
            return true;
    }
}

// A start far from where the character stands would place it there: a client moves its
// character by running or walking, never by naming a new start. The server's position goes on
// in its place, to every machine. The position is the one a move starts from, the path
// position: an honest client names its own, which its shown place may have left behind (an
// avoidance step), and must not be replaced by the shown place.
void VetStart(const CharacterActionPacketBase& packet, int host, const Character& character,
              WorldVec3& start) {
    const WorldVec3 here = character.GetPathPosition();
    if (World::Get().GetDistanceSquared(here, start) <= MoveToAction::kJumpToStartDistanceSquared)
        return;
    NetFaultLog::Get().Report(1, host, NetFault::Refused, packet.GetType(),
                              "%s from host %d: start of character %u replaced by its position "
                              "on the server",
                              GetGamePacketKindName(packet.GetType()), host,
                              packet.character.GetId());
    start = here;
}

// Why the action's points or values cannot run anywhere (not finite), null when they can: a
// start of NaN becomes the character's path position, and every ring and query reads that.
const char* NotFinite(const CharacterActionPacketBase& packet) {
    if (packet.hasPreMove && (!Finite(packet.preMovePosition) || !Finite(packet.preMoveValue)))
        return "pre-move not finite";
    bool finite = true;
    switch (packet.GetType()) {
        case PacketType::MoveToPacket: {
            const auto& p = static_cast<const MoveToPacket&>(packet);
            finite = Finite(p.startLocation) && Finite(p.worldLocation) && Finite(p.speed);
            break;
        }
        case PacketType::WalkPacket: {
            const auto& p = static_cast<const WalkPacket&>(packet);
            finite = Finite(p.startLocation) && Finite(p.worldLocation);
            break;
        }
        case PacketType::AttackPacket:
            finite = Finite(static_cast<const AttackPacket&>(packet).location);
            break;
        case PacketType::RespawnPacket:
            finite = Finite(static_cast<const RespawnPacket&>(packet).respawnCoords);
            break;
        default:
            break;
    }
    return finite ? nullptr : "position not finite";
}

// The server's vetting of a client's action; may rewrite what the server knows better. False:
// refused (logged), nothing runs.
bool VetClientAction(CharacterActionPacketBase& packet, int host, Character& character) {
    const PACKET_TYPE type = packet.GetType();
    if (!GameEngineInboundInterface::ClientMayCommand(host, type, packet.character.GetId())) {
        Refuse(packet, host, "not the sender's character");
        return false;
    }
    if (!ClientMaySend(type)) {
        Refuse(packet, host, "the server decides this action");
        return false;
    }
    if (const char* why = NotFinite(packet)) {
        Refuse(packet, host, why);
        return false;
    }
    // A pet's brain runs on the server, which sends its actions: one from its master's client
    // would steer it past what that brain allows (a skill in its cooldown, a foe or place it
    // would never choose, a talk, a use, a return from the dead).
    if (character.GetMasterId() != 0) {
        Refuse(packet, host, "the server drives a pet");
        return false;
    }
    switch (type) {
        case PacketType::MoveToPacket:
            VetStart(packet, host, character, static_cast<MoveToPacket&>(packet).startLocation);
            return true;
        case PacketType::WalkPacket:
            VetStart(packet, host, character, static_cast<WalkPacket&>(packet).startLocation);
            return true;
        case PacketType::PlayAnimationActionPacket: {
            const auto& p = static_cast<const PlayAnimationActionPacket&>(packet);
            if (p.animationType < 0 ||
                p.animationType >= static_cast<int>(kAnimationSetTypeCount) ||
                !Finite(p.speedModifier) || p.speedModifier < 0.0f) {
                Refuse(packet, host, "animation out of range");
                return false;
            }
            if (!p.unknownName.IsEmpty()) {
                Refuse(packet, host, "an animation name no record knows");
                return false;
            }
            return true;
        }
        case PacketType::UseItemPacket: {
            // A placed object is used only by a player standing at it.
            if (!character.IsA<Player>()) {
                Refuse(packet, host, "only a player uses placed objects");
                return false;
            }
            ObjectManager& objects = Singleton<ObjectManager>::Get();
            const std::uint32_t used = static_cast<const UseItemPacket&>(packet).itemId;
            if (const auto* item = objects.GetObject<FixedItem>(used)) {
                if (!WithinUseReach(character, *item)) {
                    Refuse(packet, host, "the fixed item is out of reach");
                    return false;
                }
            } else if (const auto* shrine = objects.GetObject<StrategicMovementBase>(used);
                       // A shrine's use binds the player on every machine: a bind from afar
                       // would have a respawn come back anywhere.
                       shrine && !WithinUseReach(character, *shrine)) {
                Refuse(packet, host, "the shrine is out of reach");
                return false;
            }
            return true;
        }
        case PacketType::EngageNpcPacket: {
            // A player talks only to a non-player character he stands at.
            const auto* npc = Singleton<ObjectManager>::Get().GetObject<Npc>(
                static_cast<const EngageNpcPacket&>(packet).targetId);
            if (!npc || !NpcWithinTalkReach(character, *npc)) {
                Refuse(packet, host, "the NPC is out of reach");
                return false;
            }
            return true;
        }
        case PacketType::TakeStunPacket:
        case PacketType::ImmobilizePacket:
        case PacketType::TakeTrapPacket:
            // The strike that stuns, traps or holds lands on every machine, and the server's copy
            // takes it as the player's machine does: anything else is the client's own word.
            if (character.GetDurationDamageManager().GetInvoluntaryEffect() !=
                InvoluntaryEffectOf(type)) {
                Refuse(packet, host, "the server's copy is not held so");
                return false;
            }
            return true;
        case PacketType::RespawnPacket:
            // Only the dead come back, and where the server has them spawn: the respawn shrine
            // the server saw them bind, else their spawn point.
            if (character.IsAlive()) {
                Refuse(packet, host, "the character is alive");
                return false;
            }
            // A second one would bring it back again, healed, from wherever the first left it.
            if (character.GetLifeState() == Character_LifeState::Respawning) {
                Refuse(packet, host, "the character is coming back already");
                return false;
            }
            if (OwesDeathDelay(character)) {
                Refuse(packet, host, "its death delay has not run out");
                return false;
            }
            static_cast<RespawnPacket&>(packet).respawnCoords = RespawnPlaceOf(character);
            return Finite(static_cast<RespawnPacket&>(packet).respawnCoords);
        default:
            return true;
    }
}

bool AlreadyTaken(Character& character, const CharacterAction& action) {
    const CharacterActionType type = action.GetType();
    return (type == CharacterActionType_TakeStun || type == CharacterActionType_Immobilize) &&
           character.GetActionHandler().GetActionType() == type;
}

}  // namespace

std::unique_ptr<CharacterAction> BuildCharacterAction(const CharacterActionPacketBase& packet) {
    std::unique_ptr<CharacterActionBase> action = BuildAction(packet);
    if (action && packet.hasPreMove)
        action->SetPreMoveData(packet.preMovePosition, packet.preMoveTargetId,
                               packet.preMoveSkillId, packet.preMoveValue);
    return action;
}

void ReceiveCharacterAction(NetPacket& received) {
    auto& packet = static_cast<CharacterActionPacketBase&>(received);
    const int host = packet.GetHeader().sourceHost;
    Character* character =
        Singleton<ObjectManager>::Get().GetObject<Character>(packet.character.GetId());
    if (!character) {
        NetFaultLog::Get().Report(2, host, NetFault::ObjectsMissing, packet.GetType(),
                                  "Character action %s from host %d names %u, not a character",
                                  GetGamePacketKindName(packet.GetType()), host,
                                  packet.character.GetId());
        return;
    }
    const bool fromClient = gEngine->IsServer() && host > 0;
    if (fromClient && !VetClientAction(packet, host, *character))
        return;
    // The server's actions are not vetted, but not even it may place a character nowhere.
    if (const char* why = NotFinite(packet); why && !fromClient) {
        Refuse(packet, host, why);
        return;
    }
    std::unique_ptr<CharacterAction> action = BuildCharacterAction(packet);
    if (!action)
        return;
    // Admitted by the rule the sender applied after sending (allowed, queued behind the current
    // action, or refused; a pre-move first), so every machine runs the same actions. A player's
    // stub took a stun or hold from the combat state already, at the same step: not twice.
    if (!AlreadyTaken(*character, *action)) {
        if (auto* controller = FindController<ControllerBaseCharacter>(*character))
            controller->LocalHandleAction(std::move(action));
        else
            character->GetActionHandler().Execute(std::move(action));
    }
    // The server passes a client's action on, so every machine runs it once.
    if (fromClient)
        if (NetworkConnectionManager* connections = gEngine->GetNetworkConnectionManager())
            connections->SendToAllClientsExcept(host, &packet);
}

}  // namespace GAME
