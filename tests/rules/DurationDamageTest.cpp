// The duration-damage manager against a recording owner: ticks on the game clock, merging of
// attacks, credit to attackers, leeches, effects and the replica.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Engine/net/NetPacket.h"
#include "Engine/net/fields/NetPacketBuffer.h"
#include "Game/core/players/Bonus.h"
#include "Game/rules/duration/DurationDamageManager.h"
#include "Game/rules/duration/DurationDamageOwner.h"

namespace GAME::test {
namespace {

using T = CombatAttributeType;

// One ApplyCombatDamage call, tagged with the attacker most recently passed to SetCombatAttacker.
struct Hit {
    std::uint32_t attacker;
    float damage;
    T type;
};

// Stands in for the damaged character. Life and mana go down as damage and mana loss arrive, and
// effect calls are logged as start/stop for damage effects and begin/end for involuntary ones.
// Bonuses given to attackers are kept with their targets.
class RecordingDurationOwner : public DurationDamageOwner {
public:
    bool IsInvincible() const override { return invincible; }
    float GetCurrentLife() const override { return life; }
    float GetCurrentMana() const override { return mana; }
    void SubtractMana(float amount) override { mana -= amount; }
    void StartDamageEffect(T type) override { log.push_back("start " + Name(type)); }
    void StopDamageEffect(T type) override { log.push_back("stop " + Name(type)); }
    void StartInvoluntaryEffect(T type) override { log.push_back("begin " + Name(type)); }
    void StopInvoluntaryEffect(T type) override { log.push_back("end " + Name(type)); }
    bool SetRagdollData(const CharacterRagDoll::EffectData& data, bool) override {
        ragdoll = data;
        return true;
    }
    const CharacterRagDoll::EffectData& GetRagdollData() const override { return ragdoll; }
    bool IsSkillSpeedUpdateNeeded() override { return skillSpeedUpdate; }
    void ForceSpeedUpdate() override { ++speedUpdates; }
    void SetCombatAttacker(std::uint32_t id) override { attacker = id; }
    // Checks that each duration hit is reported as attack damage of the entry's own type.
    // Returning false while filtered tells the manager the damage was fully filtered.
    bool ApplyCombatDamage(float damage, const PlayStatsDamageType& kind, T type) override {
        EXPECT_EQ(kind.source, PlayStatsDamageType::Attack);
        EXPECT_EQ(kind.type, type);
        hits.push_back({attacker, damage, type});
        life -= damage;
        return !filtered;
    }
    void GiveCombatBonus(const Bonus& bonus, std::uint32_t to) override {
        bonuses.push_back(bonus);
        bonusTargets.push_back(to);
    }

    // Logs the enum's integer value, so expected logs compare against plain numbers.
    static std::string Name(T type) { return std::to_string(static_cast<int>(type)); }

    // Sums all recorded damage credited to one attacker id.
    float Credited(std::uint32_t id) const {
        float sum = 0.0f;
        for (const Hit& hit : hits)
            sum += hit.attacker == id ? hit.damage : 0.0f;
        return sum;
    }

    bool invincible = false;
    bool filtered = false;
    bool skillSpeedUpdate = false;
    float life = 1000.0f;
    float mana = 100.0f;
    std::uint32_t attacker = 0;
    int speedUpdates = 0;
    CharacterRagDoll::EffectData ragdoll;
    std::vector<std::string> log;
    std::vector<Hit> hits;
    std::vector<Bonus> bonuses;
    std::vector<std::uint32_t> bonusTargets;
};

// Owner is declared before manager, so the manager is destroyed first and never outlives the owner
// it points to.
class DurationDamage : public ::testing::Test {
protected:
    void SetUp() override { manager.SetOwner(&owner); }

    // A complete attack: adds are gathered under one attacker and only merged into entries by
    // EndAttack.
    void Attack(std::uint32_t attacker, T type, float damage, float duration) {
        manager.SetAttacker(attacker);
        manager.AddDamage(type, damage, duration);
        manager.EndAttack();
    }

    RecordingDurationOwner owner;
    DurationDamageManager manager;
};

// The damage is a rate per second: 50 over 2 s gives 20 ticks of 100 ms, each 50 × 0.1 = 5, for
// 100 in total.
TEST_F(DurationDamage, PoisonTicksEveryHundredMillisecondsOnceMoreThanATickHasGathered) {
    Attack(7, T::Poison, 50.0f, 2.0f);
    ASSERT_EQ(manager.GetEntries().size(), 1u);
    EXPECT_EQ(manager.GetEntries()[0].GetActiveTicks(), std::vector<float>(20, 5.0f));
    EXPECT_TRUE(manager.IsPoisoned());
    EXPECT_EQ(owner.log, std::vector<std::string>{"start 7"});

    // 100 ms is not more than a tick: nothing; the next 100 ms bring two ticks due.
    manager.Update(100);
    EXPECT_TRUE(owner.hits.empty());
    manager.Update(100);
    ASSERT_EQ(owner.hits.size(), 1u);
    // Both ticks due after 200 ms arrive as one hit of 10.
    EXPECT_FLOAT_EQ(owner.hits[0].damage, 10.0f);
    for (int frame = 0; frame < 30; ++frame)
        manager.Update(100);
    EXPECT_FLOAT_EQ(owner.Credited(7), 100.0f);
    EXPECT_EQ(owner.hits.size(), 10u);  // two ticks every other frame
    for (const Hit& hit : owner.hits)
        EXPECT_EQ(hit.type, T::Poison);
    // Ran out: the entry is gone and its effect stopped.
    EXPECT_TRUE(manager.GetEntries().empty());
    EXPECT_FALSE(manager.IsPoisoned());
    EXPECT_EQ(owner.log.back(), "stop 7");
    // Each update sets the owner's ragdoll effect to Crumple, as the hit-reaction test checks
    // frame by frame.
    EXPECT_EQ(owner.ragdoll.effect, CharacterRagDoll::Crumple);
}

// Within one attack, 10/s over 0.3 s gives {1, 1, 1} and 20/s over 0.2 s gives {2, 2}. Summed tick
// by tick, they make {3, 3, 1}.
TEST_F(DurationDamage, AddsOfOneAttackSumAttacksOfOneAttackerKeepTheGreaterAndAttackersStack) {
    manager.SetAttacker(1);
    manager.AddDamage(T::Fire, 10.0f, 0.3f);
    manager.AddDamage(T::Fire, 20.0f, 0.2f);
    manager.EndAttack();
    EXPECT_EQ(manager.GetEntries()[0].GetActiveTicks(), (std::vector<float>{3.0f, 3.0f, 1.0f}));
    // A second attack of the same attacker: per tick the greater, as long as the longer.
    Attack(1, T::Fire, 20.0f, 0.5f);
    ASSERT_EQ(manager.GetEntries().size(), 1u);
    // Against the next attack's {2, 2, 2, 2, 2}, each tick keeps the greater value, and the result
    // runs as long as the longer list.
    EXPECT_EQ(manager.GetEntries()[0].GetActiveTicks(),
              (std::vector<float>{3.0f, 3.0f, 2.0f, 2.0f, 2.0f}));
    // Another attacker holds its own entry.
    Attack(2, T::Fire, 10.0f, 0.2f);
    ASSERT_EQ(manager.GetEntries().size(), 2u);
    // 600 ms drains both entries. Attacker 1 is credited 3+3+2+2+2 = 12, and attacker 2 gets two
    // ticks of 1.
    for (int frame = 0; frame < 10; ++frame)
        manager.Update(60);
    EXPECT_FLOAT_EQ(owner.Credited(1), 12.0f);
    EXPECT_FLOAT_EQ(owner.Credited(2), 2.0f);
    EXPECT_TRUE(manager.GetEntries().empty());
}

// Zero damage, a negative duration and an invincible owner each leave nothing behind. Fixed adds
// are ignored too, since the owner is still invincible at that point.
TEST_F(DurationDamage, IgnoredAddsAndATooShortDuration) {
    Attack(1, T::Fire, 0.0f, 2.0f);
    Attack(1, T::Fire, 5.0f, -1.0f);
    owner.invincible = true;
    Attack(1, T::Fire, 5.0f, 1.0f);
    manager.AddFixedDamage(T::Stun, 1.0f, 1.0f);
    EXPECT_TRUE(manager.GetEntries().empty());
    EXPECT_TRUE(manager.GetFixedEntries().empty());
    EXPECT_TRUE(owner.log.empty());
    owner.invincible = false;
    // Under one tick: an empty entry that the next update removes.
    Attack(1, T::Fire, 5.0f, 0.05f);
    // 0.05 s at 100 ms per tick gives zero ticks, yet the entry is still created.
    ASSERT_EQ(manager.GetEntries().size(), 1u);
    // The empty entry is removed on the next update without a hit.
    manager.Update(10);
    EXPECT_TRUE(manager.GetEntries().empty());
    EXPECT_TRUE(owner.hits.empty());
}

// One tick of 100/s × 0.1 = 10 meets only 3 life, so the attacker's bonus is the 3 the owner
// actually had.
TEST_F(DurationDamage, LeechesGiveTheAttackerWhatTheOwnerHad) {
    owner.life = 3.0f;
    Attack(5, T::LifeLeech, 100.0f, 0.1f);
    manager.Update(101);
    ASSERT_EQ(owner.bonuses.size(), 1u);
    EXPECT_FLOAT_EQ(owner.bonuses[0].lifePoints, 3.0f);
    EXPECT_EQ(owner.bonusTargets[0], 5u);
    EXPECT_EQ(owner.hits[0].attacker, 5u);
    // Damage wholly filtered: no bonus.
    owner.filtered = true;
    Attack(5, T::LifeLeech, 100.0f, 0.1f);
    manager.Update(101);
    EXPECT_EQ(owner.bonuses.size(), 1u);

    owner.mana = 4.0f;
    Attack(6, T::ManaLeech, 100.0f, 0.1f);
    const std::size_t hitsBefore = owner.hits.size();
    manager.Update(101);
    EXPECT_EQ(owner.hits.size(), hitsBefore);  // mana leech applies no damage
    // Mana loses the full tick, 4 - 10 = -6, while the bonus is capped at the 4 available.
    EXPECT_FLOAT_EQ(owner.mana, -6.0f);
    ASSERT_EQ(owner.bonuses.size(), 2u);
    EXPECT_FLOAT_EQ(owner.bonuses[1].manaPoints, 4.0f);
    EXPECT_EQ(owner.bonusTargets[1], 6u);
}

// A bonus is still given at zero or negative life, but its life points never go below zero.
TEST_F(DurationDamage, ALeechFromAnOwnerWithoutLifeGivesNothingAndTakesNothing) {
    const struct {
        float life;
        float given;
    } cases[] = {{3.0f, 3.0f}, {0.0f, 0.0f}, {-7.0f, 0.0f}};
    for (const auto& c : cases) {
        RecordingDurationOwner dying;
        DurationDamageManager leeched;
        leeched.SetOwner(&dying);
        dying.life = c.life;
        leeched.SetAttacker(5);
        leeched.AddDamage(T::LifeLeech, 100.0f, 0.1f);
        leeched.EndAttack();
        leeched.Update(101);
        ASSERT_EQ(dying.bonuses.size(), 1u) << c.life;
        EXPECT_FLOAT_EQ(dying.bonuses[0].lifePoints, c.given) << c.life;
    }
}

// Fixed entries change nothing until an update; during that update, freeze wins over stun as the
// involuntary effect for as long as both run.
TEST_F(DurationDamage, InvoluntaryEffectsAndSlowsFollowTheFixedEntries) {
    manager.AddFixedDamage(T::Stun, 1.0f, 0.5f);
    manager.AddFixedDamage(T::Freeze, 1.0f, 0.2f);
    manager.AddFixedDamage(T::RunSpeed, 30.0f, 0.4f);
    manager.EndAttack();
    EXPECT_FLOAT_EQ(manager.GetFixedDamage(T::RunSpeed), 30.0f);
    EXPECT_TRUE(owner.log.empty());  // fixed adds start nothing at once

    manager.Update(50);
    EXPECT_EQ(manager.GetInvoluntaryEffect(), T::Freeze);
    // In one update, the old involuntary effect ends, the new one begins, and a damage effect
    // starts for each fixed entry.
    EXPECT_EQ(owner.log,
              (std::vector<std::string>{"end 0", "begin 36", "start 34", "start 36", "start 17"}));
    // The speed update is flagged in the frame the slow starts, and the owner is asked once.
    EXPECT_TRUE(manager.GetSpeedUpdate());
    EXPECT_EQ(owner.speedUpdates, 1);
    manager.Update(50);
    EXPECT_FALSE(manager.GetSpeedUpdate());  // one frame only
    EXPECT_EQ(owner.speedUpdates, 1);

    owner.log.clear();
    manager.Update(250);  // freeze over, the stun shows
    // The switch from freeze to stun shows only on the update after the one that passed freeze's
    // end.
    manager.Update(1);
    EXPECT_EQ(manager.GetInvoluntaryEffect(), T::Stun);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"end 36", "begin 34", "stop 36"}));
    manager.Update(1000);
    manager.Update(1);
    EXPECT_EQ(manager.GetInvoluntaryEffect(), T::BasePhysical);
    // Once every fixed entry has ended, the involuntary effect returns to BasePhysical and the
    // run-speed total is zero.
    EXPECT_FLOAT_EQ(manager.GetFixedDamage(T::RunSpeed), 0.0f);
}

// After DelayedClearHack, both lists are kept for 200 ms and dropped by 250 ms.
TEST_F(DurationDamage, DelayedClearDropsEverythingAfterAQuarterSecond) {
    Attack(1, T::Poison, 10.0f, 10.0f);
    manager.AddFixedDamage(T::AttackSpeed, 20.0f, 10.0f);
    manager.EndAttack();
    manager.Update(1);
    manager.DelayedClearHack();
    manager.Update(200);
    EXPECT_FALSE(manager.GetEntries().empty());
    manager.Update(50);
    EXPECT_TRUE(manager.GetEntries().empty());
    EXPECT_TRUE(manager.GetFixedEntries().empty());
    owner.log.clear();
    const int updates = owner.speedUpdates;
    manager.Update(1);
    // The update after the clear stops the effects of both dropped entries and forces one more
    // speed update.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"stop 7", "stop 15"}));
    EXPECT_EQ(owner.speedUpdates, updates + 1);
}

// ForgetHitReaction is followed by an update in every frame, and every update leaves Crumple with
// zero amplification, even when no entry is held.
TEST_F(DurationDamage, FramesWithNothingHeldStillResetTheHitReactionAndPassOnSpeedUpdates) {
    // While a slow runs, after it ran out, and with a clear pending on nothing.
    manager.AddFixedDamage(T::RunSpeed, 30.0f, 0.1f);
    manager.EndAttack();
    struct Frame {
        int ms;
        bool skillSpeed;
        int speedUpdates;  // counted from the frame before
        bool holds;
    };
    // A speed update is forced when the slow starts, in the frame after it is dropped, and
    // whenever the owner reports a skill speed update is needed.
    const Frame frames[] = {
        {50, false, 1, true},    // the slow starts
        {100, false, 0, false},  // and ends, dropped at once
        {16, false, 1, false},   // its effect stops, the slow is gone
        {16, false, 0, false},  {16, true, 1, false}, {16, false, 0, false},
    };
    for (const Frame& frame : frames) {
        owner.ragdoll = {};
        owner.ragdoll.effect = CharacterRagDoll::TakeHit;
        owner.ragdoll.amplification = 3.0f;
        manager.ForgetHitReaction();
        owner.skillSpeedUpdate = frame.skillSpeed;
        const int before = owner.speedUpdates;
        manager.Update(frame.ms);
        EXPECT_EQ(owner.ragdoll.effect, CharacterRagDoll::Crumple) << frame.ms;
        EXPECT_FLOAT_EQ(owner.ragdoll.amplification, 0.0f);
        EXPECT_EQ(owner.speedUpdates - before, frame.speedUpdates) << frame.ms << frame.skillSpeed;
        EXPECT_EQ(!manager.GetFixedEntries().empty(), frame.holds) << frame.ms;
    }
    EXPECT_EQ(owner.log, (std::vector<std::string>{"start 17", "stop 17"}));

    // A delayed clear with nothing held leaves everything empty.
    manager.DelayedClearHack();
    manager.Update(300);
    EXPECT_TRUE(manager.GetEntries().empty());
    // With no owner set, the fixed add is not kept.
    DurationDamageManager ownerless;
    ownerless.AddFixedDamage(T::RunSpeed, 30.0f, 1.0f);  // without an owner nothing is held
    ownerless.Update(16);
    EXPECT_TRUE(ownerless.GetFixedEntries().empty());
}

// A packet whose out-buffer the replica records write into.
class ReplicaPacket : public NetPacket {
public:
    ReplicaPacket() : NetPacket(201) {}
    std::vector<DurationDamageReplication> damage;
    std::vector<FixedDurationDamageReplication> fixed;

    // Writes every damage record, then every fixed record, and returns the byte count from Done.
    unsigned int PrepareOutBuffer() override {
        NetPacketOutBuffer out(this);
        for (const auto& record : damage)
            record.Write(out);
        for (const auto& record : fixed)
            record.Write(out);
        return out.Done();
    }
    // The number of records comes from the vectors' current sizes, not from the wire. Each record
    // is reset before its read.
    void CopyInbound(const unsigned char* data, int size) override {
        NetPacketInBuffer in(GetHeader(), data, size);
        for (auto& record : damage) {
            record = {};
            // Read is called before the && so every record is still read after a failure, and one
            // failure keeps ok false.
            ok = record.Read(in) && ok;
        }
        for (auto& record : fixed) {
            record = {};
            ok = record.Read(in) && ok;
        }
    }
    bool ok = true;
};

// Three adds of 20/s give ticks of 2 over 4, 3 and 3 ticks, which sum to {6, 6, 6, 2}. The
// zero-damage cold attack adds no entry.
TEST_F(DurationDamage, ReplicaRunsRebuildTheActiveTicksOnceAndKeepGaps) {
    manager.SetAttacker(9);
    manager.AddDamage(T::Fire, 20.0f, 0.4f);
    manager.AddDamage(T::Fire, 20.0f, 0.3f);
    manager.AddDamage(T::Fire, 20.0f, 0.3f);
    manager.AddFixedDamage(T::Stun, 1.0f, 0.2f);
    manager.EndAttack();
    Attack(4, T::Cold, 0.0f, 1.0f);
    std::vector<DurationDamageReplication> damage;
    std::vector<FixedDurationDamageReplication> fixed;
    manager.GetDamageReplica(damage);
    manager.GetFixedDamageReplica(fixed);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].attacker, 9u);
    // Runs pair a tick value with a repeat count: three ticks of 6, then one of 2.
    EXPECT_EQ(damage[0].runs, (std::vector<DurationDamageInfo>{{6.0f, 3.0f}, {2.0f, 1.0f}}));
    ASSERT_EQ(fixed.size(), 1u);

    // Through the wire form, little-endian.
    ReplicaPacket packet;
    packet.damage = damage;
    packet.fixed = fixed;
    const unsigned int size = packet.PrepareOutBuffer();
    // The damage record is three 4-byte header words (type, attacker, run count) plus two runs of
    // two words each. The fixed record takes 16 bytes.
    ASSERT_EQ(size, 4u * (3 + 4) + 4u * (2 + 2));
    const auto* bytes = reinterpret_cast<const unsigned char*>(packet.GetOutBuffer());
    EXPECT_EQ(bytes[0], 6);  // fire
    EXPECT_EQ(bytes[4], 9);  // attacker
    EXPECT_EQ(bytes[8], 2);  // two runs
    float first = 0.0f;
    std::memcpy(&first, bytes + 12, 4);
    EXPECT_FLOAT_EQ(first, 6.0f);
    packet.CopyInbound(bytes, static_cast<int>(size));
    EXPECT_TRUE(packet.ok);
    // The read-back runs equal the sent runs.
    EXPECT_EQ(packet.damage[0].runs, damage[0].runs);

    RecordingDurationOwner clientOwner;
    DurationDamageManager client;
    client.SetOwner(&clientOwner);
    // Setting a replica replaces the entries instead of adding to them, and starts no effects on
    // the owner.
    client.SetDamageReplica(packet.damage);
    client.SetFixedDamageReplica(packet.fixed);
    client.SetDamageReplica(packet.damage);  // a second copy does not double it
    ASSERT_EQ(client.GetEntries().size(), 1u);
    EXPECT_EQ(client.GetEntries()[0].GetActiveTicks(), manager.GetEntries()[0].GetActiveTicks());
    EXPECT_FLOAT_EQ(client.GetFixedDamage(T::Stun), 1.0f);
    EXPECT_TRUE(clientOwner.log.empty());

    // A gap inside the ticks travels as a zero run, so later ticks stay in their place.
    client.SetDamageReplica({{T::Fire, 9, {{3.0f, 1.0f}, {0.0f, 2.0f}, {1.0f, 1.0f}}}});
    std::vector<DurationDamageReplication> again;
    client.GetDamageReplica(again);
    // A run of value 0 and count 2 keeps two empty ticks, so the last tick stays fourth; reading
    // the replica back keeps all three runs.
    EXPECT_EQ(client.GetEntries()[0].GetActiveTicks(),
              (std::vector<float>{3.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].runs.size(), 3u);
}

// The damage record is written with a valid run, then its run count is corrupted before reading
// back.
TEST_F(DurationDamage, AReplicaWithAnImpossibleRunCountFailsCleanly) {
    ReplicaPacket packet;
    packet.damage = {{T::Fire, 3, {{1.0f, 2.0f}}}};
    const unsigned int size = packet.PrepareOutBuffer();
    const auto* out = reinterpret_cast<const unsigned char*>(packet.GetOutBuffer());
    std::vector<unsigned char> bytes(out, out + size);
    bytes[8] = 0xff;  // run count 255: more than the bytes left
    packet.CopyInbound(bytes.data(), static_cast<int>(size));
    EXPECT_FALSE(packet.ok);
    // After the failed read, the record is left with no runs.
    EXPECT_TRUE(packet.damage[0].runs.empty());
    bytes[8] = 0xff;
    bytes[11] = 0xff;  // negative
    packet.ok = true;
    // With the count's top byte also set, the read has to fail again.
    packet.CopyInbound(bytes.data(), static_cast<int>(size));
    EXPECT_FALSE(packet.ok);
}

// Durations far past any effect (a record's, or a peer's run lengths) are held at a day of
// ticks instead of asking for memory without end; lengths below zero give nothing.
TEST_F(DurationDamage, DurationsPastADayAreHeldAtADay) {
    // kMaxTicks is the cap applied to both duration-damage and fixed entries.
    constexpr std::size_t kDay = DurationDamageEntry::kMaxTicks;
    // 1e30 s at 100 ms per tick would need far more ticks than the cap, so the list stops at kDay.
    Attack(1, T::Fire, 5.0f, 1e30f);
    manager.SetAttacker(2);
    manager.AddFixedDamage(T::Stun, 1.0f, 3e9f);
    manager.EndAttack();
    ASSERT_EQ(manager.GetEntries().size(), 1u);
    EXPECT_EQ(manager.GetEntries()[0].GetActiveTicks().size(), kDay);
    ASSERT_EQ(manager.GetFixedEntries().size(), 1u);
    EXPECT_EQ(manager.GetFixedEntries()[0].GetActiveTicks().size(), kDay);

    // Capped runs stop the list, so in the second case the run of 3 is never placed and the last
    // tick is 2. A negative run length adds nothing, leaving four ticks of 2.
    const struct {
        std::vector<DurationDamageInfo> runs;
        std::size_t ticks;
        float last;
    } replicas[] = {
        {{{1.0f, 1e30f}}, kDay, 1.0f},
        {{{1.0f, 5.0f}, {2.0f, 3e9f}, {3.0f, 7.0f}}, kDay, 2.0f},
        {{{1.0f, -3e9f}, {2.0f, 4.0f}}, 4, 2.0f},
    };
    for (const auto& replica : replicas) {
        DurationDamageManager client;
        client.SetOwner(&owner);
        client.SetDamageReplica({{T::Fire, 9, replica.runs}});
        ASSERT_EQ(client.GetEntries().size(), 1u);
        const std::vector<float>& ticks = client.GetEntries()[0].GetActiveTicks();
        ASSERT_EQ(ticks.size(), replica.ticks);
        EXPECT_EQ(ticks.back(), replica.last);
    }
}

}  // namespace
}  // namespace GAME::test
