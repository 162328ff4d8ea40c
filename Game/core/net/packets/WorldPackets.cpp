/*
 * Defines and registers the world packet kinds and gives SpawnPlayerPacket its own wire form.
 * After the generic fields comes an optional tail: the record name, three id lists, the unspent
 * attribute points and raw replication bytes. Each UniqueId travels as four 32-bit words,
 * flattened by WordsOf and regrouped by RemoveIds. CopyInbound resets every tail field before
 * reading, so a bare body or a failed read leaves an empty record.
 */
#include "Game/core/net/packets/WorldPackets.h"

#include "Engine/Engine.h"
#include "Engine/net/NetPacketRegistry.h"
#include "Engine/net/fields/NetPacketFields.h"

namespace GAME {

namespace {

// Words follow id by id: two ids give eight words, those of the first id followed by those of the
// second.
std::vector<std::uint32_t> WordsOf(const std::vector<UniqueId>& ids) {
    std::vector<std::uint32_t> words;
    words.reserve(ids.size() * 4);
    for (const UniqueId& id : ids)
        for (int word = 0; word < 4; ++word)
            words.push_back(id.GetWord(word));
    return words;
}

// Appends to ids without clearing them. A word count not a multiple of four, such as six, fails
// the read.
bool RemoveIds(NetPacketInBuffer& in, std::vector<UniqueId>& ids) {
    std::vector<std::uint32_t> words;
    if (!in.RemoveIdList(&words) || words.size() % 4 != 0)
        return false;
    for (std::size_t i = 0; i < words.size(); i += 4)
        ids.emplace_back(words[i], words[i + 1], words[i + 2], words[i + 3]);
    return true;
}

}  // namespace

GAME_PACKET_KIND_DEFINITIONS(WorldInitPacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(ServerSpawnCompletePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(WarpEntityPacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(FrustumUpdatePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(UpdatePositionPacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(PlayerPositionUpdatePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(StartTeleportPacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(NRLoaderStatePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(StartServerRespawnPacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(PartyRequestResponsePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(RemoteMessagePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(RemoteWMessagePacket, NetPacket)
GAME_PACKET_KIND_DEFINITIONS(QuestMessagePacket, NetPacket)

// The spawn packet also asks for its player to be replicated along with it.
SpawnPlayerPacket::SpawnPlayerPacket() : ObjectContainerPacket(PacketType::SpawnPlayerPacket) {
    SetPacketClass(2);
}
SpawnPlayerPacket::~SpawnPlayerPacket() = default;
unsigned int SpawnPlayerPacket::PrepareOutBuffer() {
    gEngine->Log(0, "Replicating entity %d (0x%x) in SpawnPlayerPacket",
                 static_cast<int>(player.GetId()), player.GetId());
    // The player is marked for replication before the packet is written.
    player.MarkForReplication(true);
    NetPacketOutBuffer out(this);
    WriteFields(*this, out);
    // The tail is written only when the record is filled; the reader tells the two forms apart by
    // whether bytes remain after the fields.
    if (!record.empty()) {
        out.AddFileName(record);
        out.AddIdList(WordsOf(foundStones));
        out.AddIdList(WordsOf(boundShrines));
        // The respawn point goes as a list of exactly one id, and the reader refuses any other
        // count.
        out.AddIdList(WordsOf({respawnPoint}));
        out.Write32(attributePoints);
        // No length precedes the replication bytes: they run to the end of the body, so they must
        // stay last.
        out.WriteBytes(replication.data(), replication.size());
    }
    return out.Done();
}
void SpawnPlayerPacket::CopyInbound(const unsigned char* data, int size) {
    record.clear();
    foundStones.clear();
    boundShrines.clear();
    respawnPoint = UniqueId();
    attributePoints = 0;
    replication.clear();
    NetPacketInBuffer in(GetHeader(), data, size);
    ReadFields(*this, in);
    // No bytes left after the id is the bare form, not a failure.
    if (in.Failed() || in.Remaining() == 0)
        return;
    // An empty record is a failure, since the tail is only written behind a filled one.
    if (!in.Remove(&record) || record.empty()) {
        in.Fail("record");
        record.clear();
        return;
    }
    if (!RemoveIds(in, foundStones)) {
        in.Fail("found stones");
        // The record is cleared on each failure, so a broken tail reads as the bare form, though
        // lists read before the failure keep their ids.
        record.clear();
        return;
    }
    std::vector<UniqueId> point;
    if (!RemoveIds(in, boundShrines) || !RemoveIds(in, point) || point.size() != 1) {
        in.Fail("bound shrines");
        record.clear();
        return;
    }
    respawnPoint = point.front();
    if (!in.Read32(attributePoints)) {
        in.Fail("attribute points");
        record.clear();
        return;
    }
    // Whatever remains is the replication data.
    replication.resize(in.Remaining());
    in.ReadBytes(replication.data(), replication.size());
}
std::string SpawnPlayerPacket::GetPacketDescription(bool flag) {
    return DescribePacketFields(*this, flag);
}

REGISTER_NET_PACKET(WorldInitPacket);
REGISTER_NET_PACKET(SpawnPlayerPacket);
REGISTER_NET_PACKET(ServerSpawnCompletePacket);
REGISTER_NET_PACKET(WarpEntityPacket);
REGISTER_NET_PACKET(FrustumUpdatePacket);
REGISTER_NET_PACKET(UpdatePositionPacket);
REGISTER_NET_PACKET(PlayerPositionUpdatePacket);
REGISTER_NET_PACKET(AckEntityPacket);
REGISTER_NET_PACKET(NackEntityPacket);
REGISTER_NET_PACKET(StartTeleportPacket);
REGISTER_NET_PACKET(NRLoaderStatePacket);
REGISTER_NET_PACKET(StartServerRespawnPacket);
REGISTER_NET_PACKET(PartyRequestResponsePacket);
REGISTER_NET_PACKET(RemoteMessagePacket);
REGISTER_NET_PACKET(RemoteWMessagePacket);
REGISTER_NET_PACKET(QuestMessagePacket);

}  // namespace GAME
