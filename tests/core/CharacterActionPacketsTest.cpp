/*
 * Tests for the character action packets. Each kind must be found in NetPacketRegistry under
 * consecutive type ids. For each kind, ExpectWire compares the written bytes with a Body built by
 * hand and the text description with a fixed string. ReadBack checks that a decoded copy restores
 * the fields. Fields left at their defaults still travel, such as zero vectors, an empty list's
 * count and zeroed name bytes. Some fields travel but are absent from the description.
 */
#include "Game/core/net/packets/CharacterActionPackets.h"

#include <gtest/gtest.h>

#include "Engine/net/NetPacketRegistry.h"
#include "GamePacketsTestSupport.h"

namespace GAME::test {
namespace {

TEST(CharacterActionPackets, EveryKindRegistersUnderItsTypeId) {
    const char* names[] = {"IdleActionPacket",
                           "LongIdleActionPacket",
                           "MoveToPacket",
                           "WalkPacket",
                           "PickUpItemPacket",
                           "UseItemPacket",
                           "AttackPacket",
                           "TakeStunPacket",
                           "ImmobilizePacket",
                           "TakeTrapPacket",
                           "DiePacket",
                           "ChatActionPacket",
                           "PlayAnimationActionPacket",
                           "EngageNpcPacket",
                           "SpawnActionPacket",
                           "RespawnPacket"};
    // The ids run in array order, from IdleActionPacket at 63 up to RespawnPacket at 78, which is
    // sixteen kinds.
    PACKET_TYPE type = 63;
    for (const char* name : names) {
        const NetPacketKind* kind = NetPacketRegistry::Global().Find(type);
        // Streaming the name labels a failure with the kind that is missing.
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_EQ(kind->name, name);
        ++type;
    }
}

// This covers kinds whose body is only the character id as one u32. The wording of the description
// differs by kind, so it is passed in.
template <class Kind>
void ExpectCharacterOnly(const char* description) {
    Kind packet;
    packet.character = 21u;
    ExpectWire(packet, Body().u32(21), description);
    EXPECT_EQ(ReadBack(packet)->character.GetId(), 21u);
}

TEST(CharacterActionPackets, StunImmobilizeTrapAndSpawnHoldOnlyTheCharacter) {
    ExpectCharacterOnly<TakeStunPacket>("Parent ID: 21\n");
    ExpectCharacterOnly<ImmobilizePacket>("Parent ID: 21\n");
    ExpectCharacterOnly<TakeTrapPacket>("Parent ID: 21\n");
    // Spawn labels the id "Entity ID", while the stun, immobilize and trap packets say "Parent
    // ID".
    ExpectCharacterOnly<SpawnActionPacket>("Entity ID: 21\n");
}

TEST(CharacterActionPackets, IdlePositionsTravelButAreNotDescribed) {
    IdleActionPacket idle;
    idle.character = 1u;
    idle.position.local = Vec3(1, 2, 3);
    // The position follows the id on the wire, but the description shows only the id.
    ExpectWire(idle, Body().u32(1).vec3(1, 2, 3), "Entity ID: 1\n");
    LongIdleActionPacket longIdle;
    longIdle.position.local = Vec3(4, 5, 6);
    EXPECT_EQ(ReadBack(longIdle)->position.local, Vec3(4, 5, 6));
}

TEST(CharacterActionPackets, MoveToSendsTheSkillNumberIn16Bits) {
    MoveToPacket packet;
    packet.character = 1u;
    packet.targetId = 2;
    packet.startLocation.local = Vec3(1, 1, 1);
    packet.worldLocation.local = Vec3(2, 2, 2);
    // 65535 is the largest 16-bit value, so it fills the u16 field exactly and reads back
    // unchanged.
    packet.skillNumber = 65535;
    packet.speed = 1.5f;
    ExpectWire(packet, Body().u32(1).u32(2).vec3(1, 1, 1).vec3(2, 2, 2).u16(65535).f32(1.5f),
               "Entity ID: 1\nTarget ID: 2\nStart Location: (1, 1, 1)\nWorld Location: (2, 2, 2)\n"
               "Skill Number: 65535\nSpeed: 1.5\n");
    EXPECT_EQ(ReadBack(packet)->skillNumber, 65535u);

    WalkPacket walk;
    walk.character = 1u;
    walk.targetId = 2;
    // Walk shares MoveTo's leading fields, and its unset locations are sent as zero vectors. It
    // has no skill number or speed.
    ExpectWire(
        walk, Body().u32(1).u32(2).vec3(0, 0, 0).vec3(0, 0, 0),
        "Entity ID: 1\nTarget ID: 2\nStart Location: (0, 0, 0)\nWorld Location: (0, 0, 0)\n");
}

TEST(CharacterActionPackets, PickUpAndUseNameTheItem) {
    PickUpItemPacket pickUp;
    pickUp.character = 1u;
    pickUp.itemId = 8;
    pickUp.position.local = Vec3(1, 0, 1);
    ExpectWire(pickUp, Body().u32(1).u32(8).vec3(1, 0, 1), "Entity ID: 1\nItem ID: 8\n");
    UseItemPacket use;
    use.itemId = 9;
    EXPECT_EQ(ReadBack(use)->itemId, 9u);
}

TEST(CharacterActionPackets, AttackSeedTravelsAsTwoBytes) {
    AttackPacket packet;
    packet.character = 1u;
    packet.defenderId = 2;
    packet.location.local = Vec3(1, 2, 3);
    packet.skillNumber = 7;
    packet.seed = 65535;
    packet.attackerPosition.local = Vec3(4, 5, 6);
    // The seed of 65535 goes out as two 0xFF bytes after the skill number. attackerPosition
    // travels last but is not described.
    ExpectWire(
        packet, Body().u32(1).u32(2).vec3(1, 2, 3).u16(7).u8(0xFF).u8(0xFF).vec3(4, 5, 6),
        "Attacker ID: 1\nDefender ID: 2\nLocation: (1, 2, 3)\nSkill Number: 7\nSeed: 65535\n");
    auto copy = ReadBack(packet);
    EXPECT_EQ(copy->seed, 65535);
    EXPECT_EQ(copy->attackerPosition.local, Vec3(4, 5, 6));
}

TEST(CharacterActionPackets, DieListsItsDeathHandlers) {
    DiePacket packet;
    packet.character = 3u;
    // The handler list is preceded by a u32 count. An empty list sends a count of 0 and adds no
    // description line.
    ExpectWire(packet, Body().u32(3).u32(0), "Entity ID: 3\n");
    packet.deathHandlerIds = {4, 5};
    // Each handler id gets its own description line.
    ExpectWire(packet, Body().u32(3).u32(2).u32(4).u32(5),
               "Entity ID: 3\nDeath Handler Id: 4\nDeath Handler Id: 5\n");
    EXPECT_EQ(ReadBack(packet)->deathHandlerIds, packet.deathHandlerIds);
}

TEST(CharacterActionPackets, ChatAndEngageNameATarget) {
    ChatActionPacket chat;
    chat.character = 1u;
    chat.targetId = 2;
    ExpectWire(chat, Body().u32(1).u32(2), "Entity ID: 1\nTarget ID: 2\n");
    EngageNpcPacket engage;
    engage.targetId = 6;
    EXPECT_EQ(ReadBack(engage)->targetId, 6u);
}

TEST(CharacterActionPackets, PlayAnimationCarriesTheNameInSixteenBytes) {
    PlayAnimationActionPacket packet;
    packet.character = 1u;
    packet.animationType = 3;
    packet.speedModifier = 2.0f;
    packet.loop = true;
    packet.iteration = 4;
    Body expected;
    // With no animationName set, the fixed 16-byte name field is all zeros. The float, the bool
    // and the u32 follow it.
    expected.u32(1).i32(3);
    for (int i = 0; i < 16; ++i)
        expected.u8(0);
    expected.f32(2.0f).b(true).u32(4);
    ExpectWire(packet, expected,
               "Entity ID: 1\nAnimation Type: 3\nSpeed Modifier: 2\nLoop: true\nIteration: 4\n");
    // The name does not appear in the description, so only ReadBack checks it.
    packet.animationName = Name::Create("Attack1");
    auto copy = ReadBack(packet);
    EXPECT_EQ(copy->animationName, Name::Create("Attack1"));
    EXPECT_EQ(copy->iteration, 4u);
}

TEST(CharacterActionPackets, RespawnCarriesItsPlacement) {
    RespawnPacket packet;
    packet.character = 1u;
    packet.respawnCoords.coords.origin = Vec3(5, 6, 7);
    // Only the origin was set. The description still shows the default facing of (0, 0, 1).
    ExpectWire(packet, Body().u32(1).coords(5, 6, 7),
               "Entity ID: 1\nRespawnCoords: (5, 6, 7) facing (0, 0, 1)\n");
}

TEST(CharacterActionPackets, CopiesKeepTheCharacter) {
    AttackPacket original;
    original.character = 12u;
    original.seed = 9;
    // Both copy construction and assignment keep the character id, and assignment also keeps the
    // seed.
    AttackPacket copy(original);
    EXPECT_EQ(copy.character.GetId(), 12u);
    AttackPacket assigned;
    assigned = original;
    EXPECT_EQ(assigned.character.GetId(), 12u);
    EXPECT_EQ(assigned.seed, 9);
}

}  // namespace
}  // namespace GAME::test
