/*
 * Tests for mesh effects (FxMesh) and effect packs (FxPak), run on the shared EffectsTest fixture.
 * Each test builds an object from a record with Make, places it with AddToWorld or
 * World::AddEntity, runs InitialUpdate, then steps time with Frame (one step of the given
 * milliseconds for the listed ids) or Frames (a count of such steps). After each step it checks
 * phase, diffuse brightness, liveness through Alive, or the media calls the recorder logged. Times
 * add up across steps, so each check below is read against the running total of milliseconds.
 */
#include <algorithm>
#include <vector>

#include "EffectsTestSupport.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/graphics/GraphicsMeshInstance.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/world/WorldShapes.h"
#include "Game/world/effects/FxMesh.h"
#include "Game/world/effects/FxPak.h"

namespace GAME::test {
namespace {

using FxObjects = EffectsTest;

// Traced on the running clock: at 100 ms, half of the 200 ms fade in gives brightness 0.5. At 200
// ms sustain begins, and at 700 ms (200 + 500) fade out begins. At 800 ms, 100 of 300 ms into the
// fade, brightness is 2/3.
TEST_F(FxObjects, MeshEffectFadesInSustainsFadesOutAndGoesWhenItsAnimationEnded) {
    // Fade in 200, sustain 500, fade out 300; the clip runs 1000 ms and displaces grass at 100.
    FxMesh* ring = Make<FxMesh>("Records/Effects/Meshes/FireRing.dbr");
    const std::uint32_t id = ring->GetObjectId();
    ring->AddToWorld(At(10, 0, 10));
    ring->InitialUpdate();
    EXPECT_TRUE(ring->IsStarted());
    EXPECT_TRUE(ring->AddToScene());
    auto brightness = [&] { return ring->GetMeshInstance()->GetDiffuseColor().r; };

    Frame(100, {id});
    EXPECT_EQ(ring->GetPhase(), FxMesh::kFadeIn);
    EXPECT_FLOAT_EQ(brightness(), 0.5f);
    // The grass disturbance is recorded once, in the first 100 ms step, which matches the clip's
    // grass time of 100.
    EXPECT_EQ(World::Get().GetDisturbanceCount(), 1u);
    EXPECT_FLOAT_EQ(World::Get().GetLastDisturbance().radius, 2.5f);
    Frame(100, {id});
    EXPECT_EQ(ring->GetPhase(), FxMesh::kSustain);
    Frames(5, 100, {id});
    EXPECT_EQ(ring->GetPhase(), FxMesh::kFadeOut);
    // 100 ms into the 300 ms fade out the expected brightness is 2/3, not 1 - 100/300 taken from
    // zero.
    Frame(100, {id});
    EXPECT_NEAR(brightness(), 2.0f / 3.0f, 1e-6);
    Frame(100, {id});
    EXPECT_EQ(ring->GetPhase(), FxMesh::kFadeOut);
    // The fade out ends at 1000 ms, the very frame the clip ends: the effect goes.
    Frame(100, {id});
    EXPECT_FALSE(Alive(id));
}

// Flash has no fade times, so its phase stays kNone and its brightness stays at 1.0. Its clip is
// still running at 200 ms and the object is gone by 300 ms.
TEST_F(FxObjects, MeshEffectWithoutTimesShowsFullyUntilItsClipEnds) {
    FxMesh* flash = Make<FxMesh>("Records/Effects/Meshes/Flash.dbr");
    const std::uint32_t id = flash->GetObjectId();
    flash->AddToWorld(At(0, 0, 0));
    flash->InitialUpdate();
    EXPECT_EQ(flash->GetPhase(), FxMesh::kNone);
    Frame(200, {id});
    EXPECT_FLOAT_EQ(flash->GetMeshInstance()->GetDiffuseColor().r, 1.0f);
    EXPECT_FALSE(flash->HasAnimationEnded());
    Frame(100, {id});
    EXPECT_FALSE(Alive(id));

    // Outside the world a finished effect stays for its owner to dispose of.
    FxMesh* held = Make<FxMesh>("Records/Effects/Meshes/Flash.dbr");
    // Start is used without AddToWorld: after 400 ms the animation has ended, yet the object is
    // still alive because it never entered the world.
    held->Start();
    Frames(4, 100, {held->GetObjectId()});
    EXPECT_TRUE(held->HasAnimationEnded());
    EXPECT_TRUE(Alive(held->GetObjectId()));
}

// Still has fades but no animationName; Lost names an animation and gives no times. Both records
// are expected to be gone within four 100 ms steps.
TEST_F(FxObjects, MeshEffectWithoutAClipGoesWithItsFades) {
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/Still.dbr", R"({"Class": "FxMesh", "fadeInTime": 100, "fadeOutTime": 100})"));
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "Records/Test/Lost.dbr",
        R"({"Class": "FxMesh", "animationName": "Effects/Anims/No.anm"})"));
    for (const char* record : {"Records/Test/Still.dbr", "Records/Test/Lost.dbr"}) {
        FxMesh* mesh = Make<FxMesh>(record);
        const std::uint32_t id = mesh->GetObjectId();
        mesh->AddToWorld(At(0, 0, 0));
        mesh->InitialUpdate();
        Frames(4, 100, {id});
        EXPECT_FALSE(Alive(id)) << record;
    }
}

// GetIntersection is expected to miss outside the editor, and in the editor to hit only when its
// third argument is 1, not 0.
TEST_F(FxObjects, EffectsArePickedOnlyInTheEditorAndReportTheirParentsPlace) {
    FxMesh* flash = Make<FxMesh>("Records/Effects/Meshes/Flash.dbr");
    flash->AddToWorld(At(0, 0, 10));
    const WorldRay ray{region, Vec3(0, 0, 0), Vec3(0, 0, 1)};
    WorldIntersection hit;
    EXPECT_FALSE(flash->GetIntersection(ray, hit, 1));
    gEngine->SetEditor(true);
    EXPECT_FALSE(flash->GetIntersection(ray, hit, 0));
    ASSERT_TRUE(flash->GetIntersection(ray, hit, 1));
    // The ray starts at the origin along +z, and the effect sits at z 10. A unit sphere there is
    // first met at z 10 - 1 = 9.
    EXPECT_FLOAT_EQ(hit.distance, 9.0f);  // a unit sphere, whatever the bounding radius
    EXPECT_FLOAT_EQ(hit.point.z, 9.0f);

    EXPECT_FLOAT_EQ(flash->GetMyWorldCoords().coords.origin.z, 10.0f);
    // Once parented, the effect reports the owner's x of 5 for its region coords. After the owner
    // is destroyed it falls back to its own z of 10.
    Entity* owner = Objects().CreateObject<Entity>();
    owner->SetCoords(At(5, 0, 0));
    flash->SetParent(owner);
    EXPECT_FLOAT_EQ(flash->GetMyRegionCoords().origin.x, 5.0f);
    Objects().DestroyObject(owner);
    EXPECT_FLOAT_EQ(flash->GetMyRegionCoords().origin.z, 10.0f);
}

// Packs are added through World::AddEntity with a true third argument before InitialUpdate. That
// one update empties both name lists, adds two entities, starts one emitter and plays the
// activation sound once.
TEST_F(FxObjects, OneShotPackSpawnsItsPartsAtItsPlaceAndLeavesOnTheNextUpdate) {
    FxPak* pack = Make<FxPak>("Records/Effects/Packs/Explosion.dbr");
    const std::uint32_t id = pack->GetObjectId();
    World::Get().AddEntity(pack, At(20, 1, 30), true);
    const std::size_t before = World::Get().GetEntityCount();
    const auto emits = Calls(MediaCall::StartEmitting);
    pack->InitialUpdate();
    EXPECT_TRUE(pack->GetParticleEffectNames().empty());
    EXPECT_TRUE(pack->GetMeshEffectNames().empty());
    EXPECT_EQ(World::Get().GetEntityCount(), before + 2);
    EXPECT_EQ(Calls(MediaCall::StartEmitting), emits + 1);
    const MediaRecord* placed = MediaRecorder::Get().Last(MediaCall::EffectAddToWorld);
    ASSERT_NE(placed, nullptr);
    // The pack sits at local x 20, and the expected world x is 100 + 20 = 120.
    EXPECT_FLOAT_EQ(placed->values[0], 120.0f);  // world x: region offset 100
    const std::uint32_t sparks = placed->objectId;
    ASSERT_EQ(pack->GetActivateSound()->GetPlayCount(), 1u);
    EXPECT_FLOAT_EQ(pack->GetActivateSound()->GetLastPlayed().where.local.z, 30.0f);

    // An update of 0 ms keeps the pack, and a 16 ms update removes it.
    pack->UpdateSelf(0);
    EXPECT_TRUE(Alive(id));
    pack->UpdateSelf(16);
    EXPECT_FALSE(Alive(id));

    // Its particles are one burst: gone once they have died (sparks live 500 ms).
    ASSERT_NE(Find<EffectEntity>(sparks), nullptr);
    // At 400 ms the sparks are within their 500 ms life; by 600 ms they are gone.
    Frame(400, {sparks});
    EXPECT_TRUE(Alive(sparks));
    Frame(200, {sparks});
    EXPECT_FALSE(Alive(sparks));
}

// Passes of the 300 ms clip end at 300, 600 and 900 ms.
TEST_F(FxObjects, APacksLoopingMeshesEndWithThePassTheirFadesEndIn) {
    // The flash clip runs 300 ms: one loop without fades goes with its first pass, one whose
    // fades end at 600 ms with the pass that ends at 900 ms.
    auto& records = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(records.AddRecordText("Records/Test/Loop.dbr", R"({"Class": "FxMesh",
        "animationName": "Effects/Anims/Flash.anm", "loop": true})"));
    ASSERT_TRUE(records.AddRecordText("Records/Test/LoopFading.dbr", R"({"Class": "FxMesh",
        "animationName": "Effects/Anims/Flash.anm", "loop": true, "sustainTime": 400,
        "fadeOutTime": 100})"));
    ASSERT_TRUE(records.AddRecordText("Records/Test/LoopPack.dbr", R"({"Class": "FxPak",
        "meshEffectNames": ["Records/Test/Loop.dbr", "Records/Test/LoopFading.dbr"]})"));
    FxPak* pack = Make<FxPak>("Records/Test/LoopPack.dbr");
    World::Get().AddEntity(pack, At(0, 0, 0), true);
    pack->InitialUpdate();
    std::vector<Entity*> placed;
    World::Get().GetAllEntities(placed);
    std::vector<std::uint32_t> meshes;
    for (const Entity* entity : placed)
        if (entity->IsA<FxMesh>())
            meshes.push_back(entity->GetObjectId());
    ASSERT_EQ(meshes.size(), 2u);
    // Sorting makes the lower id the first mesh listed in the pack record, the one without fades.
    std::sort(meshes.begin(), meshes.end());
    const std::uint32_t loop = meshes[0], fading = meshes[1];
    // The pack leaves on this update. The meshes it placed then run on their own clocks.
    pack->UpdateSelf(16);
    Frames(3, 100, {loop, fading});
    EXPECT_FALSE(Alive(loop));
    // The fading mesh is still alive at 800 ms and gone at 900 ms, the end of its third pass.
    Frames(5, 100, {fading});
    EXPECT_TRUE(Alive(fading));
    Frame(100, {fading});
    EXPECT_FALSE(Alive(fading));
}

}  // namespace
}  // namespace GAME::test
