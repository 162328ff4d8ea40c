// A character's small upkeep: what stops it when it flies, the effects attached to it, its debug
// view and its own destruction.
#include <gtest/gtest.h>

#include "Engine/media/MediaRecorder.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/records/RecordDatabase.h"
#include "Game/items/Item.h"
#include "Game/world/props/Decoration.h"
#include "Game/world/sounds/SoundObject.h"
#include "MovementTestSupport.h"

namespace GAME::test {
namespace {

// Reuses MeadowTest unchanged for Spawn, At, meadow, Frame and kFrameMs.
class Upkeep : public MeadowTest {};

// Items, other characters and sound objects never stop a flier. Decorations and effect entities
// do, and a null entity counts as a collision. Every case is asked through both CanCollide forms,
// which must agree.
TEST_F(Upkeep, OnlyWhatIsNeitherItemCharacterNorSoundStopsAFlyingCharacter) {
    Character* flier = Spawn(40, 40);
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    const struct {
        Entity* other;
        bool stops;
    } cases[] = {
        {objects.CreateObject<Item>(), false},        {Spawn(42, 40), false},
        {objects.CreateObject<SoundObject>(), false}, {objects.CreateObject<Decoration>(), true},
        {objects.CreateObject<EffectEntity>(), true},
    };
    EXPECT_TRUE(flier->CanCollide(nullptr));
    for (const auto& c : cases) {
        ASSERT_NE(c.other, nullptr);
        EXPECT_EQ(flier->CanCollide(c.other), c.stops) << c.other->GetClassInfo().GetClassName();
        // The physics asks through the engine's entity.
        const Entity& asEntity = *flier;
        EXPECT_EQ(asEntity.CanCollide(*c.other), c.stops) << c.other->GetClassInfo().GetClassName();
    }
}

TEST_F(Upkeep, AttachedEffectsStopAndADetachedSpawnEffectOutlivesItsCharacter) {
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Character* hero = Spawn(40, 40);
    auto* glow = objects.CreateObject<EffectEntity>();
    auto* hat = objects.CreateObject<Decoration>();
    auto* loose = objects.CreateObject<EffectEntity>();
    // Both effects start emitting, but only glow is attached. The decoration attached beside it
    // puts a non-effect child among the attachments. After StopAttachedEffects, only the
    // unattached effect still emits.
    for (EffectEntity* effect : {glow, loose})
        effect->StartEmitting();
    hero->Attach(glow, Coords::Identity(), "Head");
    hero->Attach(hat, Coords::Identity(), "Head");
    hero->StopAttachedEffects();
    EXPECT_FALSE(glow->IsEmitting());
    EXPECT_TRUE(loose->IsEmitting());

    // A spawn effect forgotten stays when its character goes; one still held goes with it.
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
        "T/Smoky.dbr",
        R"({"Class": "Character", "spawnEffect": "Records/Effects/Particles/Smoke.dbr"})"));
    // The world's entity count is taken before the two characters are placed, so the final check
    // counts only what they leave behind.
    const std::size_t placed = World::Get().GetEntityCount();
    std::uint32_t effects[2] = {};
    // Two characters are made in turn. The address test picks the first, whose spawn effect is
    // detached, which clears its id. The second keeps its effect.
    for (std::uint32_t& effect : effects) {
        auto* smoky = objects.CreateObjectFromFile<Character>("T/Smoky.dbr");
        ASSERT_NE(smoky, nullptr);
        World::Get().AddEntity(smoky, WorldCoords(meadow, Coords::FromOrigin(At(44, 40).local)),
                               true);
        smoky->StartSpawnEffect();
        effect = smoky->GetSpawnEffectId();
        ASSERT_NE(effect, 0u);
        if (&effect == &effects[0]) {
            smoky->DetachSpawnEffect();
            EXPECT_EQ(smoky->GetSpawnEffectId(), 0u);
        }
        const std::uint32_t id = smoky->GetObjectId();
        // DestroyMe removes the character at once, as the immediate null lookup shows.
        smoky->DestroyMe();
        EXPECT_EQ(objects.GetObject(id), nullptr);
    }
    auto* forgotten = objects.GetObject<EffectEntity>(effects[0]);
    ASSERT_NE(forgotten, nullptr);
    EXPECT_TRUE(forgotten->GetDeleteWhenDone());  // plays on, then goes by itself
    EXPECT_EQ(objects.GetObject(effects[1]), nullptr);
    // Both characters left the world; the detached effect stays in it.
    EXPECT_EQ(World::Get().GetEntityCount(), placed + 1);

    // Respawns, one started over another, leave no spawn effect that never goes.
    auto* smoky = objects.CreateObjectFromFile<Character>("T/Smoky.dbr");
    ASSERT_NE(smoky, nullptr);
    const WorldCoords at(meadow, Coords::FromOrigin(At(44, 40).local));
    // A second respawn starts while the first is running, so two spawn effects exist. After
    // StopRespawn, both must be marked to delete themselves when done.
    smoky->StartRespawn(at);
    auto* first = objects.GetObject<EffectEntity>(smoky->GetSpawnEffectId());
    smoky->StartRespawn(at);
    auto* second = objects.GetObject<EffectEntity>(smoky->GetSpawnEffectId());
    smoky->StopRespawn();
    for (EffectEntity* effect : {first, second}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(effect->GetDeleteWhenDone());
    }
}

// Sphere draws are counted through the media recorder. A frame draws spheres only while the
// character data log is on. The count is taken again after switching the log off, so the last
// check sees only that frame.
TEST_F(Upkeep, TheDebugViewIsDrawnOnlyWhileTheCharacterDataLogIsOn) {
    Character* hero = Spawn(40, 40);
    const MediaRecorder& media = MediaRecorder::Get();
    const auto spheres = [&] { return media.Count(MediaCall::RenderSphere); };
    std::uint64_t before = spheres();
    Frame(*hero, kFrameMs);
    EXPECT_EQ(spheres(), before);
    gEngine->SetCharacterDataLogEnabled(true);
    Frame(*hero, kFrameMs);
    EXPECT_GT(spheres(), before);
    gEngine->SetCharacterDataLogEnabled(false);
    before = spheres();
    Frame(*hero, kFrameMs);
    EXPECT_EQ(spheres(), before);
}

}  // namespace
}  // namespace GAME::test
