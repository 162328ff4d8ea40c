/*
 * Keeps the players of a networked game the same on every machine. A player's id is fixed by its
 * host's number, and a scoped id band makes everything created for that player draw ids from a
 * range starting at that id. The server queues clients' joins as checked Join records in OnJoin,
 * then StartGame puts its own player and each joined client's into the world and broadcasts a
 * spawn packet for each. A client answers those packets in OnSpawnPacket: it rebuilds the other
 * players and puts in its own. RemoveHost and OnPlayerGone take a departed host's player out
 * everywhere, and Install must run before any of these packets arrive.
 */
#include "Host/net/NetPlayers.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>

#include "Engine/Engine.h"
#include "Engine/net/NetFaultLog.h"
#include "Engine/net/NetworkConnectionManager.h"
#include "Engine/object/ObjectManager.h"
#include "Engine/world/World.h"
#include "Game/characters/Player.h"
#include "Game/characters/player/PlayerJoinCheck.h"
#include "Game/characters/player/PlayerReplicationData.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/GameEngineNetworkInterface.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/core/players/PlayerManagerClient.h"
#include "Game/core/players/PlayerNetInfo.h"
#include "Game/world/strategic/TravelCheck.h"
#include "Host/HostApp.h"
#include "Host/net/NetKit.h"
#include "Host/play/PlaySession.h"

namespace GAME {

namespace {

constexpr std::uint32_t kPlayerSerial = 0x0F000001;
// What one player may take of its band; ids go on above it once the player is made.
constexpr std::uint32_t kBandSpan = 0x00800000;

// The host number lives in the top four bits of the id, so the shift recovers it for any id,
// player or not.
int HostOf(std::uint32_t id) {
    return static_cast<int>(id >> 28);
}

// True only for the id NetPlayerId would give the host named in this id's top bits; a spawned
// object or a level id in the same range fails the check.
bool IsPlayerId(std::uint32_t id) {
    return id == NetPlayerId(HostOf(id));
}

// Everything made for one player takes its ids from the player's band.
class PlayerBand {
public:
    explicit PlayerBand(std::uint32_t id) : mId(id) {
        Singleton<ObjectManager>::Get().BeginIdBand(id);
    }
    ~PlayerBand() { Singleton<ObjectManager>::Get().EndIdBand(mId + kBandSpan); }
    PlayerBand(const PlayerBand&) = delete;
    PlayerBand& operator=(const PlayerBand&) = delete;

private:
    std::uint32_t mId;
};

// An id of zero means no player and returns null without asking the object manager.
Player* PlayerWithId(std::uint32_t id) {
    return id ? Singleton<ObjectManager>::Get().GetObject<Player>(id) : nullptr;
}

// Accepts null, so callers can pass the result of a failed make straight in.
void Destroy(Player* player) {
    if (player)
        Singleton<ObjectManager>::Get().DestroyObjectEx(player, "Host/NetPlayers", __LINE__);
}

// Serializes the player's replication data through a throwaway spawn packet. The writer lives in
// its own block, so it has ended before the packet's buffer and size are copied into the returned
// vector.
std::vector<std::uint8_t> ReplicationOf(Player& player) {
    SpawnPlayerPacket scratch;
    {
        NetPacketOutBuffer out(&scratch);
        player.WriteReplicationData(out);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(scratch.GetOutBuffer());
    return {bytes, bytes + scratch.GetOutBufferSize()};
}

// Server: a new player's kit, made in its band before it enters.
std::vector<std::uint32_t> KitFor(Player& player) {
    // A player that is not new brings its own items, so it gets no kit; the band makes the kit's
    // items take the same ids on every machine.
    if (!IsNewPlayer(player))
        return {};
    PlayerBand band(player.GetObjectId());
    return MakeStartingKit(player);
}

// Client: its own new player's kit as the server's spawn packet names it.
std::vector<std::uint32_t> NamedKitFor(Player& own, const std::vector<std::uint8_t>& replication) {
    // Only a new player gets a kit, and it is rebuilt from the inventory the server put in its
    // spawn packet, not made locally.
    if (!IsNewPlayer(own))
        return {};
    PlayerReplicationData data;
    NetPacketHeader header;
    bool read = false;
    {
        NetPacketInBuffer in(header, replication.data(), static_cast<int>(replication.size()));
        read = data.Read(in);
    }
    // A damaged payload does not stop the player from entering; it only loses the kit, which PutIn
    // then puts on as empty.
    if (!read || header.bad) {
        gEngine->Log(1,
                     "Host: the server's word on this machine's player is damaged; it enters "
                     "without a kit.");
        return {};
    }
    PlayerBand band(own.GetObjectId());
    return MakeNamedKit(own, data.inventory);
}

}  // namespace

std::uint32_t NetPlayerId(int host) {
    return static_cast<std::uint32_t>(host) << 28 | kPlayerSerial;
}

NetPlayers::NetPlayers(Spawned spawned) : mSpawned(std::move(spawned)) {}

NetPlayers::~NetPlayers() {
    Uninstall();
}

void NetPlayers::Install() {
    // mServer is remembered so that Uninstall clears only the handlers this role set, since only a
    // client sets the NackEntityPacket handler.
    NetworkConnectionManager* net = gEngine->GetNetworkConnectionManager();
    mInstalled = true;
    mServer = gEngine->IsServer();
    if (mServer) {
        net->SetPacketHandler(PacketType::SpawnPlayerPacket,
                              [this](NetPacket& packet) { OnJoin(packet); });
        return;
    }
    net->SetPacketHandler(PacketType::SpawnPlayerPacket,
                          [this](NetPacket& packet) { OnSpawnPacket(packet); });
    net->SetPacketHandler(PacketType::NackEntityPacket,
                          [this](NetPacket& packet) { OnPlayerGone(packet); });
}

void NetPlayers::Uninstall() {
    if (!mInstalled)
        return;
    mInstalled = false;
    NetworkConnectionManager* net = gEngine->GetNetworkConnectionManager();
    net->SetPacketHandler(PacketType::SpawnPlayerPacket, nullptr);
    if (!mServer)
        net->SetPacketHandler(PacketType::NackEntityPacket, nullptr);
}

Player* NetPlayers::MakeOwn(const std::string& classRecord, const std::filesystem::path& file) {
    const int host = gEngine->GetNetworkConnectionManager()->GetLocalHostId();
    const std::uint32_t id = NetPlayerId(host);
    // When CharacterFileGiven refuses the path, no object is made and mOwn stays zero.
    if (!CharacterFileGiven(file))
        return nullptr;
    // The band covers both the creation and the character-file load, so anything the load creates
    // also takes ids from this host's band.
    PlayerBand band(id);
    auto* player = Singleton<ObjectManager>::Get().CreateObjectFromFile<Player>(classRecord, id);
    if (!player) {
        std::fprintf(stderr,
                     "gamehost: class record %s is unknown or does not make a Player (see the "
                     "log above)\n",
                     classRecord.c_str());
        return nullptr;
    }
    // The server's player is plainly "Warden"; a client's gets its host number, e.g. host 2
    // becomes "Warden 2".
    player->SetPlayerName(host == kServerHostId ? std::wstring(L"Warden")
                                                : L"Warden " + std::to_wstring(host));
    // A failed load destroys the half-made player and leaves mOwn unset, so SendJoin and
    // IsOwnInGame then see no own player.
    if (!file.empty() && !player->LoadCharacterFile(file)) {
        std::fprintf(stderr,
                     "gamehost: character file %s is damaged or not a character file (the log "
                     "above names the property); it is left as it was\n",
                     file.string().c_str());
        Destroy(player);
        return nullptr;
    }
    mOwn = id;
    return player;
}

bool NetPlayers::SendJoin() {
    // Without a made own player nothing is sent and the caller gets false.
    Player* player = PlayerWithId(mOwn);
    if (!player)
        return false;
    SpawnPlayerPacket packet;
    packet.player = mOwn;
    packet.record = player->GetObjectName();
    packet.foundStones = player->GetTeleportUIDs();
    packet.boundShrines = player->GetRespawnUIDs();
    packet.respawnPoint = player->GetCurrentRespawnPoint();
    packet.attributePoints = player->GetModifierPoints();
    // The fields match SendSpawn, so the server can build a Join from this packet and then send
    // the same fields on to the other clients.
    packet.replication = ReplicationOf(*player);
    return gEngine->GetNetworkConnectionManager()->SendToServer(&packet);
}

std::uint32_t NetPlayers::GetKillsBrought(std::uint32_t id) const {
    const auto it = mKillsBrought.find(id);
    // Unknown ids count as zero kills brought.
    return it == mKillsBrought.end() ? 0 : it->second;
}

bool NetPlayers::IsOwnInGame() const {
    return mOwn != 0 && std::find(mPlayers.begin(), mPlayers.end(), mOwn) != mPlayers.end();
}

// Fails without listing the player when the level lacks the spawn point or the world will not take
// it; the caller must then destroy it.
bool NetPlayers::PutIn(Player& player, bool own, const std::vector<std::uint32_t>& kit) {
    const std::uint32_t id = player.GetObjectId();
    const int host = HostOf(id);
    const std::optional<WorldCoords> start = PlayerStart(mSpawn);
    if (!start || !World::Get().AddEntity(&player, *start, true)) {
        gEngine->Log(1, "Host: the level has no spawn point for the player of host %d.", host);
        return false;
    }
    GameEngine* root = gGameEngine;
    {
        // SetMainPlayer, InitialUpdate and WearKit may create objects for the player, so they run
        // inside its band; SetPlayer below runs after the band has closed.
        PlayerBand band(id);
        if (own)
            root->GetPlayerManagerClient()->SetMainPlayer(id);
        player.SetIsControllingCharacter(own);
        player.InitialUpdate();
        WearKit(player, kit);
    }
    if (own)
        root->SetPlayer(&player);
    // A client's player joins the server's list of players, which shares out the experience of
    // kills; the server's own joined it through SetMainPlayer.
    if (own && !gEngine->IsServer()) {
        PlayerNetBasicInfo info;
        player.GetPlayerNetBasicInfo(info);
        root->GetNetworkInterface()->CtoS_AddNewPlayer(info);
    }
    mPlayers.push_back(id);
    // Records the kills at entry, so GetKillsBrought can tell them apart from kills made in this
    // game.
    mKillsBrought[id] = player.GetPlayStats().GetKills();
    // The callback runs last, when the player is already in the world and in mPlayers.
    if (mSpawned)
        mSpawned(player, own);
    return true;
}

Player* NetPlayers::MakeFromJoin(std::uint32_t id, const Join& join) {
    // Everything the record and the replication data create takes ids from this host's band, so a
    // client that builds the same player gets the same ids.
    PlayerBand band(id);
    auto* player = Singleton<ObjectManager>::Get().CreateObjectFromFile<Player>(join.record, id);
    if (!player) {
        gEngine->Log(1, "Host: record %s makes no player; host %d has none.", join.record.c_str(),
                     HostOf(id));
        return nullptr;
    }
    NetPacketHeader header;
    bool read = false;
    {
        NetPacketInBuffer in(header, join.replication.data(),
                             static_cast<int>(join.replication.size()));
        read = player->ReadReplicationData(in);
    }
    if (!read || header.bad) {
        gEngine->Log(1, "Host: the player of host %d came with damaged replication data.",
                     HostOf(id));
        Destroy(player);
        return nullptr;
    }
    // Runs only after the replication data has read cleanly; the found stones and bound shrines
    // come from the already filtered lists in the Join.
    player->ApplyReplicationData(join.attributePoints);
    for (const UniqueId& stone : join.foundStones)
        player->AddTeleportUID(stone);
    player->LearnRespawnUIDs(join.boundShrines, join.respawnPoint);
    return player;
}

bool NetPlayers::SendSpawn(Player& player) {
    SpawnPlayerPacket packet;
    packet.player = player.GetObjectId();
    packet.record = player.GetObjectName();
    packet.foundStones = player.GetTeleportUIDs();
    packet.boundShrines = player.GetRespawnUIDs();
    packet.respawnPoint = player.GetCurrentRespawnPoint();
    packet.attributePoints = player.GetModifierPoints();
    packet.replication = ReplicationOf(player);
    return gEngine->GetNetworkConnectionManager()->SendToAllClients(&packet);
}

bool NetPlayers::StartGame(const std::vector<int>& clients) {
    // Set before anything can fail, so from here on OnJoin refuses every late join, even when the
    // own player cannot go in.
    mStarted = true;
    Player* own = PlayerWithId(mOwn);
    if (!own || !PutIn(*own, true, KitFor(*own)))
        return false;
    SendSpawn(*own);
    std::vector<int> hosts = clients;
    // Clients are put in by ascending host number, whatever order the caller lists them in; hosts
    // without a taken join are skipped.
    std::sort(hosts.begin(), hosts.end());
    for (int host : hosts) {
        const auto join = mJoins.find(host);
        if (join == mJoins.end())
            continue;
        Player* player = MakeFromJoin(NetPlayerId(host), join->second);
        // A client's player that cannot be made or put in is destroyed (Destroy accepts null), and
        // no spawn packet is sent for it.
        if (player && PutIn(*player, false, KitFor(*player)))
            SendSpawn(*player);
        else
            Destroy(player);
    }
    // Joins are used once; a host joining afterwards is refused because mStarted is set.
    mJoins.clear();
    return true;
}

void NetPlayers::Refuse(int host, const std::string& why) {
    // Every refusal is counted and logged, including refusals of hosts that cannot be told or
    // dropped.
    ++mRefused;
    NetFaultLog::Get().Report(1, host, NetFault::Refused, PacketType::SpawnPlayerPacket,
                              "Host: the player of host %d is refused: %s", host, why.c_str());
    // Only a host numbered 1 through kMaxClientHosts, with a game engine present, gets the message
    // and is queued to be dropped.
    if (host < 1 || host > kMaxClientHosts || !gGameEngine)
        return;
    // The client hears why, then goes: its seat is free for another.
    std::wstring text = L"your player is refused: ";
    text.append(why.begin(), why.end());
    gGameEngine->GetNetworkInterface()->DisplayWMessageRemote(NetPlayerId(host), true, text);
    // The host is not dropped here; DropRefused does that later, after the message has been sent.
    mRefusedHosts.push_back(host);
}

void NetPlayers::DropRefused() {
    for (int host : mRefusedHosts)
        gEngine->GetNetworkConnectionManager()->DropHost(host, "player refused");
    mRefusedHosts.clear();
}

void NetPlayers::OnJoin(NetPacket& packet) {
    auto& join = static_cast<SpawnPlayerPacket&>(packet);
    const int sender = packet.GetHeader().sourceHost;
    const std::uint32_t id = join.player.GetId();
    // Checks run in order and the first failure is the reason sent: a join after the start, then
    // an id naming another host (e.g. host 3 sending NetPlayerId(2)), then a second join, then an
    // empty record.
    if (mStarted)
        return Refuse(sender, "the game has begun");
    if (id != NetPlayerId(sender))
        return Refuse(sender, "player id: names another host's player");
    if (mJoins.contains(sender))
        return Refuse(sender, "joined already");
    if (join.record.empty())
        return Refuse(sender, "record: the join carries no player");
    std::uint32_t points = join.attributePoints;
    // CheckJoiningPlayer may lower the unspent attribute points, so the stored Join keeps the
    // checked count, not the one in the packet.
    std::string fault = CheckJoiningPlayer(join.record, join.replication, &points);
    std::vector<UniqueId> stones;
    if (fault.empty())
        fault = CheckFoundStones(join.foundStones, stones);
    std::vector<UniqueId> shrines;
    UniqueId respawnPoint;
    if (fault.empty())
        fault = CheckBoundShrines(join.boundShrines, join.respawnPoint, shrines, respawnPoint);
    if (!fault.empty())
        return Refuse(sender, fault);
    // Only the checked stones, shrines and respawn point are stored; the packet's raw lists are
    // dropped.
    mJoins[sender] = Join{.record = join.record,
                          .replication = std::move(join.replication),
                          .foundStones = std::move(stones),
                          .boundShrines = std::move(shrines),
                          .respawnPoint = respawnPoint,
                          .attributePoints = points};
}

void NetPlayers::OnSpawnPacket(NetPacket& packet) {
    auto& spawn = static_cast<SpawnPlayerPacket&>(packet);
    const std::uint32_t id = spawn.player.GetId();
    const int sender = packet.GetHeader().sourceHost;
    // A zero mOwn (no own player made) never matches, so every packet is then treated as naming
    // another player.
    const bool ownId = id == mOwn && mOwn != 0;
    const char* why = nullptr;
    if (sender != kServerHostId)
        why = "only the server may spawn";
    else if (!IsPlayerId(id))
        why = "is no host's player id";
    else if (ownId ? IsOwnInGame() : Singleton<ObjectManager>::Get().GetObject(id) != nullptr)
        why = "exists already";
    else if (!ownId && spawn.record.empty())
        why = "comes without its record";
    if (why) {
        ++mRefused;
        NetFaultLog::Get().Report(1, sender, NetFault::Refused, PacketType::SpawnPlayerPacket,
                                  "Host: host %d asked for player %u (0x%x), which %s; ignored.",
                                  sender, id, id, why);
        return;
    }
    // The own player is not rebuilt from the packet. It is put in as made here, with the kit the
    // server named.
    if (ownId) {
        if (Player* own = PlayerWithId(mOwn))
            PutIn(*own, true, NamedKitFor(*own, spawn.replication));
        return;
    }
    // The server checked the stones and shrines; those of none here are left out as it did.
    std::vector<UniqueId> stones;
    // The checks' fault strings are ignored; only their filtered lists are used, so the same
    // stones and shrines survive here as on the server.
    CheckFoundStones(spawn.foundStones, stones);
    std::vector<UniqueId> shrines;
    UniqueId respawnPoint;
    CheckBoundShrines(spawn.boundShrines, spawn.respawnPoint, shrines, respawnPoint);
    Player* player = MakeFromJoin(id, Join{.record = spawn.record,
                                           .replication = std::move(spawn.replication),
                                           .foundStones = std::move(stones),
                                           .boundShrines = std::move(shrines),
                                           .respawnPoint = respawnPoint,
                                           .attributePoints = spawn.attributePoints});
    // Other hosts' players enter here with an empty kit.
    if (player && !PutIn(*player, false))
        Destroy(player);
}

void NetPlayers::RemoveHost(int host) {
    const std::uint32_t id = NetPlayerId(host);
    // Forgets any pending join first, so a host that left the lobby cannot be started later.
    mJoins.erase(host);
    const auto listed = std::find(mPlayers.begin(), mPlayers.end(), id);
    // A host with no listed player stops here, so a second call for the same host does nothing and
    // sends nothing.
    if (listed == mPlayers.end())
        return;
    mPlayers.erase(listed);
    if (gGameEngine)
        gGameEngine->RemovePlayerFromGame(host);
    if (Player* player = PlayerWithId(id)) {
        // The gone callback sees the player while it is still in the world, before it is removed
        // and destroyed.
        if (mGone)
            mGone(*player);
        World::Get().RemoveEntity(player);
        Destroy(player);
    }
    // Only the server broadcasts the departure; a client applying one it received does not echo
    // it.
    if (mServer) {
        NackEntityPacket gone;
        gone.entityIds.push_back(id);
        gEngine->GetNetworkConnectionManager()->SendToAllClients(&gone);
    }
}

void NetPlayers::OnPlayerGone(NetPacket& packet) {
    const auto& gone = static_cast<NackEntityPacket&>(packet);
    const int sender = packet.GetHeader().sourceHost;
    // Each id is judged alone. Ids not sent by the server, ids that are not player ids, and this
    // machine's own id are counted as refused and skipped, so the server can never take a client's
    // own player out.
    for (unsigned int id : gone.entityIds) {
        if (sender != kServerHostId || !IsPlayerId(id) || id == mOwn) {
            ++mRefused;
            NetFaultLog::Get().Report(1, sender, NetFault::Refused, PacketType::NackEntityPacket,
                                      "Host: host %d said player %u (0x%x) left; ignored.", sender,
                                      id, id);
            continue;
        }
        RemoveHost(HostOf(id));
    }
}

}  // namespace GAME
