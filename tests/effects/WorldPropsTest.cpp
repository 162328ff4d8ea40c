/*
 * Tests for world props: RadiusMagic rings, Puppets, Decorations, bounding volumes, Props and
 * ScriptPoints, plus the RandomInt helper. Objects come from records, some added here with
 * AddRecordText. They are stepped with Frame so the tests can check shader parameters, state
 * changes, animation picks, event sounds and liveness. Random choices are predicted by seeding
 * crt_srand and replaying the same draws on a CrtGenerator mirror. Any draw the code under test
 * takes must therefore match the mirror one for one.
 */
#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

#include "EffectsTestSupport.h"
#include "Engine/anim/AnimationChannels.h"
#include "Engine/anim/GraphicsAnim.h"
#include "Engine/media/graphics/GraphicsEngine.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/LoadTable.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/characters/Character.h"
#include "Game/world/WorldRandom.h"
#include "Game/world/effects/FxMesh.h"
#include "Game/world/props/Decoration.h"
#include "Game/world/props/Prop.h"
#include "Game/world/props/Puppet.h"
#include "Game/world/props/RadiusMagic.h"
#include "Game/world/props/ScriptPoint.h"
#include "Game/world/volumes/BoundingVolume.h"

namespace GAME::test {
namespace {

using WorldProps = EffectsTest;

TEST_F(WorldProps, RadiusMagicGrowsWeakensAndLeavesPastTwiceItsExtent) {
    RadiusMagic* ring = Make<RadiusMagic>("Records/Effects/Decorations/FireNovaRing.dbr");
    const std::uint32_t id = ring->GetObjectId();
    World::Get().AddEntity(ring, At(0, 0, 0), true);
    ring->InitialUpdate();
    // The ring is given an extent of 3 and a time scale of 1000.
    ring->SetEffect(3.0f, 1000.0f);
    float strength[4] = {};
    ASSERT_TRUE(ring->GetShaderParamFloat4("strength", strength));
    EXPECT_FLOAT_EQ(strength[0], 0.03f);
    EXPECT_FLOAT_EQ(strength[3], 0.03f);
    // "strength" is read as four floats; "radius" is not one and fails as a float4.
    EXPECT_FALSE(ring->GetShaderParamFloat4("radius", strength));

    // After 30 steps of 200 ms (6000 ms), the radius has grown to 6, twice the extent of 3, and
    // the strength is near zero.
    Frames(30, 200, {id});
    float radius = 0.0f;
    ASSERT_TRUE(ring->GetShaderParam("radius", radius));
    EXPECT_FLOAT_EQ(radius, 6.0f);
    ring->GetShaderParamFloat4("strength", strength);
    EXPECT_NEAR(strength[0], 0.0f, 1e-7);
    EXPECT_TRUE(Alive(id));  // 6 does not exceed the end value 6
    // One more millisecond takes the radius past 6, and the ring leaves.
    Frame(1, {id});
    EXPECT_FALSE(Alive(id));
}

// A skill's record may give a ring no time, a backward time or no measurable size: it leaves
// at its first update instead of staying for good.
TEST_F(WorldProps, RadiusMagicOfUnusableTimeOrExtentLeavesAtOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each pair is tried in turn: a negative, NaN or infinite time scale, then a NaN or infinite
    // extent. Each must leave after one 16 ms step.
    const std::pair<float, float> effects[] = {
        {3.0f, -1000.0f}, {3.0f, nan}, {3.0f, inf}, {nan, 1000.0f}, {inf, 1000.0f}};
    for (const auto& [extent, timeScale] : effects) {
        RadiusMagic* ring = Make<RadiusMagic>("Records/Effects/Decorations/FireNovaRing.dbr");
        const std::uint32_t id = ring->GetObjectId();
        World::Get().AddEntity(ring, At(0, 0, 0), true);
        ring->SetEffect(extent, timeScale);
        Frame(16, {id});
        EXPECT_FALSE(Alive(id)) << extent << " " << timeScale;
    }
}

TEST_F(WorldProps, PuppetIsReadyAfterItsStartAnimationAndFadesAwayAfterRelease) {
    // Rise 600 ms, fade in 400; sink 600 ms at speed 2, fade out 500.
    Puppet* ghost = Make<Puppet>("Records/Effects/Puppets/Ghost.dbr");
    const std::uint32_t id = ghost->GetObjectId();
    World::Get().AddEntity(ghost, At(1, 0, 1), true);
    ghost->StartAnimating();
    EXPECT_EQ(ghost->GetState(), Puppet::kStartAnimation);
    // 200 ms into the 400 ms fade in gives brightness 200/400 = 0.5.
    Frame(200, {id});
    EXPECT_NEAR(ghost->GetMeshInstance().GetDiffuseColor().r, 0.5f, 1e-6);
    // At 500 ms the 600 ms rise has not ended; at 600 ms the ghost is ready.
    Frame(300, {id});
    EXPECT_FALSE(ghost->IsReady());
    Frame(100, {id});
    EXPECT_TRUE(ghost->IsReady());
    Frames(10, 100, {id});
    EXPECT_TRUE(ghost->IsReady());  // the idle clip loops

    ghost->ReleaseToWorld();
    EXPECT_EQ(ghost->GetState(), Puppet::kEndAnimation);
    // The 600 ms sink at speed 2 lasts 300 ms. The fade out of 500 starts in the third step and
    // has already lost that step's 100 ms, leaving 400.
    Frames(3, 100, {id});
    // The sink ended in this frame's animation step; its update already took 100 ms off.
    EXPECT_EQ(ghost->GetState(), Puppet::kFadingOut);
    EXPECT_EQ(ghost->GetFadeCountdown(), 400);
    // After 150 more ms, 250 of 500 ms remain: brightness 0.5. The last 250 ms ends the fade and
    // removes the ghost.
    Frame(150, {id});
    EXPECT_NEAR(ghost->GetMeshInstance().GetDiffuseColor().r, 0.5f, 1e-6);
    Frame(250, {id});
    EXPECT_FALSE(Alive(id));

    Puppet* shade = Make<Puppet>("Records/Effects/Puppets/Shade.dbr");
    const std::uint32_t shadeId = shade->GetObjectId();
    World::Get().AddEntity(shade, At(2, 0, 2), true);
    // Shade is expected ready straight away, and its release goes straight to fading out, gone
    // after 16 ms.
    shade->StartAnimating();
    EXPECT_TRUE(shade->IsReady());
    shade->ReleaseToWorld();
    EXPECT_EQ(shade->GetState(), Puppet::kFadingOut);
    Frame(16, {shadeId});
    EXPECT_FALSE(Alive(shadeId));
}

// A start or end clip that would stand still is passed over, as a missing one is.
TEST_F(WorldProps, PuppetClipsThatWouldNeverEndArePassedOver) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Effects/Puppets/Frozen.dbr",
        R"({"Class": "Puppet", "startAnimation": "Effects/Anims/Ghost_Rise.anm",
            "startAnimationSpeed": 0.0, "idleAnimation": "Effects/Anims/Ghost_Idle.anm",
            "endAnimation": "Effects/Anims/Ghost_Sink.anm", "endAnimationSpeed": -1.0})"));
    Puppet* frozen = Make<Puppet>("Records/Effects/Puppets/Frozen.dbr");
    World::Get().AddEntity(frozen, At(3, 0, 3), true);
    frozen->StartAnimating();
    EXPECT_TRUE(frozen->IsReady());
    frozen->ReleaseToWorld();
    EXPECT_EQ(frozen->GetState(), Puppet::kFadingOut);
}

TEST_F(WorldProps, DecorationPicksRandomAnimationsByWeightAndAttachesOneOfItsChoices) {
    auto& graphics = GraphicsEngine::Get();
    // Each seed is checked both for the attachment choice and for 50 animation picks.
    for (unsigned seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
        crt_srand(seed);
        CrtGenerator mirror;
        mirror.Seed(seed);
        Decoration* banner = Make<Decoration>("Records/Effects/Decorations/Banner.dbr");
        ASSERT_EQ(banner->GetRandomAnimations().size(), 5u);
        // Choices are set at 1 and 3: the draw is among 1..3, and 2 attaches nothing.
        const int choice = mirror.Next() % 3 + 1;
        const std::uint32_t attached = banner->GetAttachedObjectId();
        if (choice == 2) {
            EXPECT_EQ(attached, 0u) << seed;
        } else {
            ASSERT_NE(attached, 0u) << seed;
            EXPECT_EQ(Find<Entity>(attached)->GetAttachPoint().c_str(),
                      std::string(choice == 1 ? "Head" : "Target"));
        }
        for (int draw = 0; draw < 50; ++draw) {
            // Each roll in 0 to 100 picks a weighted clip in bands of 10. Rolls up to 50 pick one
            // of the five random animations; above 50 the base animation is picked. For example, a
            // roll of 37.2 picks index 3.
            const float roll = RandomFloatFrom(mirror.Next(), 0.0f, 100.0f);
            const int pick = roll <= 10.0f   ? 0
                             : roll <= 20.0f ? 1
                             : roll <= 30.0f ? 2
                             : roll <= 40.0f ? 3
                             : roll <= 50.0f ? 4
                                             : 5;
            GraphicsAnim* expected = pick < 5 ? banner->GetRandomAnimations()[pick].animation
                                              : banner->GetBaseAnimation();
            EXPECT_EQ(banner->GetRandomAnimation(), expected) << seed << " " << roll;
        }
        Objects().DestroyObject(banner);
    }
    // Every clip the banners loaded was given back.
    EXPECT_EQ(graphics.GetUseCount(graphics.LoadAnimation("Effects/Anims/Banner_Wave3.anm")), 1);
}

// An empty or reversed range still takes its draw (later draws stay in step) and gives min.
TEST_F(WorldProps, RandomIntStaysInRangeAndSurvivesEmptyRanges) {
    crt_srand(4);
    CrtGenerator mirror;
    mirror.Seed(4);
    // (-3, 3) spans 7 values. A draw of 10, for example, gives 10 % 7 - 3 = 0.
    EXPECT_EQ(RandomInt(-3, 3), mirror.Next() % 7 - 3);
    EXPECT_EQ(RandomInt(5, 4), 5);
    // The reversed range (5, 4) returned 5 but still took a draw, which the mirror skips here. The
    // same happens for (1, 1) below.
    mirror.Next();
    EXPECT_EQ(RandomInt(1, 1), 1);
    mirror.Next();
    const int expected = mirror.Next();
    // The full int range is expected to return the raw draw.
    EXPECT_EQ(RandomInt(INT_MIN, INT_MAX), expected);
}

TEST_F(WorldProps, DecorationPlaysEventSoundsAndMovesToANewAnimationAtEachEnd) {
    Decoration* banner = Make<Decoration>("Records/Effects/Decorations/Banner.dbr");
    const std::uint32_t id = banner->GetObjectId();
    World::Get().AddEntity(banner, At(4, 0, 4), true);
    banner->InitialUpdate();
    EXPECT_EQ(banner->GetChannelAnimation(0), banner->GetBaseAnimation());
    EXPECT_TRUE(banner->GetAmbient().IsStarted());
    EXPECT_TRUE(banner->IsStatic());
    // The event is set at 500 ms with chance 100, so within 600 ms the flap must have played
    // exactly once.
    Frame(600, {id});  // the idle clip's "decorationSound1" at 500 ms, chance 100
    const SoundPak* flap = banner->GetEventSounds().GetSound(Name::Create("decorationSound1"));
    ASSERT_NE(flap, nullptr);
    EXPECT_EQ(flap->GetPlayCount(), 1u);
    // The draw seeded here decides the clip chosen when the idle clip ends within the next 400 ms.
    // A roll above 50 keeps the base animation.
    crt_srand(9);
    CrtGenerator mirror;
    mirror.Seed(9);
    const float roll = RandomFloatFrom(mirror.Next(), 0.0f, 100.0f);
    Frame(400, {id});
    const GraphicsAnim* now = banner->GetChannelAnimation(0);
    if (roll > 50.0f)
        EXPECT_EQ(now, banner->GetBaseAnimation());
    else
        EXPECT_NE(now, banner->GetBaseAnimation());

    // After 800 ms of hiding, the hidden amount is 0.5. After 200 ms of showing again it is 0.3.
    banner->SetInvisible();
    Frames(8, 100, {id});
    EXPECT_FLOAT_EQ(banner->GetHiddenAmount(), 0.5f);
    banner->SetVisible();
    Frame(200, {id});
    EXPECT_FLOAT_EQ(banner->GetHiddenAmount(), 0.3f);
}

// Scenery and mesh effects play their event sounds as characters do: a chance of 100 plays
// even on the generator's top draw, and the sound fades with the listener's distance.
TEST_F(WorldProps, EventSoundsOfSceneryAndMeshEffectsPlayAsACharactersDo) {
    unsigned topSeed = 1;
    // Searches for the first seed whose first draw is 32767, the top draw.
    for (CrtGenerator draws;; ++topSeed) {
        draws.Seed(topSeed);
        if (draws.Next() == 32767)
            break;
    }
    // Each clip's event comes at 500 ms.
    Decoration* banner = Make<Decoration>("Records/Effects/Decorations/Banner.dbr");
    FxMesh* ring = Make<FxMesh>("Records/Effects/Meshes/FireRing.dbr");
    const std::pair<std::uint32_t, const SoundPak*> cases[] = {
        {banner->GetObjectId(),
         banner->GetEventSounds().GetSound(Name::Create("decorationSound1"))},
        {ring->GetObjectId(), ring->GetEventSounds().GetSound(Name::Create("sound1"))}};
    for (const auto& [id, sound] : cases) {
        ASSERT_NE(sound, nullptr);
        World::Get().AddEntity(Find<Entity>(id), At(4, 0, 4), true);
        Find<Entity>(id)->InitialUpdate();
        // The event falls at 500 ms. The first 400 ms stop short of it, and the reseed makes the
        // event's chance roll the top draw.
        Frame(400, {id});
        crt_srand(topSeed);
        Frame(200, {id});
        EXPECT_EQ(sound->GetPlayCount(), 1u) << id;
        // The sound is expected to have played once and with attenuation by distance.
        EXPECT_TRUE(sound->GetLastPlayed().attenuated) << id;
    }
}

TEST_F(WorldProps, ADecorationsVolumeEntersTheWorldWithItAndSeesWhoComesIn) {
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/Effects/Decorations/GateVolume.dbr",
                                      R"({"Class": "BoundingVolume", "radius": 3.0})"));
    ASSERT_TRUE(records.AddRecordText(
        "Records/Effects/Decorations/Gate.dbr",
        R"({"Class": "Decoration", "boundingVolume": "Records/Effects/Decorations/GateVolume.dbr"})"));
    Decoration* gate = Make<Decoration>("Records/Effects/Decorations/Gate.dbr");
    // The gate is added at (20, 0, 20), and its volume of radius 3 must enter the world with it.
    World::Get().AddEntity(gate, At(20, 0, 20), true);
    gate->InitialUpdate();
    auto* volume = Find<BoundingVolume>(gate->GetBoundingVolumeId());
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->IsInWorld());
    volume->InitialUpdate();
    Entity* walker = Objects().CreateObject<Entity>();
    // The walker stands 1 from the gate, inside the radius of 3. After one step it must be listed
    // in the volume exactly once.
    World::Get().AddEntity(walker, At(21, 0, 20), true);
    Frame(100, {gate->GetObjectId(), volume->GetObjectId()});
    EXPECT_EQ(std::ranges::count(volume->GetEntitiesInVolume(), walker->GetObjectId()), 1);
}

TEST_F(WorldProps, PropHangsFromItsHolderAndScriptPointKeepsItsMarks) {
    Character* holder = Objects().CreateObject<Character>();
    World::Get().AddEntity(holder, At(9, 0, 9), true);
    Prop* flask = Make<Prop>("Records/Effects/Props/ManaFlask.dbr");
    // Attaching hangs the flask at "L Hand" on its holder. The looping slosh clip starts, and one
    // sound plays at the holder's x of 9.
    flask->AttachProp(*holder);
    EXPECT_EQ(flask->GetAttachParentId(), holder->GetObjectId());
    EXPECT_EQ(flask->GetAttachPoint(), "L Hand");
    ASSERT_NE(flask->GetChannelAnimation(0), nullptr);
    EXPECT_EQ(flask->GetChannelAnimation(0)->GetName(), "Effects/Anims/Flask_Slosh.anm");
    EXPECT_TRUE(flask->GetAnimationChannels().GetChannel(0)->loop);
    ASSERT_EQ(flask->GetAnimationSound()->GetPlayCount(), 1u);
    EXPECT_FLOAT_EQ(flask->GetAnimationSound()->GetLastPlayed().where.local.x, 9.0f);
    flask->DetachProp(*holder);
    EXPECT_FALSE(flask->IsAttached());

    ScriptPoint* point = Make<ScriptPoint>("Records/Effects/ScriptPoints/BridgeGuard1.dbr");
    EXPECT_EQ(point->GetScriptCharacter(), "BridgeGuard");
    EXPECT_EQ(point->GetSequenceNum(), 1);
    EXPECT_EQ(point->GetMeshInstance().GetMesh(), "System/Meshes/Sphere.msh");
    // Setting the bounding radius to 0.75 sets the box half-extent in y to 0.75. The point was
    // never placed, so its origin x stays 0.
    point->SetBoundingRadius(0.75f);
    const OrientedBox box = point->GetCollisionBox();
    EXPECT_FLOAT_EQ(box.halfExtents.y, 0.75f);
    EXPECT_FLOAT_EQ(box.frame.origin.x, 0.0f);
}

}  // namespace
}  // namespace GAME::test
