/*
 * Tests for Lightning bolts and for two Light kinds, LightAnchor and LightTorch. Bolts are
 * generated with SetTarget or Generate, then stepped with Frame to check travel, tail and fade
 * timing, game-time pausing, limits on oversized record values and the spawning of tendrils.
 * Several tests seed the C runtime generator with crt_srand and replay the same sequence on a
 * CrtGenerator mirror. This lets them predict which draws a bolt or torch takes, and confirm that
 * other users of rand are not shifted. Torch colour is checked against the Perlin noise formula,
 * recomputed here.
 */
#include <cmath>
#include <set>

#include "EffectsTestSupport.h"
#include "Engine/media/graphics/Light.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/core/util/PerlinNoise.h"
#include "Game/core/util/ServerObjectIds.h"
#include "Game/world/WorldRandom.h"
#include "Game/world/lightning/LightAnchor.h"
#include "Game/world/lightning/LightTorch.h"
#include "Game/world/lightning/Lightning.h"

namespace GAME::test {
namespace {

constexpr const char* kChain = "Records/Effects/Lightning/ChainLightning.dbr";
constexpr const char* kSky = "Records/Effects/Lightning/SkyStrike.dbr";

class LightningBolts : public EffectsTest {
protected:
    // Creates a bolt from the record and adds it to the world at the origin, so the fixture's
    // Frame steps reach it.
    Lightning* Bolt(const char* record) {
        Lightning* bolt = Make<Lightning>(record);
        World::Get().AddEntity(bolt, At(0, 0, 0), true);
        return bolt;
    }
    // Counts every Lightning within 500 of the origin, including the parent bolt itself, which
    // callers subtract.
    std::size_t LightningCount() {
        std::vector<Entity*> found;
        World::Get().GetEntitiesInSphere(found, region, Sphere{Vec3(0, 0, 0), 500.0f});
        std::size_t count = 0;
        for (Entity* e : found)
            count += e->IsA<Lightning>() ? 1 : 0;
        return count;
    }
};

TEST_F(LightningBolts, BoltReachesItsTargetAfterItsTimeAndWaitsWhileTheGameIsPaused) {
    // The points run from the start down to 20 below it, and at most 17 points are expected.
    Lightning* bolt = Bolt(kSky);  // travel 150 ms, lifetime 400 ms, from 20 above the target
    const std::uint32_t id = bolt->GetObjectId();
    const WorldVec3 target(region, Vec3(30, 0, 40));
    bolt->SetTarget(WorldVec3(region, Vec3(0, 0, 0)), target);
    ASSERT_EQ(bolt->GetBolts().size(), 1u);
    const auto& points = bolt->GetBolts()[0];
    ASSERT_GE(points.size(), 2u);
    EXPECT_LE(points.size(), 17u);
    EXPECT_FLOAT_EQ(points.front().y, 0.0f);
    EXPECT_FLOAT_EQ(points.back().y, -20.0f);  // the strike falls from the sky
    EXPECT_FLOAT_EQ(points.back().x, 0.0f);

    // At 100 of the 150 ms travel the bolt has not arrived, and its top is still fully drawn
    // (percent 1).
    Frame(100, {id});
    EXPECT_FALSE(bolt->HasReachedTarget());
    EXPECT_FLOAT_EQ(bolt->GetTopPercent(), 1.0f);
    // While game time is paused, 500 ms of frames must not advance the bolt's clock.
    gEngine->SetGameTimePaused(true);
    Frames(5, 100, {id});
    EXPECT_FALSE(bolt->HasReachedTarget());
    gEngine->SetGameTimePaused(false);
    // 100 + 50 = 150 ms of unpaused time reaches the travel time exactly.
    Frame(50, {id});
    EXPECT_TRUE(bolt->HasReachedTarget());

    Frame(200, {id});  // clock 350 of 400: the tail draws in
    // The tail has drawn in halfway. Point 0 fades to 0.5 while point 7 stays at full strength.
    EXPECT_FLOAT_EQ(bolt->GetBottomPercent(), 0.5f);
    EXPECT_FLOAT_EQ(bolt->GetFadeMultiplier(0), 0.5f);
    EXPECT_FLOAT_EQ(bolt->GetFadeMultiplier(7), 1.0f);
    // At 450 ms the 400 ms lifetime has passed and the bolt is gone.
    Frame(100, {id});
    EXPECT_FALSE(Alive(id));
}

// A time of 3e9 ms lies beyond the largest 32-bit signed int (2147483647). The drawn lifetime must
// still come out positive rather than wrapping negative.
TEST_F(LightningBolts, ABoltOfTheLongestLifetimeKeepsIt) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Effects/Lightning/Endless.dbr",
        R"({"Class": "Lightning", "numberOfBolts": 1, "timeMin": 3e9, "timeMax": 3e9})"));
    Lightning* bolt = Bolt("Records/Effects/Lightning/Endless.dbr");
    bolt->SetTarget(WorldVec3(region, Vec3(0, 1, 0)), WorldVec3(region, Vec3(25, 1, 5)));
    ASSERT_EQ(bolt->GetFades().size(), 1u);
    EXPECT_GT(bolt->GetFades()[0].lifetime, 0);
}

TEST_F(LightningBolts, ABillionBoltsAreHeldAtALimitAndNamedOnce) {
    // Each bolt is drawn in turn: two billion of them hung the strike.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Effects/Lightning/Storm.dbr", R"({"Class": "Lightning", "numberOfBolts": 3e9})"));
    // Two strikes from the same record both clamp to 256 bolts, yet the warning must be logged
    // only once.
    for (int strike = 0; strike < 2; ++strike) {
        Lightning* bolt = Bolt("Records/Effects/Lightning/Storm.dbr");
        ASSERT_EQ(bolt->GetNumberOfBolts(), 256u);
        bolt->SetTarget(WorldVec3(region, Vec3(0, 1, 0)), WorldVec3(region, Vec3(25, 1, 5)));
    }
    EXPECT_EQ(tm.CountLog("Storm.dbr): \"numberOfBolts\" is 3000000000; held at 256"), 1);
}

TEST_F(LightningBolts, ShapeRepeatsForASeedAndOtherRandUsersKeepTheirSequence) {
    // Per bolt SetTarget draws the lifetime and the seed from rand; the shape draws nothing
    // from it.
    crt_srand(2024);
    // kChain makes two bolts, and each draws two values (lifetime and seed), so four draws are
    // used. The next crt_rand must equal the mirror's fifth draw, which shows the shape itself
    // draws nothing.
    Lightning* first = Bolt(kChain);
    first->SetTarget(WorldVec3(region, Vec3(0, 1, 0)), WorldVec3(region, Vec3(25, 1, 5)));
    CrtGenerator mirror;
    mirror.Seed(2024);
    for (int draw = 0; draw < 4; ++draw)
        mirror.Next();
    EXPECT_EQ(crt_rand(), mirror.Next());
    EXPECT_EQ(first->GetBolts().size(), 2u);

    // Reseeding with 2024 must give the same seed and the same bolt points.
    crt_srand(2024);
    Lightning* second = Bolt(kChain);
    second->SetTarget(WorldVec3(region, Vec3(0, 1, 0)), WorldVec3(region, Vec3(25, 1, 5)));
    EXPECT_EQ(second->GetSeed(), first->GetSeed());
    ASSERT_EQ(second->GetBolts()[1].size(), first->GetBolts()[1].size());
    for (std::size_t i = 0; i < first->GetBolts()[1].size(); ++i) {
        EXPECT_EQ(second->GetBolts()[1][i].x, first->GetBolts()[1][i].x);
        EXPECT_EQ(second->GetBolts()[1][i].z, first->GetBolts()[1][i].z);
    }
    // A long bolt is displaced: some point leaves the straight line.
    float widest = 0.0f;
    for (const Vec3& p : first->GetBolts()[0])
        widest = std::max(widest, std::fabs(p.x * 5.0f - p.z * 25.0f));
    EXPECT_GT(widest, 0.0f);
}

TEST_F(LightningBolts, ShortBoltIsStraightAndABoltlessStrikeLeavesAtOnce) {
    Lightning* shortBolt = Make<Lightning>(kChain);
    // A bolt 1.5 long gets only its two end points.
    shortBolt->Generate(WorldVec3(region, Vec3(0, 0, 0)), WorldVec3(region, Vec3(1.5f, 0, 0)),
                        false, 0, Color{1, 1, 1, 1}, 300, 0.0f);
    ASSERT_EQ(shortBolt->GetBolts()[0].size(), 2u);
    EXPECT_FLOAT_EQ(shortBolt->GetBolts()[0][1].x, 1.5f);
    EXPECT_FLOAT_EQ(shortBolt->GetBoxMax().x, 5.0f);

    // The check is inclusive: 9999 of 10000 ms has not arrived, and 10000 has.
    shortBolt->SetTravelTime(10000);
    shortBolt->SetClock(9999);
    EXPECT_FALSE(shortBolt->HasReachedTarget());
    shortBolt->SetClock(10000);
    EXPECT_TRUE(shortBolt->HasReachedTarget());

    // The Anchor record describes a light, so asking for a Lightning from it gives null.
    EXPECT_EQ(Objects().CreateObjectFromFile<Lightning>("Records/Effects/Lights/Anchor.dbr"),
              nullptr);
    Lightning* empty = Bolt(kSky);
    const std::uint32_t id = empty->GetObjectId();
    // A lifetime of 0 is passed, and the bolt is expected gone after a single 10 ms step.
    empty->Generate(WorldVec3(region, Vec3()), WorldVec3(region, Vec3(0, 0, 9)), false, 0, Color{},
                    0, 0.0f);
    Frame(10, {id});  // a bolt without a lifetime ends at once
    EXPECT_FALSE(Alive(id));
}

TEST_F(LightningBolts, TendrilsBranchOffAsTheBoltTravels) {
    crt_srand(7);
    Lightning* bolt = Bolt(kChain);
    const std::uint32_t id = bolt->GetObjectId();
    bolt->SetTarget(WorldVec3(region, Vec3(0, 0, 0)), WorldVec3(region, Vec3(40, 0, 0)));
    const std::size_t points = bolt->GetBolts()[0].size();
    // 20 steps of 10 ms give 200 ms of travel. The expected tendril count lies between one and the
    // number of points on the first bolt.
    Frames(20, 10, {id});  // travel 200 ms: the tendril index walks along the first bolt
    const std::size_t made = LightningCount() - 1;
    EXPECT_GE(made, 1u);
    EXPECT_LE(made, points);
    // Made at this machine's own chance: off the counter every machine hands ids out from.
    std::vector<Entity*> found;
    World::Get().GetEntitiesInSphere(found, region, Sphere{Vec3(0, 0, 0), 500.0f});
    for (Entity* e : found)
        if (e->IsA<Lightning>() && e->GetObjectId() != id) {
            // Every tendril id must fall in the Presentation server id band.
            EXPECT_TRUE(IsInServerIdBand(ServerIdBand::Presentation, e->GetObjectId()));
        }
}

TEST_F(LightningBolts, LightsTakeTheirColours) {
    auto* anchor = static_cast<LightAnchor*>(Make<Light>("Records/Effects/Lights/Anchor.dbr"));
    ASSERT_TRUE(anchor->IsA<LightAnchor>());
    // The anchor's blue of 1.96 shows colour values above 1 are kept as read.
    EXPECT_FLOAT_EQ(anchor->GetColor().b, 1.96f);
    EXPECT_FLOAT_EQ(anchor->GetRadius(), 20.0f);
    EXPECT_EQ(anchor->GetLightType(), 0);

    auto* torch = static_cast<LightTorch*>(Make<Light>("Records/Effects/Lights/Torch.dbr"));
    ASSERT_TRUE(torch->IsA<LightTorch>());
    // InitialUpdate takes one draw for the torch's phase, uniform in 0 to 1000. The mirror
    // reproduces it from the same seed.
    crt_srand(11);
    CrtGenerator mirror;
    mirror.Seed(11);
    torch->InitialUpdate();
    const float phase = mirror.Float(0.0f, 1000.0f);
    EXPECT_FLOAT_EQ(torch->GetPhase(), phase);
    Frame(1234, {torch->GetObjectId()});
    // The expected flicker at 1234 ms plus the phase is recomputed here. a maps slow noise from
    // -1..1 into 0..1. b adds quarter-strength noise at ten times the rate, plus 0.5. Red is b and
    // green is half of it.
    const float t = static_cast<float>(1234) * 0.001f + phase;
    const float a = (PerlinNoise1::Sample(t + 3.14159265f) + 1.0f) * 0.5f;
    const float b = PerlinNoise1::Sample(t * 10.0f) * 0.25f + a + 0.5f;
    EXPECT_FLOAT_EQ(torch->GetColor().r, b);
    EXPECT_FLOAT_EQ(torch->GetColor().g, 0.5f * b);
}

// A month into the game a torch still flickers from frame to frame and a bolt's jag still
// follows the noise of its moment: read whole, a float held the game time to the noise's zeros.
TEST_F(LightningBolts, AMonthIntoTheGameTorchesFlickerAndBoltsFollowTheNoise) {
    // 30 days is 2,592,000,000 ms, which still fits an unsigned 32-bit count.
    gEngine->AdvanceGameTime(30u * 24 * 3600 * 1000);
    auto* torch = static_cast<LightTorch*>(Make<Light>("Records/Effects/Lights/Torch.dbr"));
    torch->InitialUpdate();
    std::set<float> shades;
    for (int frame = 0; frame < 10; ++frame) {
        Frame(33, {torch->GetObjectId()});
        shades.insert(torch->GetColor().r);
    }
    // Ten 33 ms steps must give ten distinct red values.
    EXPECT_EQ(shades.size(), 10u);

    std::vector<Vec3> shapes[2];
    for (std::vector<Vec3>& shape : shapes) {
        // Both bolts use the same seed and are generated 33 ms apart. Any x that differs can only
        // come from the game time fed into the noise.
        crt_srand(7);  // the same seed for both bolts
        Lightning* bolt = Make<Lightning>(kChain);
        bolt->Generate(WorldVec3(region, Vec3(0, 1, 0)), WorldVec3(region, Vec3(25, 1, 5)), false,
                       0, Color{1, 1, 1, 1}, 300, 0.0f);
        shape = bolt->GetBolts()[0];
        Frame(33, {});
    }
    ASSERT_EQ(shapes[0].size(), shapes[1].size());
    bool moved = false;
    for (std::size_t i = 0; i < shapes[0].size(); ++i)
        moved = moved || shapes[0][i].x != shapes[1][i].x;
    EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace GAME::test
