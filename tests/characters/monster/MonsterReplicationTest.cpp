// A monster as another machine sees it: the snapshot the server writes, read and applied by a
// monster on a client; its compact fields; and hostile snapshots refused whole.
#include <gtest/gtest.h>

#include "../CharacterTestSupport.h"
#include "Engine/Engine.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Engine/object/ObjectManager.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/monster/MonsterReplicationData.h"
#include "Game/core/GameEngine.h"
#include "Game/core/net/commands/CharacterCommands.h"
#include "Game/core/net/packets/WorldPackets.h"
#include "Game/rules/duration/DurationDamageManager.h"
#include "Game/skills/Skill.h"
#include "support/CharacterSetUp.h"
#include "support/NetTestGame.h"

namespace GAME::test {
namespace {

// The bite skill record, used to find the wolf's bite skill and read its level.
constexpr const char* kBite = "Records/Monsters/Bite.dbr";
// Fixed object ids, so every machine can create the same wolf and the snapshot's leader refers to
// the chief.
constexpr std::uint32_t kWolfId = 0x731;
constexpr std::uint32_t kChiefId = 0x732;

using Body = std::vector<std::uint8_t>;

// Any packet serves as the carrier of a body.
template <class Write>
Body Encode(Write write) {
    // Any packet would do; it only supplies the out buffer. The bytes are copied into a vector so
    // that they outlive the packet.
    SpawnPlayerPacket packet;
    NetPacketOutBuffer out(&packet);
    write(out);
    const auto* data = reinterpret_cast<const std::uint8_t*>(packet.GetOutBuffer());
    return {data, data + packet.GetOutBufferSize()};
}

bool ReadInto(Monster& monster, const Body& body) {
    NetPacketHeader header;
    // The header is started inbound with the body's full size, so the read sees exactly these
    // bytes and no more.
    header.BeginInbound(static_cast<std::uint32_t>(body.size()));
    NetPacketInBuffer in(header, body.data(), static_cast<int>(body.size()));
    return monster.ReadReplicationData(in);
}

bool ReadData(MonsterReplicationData& data, const Body& body) {
    NetPacketHeader header;
    header.BeginInbound(static_cast<std::uint32_t>(body.size()));
    NetPacketInBuffer in(header, body.data(), static_cast<int>(body.size()));
    return data.Read(in);
}

// What another machine should see of a monster.
struct MonsterSeen {
    std::uint32_t life, mana;
    Team team;
    std::uint32_t leader;
    bool visible;
    Character_LifeState lifeState;
    std::string proxyParent;
    unsigned siblings;
    LootStruct loot;
    std::uint32_t biteLevel;
    std::size_t damageEntries;
    bool operator==(const MonsterSeen&) const = default;
};

// The bite level stays 0 when the skill id finds no Skill object.
MonsterSeen SeenOf(Monster& m) {
    std::uint32_t biteLevel = 0;
    if (auto* bite = Singleton<ObjectManager>::Get().GetObject<Skill>(
            m.GetSkillManager().FindSkillId(kBite)))
        biteLevel = bite->GetSkillLevel();
    return {static_cast<std::uint32_t>(m.GetCurrentLife()),
            static_cast<std::uint32_t>(m.GetCurrentMana()),
            m.Character::GetTeam(),
            m.GetLeaderId(),
            m.IsVisible(),
            m.GetLifeState(),
            m.GetProxyParent(),
            m.GetProxyNumSiblings(),
            m.GetLootStruct(),
            biteLevel,
            m.GetDurationDamageManager().GetEntries().size()};
}

class MonsterReplication : public ::testing::Test {
protected:
    // One client. Each machine is started here and its objects are shut down on teardown.
    MonsterReplication() : game(1) { game.StartEach(); }
    ~MonsterReplication() override { game.OnEach(ShutdownObjects); }

    static Monster* MakeWolf(std::uint32_t id) {
        // InitialUpdate runs only on a created wolf; a failed creation returns null.
        auto* wolf = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(kWolfRecord, id);
        if (wolf)
            wolf->InitialUpdate();
        return wolf;
    }

    NetTestGame game;
};

TEST_F(MonsterReplication, AServerMonsterShowsTheSameOnAClient) {
    MonsterSeen onServer{};
    Body body;
    ON_MACHINE(game.Server()) {
        Monster* chief = MakeWolf(kChiefId);
        Monster* wolf = MakeWolf(kWolfId);
        ASSERT_TRUE(chief && wolf);
        // The chief's team is set first, so the wolf joining it gives the leader id that the
        // snapshot must carry.
        chief->SetTeam(TeamManager::BuildTeam(Team::Monster, Team::Violet));
        wolf->JoinMe(kChiefId, -1, false);
        test::SetLife(*wolf, 95.0f, 120.0f);
        wolf->SetProxyParent("Records/Proxies/Pack.dbr");
        wolf->SetProxyNumSiblings(300);
        LootStruct loot;
        loot.lootSeed = 0xBEEF;
        loot.lootLevel = 12;
        for (std::uint32_t k = 0; k < LootStruct::kAttachedItems; ++k)
            loot.attachedItemIds[k] = 100 + k;
        test::CharacterTestAccess::SetLootStruct(*wolf, loot);
        auto* bite = Singleton<ObjectManager>::Get().GetObject<Skill>(
            wolf->GetSkillManager().FindSkillId(kBite));
        ASSERT_NE(bite, nullptr);
        bite->SetSkillLevel(4);
        DurationDamageManager& damage = wolf->GetDurationDamageManager();
        // One timed fire attack after an attacker is set leaves one damage entry to replicate.
        damage.SetAttacker(9);
        damage.AddDamage(CombatAttributeType::Fire, 20.0f, 0.4f);
        damage.EndAttack();
        onServer = SeenOf(*wolf);
        body = Encode([&](NetPacketOutBuffer& out) { wolf->WriteReplicationData(out); });
    }
    ASSERT_EQ(onServer.biteLevel, 4u);  // the record gives 3
    ASSERT_EQ(onServer.damageEntries, 1u);
    // The sibling count travels as its low byte: 300 arrives as 44.
    onServer.siblings = 44;

    ON_MACHINE(game.Client(0)) {
        Monster* wolf = MakeWolf(kWolfId);
        ASSERT_NE(wolf, nullptr);
        // The fresh client wolf must differ, so that the later equality proves the snapshot
        // carried the state.
        EXPECT_NE(SeenOf(*wolf), onServer);
        ASSERT_TRUE(ReadInto(*wolf, body));
        wolf->ApplyReplicationData();
        EXPECT_EQ(SeenOf(*wolf), onServer);
        // Applying consumes the pending data.
        EXPECT_FALSE(wolf->HasPendingReplicationData());

        // The log is cleared so the count below covers only the second, empty apply.
        game.Client(0).ClearLog();
        wolf->ApplyReplicationData();
        EXPECT_EQ(game.Client(0).CountLog("Monster::ApplyReplicationData: Attempt to Apply NULL "
                                          "replication data."),
                  1);
    }
}

// A snapshot sample with one skill, one buff and loot ids 100, 101, and so on, which are
// consecutive and so qualify for the compact form.
MonsterReplicationData SampleMonsterData() {
    MonsterReplicationData data;
    data.lifeState = Character_LifeState::Alive;
    data.alive = true;
    data.visible = true;
    data.actionState = Character_ActionState::Attack;
    data.currentLife = 50.0f;
    data.team = TeamManager::BuildTeam(Team::Monster, Team::Red);
    data.skills.push_back({kBite, SkillState(4, true), SkillActiveState(2, true, false)});
    data.skillBuffs.push_back({});
    data.skillBuffs.back().casterId = 0x55;
    // kAttachedItems bounds the loop.
    for (std::uint32_t k = 0; k < LootStruct::kAttachedItems; ++k)
        data.loot.attachedItemIds[k] = 100 + k;
    return data;
}

TEST_F(MonsterReplication, CompactFieldsTravelOnlyWhenNeeded) {
    ON_MACHINE(game.Server()) {
        const MonsterReplicationData consecutive = SampleMonsterData();
        MonsterReplicationData scattered = SampleMonsterData();
        scattered.loot.attachedItemIds[4] = 7;
        MonsterReplicationData dead = SampleMonsterData();
        dead.alive = false;
        MonsterReplicationData moving = SampleMonsterData();
        moving.moving = true;
        moving.attackTarget = 0x99;
        moving.attackSkill = 0x42;

        auto encode = [](const MonsterReplicationData& d) {
            return Encode([&](NetPacketOutBuffer& out) { d.Write(out, 1); });
        };
        const Body base = encode(consecutive);
        // The top bit of the first byte flags consecutive ids, and its low three bits carry the
        // life state.
        EXPECT_EQ(base[0] & 0x80, 0x80);  // consecutive ids flagged
        EXPECT_EQ(base[0] & 0x07, static_cast<int>(Character_LifeState::Alive));
        // A single id out of sequence makes the loot ids travel in full: 32 extra bytes.
        EXPECT_EQ(encode(scattered).size(), base.size() + 8 * 4);
        // A dead monster sends 2 + 2 + 4 = 8 bytes fewer.
        EXPECT_EQ(encode(dead).size(), base.size() - (2 + 2 + 4));
        // Movement adds more than 8 bytes, since it carries the attack target and skill.
        EXPECT_GT(encode(moving).size(), base.size() + 8);

        MonsterReplicationData back;
        ASSERT_TRUE(ReadData(back, base));
        EXPECT_EQ(back.loot, consecutive.loot);
        ASSERT_EQ(back.skills.size(), 1u);
        EXPECT_EQ(back.skills[0].skillName, kBite);
        EXPECT_EQ(back.skills[0].state, SkillState(4, true));
        EXPECT_EQ(back.skills[0].activeState, SkillActiveState(2, true, false));
        ASSERT_EQ(back.skillBuffs.size(), 1u);
        EXPECT_EQ(back.skillBuffs[0].casterId, 0x55u);
        EXPECT_EQ(back.team, consecutive.team);

        MonsterReplicationData scatteredBack;
        ASSERT_TRUE(ReadData(scatteredBack, encode(scattered)));
        EXPECT_EQ(scatteredBack.loot, scattered.loot);
        MonsterReplicationData movingBack;
        ASSERT_TRUE(ReadData(movingBack, encode(moving)));
        EXPECT_EQ(movingBack.attackTarget, 0x99u);
        EXPECT_EQ(movingBack.attackSkill, 0x42u);

        // A list longer than a count byte loses its tail with a log line; the rest still reads.
        MonsterReplicationData crowded = SampleMonsterData();
        // The 295 added skills are default-constructed; only the count matters here.
        crowded.skills.resize(300);
        MonsterReplicationData crowdedBack;
        ASSERT_TRUE(ReadData(crowdedBack, encode(crowded)));
        EXPECT_EQ(crowdedBack.skills.size(), 255u);
        EXPECT_EQ(game.Server().CountLog("has 300 skills; only the first 255 travel"), 1);
    }
}

TEST_F(MonsterReplication, HostileBodiesAreRefusedWhole) {
    ON_MACHINE(game.Client(0)) {
        Monster* wolf = MakeWolf(kWolfId);
        ASSERT_NE(wolf, nullptr);
        const Body good =
            Encode([](NetPacketOutBuffer& out) { SampleMonsterData().Write(out, 1); });
        ASSERT_TRUE(ReadInto(*wolf, good));

        // Every cut of a good body is refused, and a refused read drops what was pending.
        for (std::size_t size = 0; size < good.size(); ++size) {
            const Body cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(ReadInto(*wolf, cut)) << size;
            EXPECT_FALSE(wolf->HasPendingReplicationData()) << size;
        }

        // A skill count far beyond what the body holds.
        MonsterReplicationData empty;
        Body bigCount = Encode([&](NetPacketOutBuffer& out) { empty.Write(out, 1); });
        // flags, four words, siblings, empty parent, team (flags, minor), then the counts.
        const std::size_t skillCount = 1 + 16 + 1 + 4 + 2 + 2;
        ASSERT_LT(skillCount, bigCount.size());
        bigCount[skillCount] = 200;
        // Cleared so that only this refusal's log line is counted.
        game.Client(0).ClearLog();
        EXPECT_FALSE(ReadInto(*wolf, bigCount));
        EXPECT_EQ(game.Client(0).CountLog("cut short or malformed; refused."), 1);

        // Life states beyond the known ones.
        Body badLife = good;
        // The low three bits hold the life state, and 7 is set there as a value outside the known
        // states.
        badLife[0] = static_cast<std::uint8_t>((badLife[0] & ~0x07) | 0x07);
        EXPECT_FALSE(ReadInto(*wolf, badLife));
        const MonsterSeen before = SeenOf(*wolf);
        // The refused read left nothing pending, so applying must leave the wolf as it was.
        wolf->ApplyReplicationData();
        EXPECT_EQ(SeenOf(*wolf), before);
    }
}

TEST_F(MonsterReplication, ANetSoundReachesEveryMachineByItsIndexAndOnlyFromTheServer) {
    auto alertPlays = [&](TestMachine& tm) {
        MachineScope scope(tm.machine());
        auto* wolf = Singleton<ObjectManager>::Get().GetObject<Monster>(kWolfId);
        // 99 stands for a missing wolf, so a missing wolf fails the expectations of 1.
        return wolf ? wolf->GetAlertSound()->GetPlayCount() : 99u;
    };
    // The wolf is created on every machine with the same id, so net sounds find it by id.
    for (TestMachine* tm : game.Machines()) {
        MachineScope scope(tm->machine());
        ASSERT_NE(MakeWolf(kWolfId), nullptr);
    }
    ON_MACHINE(game.Server()) {
        auto* wolf = Singleton<ObjectManager>::Get().GetObject<Monster>(kWolfId);
        // The alert sound is index 0 of the one-entry list.
        ASSERT_EQ(wolf->GetNetSoundCount(), 1u);  // the alert sound only
        wolf->PlayNetSound(wolf->GetAlertSound());
    }
    game.Pump();
    EXPECT_EQ(alertPlays(game.Server()), 1u);
    EXPECT_EQ(alertPlays(game.Client(0)), 1u);

    // A client may not make the server's monster sound for everyone.
    ON_MACHINE(game.Client(0)) {
        auto* wolf = Singleton<ObjectManager>::Get().GetObject<Monster>(kWolfId);
        // The client sends a play request for index 0; after pumping, the server's count stays at
        // 1.
        wolf->Enqueue(std::make_unique<PlaySoundConfigCmd>(kWolfId, 0u));
    }
    game.Pump();
    EXPECT_EQ(alertPlays(game.Server()), 1u);
}

}  // namespace
}  // namespace GAME::test
