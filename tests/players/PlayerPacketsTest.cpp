/*
 * Tests the wire format of the four player packet types. Each packet is serialised with `BodyOf`
 * and compared byte by byte or by offset. It is then read back with `CopyInbound`, and
 * `IsInboundValid` is checked. The tests also cover clamping of counts above 255, truncated or
 * over-counted input, re-reading, the text descriptions and copying.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Game/core/players/PlayerPackets.h"
#include "support/PacketBytes.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// `RoundTrip` serialises the packet, reads the bytes into a fresh packet of the same type and
// requires the read to be valid. It returns the received copy so the caller can compare fields.
template <class Packet>
Packet RoundTrip(Packet& sent) {
    const Bytes body = BodyOf(sent);
    Packet received;
    received.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_TRUE(received.IsInboundValid());
    return received;
}

// A position without a region: an empty raw region name, then three floats.
void AppendPosition(Bytes& bytes, Vec3 p) {
    bytes.push_back(0);
    bytes.push_back(0);
    AppendFloat(bytes, p.x);
    AppendFloat(bytes, p.y);
    AppendFloat(bytes, p.z);
}

// `Heartbeat` fills every heartbeat field with fixed values. Later tests rely on party id 7, life
// 75 of 100, mana 20 of 40 and the local position (1, 2, 3).
PlayerNetHeartbeatInfo Heartbeat(std::uint32_t id, int level, const std::string& tag) {
    PlayerNetHeartbeatInfo info;
    info.playerId = id;
    info.life = 75.0f;
    info.maxLife = 100.0f;
    info.mana = 20.0f;
    info.maxMana = 40.0f;
    info.level = level;
    info.partyId = 7;
    info.position.local = {1.0f, 2.0f, 3.0f};
    info.classTag = tag;
    return info;
}

// The test machine records log output, which `CountLog` searches in the clamping test.
class PlayerPacketsTest : public ::testing::Test {
protected:
    TestMachine tm;
};

TEST_F(PlayerPacketsTest, HeartbeatListPacksLevelAndClassIntoBytes) {
    AllPlayersHeartbeatPacket packet;
    packet.infos.push_back(Heartbeat(0x10000005, 12, "tagCClass03"));

    // The list body starts with a one-byte record count, here 1.
    Bytes expected{1};
    Append32(expected, 0x10000005);
    AppendFloat(expected, 75.0f);
    AppendFloat(expected, 100.0f);
    AppendFloat(expected, 20.0f);
    AppendFloat(expected, 40.0f);
    Append32(expected, 7);
    expected.push_back(0x06);  // level byte, class index
    expected.push_back(12);
    // The class index 3 comes from the two digits at the end of "tagCClass03".
    expected.push_back(3);
    AppendPosition(expected, {1.0f, 2.0f, 3.0f});
    expected.push_back(0);  // no status skills
    EXPECT_EQ(BodyOf(packet), expected);

    AllPlayersHeartbeatPacket back = RoundTrip(packet);
    ASSERT_EQ(back.infos.size(), 1u);
    EXPECT_EQ(back.infos[0].level, 12);
    EXPECT_EQ(back.infos[0].classTag, "tagCClass03");
    EXPECT_EQ(back.infos[0].partyId, 7);
    EXPECT_EQ(back.infos[0].position.local, Vec3(1.0f, 2.0f, 3.0f));
}

// These cases cover what cannot be packed into bytes. Level 300 does not fit in a byte. An empty
// tag has no digits to pack. "xtagCClass05" does not start with the class prefix. Of the three
// tags, only "tagCClass7" is still packed.
TEST_F(PlayerPacketsTest, WideLevelsAndUnpackableTagsTravelInFull) {
    AllPlayersHeartbeatPacket packet;
    packet.infos.push_back(Heartbeat(1, 300, ""));
    packet.infos.push_back(Heartbeat(2, 5, "tagCClass7"));
    packet.infos.push_back(Heartbeat(3, 5, "xtagCClass05"));
    packet.infos[0].statusSkills = {"Records/Skills/A.dbr", "Records/Skills/B.dbr"};

    const Bytes body = BodyOf(packet);
    // First record: count, id, four floats and party id come before its flags.
    const std::size_t flagsAt = 1 + 4 + 16 + 4;
    EXPECT_EQ(body[flagsAt], 0x00);
    // 300 is 0x012C, so the 32-bit level starts with the bytes 0x2C (44) and then 0x01, in
    // little-endian order.
    EXPECT_EQ(body[flagsAt + 1], 300 & 0xFF);  // low byte of the 32-bit level
    EXPECT_EQ(body[flagsAt + 2], 1);

    AllPlayersHeartbeatPacket back = RoundTrip(packet);
    ASSERT_EQ(back.infos.size(), 3u);
    EXPECT_EQ(back.infos[0].level, 300);
    EXPECT_EQ(back.infos[0].classTag, "");
    EXPECT_EQ(back.infos[0].statusSkills, packet.infos[0].statusSkills);
    // A one-digit tag comes back with two digits.
    EXPECT_EQ(back.infos[1].classTag, "tagCClass07");
    EXPECT_EQ(back.infos[2].classTag, "xtagCClass05");
}

// A negative level is sent at full width and comes back as -2 unchanged.
TEST_F(PlayerPacketsTest, NegativeLevelIsNotSqueezedIntoAByte) {
    AllPlayersHeartbeatPacket packet;
    packet.infos.push_back(Heartbeat(1, -2, "tagCClass01"));
    const Bytes body = BodyOf(packet);
    EXPECT_EQ(body[1 + 4 + 16 + 4], 0x04);
    EXPECT_EQ(RoundTrip(packet).infos.at(0).level, -2);
}

// Basic info adds a wide name and a sex flag. Here one record has a byte-sized level (5) and the
// other has level 999, which needs full width.
TEST_F(PlayerPacketsTest, BasicInfoListCarriesNameAndSexInTheFlags) {
    AllPlayersBasicInfoPacket packet;
    PlayerNetBasicInfo male;
    static_cast<PlayerNetHeartbeatInfo&>(male) = Heartbeat(0x20000001, 5, "tagCClass11");
    male.playerName = L"Hero";
    male.isMale = true;
    PlayerNetBasicInfo female = male;
    female.playerId = 0x30000002;
    female.playerName = L"Heroine";
    female.isMale = false;
    female.level = 999;
    packet.infos = {male, female};

    const Bytes body = BodyOf(packet);
    const std::size_t nameAt = 1 + 4 + 16 + 4;
    // The name is a 4-byte count of units followed by 2 bytes per unit. For "Hero" that is 25 + 4
    // + 8, which puts the flags byte at 37.
    const std::size_t flagsAt = nameAt + 4 + 2 * 4;  // count of units, "Hero"
    EXPECT_EQ(body[flagsAt], 0x07);

    AllPlayersBasicInfoPacket back = RoundTrip(packet);
    ASSERT_EQ(back.infos.size(), 2u);
    EXPECT_EQ(back.infos[0].playerName, L"Hero");
    EXPECT_TRUE(back.infos[0].isMale);
    EXPECT_EQ(back.infos[0].classTag, "tagCClass11");
    EXPECT_EQ(back.infos[1].playerName, L"Heroine");
    EXPECT_FALSE(back.infos[1].isMale);
    EXPECT_EQ(back.infos[1].level, 999);
    EXPECT_EQ(back.infos[1].playerId, 0x30000002u);
}

// An empty list serialises as a single zero count byte in both list packet types.
TEST_F(PlayerPacketsTest, EmptyListIsOneCountByte) {
    AllPlayersBasicInfoPacket packet;
    EXPECT_EQ(BodyOf(packet), Bytes{0});
    EXPECT_TRUE(RoundTrip(packet).infos.empty());
    AllPlayersHeartbeatPacket heartbeats;
    EXPECT_EQ(BodyOf(heartbeats), Bytes{0});
}

// The single-player heartbeat has no flags byte. Party and level are both 32-bit, and the class
// tag is written in full as a 2-byte length followed by its characters. Only this prefix of the
// body is compared.
TEST_F(PlayerPacketsTest, SingleHeartbeatSendsPartyBeforeLevelAtFullWidth) {
    SinglePlayerHeartbeatPacket packet;
    packet.info = Heartbeat(0x10000009, 3, "tagCClass04");
    packet.info.statusSkills = {"Records/Skills/Aura.dbr"};
    const Bytes body = BodyOf(packet);
    Bytes prefix;
    Append32(prefix, 0x10000009);
    AppendFloat(prefix, 75.0f);
    AppendFloat(prefix, 100.0f);
    AppendFloat(prefix, 20.0f);
    AppendFloat(prefix, 40.0f);
    Append32(prefix, 7);  // party
    Append32(prefix, 3);  // level
    // "tagCClass04" is 11 characters long, so its length is written as the little-endian bytes 11,
    // 0.
    prefix.insert(prefix.end(), {11, 0});
    for (char c : std::string("tagCClass04"))
        prefix.push_back(static_cast<std::uint8_t>(c));
    ASSERT_GE(body.size(), prefix.size());
    EXPECT_EQ(Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(prefix.size())),
              prefix);

    SinglePlayerHeartbeatPacket back = RoundTrip(packet);
    EXPECT_EQ(back.info.partyId, 7);
    EXPECT_EQ(back.info.level, 3);
    EXPECT_EQ(back.info.classTag, "tagCClass04");
    EXPECT_EQ(back.info.statusSkills, packet.info.statusSkills);
}

// A level of 70000 and a name with a non-ASCII character both survive the round trip.
TEST_F(PlayerPacketsTest, SingleBasicInfoRoundTrips) {
    SinglePlayerBasicInfoPacket packet;
    static_cast<PlayerNetHeartbeatInfo&>(packet.info) = Heartbeat(4, 70000, "tagCClass02");
    packet.info.playerName = L"\u00c9lodie";
    packet.info.isMale = false;
    SinglePlayerBasicInfoPacket back = RoundTrip(packet);
    EXPECT_EQ(back.info.playerName, L"\u00c9lodie");
    EXPECT_EQ(back.info.level, 70000);
    EXPECT_EQ(back.info.partyId, 7);
    EXPECT_FALSE(back.info.isMale);
}

// More players or status skills than a count byte can hold: the count and the records that
// follow must agree, so the rest of the stream still reads.
TEST_F(PlayerPacketsTest, OversizedListsAreClampedWithoutDesynchronising) {
    // With 300 records and 300 status skills, both counts are clamped to 255 and only those many
    // records are written. The reader therefore finds record 254 intact: its id is 255 (i + 1) and
    // its name is "P254".
    AllPlayersBasicInfoPacket packet;
    for (std::uint32_t i = 0; i < 300; ++i) {
        PlayerNetBasicInfo info;
        static_cast<PlayerNetHeartbeatInfo&>(info) = Heartbeat(i + 1, 10, "tagCClass01");
        info.playerName = L"P" + std::to_wstring(i);
        packet.infos.push_back(info);
    }
    for (int s = 0; s < 300; ++s)
        packet.infos[0].statusSkills.push_back("Records/Skills/S" + std::to_string(s) + ".dbr");

    const Bytes body = BodyOf(packet);
    EXPECT_EQ(body[0], 255);
    AllPlayersBasicInfoPacket back = RoundTrip(packet);
    ASSERT_EQ(back.infos.size(), 255u);
    EXPECT_EQ(back.infos[0].statusSkills.size(), 255u);
    EXPECT_EQ(back.infos[0].statusSkills[254], "Records/Skills/S254.dbr");
    EXPECT_EQ(back.infos[254].playerName, L"P254");
    EXPECT_EQ(back.infos[254].playerId, 255u);
    // A clamp message is logged at least twice, once for the player list and once for the skill
    // list.
    EXPECT_GE(tm.CountLog("sending the first 255"), 2);
}

// Cutting 5 bytes off the end leaves the second record incomplete. The read is then invalid and
// only the first, whole record is kept.
TEST_F(PlayerPacketsTest, TruncatedListKeepsOnlyWholeRecords) {
    AllPlayersHeartbeatPacket packet;
    packet.infos = {Heartbeat(1, 4, "tagCClass01"), Heartbeat(2, 4, "tagCClass01")};
    const Bytes body = BodyOf(packet);
    AllPlayersHeartbeatPacket back;
    back.CopyInbound(body.data(), static_cast<int>(body.size() - 5));
    EXPECT_FALSE(back.IsInboundValid());
    ASSERT_EQ(back.infos.size(), 1u);
    EXPECT_EQ(back.infos[0].playerId, 1u);

    // A count that promises more records than follow.
    Bytes lying = body;
    // A count of 200 when only 2 records follow also makes the read invalid, but both real records
    // are kept.
    lying[0] = 200;
    AllPlayersHeartbeatPacket overcount;
    overcount.CopyInbound(lying.data(), static_cast<int>(lying.size()));
    EXPECT_FALSE(overcount.IsInboundValid());
    EXPECT_EQ(overcount.infos.size(), 2u);
}

// Each `CopyInbound` replaces the list instead of appending to it, so reading the same body twice
// still leaves 1 record.
TEST_F(PlayerPacketsTest, ReadingAgainStartsFromAnEmptyList) {
    AllPlayersHeartbeatPacket packet;
    packet.infos = {Heartbeat(1, 4, "tagCClass01")};
    const Bytes body = BodyOf(packet);
    AllPlayersHeartbeatPacket back;
    back.CopyInbound(body.data(), static_cast<int>(body.size()));
    back.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(back.infos.size(), 1u);
}

// The heartbeat description lists its fields in a fixed order and leaves out the class tag. A list
// description repeats the "Game Player" heading for each record. The basic-info description has no
// such heading, starts with the name and puts the id after the level.
TEST_F(PlayerPacketsTest, Descriptions) {
    SinglePlayerHeartbeatPacket heartbeat;
    heartbeat.info = Heartbeat(9, 12, "tagCClass01");
    const std::string text = heartbeat.GetPacketDescription(false);
    ASSERT_TRUE(InOrder(text, {"Game Player", "Player: 9", "Health: ", "Maximum Health: ", "Mana: ",
                               "Maximum Mana: ", "Party ID: 7", "Level: 12"}));
    EXPECT_EQ(text.find("tagCClass"), std::string::npos);

    AllPlayersHeartbeatPacket list;
    list.infos = {Heartbeat(1, 1, ""), Heartbeat(2, 2, "")};
    const std::string listText = list.GetPacketDescription(false);
    EXPECT_NE(listText.find("Game Player"), listText.rfind("Game Player"));

    SinglePlayerBasicInfoPacket basic;
    static_cast<PlayerNetHeartbeatInfo&>(basic.info) = Heartbeat(3, 8, "tagCClass01");
    basic.info.playerName = L"Ann";
    const std::string basicText = basic.GetPacketDescription(false);
    EXPECT_EQ(basicText.find("Game Player"), std::string::npos);
    ASSERT_TRUE(InOrder(
        basicText, {"Player: Ann", "Is Male: ", "Level: 8", "Player ID: 3",
                    "Health: ", "Maximum Health: ", "Mana: ", "Maximum Mana: ", "Party ID: 7"}));
}

// The copy must keep its records and status skills after the original is deleted, and it reports
// the same packet type.
TEST_F(PlayerPacketsTest, CopiesAreIndependent) {
    auto* original = new AllPlayersHeartbeatPacket();
    original->infos = {Heartbeat(1, 2, "tagCClass01")};
    original->infos[0].statusSkills = {"Records/Skills/A.dbr"};
    AllPlayersHeartbeatPacket copy(*original);
    delete original;
    ASSERT_EQ(copy.infos.size(), 1u);
    EXPECT_EQ(copy.infos[0].statusSkills[0], "Records/Skills/A.dbr");
    EXPECT_EQ(copy.GetType(), PacketType::AllPlayersHeartbeatPacket);
}

}  // namespace
}  // namespace GAME::test
