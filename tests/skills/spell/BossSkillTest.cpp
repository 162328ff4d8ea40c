// The boss skills on the deciding machine: the chain laser finds the bound Typhon's chains and
// its beams run their course before the sickle goes; the transfer strikes a statue; the spirit
// bursts travel to their statues.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/World.h"
#include "Game/characters/monster/Monster.h"
#include "Game/characters/monster/Ormenos.h"
#include "Game/characters/monster/TyphonChained.h"
#include "Game/skills/boss/BossBeams.h"
#include "Game/skills/boss/Skill_OrmenosChainLaser.h"
#include "Game/skills/boss/Skill_SpawnMegalesiosSpirit.h"
#include "Game/skills/boss/Skill_TyphonSkillTransfer.h"
#include "skills/SkillTestSupport.h"
#include "support/CharacterSetUp.h"
#include "support/Records.h"
#include "support/RegionTest.h"

namespace GAME::test {
namespace bossskills {

// One target result as the services received it: the skill id and the list of target ids.
struct SentResult {
    std::uint32_t skill;
    std::vector<std::uint32_t> targets;
};

class ResultServices : public RecordingSkillServices {
public:
    // Each call is appended to sent, so sent keeps the order in which results were sent.
    // Coordinates, numbers and the flag are ignored.
    void SendTargetResult(std::uint32_t skill, const std::vector<std::uint32_t>& targets,
                          const WorldCoords&, std::uint32_t, std::uint32_t, bool) override {
        sent.push_back({skill, targets});
    }
    std::vector<SentResult> sent;
};

class ResultManager : public RecordingSkillManager {
public:
    // The manager's outgoing results are routed to this recorder, so tests inspect
    // manager.results.sent.
    ResultManager() { ControlWith(results); }
    ResultServices results;
};

class BossSkills : public RegionTest {
protected:
    BossSkills() {
        // FastLaser differs from Laser only by "beamVelocity": 2.0. The spirit bursts move at 10 m
        // a second, and the transfer uses the same Burst record for both of its end effects.
        AddRecordTexts(
            {{"Records/Boss/Beam.dbr", R"({"Class": "ChainLaserBeam"})"},
             {"Records/Boss/Laser.dbr",
              R"({"Class": "Skill_OrmenosChainLaser", "chainLaserBeam": "Records/Boss/Beam.dbr"})"},
             {"Records/Boss/FastLaser.dbr",
              R"({"Class": "Skill_OrmenosChainLaser", "chainLaserBeam": "Records/Boss/Beam.dbr",
                "beamVelocity": 2.0})"},
             {"Records/Boss/Burst.dbr", R"({"Class": "EffectEntity"})"},
             {"Records/Boss/Spirits.dbr",
              R"({"Class": "Skill_SpawnMegalesiosSpirit", "burstName": "Records/Boss/Burst.dbr",
                "burstVelocity": 10.0})"},
             {"Records/Boss/GodBeam.dbr", R"({"Class": "SkillGodBeam"})"},
             {"Records/Boss/Transfer.dbr",
              R"({"Class": "Skill_TyphonSkillTransfer", "skillGodBeam": "Records/Boss/GodBeam.dbr",
                "sourceEnd": "Records/Boss/Burst.dbr", "targetEnd": "Records/Boss/Burst.dbr"})"}});
        OpenRegion("Summit", Vec3(0, 0, 0), Vec3(200, 50, 200));
        // Ormenos stands at (50, 50). Every distance in these tests is measured from that point.
        ormenos = Place<Ormenos>(50, 50);
        manager.SetParent(ormenos);
    }
    ~BossSkills() override { ShutdownObjects(); }

    template <class T>
    T* Place(float x, float z) {
        // Each thing is created, then added to the world at the given spot, so it can be found by
        // searches within the world.
        T* thing = Objects().CreateObject<T>();
        World::Get().AddEntity(thing, At(x, z), true);
        return thing;
    }
    template <class T>
    T* Make(const char* record) {
        auto* skill = Objects().CreateObjectFromFile<T>(record);
        EXPECT_NE(skill, nullptr);
        // The manager is set only when the record produced a skill, so a failed load returns
        // nullptr instead of calling through it.
        if (skill)
            skill->SetManager(&manager);
        return skill;
    }
    // A bound Typhon at (x, 50) wearing `count` chains; their ids.
    std::vector<std::uint32_t> Bound(float x, int count) {
        auto* chained = Place<TyphonChained>(x, 50);
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < count; ++i) {
            auto* chains = Objects().CreateObject<TyphonChains>();
            // Each chain is attached to the bound Typhon, and ids collects them in attach order.
            chained->Attach(chains, Coords(), "");
            ids.push_back(chains->GetObjectId());
        }
        return ids;
    }

    ResultManager manager;
    Ormenos* ormenos = nullptr;
};

TEST_F(BossSkills, TheLaserAimsOnlyAtTheChainsOfABoundTyphonWithinTwenty) {
    auto* laser = Make<Skill_OrmenosChainLaser>("Records/Boss/Laser.dbr");
    Bound(75, 3);  // 25 away
    laser->ActivateNow(*ormenos, Name(), 0, WorldVec3());
    // The only bound Typhon is 25 away, outside the laser's reach of twenty, so nothing is sent
    // and beam 0 never enters the world.
    EXPECT_TRUE(manager.results.sent.empty());
    EXPECT_FALSE(laser->GetBeam(0)->IsInWorld());

    // This Typhon is 10 away. The one at 75 still stands and must still be passed over.
    const std::vector<std::uint32_t> chains = Bound(60, 3);
    laser->ActivateNow(*ormenos, Name(), 0, WorldVec3());
    ASSERT_EQ(manager.results.sent.size(), 3u);
    // Each chain gets its own result naming only that chain, in the order the chains were
    // attached.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(manager.results.sent[i].targets, std::vector<std::uint32_t>{chains[i]});
}

TEST_F(BossSkills, BeamsGrowThenRetractAtTheirVelocityAndTheSickleGoesWhenAllAreDone) {
    struct Case {
        const char* record;
        // FastLaser's beamVelocity of 2.0 halves the grow time, from 1000 ms to 500 ms.
        int growMs;  // half the beam's life
    };
    for (const Case& c :
         {Case{"Records/Boss/Laser.dbr", 1000}, Case{"Records/Boss/FastLaser.dbr", 500}}) {
        SCOPED_TRACE(c.record);
        auto* laser = Make<Skill_OrmenosChainLaser>(c.record);
        const std::vector<std::uint32_t> chains = Bound(55, 1);
        laser->ActivateNow(*ormenos, Name(), 0, WorldVec3());
        // The recorded chain ids are fed back directly, as the result would arrive on every
        // machine.
        laser->TargetResult(*ormenos, chains, ormenos->GetCoords(), 0, 0, false);
        ChainLaserBeam* beam = laser->GetBeam(2);
        ASSERT_NE(beam, nullptr);
        EXPECT_TRUE(beam->IsInWorld());
        EXPECT_FLOAT_EQ(beam->GetTopPercent(), 0.0f);
        EXPECT_TRUE(laser->IsSicklePending());

        // Tracing with growMs = 1000: at 500 ms the top is 0.5. At 1500 ms the top is full and the
        // bottom is halfway, so the bottom starts only after the top is full. At 2500 ms the beam
        // has finished and its top reads 0.
        laser->Update(*ormenos, c.growMs / 2);
        EXPECT_FLOAT_EQ(beam->GetTopPercent(), 0.5f);
        EXPECT_FLOAT_EQ(beam->GetBottomPercent(), 0.0f);
        laser->Update(*ormenos, c.growMs);
        EXPECT_FLOAT_EQ(beam->GetTopPercent(), 1.0f);
        EXPECT_FLOAT_EQ(beam->GetBottomPercent(), 0.5f);
        EXPECT_FALSE(laser->IsBeamFinished(2));
        laser->Update(*ormenos, c.growMs);
        EXPECT_FLOAT_EQ(beam->GetTopPercent(), 0.0f);
        // The sickle waits until every beam has finished, not just the one being watched.
        EXPECT_TRUE(laser->IsBeamFinished(0) && laser->IsBeamFinished(1) &&
                    laser->IsBeamFinished(2));
        EXPECT_FALSE(laser->IsSicklePending());
        EXPECT_TRUE(ormenos->IsSickleGone());
    }
}

TEST_F(BossSkills, ChainsThatVanishMidFlightHideEveryBeamAndTheSickleGoesAtOnce) {
    auto* laser = Make<Skill_OrmenosChainLaser>("Records/Boss/Laser.dbr");
    const std::vector<std::uint32_t> chains = Bound(55, 1);
    laser->ActivateNow(*ormenos, Name(), 0, WorldVec3());
    laser->TargetResult(*ormenos, chains, ormenos->GetCoords(), 0, 0, false);
    // After 300 ms the beams are still running, so the sickle is still in place.
    laser->Update(*ormenos, 300);
    EXPECT_FALSE(ormenos->IsSickleGone());
    Objects().DestroyObjectEx(Objects().GetObject(chains[0]), __FILE__, __LINE__);
    // One update of 1 ms after the chains are destroyed finishes every beam, sets every top to 0
    // and releases the sickle.
    laser->Update(*ormenos, 1);
    for (std::size_t i = 0; i < Skill_OrmenosChainLaser::kBeamCount; ++i) {
        EXPECT_TRUE(laser->IsBeamFinished(i));
        EXPECT_FLOAT_EQ(laser->GetBeam(i)->GetTopPercent(), 0.0f);
    }
    EXPECT_TRUE(ormenos->IsSickleGone());
}

TEST_F(BossSkills, ALaserStoppedMidwayHidesItsBeams) {
    auto* laser = Make<Skill_OrmenosChainLaser>("Records/Boss/Laser.dbr");
    // Here TargetResult runs without ActivateNow, as it would on a machine that did not decide the
    // cast.
    laser->TargetResult(*ormenos, Bound(55, 1), ormenos->GetCoords(), 0, 0, false);
    laser->Update(*ormenos, 500);
    // Its caster died: no update follows.
    laser->StopSkill(*ormenos);
    for (std::size_t i = 0; i < Skill_OrmenosChainLaser::kBeamCount; ++i) {
        // After StopSkill the beams stay in the world but are hidden, with their tops set back to
        // 0.
        EXPECT_TRUE(laser->GetBeam(i)->IsInWorld());
        EXPECT_FLOAT_EQ(laser->GetBeam(i)->GetTopPercent(), 0.0f);
    }
}

TEST_F(BossSkills, BurstsReachTheirStatueAndABurstWhoseStatueDiedLeavesTheWorld) {
    auto* spirits = Make<Skill_SpawnMegalesiosSpirit>("Records/Boss/Spirits.dbr");
    // Near stands 10 from Ormenos and doomed stands 40 away. Both are given full life and set
    // Alive, so they count as valid statues.
    auto* near = Place<Monster>(60, 50);
    auto* doomed = Place<Monster>(50, 90);
    SetLife(*near, 10.0f, 10.0f);
    near->SetLifeState(Character_LifeState::Alive);
    doomed->SetLifeState(Character_LifeState::Alive);
    SetLife(*doomed, 10.0f, 10.0f);
    spirits->TargetResult(*ormenos, {near->GetObjectId(), doomed->GetObjectId(), 12345},
                          ormenos->GetCoords(), 0, 0, false);
    // Bursts follow the order of the targets, so index 1 belongs to doomed.
    ASSERT_EQ(spirits->GetBursts().size(), 2u) << "an id that names no monster makes no burst";
    const std::uint32_t doomedEffect = spirits->GetBursts()[1].effectId;
    auto* effect = Objects().GetObject<EffectEntity>(doomedEffect);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsInWorld());

    // 10 m a second: the near burst, 10 m off, is on its way.
    spirits->Update(*ormenos, 300);
    ASSERT_EQ(spirits->GetBursts().size(), 2u);
    // After 300 ms at 10 m a second, the near burst has moved about 3 m along x from 50.
    EXPECT_GT(spirits->GetBursts()[0].position.local.x, 52.0f);
    SetLife(*doomed, 0.0f, 10.0f);
    doomed->SetLifeState(Character_LifeState::Dead);
    // On the next update the dead statue's burst leaves the list and its effect object is
    // destroyed, while the near burst stays in flight.
    spirits->Update(*ormenos, 600);
    ASSERT_EQ(spirits->GetBursts().size(), 1u);
    EXPECT_EQ(Objects().GetObject(doomedEffect), nullptr);
    EXPECT_EQ(spirits->GetBursts()[0].targetId, near->GetObjectId());
    // After 1100 ms in total the near burst has covered more than its 10 m, so it arrives and the
    // list empties.
    spirits->Update(*ormenos, 200);
    EXPECT_TRUE(spirits->GetBursts().empty()) << "the near burst arrived";
}

TEST_F(BossSkills, BurstsInFlightLeaveTheWorldWhenTheirCasterStops) {
    auto* spirits = Make<Skill_SpawnMegalesiosSpirit>("Records/Boss/Spirits.dbr");
    auto* host = Place<Monster>(60, 50);
    SetLife(*host, 10.0f, 10.0f);
    host->SetLifeState(Character_LifeState::Alive);
    spirits->TargetResult(*ormenos, {host->GetObjectId()}, ormenos->GetCoords(), 0, 0, false);
    ASSERT_EQ(spirits->GetBursts().size(), 1u);
    const std::uint32_t effect = spirits->GetBursts()[0].effectId;
    spirits->Update(*ormenos, 300);
    // Its caster died: no update follows.
    spirits->StopSkill(*ormenos);
    // StopSkill clears the bursts and destroys their effects at once, without waiting for an
    // update.
    EXPECT_TRUE(spirits->GetBursts().empty());
    EXPECT_EQ(Objects().GetObject(effect), nullptr);
}

// A statue standing where the caster's burst starts: on a frame of no time the burst is already
// there, and it must arrive rather than take a direction from a zero-length way.
TEST_F(BossSkills, ABurstStartingAtItsStatueArrivesEvenOnAFrameOfNoTime) {
    auto* spirits = Make<Skill_SpawnMegalesiosSpirit>("Records/Boss/Spirits.dbr");
    auto* host = Place<Monster>(50, 50);
    SetLife(*host, 10.0f, 10.0f);
    host->SetLifeState(Character_LifeState::Alive);
    spirits->TargetResult(*ormenos, {host->GetObjectId()}, ormenos->GetCoords(), 0, 0, false);
    ASSERT_EQ(spirits->GetBursts().size(), 1u);
    spirits->Update(*ormenos, 0);
    // If a burst were left over, its position is checked for being finite before the list is
    // checked for being empty.
    for (const auto& burst : spirits->GetBursts())
        EXPECT_TRUE(std::isfinite(burst.position.local.x));
    EXPECT_TRUE(spirits->GetBursts().empty());
}

TEST_F(BossSkills, TheTransfersEndEffectsGoOnceStoppedAndTheirParticlesHaveDied) {
    auto* transfer = Make<Skill_TyphonSkillTransfer>("Records/Boss/Transfer.dbr");
    auto* statue = Place<Monster>(60, 50);
    // The single target id becomes the transfer's target.
    transfer->TargetResult(*ormenos, {statue->GetObjectId()}, ormenos->GetCoords(), 0, 0, false);
    ASSERT_EQ(transfer->GetTargetId(), statue->GetObjectId());
    // The source end effect exists after 500 ms and the target end effect after 1500 ms. At 2500
    // ms the transfer no longer holds the target effect.
    transfer->Update(*ormenos, 500);
    EffectEntity* source = transfer->GetSourceEndEffect();
    ASSERT_NE(source, nullptr);
    const std::uint32_t sourceId = source->GetObjectId();
    transfer->Update(*ormenos, 1000);
    EffectEntity* target = transfer->GetTargetEndEffect();
    ASSERT_NE(target, nullptr);
    const std::uint32_t targetId = target->GetObjectId();
    transfer->Update(*ormenos, 1000);
    EXPECT_EQ(transfer->GetTargetEndEffect(), nullptr);

    // Once 1100 ms of engine time has passed and one self-update of 33 ms has run, each stopped
    // end effect has removed itself from the object manager.
    gEngine->AdvanceFrame(1100);
    for (std::uint32_t id : {sourceId, targetId}) {
        auto* effect = Objects().GetObject<EffectEntity>(id);
        ASSERT_NE(effect, nullptr);
        effect->UpdateSelf(33);
        EXPECT_EQ(Objects().GetObject(id), nullptr);
    }
}

TEST_F(BossSkills, ALongFrameLeapingPastTheRetreatStopsTheSourceEffect) {
    auto* transfer = Make<Skill_TyphonSkillTransfer>("Records/Boss/Transfer.dbr");
    auto* statue = Place<Monster>(60, 50);
    transfer->TargetResult(*ormenos, {statue->GetObjectId()}, ormenos->GetCoords(), 0, 0, false);
    transfer->Update(*ormenos, 500);
    const std::uint32_t sourceId = transfer->GetSourceEndEffect()->GetObjectId();
    // One 2000 ms frame starting from 500 ms jumps past the whole phase. The skill lets go of the
    // source effect, which still exists but has stopped emitting.
    transfer->Update(*ormenos, 2000);
    EXPECT_EQ(transfer->GetSourceEndEffect(), nullptr);
    auto* source = Objects().GetObject<EffectEntity>(sourceId);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsEmitting());
}

TEST_F(BossSkills, ATransferStoppedMidwayHidesItsBeamAndStopsItsEndEffect) {
    auto* transfer = Make<Skill_TyphonSkillTransfer>("Records/Boss/Transfer.dbr");
    auto* statue = Place<Monster>(60, 50);
    transfer->TargetResult(*ormenos, {statue->GetObjectId()}, ormenos->GetCoords(), 0, 0, false);
    transfer->Update(*ormenos, 500);
    const std::uint32_t sourceId = transfer->GetSourceEndEffect()->GetObjectId();
    // Its caster died: no update follows.
    transfer->StopSkill(*ormenos);
    // StopSkill clears the target id and hides the beam by setting its top to 0.
    EXPECT_EQ(transfer->GetTargetId(), 0u);
    EXPECT_EQ(transfer->GetBeam()->GetTopPercent(), 0.0f);
    gEngine->AdvanceFrame(1100);
    // The guard allows for the effect being gone already. Either way it must be gone after the
    // frame below.
    if (auto* source = Objects().GetObject<EffectEntity>(sourceId))
        source->UpdateSelf(33);
    EXPECT_EQ(Objects().GetObject(sourceId), nullptr);
}

}  // namespace bossskills
}  // namespace GAME::test
