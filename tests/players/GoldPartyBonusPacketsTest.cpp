/*
 * Pins the wire bodies, round trips, copy rules, descriptions and registry entries of the bonus,
 * gold, party and fixed-item packets. The expected bodies are built by hand with AppendFloat and
 * Append32 and compared with BodyOf, so any change to a field's order or width fails here.
 * SampleBonus gives every field a distinct value. BonusValues is the prefix that both bonus
 * packets write: four floats, then gold, skill points, attribute points, experience and sourceId
 * as 32-bit values. The fixture holds a TestMachine for every test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Engine/net/NetPacketRegistry.h"
#include "Game/core/net/packets/FixedItemPackets.h"
#include "Game/core/players/GoldPartyBonusPackets.h"
#include "support/PacketBytes.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

Bonus SampleBonus() {
    Bonus bonus;
    bonus.id = 0x10000003;
    bonus.lifePoints = 1.0f;
    bonus.lifePercent = 2.0f;
    bonus.manaPoints = 3.0f;
    bonus.manaPercent = 4.0f;
    bonus.gold = 5;
    bonus.skillPoints = 6;
    bonus.attributePoints = 7;
    bonus.experience = 8;
    bonus.effectName = "Records/Effects/Glow.dbr";
    bonus.sourceId = 99;
    return bonus;
}

// Neither effectName nor id is in this prefix. Neither bonus packet carries the effect name, and
// only the client-bound packet appends the id.
Bytes BonusValues() {
    Bytes bytes;
    AppendFloat(bytes, 1.0f);
    AppendFloat(bytes, 2.0f);
    AppendFloat(bytes, 3.0f);
    AppendFloat(bytes, 4.0f);
    for (std::uint32_t v : {5u, 6u, 7u, 8u, 99u})
        Append32(bytes, v);
    return bytes;
}

class GoldPartyBonusPacketsTest : public ::testing::Test {
protected:
    TestMachine tm;
};

TEST_F(GoldPartyBonusPacketsTest, BonusToClientSendsItsIdLast) {
    BonusToClientPacket packet;
    packet.bonus = SampleBonus();
    Bytes expected = BonusValues();
    // The client-bound packet writes the bonus id after the shared values.
    Append32(expected, 0x10000003);
    const Bytes body = BodyOf(packet);
    EXPECT_EQ(body, expected);

    BonusToClientPacket back;
    // The body size is passed as int. The decoded effectName stays empty because the body has no
    // field for it.
    back.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_TRUE(back.IsInboundValid());
    EXPECT_EQ(back.bonus.id, 0x10000003u);
    EXPECT_EQ(back.bonus.sourceId, 99u);
    EXPECT_EQ(back.bonus.experience, 8u);
    EXPECT_TRUE(back.bonus.effectName.empty());
}

TEST_F(GoldPartyBonusPacketsTest, BonusToServerLeavesTheIdBehind) {
    BonusToServerPacket packet;
    packet.bonus = SampleBonus();
    packet.where.local = {4.0f, 5.0f, 6.0f};
    packet.activePlayer = 0x20000001;
    Bytes expected = BonusValues();
    // Two zero bytes sit between the bonus values and the three position floats.
    expected.insert(expected.end(), {0, 0});
    AppendFloat(expected, 4.0f);
    AppendFloat(expected, 5.0f);
    AppendFloat(expected, 6.0f);
    Append32(expected, 0x20000001);
    const Bytes body = BodyOf(packet);
    EXPECT_EQ(body, expected);

    BonusToServerPacket back;
    // A preset id shows that decoding leaves it untouched, because the server-bound body carries
    // no id.
    back.bonus.id = 1234;
    back.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_TRUE(back.IsInboundValid());
    EXPECT_EQ(back.bonus.id, 1234u);
    EXPECT_EQ(back.bonus.gold, 5u);
    EXPECT_EQ(back.bonus.sourceId, 99u);
    EXPECT_EQ(back.where.local, Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(back.activePlayer, 0x20000001u);
}

TEST_F(GoldPartyBonusPacketsTest, AssignmentKeepsTheEffectNameCopyTakesIt) {
    BonusToClientPacket source;
    source.bonus = SampleBonus();
    BonusToClientPacket assigned;
    assigned.bonus.effectName = "Records/Effects/Mine.dbr";
    // Assignment takes the bonus values but keeps the target's effectName, as Bonus::CopyValues
    // does. Copy construction takes the source's name.
    assigned = source;
    EXPECT_EQ(assigned.bonus.effectName, "Records/Effects/Mine.dbr");
    EXPECT_EQ(assigned.bonus.gold, 5u);
    BonusToClientPacket copied(source);
    EXPECT_EQ(copied.bonus.effectName, "Records/Effects/Glow.dbr");

    BonusToServerPacket server;
    server.bonus = SampleBonus();
    server.activePlayer = 3;
    BonusToServerPacket serverAssigned;
    serverAssigned.bonus.effectName = "kept";
    serverAssigned = server;
    EXPECT_EQ(serverAssigned.bonus.effectName, "kept");
    EXPECT_EQ(serverAssigned.activePlayer, 3u);
}

TEST_F(GoldPartyBonusPacketsTest, NegativeGoldTravelsAsTwosComplement) {
    GiveGoldPacket packet;
    packet.playerId = 0x10000002;
    packet.amount = -250;
    Bytes expected;
    Append32(expected, 0x10000002);
    // amount is signed: -250 goes out as its 32-bit two's-complement pattern and comes back as
    // -250.
    Append32(expected, static_cast<std::uint32_t>(-250));
    const Bytes body = BodyOf(packet);
    EXPECT_EQ(body, expected);
    GiveGoldPacket back;
    back.CopyInbound(body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(back.amount, -250);
    EXPECT_EQ(back.playerId, 0x10000002u);
}

TEST_F(GoldPartyBonusPacketsTest, PartyPacketsCarryPlayerThenParty) {
    JoinPartyConfigCmdPacket join;
    join.playerId = 11;
    join.party = 22;
    InvitePartyConfigCmdPacket invite;
    invite.playerId = 33;
    invite.party = 44;
    Bytes joinBytes, inviteBytes;
    Append32(joinBytes, 11);
    Append32(joinBytes, 22);
    Append32(inviteBytes, 33);
    Append32(inviteBytes, 44);
    EXPECT_EQ(BodyOf(join), joinBytes);
    EXPECT_EQ(BodyOf(invite), inviteBytes);
    // Type numbers 107 and 108 are also among the kinds that the registry test expects.
    EXPECT_EQ(join.GetType(), 107);
    EXPECT_EQ(invite.GetType(), 108);
}

TEST_F(GoldPartyBonusPacketsTest, DescriptionLabels) {
    GiveGoldPacket gold;
    gold.playerId = 5;
    gold.amount = -1;
    // The checks search for substrings, so they hold whatever other text the description contains.
    const std::string goldText = gold.GetPacketDescription(false);
    EXPECT_NE(goldText.find("PlayerID: 5"), std::string::npos) << goldText;
    EXPECT_NE(goldText.find("GoldAmount: -1"), std::string::npos) << goldText;

    JoinPartyConfigCmdPacket join;
    EXPECT_NE(join.GetPacketDescription(false).find("Joining Player: "), std::string::npos);
    InvitePartyConfigCmdPacket invite;
    EXPECT_NE(invite.GetPacketDescription(false).find("Inviting Player: "), std::string::npos);

    BonusToServerPacket server;
    server.bonus = SampleBonus();
    const std::string text = server.GetPacketDescription(false);
    // InOrder requires the labels to appear in this sequence, which follows the order of the
    // body's fields from the life values to the active player.
    ASSERT_TRUE(InOrder(text, {"Life Points: ", "Life Percent: ", "Mana Points: ", "Mana Percent: ",
                               "Gold Points: 5", "Skill Points: 6", "Attribute Points: 7",
                               "Exp Points: 8", "Active Player: "}));
}

TEST_F(GoldPartyBonusPacketsTest, EveryKindIsRegistered) {
    const NetPacketRegistry& registry = NetPacketRegistry::Global();
    // Each type must be found, and Create must build a packet that reports the same type, so
    // registration and GetType cannot disagree.
    for (PACKET_TYPE type : {21, 22, 23, 24, 102, 103, 104, 105, 107, 108, 112, 113, 114}) {
        const NetPacketKind* kind = registry.Find(type);
        ASSERT_NE(kind, nullptr) << type;
        EXPECT_EQ(registry.Create(type)->GetType(), type);
    }
    // Kind 102 has a non-null command entry, and kinds 102 and 105 name their config commands.
    EXPECT_NE(registry.Find(102)->command, nullptr);
    EXPECT_EQ(registry.Find(102)->commandName, "FixedItemStateChangeConfigCmd");
    EXPECT_EQ(registry.Find(105)->commandName, "StrategicMovementTargetConfigCmd");
}

TEST_F(GoldPartyBonusPacketsTest, FixedItemStateChangeBodyAndLabels) {
    // The arguments are parent id 0x44, state 3, target id 0 and doSound true. The body writes
    // three 32-bit values and then doSound as a single byte.
    FixedItemStateChangeConfigCmd command(0x44, 3, 0, true);
    std::unique_ptr<NetPacket> packet(command.GetNetPacket());
    Bytes expected;
    Append32(expected, 0x44);
    Append32(expected, 3);
    Append32(expected, 0);
    expected.push_back(1);
    EXPECT_EQ(BodyOf(*packet), expected);
    const std::string text = packet->GetPacketDescription(false);
    EXPECT_NE(text.find("Parent ID: "), std::string::npos);
    // The label is followed by padding spaces, which the search has to match.
    EXPECT_NE(text.find("State:     3"), std::string::npos) << text;
    EXPECT_NE(text.find("Target ID: "), std::string::npos);
    EXPECT_NE(text.find("Do Sound:  "), std::string::npos);
}

TEST_F(GoldPartyBonusPacketsTest, FixedItemTargetsShareOneBody) {
    FixedItemTargetConfigCmd use(7, 8, {});
    FixedItemSkillTargetConfigCmd skill(7, 8, {});
    std::unique_ptr<NetPacket> usePacket(use.GetNetPacket());
    std::unique_ptr<NetPacket> skillPacket(skill.GetNetPacket());
    Bytes expected;
    Append32(expected, 7);
    Append32(expected, 8);
    // An empty target list still writes its 32-bit count.
    Append32(expected, 0);  // no secondary targets
    EXPECT_EQ(BodyOf(*usePacket), expected);
    // The use and skill commands produce identical bodies; their descriptions differ, labelling
    // the list "Secondary Target IDs" or "Skill Target IDs".
    EXPECT_EQ(BodyOf(*skillPacket), expected);

    FixedItemSkillTargetConfigCmd withTargets(7, 8, {10, 11});
    std::unique_ptr<NetPacket> listPacket(withTargets.GetNetPacket());
    const std::string text = listPacket->GetPacketDescription(false);
    ASSERT_TRUE(InOrder(text, {"Parent ID: ", "Primary Target ID: 8",
                               "Skill Target IDs:", "Target 0: 10", "Target 1: 11"}));
    EXPECT_NE(usePacket->GetPacketDescription(false).find("Secondary Target IDs:"),
              std::string::npos);

    StrategicMovementTargetConfigCmd move(9, {});
    std::unique_ptr<NetPacket> movePacket(move.GetNetPacket());
    Bytes moveBytes;
    Append32(moveBytes, 9);
    Append32(moveBytes, 0);
    EXPECT_EQ(BodyOf(*movePacket), moveBytes);
    const std::string moveText = movePacket->GetPacketDescription(false);
    EXPECT_NE(moveText.find("Target IDs:"), std::string::npos);
    // An empty list prints its heading but no per-target lines.
    EXPECT_EQ(moveText.find("Target 0"), std::string::npos);
}

}  // namespace
}  // namespace GAME::test
