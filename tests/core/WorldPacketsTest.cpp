/*
 * Checks the world packet kinds: registration under their type ids, the exact byte layout of each
 * body, the text of each description, and that reading a body back restores the fields. Expected
 * bodies are built field by field with Body(), so the order of the builder calls is the wire
 * order. Further cases cover reading into a packet that already holds data, copying a packet, and
 * a body shorter than its own count.
 */
#include "Game/core/net/packets/WorldPackets.h"

#include <gtest/gtest.h>

#include "GamePacketsTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

TEST(WorldPackets, EveryKindRegistersUnderItsTypeId) {
    // The ids are not contiguous; each pair ties one id to the class name that must be registered
    // under it.
    const std::pair<PACKET_TYPE, const char*> kinds[] = {
        {17, "QuestMessagePacket"},
        {20, "FrustumUpdatePacket"},
        {25, "WorldInitPacket"},
        {26, "RemoteMessagePacket"},
        {27, "RemoteWMessagePacket"},
        {28, "PlayerPositionUpdatePacket"},
        {29, "PartyRequestResponsePacket"},
        {30, "SpawnPlayerPacket"},
        {34, "ServerSpawnCompletePacket"},
        {35, "AckEntityPacket"},
        {36, "NackEntityPacket"},
        {37, "WarpEntityPacket"},
        {46, "StartTeleportPacket"},
        {47, "NRLoaderStatePacket"},
        {48, "StartServerRespawnPacket"},
        {106, "UpdatePositionPacket"},
    };
    test::ExpectRegistered(kinds, true);
}

TEST(WorldPackets, WorldInitCarriesTheTimeOfDay) {
    WorldInitPacket packet;
    packet.timeOfDay = 13.5f;
    ExpectWire(packet, Body().f32(13.5f), "Time (24hr): 13.5\n");
    // ReadBack parses the written body into another packet, so equal fields show that writing and
    // reading agree.
    EXPECT_EQ(ReadBack(packet)->timeOfDay, 13.5f);
}

TEST(WorldPackets, SpawnPlayerLogsAndMarksThePlayerForReplication) {
    test::TestMachine tm;
    SpawnPlayerPacket packet;
    EXPECT_EQ(packet.GetPacketClass(), 2);
    // Assigning the player marks that entity for replication and logs it once, in decimal and hex:
    // 255 and 0xff.
    packet.player = 255u;
    EXPECT_EQ(BodyOf(packet), Body().u32(255).bytes);
    EXPECT_TRUE(packet.player.IsMarkedForReplication());
    EXPECT_EQ(tm.CountLog("Replicating entity 255 (0xff) in SpawnPlayerPacket"), 1);
    EXPECT_EQ(packet.GetPacketDescription(false), "Player Object Id: 255\n");
    EXPECT_EQ(ReadBack(packet)->player.GetId(), 255u);
}

TEST(WorldPackets, ServerSpawnCompleteHasAnEmptyBody) {
    ServerSpawnCompletePacket packet;
    // No fields: the body and the description are empty, and ReadBack must still accept zero
    // bytes.
    EXPECT_TRUE(BodyOf(packet).empty());
    EXPECT_EQ(packet.GetPacketDescription(false), "");
    ReadBack(packet);
}

TEST(WorldPackets, WarpAndFrustumCarryPositions) {
    WarpEntityPacket warp;
    warp.warpPoint.local = Vec3(1, 2, 3);
    // A position is written as x, y, z and described in parentheses.
    ExpectWire(warp, Body().vec3(1, 2, 3), "Warp Point: (1, 2, 3)\n");
    EXPECT_EQ(ReadBack(warp)->warpPoint.local, Vec3(1, 2, 3));

    FrustumUpdatePacket frustum;
    frustum.originatorHostId = -2;
    frustum.originatorPosition.local = Vec3(4, 5, 6);
    // The host id goes before the position and keeps its sign.
    ExpectWire(frustum, Body().i32(-2).vec3(4, 5, 6),
               "Originator Host ID: -2\nOriginator position: (4, 5, 6)\n");
    EXPECT_EQ(ReadBack(frustum)->originatorHostId, -2);
}

TEST(WorldPackets, UpdatePositionDescribesNoPlacement) {
    UpdatePositionPacket packet;
    packet.originatorId = 3;
    packet.entityId = 258;
    packet.placement.coords.origin = Vec3(7, 8, 9);
    // The placement coordinates are written after the two ids but left out of the description.
    ExpectWire(packet, Body().i32(3).u32(258).coords(7, 8, 9),
               "Originator ID: 3\nEntity ID: 258\n");
    auto copy = ReadBack(packet);
    EXPECT_EQ(copy->entityId, 258u);
    EXPECT_EQ(copy->placement.coords.origin, Vec3(7, 8, 9));
}

TEST(WorldPackets, PlayerPositionsWriteBothListsAndDescribePairs) {
    PlayerPositionUpdatePacket packet;
    packet.playerIds = {1, 2, 3};
    packet.playerPositions = {WorldVec3(nullptr, Vec3(1, 1, 1)), WorldVec3(nullptr, Vec3(2, 2, 2))};
    // Each list goes out as a count followed by its items: 3 ids, then 2 positions. The
    // description pairs ids with positions only as far as both lists reach, so id 3 is not
    // described.
    ExpectWire(packet, Body().u32(3).u32(1).u32(2).u32(3).u32(2).vec3(1, 1, 1).vec3(2, 2, 2),
               "Player Positions: \nPlayer ID: 1\nPlayer Position: (1, 1, 1)\nPlayer ID: 2\n"
               "Player Position: (2, 2, 2)\n");
    auto copy = ReadBack(packet);
    EXPECT_EQ(copy->playerIds, packet.playerIds);
    EXPECT_EQ(copy->playerPositions.size(), 2u);
}

TEST(WorldPackets, AckAndNackListEntities) {
    AckEntityPacket ack;
    ack.entityIds = {9, 10};
    // A count followed by each id; an empty list is a single zero count.
    ExpectWire(ack, Body().u32(2).u32(9).u32(10),
               "Acked Entities: \nEntity IDs: 9\nEntity IDs: 10\n");
    NackEntityPacket nack;
    ExpectWire(nack, Body().u32(0), "Nacked Entities: \n");
    // Reading appends to what the packet already holds.
    AckEntityPacket target;
    target.entityIds = {1};
    const auto body = BodyOf(ack);
    // CopyInbound adds to the existing list: {1} plus 9 and 10 gives {1, 9, 10}.
    target.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(target.entityIds, (std::vector<unsigned int>{1, 9, 10}));
}

TEST(WorldPackets, TeleportLoaderAndRespawnPackets) {
    StartTeleportPacket teleport;
    teleport.playerId = 0x10000001;
    teleport.x = 1.0f;
    teleport.y = -2.0f;
    teleport.z = 0.5f;
    ExpectWire(teleport, Body().u32(0x10000001).f32(1).f32(-2).f32(0.5f),
               "Player Id: 268435457\nx: 1\ny: -2\nz: 0.5\n");
    EXPECT_EQ(ReadBack(teleport)->y, -2.0f);

    NRLoaderStatePacket loader;
    loader.playerId = 4;
    loader.state = -1;
    ExpectWire(loader, Body().u32(4).i32(-1), "Player Id: 4\nState: -1\n");
    EXPECT_EQ(ReadBack(loader)->state, -1);

    StartServerRespawnPacket respawn;
    respawn.playerId = 5;
    respawn.location.local = Vec3(1, 0, 2);
    ExpectWire(respawn, Body().u32(5).vec3(1, 0, 2), "Player Id: 5\nLocation: (1, 0, 2)\n");
}

TEST(WorldPackets, PartyResponseCarriesTheFlagBetweenTheIds) {
    PartyRequestResponsePacket packet;
    packet.recipient = 7;
    packet.sender = 8;
    packet.accepted = true;
    // On the wire the flag sits between the two ids: recipient, flag, sender.
    ExpectWire(packet, Body().u32(7).b(true).u32(8),
               "Recipient: 7\nAccepted:  true\nSender:    8\n");
    auto copy = ReadBack(packet);
    EXPECT_EQ(copy->recipient, 7u);
    EXPECT_EQ(copy->sender, 8u);
    EXPECT_TRUE(copy->accepted);
}

TEST(WorldPackets, RemoteMessagesCarryTagsAndTexts) {
    RemoteMessagePacket message;
    message.receiver = 1;
    message.optionalInsert = 2;
    message.asBubble = true;
    message.textTag = "tagHello";
    // Order on the wire: receiver, insert, bubble flag, then the tag.
    ExpectWire(message, Body().u32(1).u32(2).b(true).raw("tagHello"),
               "Receiver: 1\noptionalInsert: 2\nAsBubble: true\nTextTag: tagHello\n");
    EXPECT_EQ(ReadBack(message)->textTag, "tagHello");

    RemoteWMessagePacket wide;
    wide.receiver = 3;
    wide.text = L"Hi";
    // The wide message has no insert field: receiver, bubble flag, then the wide text.
    ExpectWire(wide, Body().u32(3).b(false).wstr(L"Hi"),
               "Receiver: 3\nAsBubble: false\ntext: Hi\n");
    EXPECT_EQ(ReadBack(wide)->text, L"Hi");
}

TEST(WorldPackets, QuestMessageReplacesItsWords) {
    QuestMessagePacket packet;
    packet.sender = 1;
    packet.receiver = 2;
    packet.words = {5, 6};
    packet.conditionSet = true;
    // Order on the wire: sender, receiver, a word count of 2, the words, then the condition flag.
    ExpectWire(packet, Body().u32(1).u32(2).u32(2).u32(5).u32(6).b(true),
               "    QuestMessage Data\n        Sender:   1\n        Receiver: 2\n        Data: 5\n"
               "        Data: 6\n        Is Condition Set:true\n");

    QuestMessagePacket empty;
    // Even an empty packet writes three zero u32 values and a false flag.
    EXPECT_EQ(BodyOf(empty), Body().u32(0).u32(0).u32(0).b(false).bytes);
    const auto body = BodyOf(empty);
    QuestMessagePacket target;
    target.words = {9, 9, 9};
    // Unlike the ack list, reading replaces the words, so {9, 9, 9} becomes the empty list from
    // the body.
    target.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_TRUE(target.words.empty());
}

TEST(WorldPackets, ACopyIsIndependent) {
    auto original = std::make_unique<QuestMessagePacket>();
    original->words = {1, 2};
    // The copy holds its own words, and destroying the original leaves them intact.
    QuestMessagePacket copy(*original);
    original.reset();
    EXPECT_EQ(copy.words, (std::vector<unsigned int>{1, 2}));
}

TEST(WorldPackets, AShortBodyIsRejectedWithoutReadingPastIt) {
    QuestMessagePacket packet;
    // The body ends after one word while its count says 1000, so reading must stop at the end of
    // the data.
    const auto body = Body().u32(1).u32(2).u32(1000).u32(5).bytes;  // claims 1000 words
    packet.CopyInbound(body.data(), static_cast<int>(body.size()));
    // The packet is marked invalid and keeps no partial words.
    EXPECT_FALSE(packet.IsInboundValid());
    EXPECT_TRUE(packet.words.empty());
}

}  // namespace
}  // namespace GAME::test
