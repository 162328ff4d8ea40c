/*
 * Tests for the quest command packets and the balance update packet. Type ids must run from 56 to
 * 61, and each packet's byte layout and description text are checked by field order. Decoded
 * copies must restore the fields.
 */
#include "Game/core/net/packets/GameBalancePackets.h"

#include <gtest/gtest.h>

#include "GamePacketsTestSupport.h"

namespace GAME::test {
namespace {

TEST(GameBalancePackets, EveryKindRegistersUnderItsTypeId) {
    const std::pair<PACKET_TYPE, const char*> kinds[] = {
        {56, "QuestCommandMovePacket"},          {57, "QuestCommandWalkPacket"},
        {58, "QuestCommandPlayAnimationPacket"}, {59, "QuestCommandUseSkillPacket"},
        {60, "QuestCommandLockFixedItemPacket"}, {61, "GameBalanceUpdatePacket"},
    };
    test::ExpectRegistered(kinds, false);
}

TEST(GameBalancePackets, ANegativeBalanceLevelTravelsUnchanged) {
    GameBalanceUpdatePacket packet;
    packet.gameBalanceLevel = -7;
    // The level travels as a signed i32, so -7 survives the round trip.
    ExpectWire(packet, Body().i32(-7), "Game Balance Level: -7\n");
    EXPECT_EQ(ReadBack(packet)->gameBalanceLevel, -7);
}

TEST(GameBalancePackets, MoveAndWalkCommands) {
    QuestCommandMovePacket move;
    move.characterId = 1;
    move.targetId = 2;
    move.targetPosition.local = Vec3(3, 4, 5);
    move.allowInterruptions = true;
    // Each bool takes its own b() entry after the position.
    ExpectWire(move, Body().u32(1).u32(2).vec3(3, 4, 5).b(true),
               "Character Id: 1\nTarget Id: 2\nTarget Pos: (3, 4, 5)\nallow Interruptions: true\n");
    QuestCommandWalkPacket walk;
    walk.characterId = 9;
    EXPECT_EQ(walk.GetType(), 57);
    EXPECT_EQ(ReadBack(walk)->characterId, 9u);
}

TEST(GameBalancePackets, PlayAnimationSendsLoopingBeforeInterruptions) {
    QuestCommandPlayAnimationPacket packet;
    packet.characterId = 1;
    packet.animation = 6;
    packet.looping = true;
    packet.allowInterruptions = false;
    // On the wire, looping comes before allowInterruptions, the same order as in the description.
    ExpectWire(packet, Body().u32(1).u32(6).b(true).b(false),
               "Character Id: 1\nAnimation: 6\nLooping: true\nallow Interruptions: false\n");
    auto copy = ReadBack(packet);
    EXPECT_TRUE(copy->looping);
    EXPECT_FALSE(copy->allowInterruptions);
}

TEST(GameBalancePackets, UseSkillAndLock) {
    QuestCommandUseSkillPacket skill;
    skill.characterId = 1;
    skill.targetId = 2;
    skill.allowInterruptions = true;
    // An empty skill name is still written as str("") between the target and the flag. BodyOf
    // compares only the raw bytes.
    EXPECT_EQ(BodyOf(skill), Body().u32(1).u32(2).str("").b(true).bytes);
    skill.skillName = "Records/Skills/Fire.dbr";
    EXPECT_EQ(skill.GetPacketDescription(false),
              "Character Id: 1\nTarget Id: 2\nSkill Name: Records/Skills/Fire.dbr\nallow "
              "Interruptions: true\n");
    EXPECT_EQ(ReadBack(skill)->skillName, "Records/Skills/Fire.dbr");

    QuestCommandLockFixedItemPacket lock;
    lock.objectId = 44;
    lock.locked = true;
    // The object id comes first, followed by the lock flag as one bool.
    ExpectWire(lock, Body().u32(44).b(true), "Object Id: 44\nLocked: true\n");
}

}  // namespace
}  // namespace GAME::test
