/*
 * Drives effects bound to a character through the effects test fixture: a pack of sounds, a mesh
 * and particles started and stopped on the character, the character's effect manager, and held
 * effects released into the world. Time is stepped with Frame. Where the manager's slots must
 * change, the manager's Update is called with the same millisecond amount. Lifetimes are checked
 * by object id through Alive, because the objects themselves may already be destroyed.
 */
#include "EffectsTestSupport.h"
#include "Engine/media/graphics/EffectEntity.h"
#include "Engine/media/sound/SoundPak.h"
#include "Game/characters/Character.h"
#include "Game/world/effects/CharFxPak.h"
#include "Game/world/effects/FxMesh.h"
#include "Game/world/effects/SpecialFX.h"

namespace GAME::test {
namespace {

// Holds one mesh effect and two particle effects, as the first test asserts.
constexpr const char* kFirePack = "Records/Effects/Packs/FireDamage.dbr";
constexpr const char* kSparks = "Records/Effects/Particles/Sparks.dbr";  // 500 ms particles

class CharacterEffects : public EffectsTest {
protected:
    CharacterEffects() {
        hero = Objects().CreateObject<Character>();
        // A light grey tint makes the pack's tint change and its undoing visible in the green
        // channel.
        World::Get().AddEntity(hero, At(5, 0, 5), true);
        hero->SetTintColor(Color{0.9f, 0.9f, 0.9f, 1.0f});
    }
    EffectEntity* Particle(std::uint32_t id) { return Find<EffectEntity>(id); }
    Character* hero = nullptr;
};

TEST_F(CharacterEffects, APackStartsOnceFadesItsSoundAndItsParticlesDetachOnlyWhenDead) {
    CharFxPak pack;
    pack.LoadFromDatabase(kFirePack);
    // The parent is set before initialising so that the effects attach to the hero; the copy test
    // shows a pack with no parent does not start.
    pack.SetParent(hero->GetObjectId());
    pack.InitializeFxPak();
    ASSERT_EQ(pack.GetMeshEffectIds().size(), 1u);
    ASSERT_EQ(pack.GetParticleEffectIds().size(), 2u);
    const auto& slots = hero->GetFxManager().GetParticleSlots();
    // The attach list is shorter than the particle list: the second has no attach point.
    EXPECT_EQ(slots.at(pack.GetParticleEffectIds()[0]).attachPoint, "Target");
    EXPECT_EQ(slots.at(pack.GetParticleEffectIds()[1]).attachPoint, "");

    // Counting from here isolates this pack's two particle effects; a repeated Start adding more
    // would push the difference above 2.
    const auto emitsBefore = Calls(MediaCall::StartEmitting);
    pack.Enable(true);
    pack.Start();  // a second start changes nothing
    EXPECT_EQ(Calls(MediaCall::StartEmitting) - emitsBefore, 2u);
    for (std::uint32_t id : pack.GetParticleEffectIds()) {
        ASSERT_NE(Particle(id), nullptr);
        EXPECT_TRUE(Particle(id)->IsEmitting());
        EXPECT_EQ(Particle(id)->GetAttachParentId(), hero->GetObjectId());
    }
    FxMesh* ring = Find<FxMesh>(pack.GetMeshEffectIds()[0]);
    ASSERT_NE(ring, nullptr);
    const std::uint32_t ringId = ring->GetObjectId();
    EXPECT_EQ(ring->GetAttachParentId(), hero->GetObjectId());
    EXPECT_EQ(ring->GetAttachPoint().c_str(), std::string("Target"));
    EXPECT_EQ(ring->GetPhase(), FxMesh::kFadeIn);
    // While the pack runs, the hero's green tint drops from 0.9 to 0.4.
    EXPECT_FLOAT_EQ(hero->GetTintColor().g, 0.4f);
    // The start sound plays once with attenuation, and the active sound follows the hero.
    EXPECT_EQ(pack.GetStartSound()->GetPlayCount(), 1u);
    EXPECT_TRUE(pack.GetStartSound()->GetLastPlayed().attenuated);
    EXPECT_EQ(pack.GetActiveSound()->GetTrackedObject(), hero->GetObjectId());
    EXPECT_TRUE(pack.GetActiveSound()->IsPlaying());
    EXPECT_TRUE(pack.GetActiveSound()->GetLastPlayed().attenuated);

    Frame(100, {});
    pack.Enable(false);
    pack.Stop();  // already stopped: no second stop sound
    EXPECT_FALSE(pack.IsStarted());
    // Stopping restores the tint to 0.9, releases the active sound from the hero with a fade time
    // of 10, and plays the stop sound once.
    EXPECT_FLOAT_EQ(hero->GetTintColor().g, 0.9f);
    EXPECT_EQ(pack.GetActiveSound()->GetTrackedObject(), 0u);
    EXPECT_FLOAT_EQ(pack.GetActiveSound()->GetLastFadeTime(), 10.0f);
    EXPECT_FALSE(pack.GetActiveSound()->IsPlaying());
    EXPECT_EQ(pack.GetStopSound()->GetPlayCount(), 1u);
    // The mesh detaches and completes at once on stop, while the particles wait for their own
    // lifetimes.
    EXPECT_FALSE(ring->IsAttached());
    EXPECT_TRUE(ring->IsComplete());

    // Sparks live 500 ms after the stop, smoke 1500 ms: each detaches when its own have died.
    const std::uint32_t sparks = pack.GetParticleEffectIds()[0];
    const std::uint32_t smoke = pack.GetParticleEffectIds()[1];
    // 400 ms after the stop, within the 500 ms sparks life, the sparks are still attached.
    Frame(400, {});
    hero->GetFxManager().Update(400);
    EXPECT_TRUE(slots.at(sparks).attached);
    Frame(200, {});
    hero->GetFxManager().Update(200);
    // At 600 ms after the stop the sparks have passed 500 ms and detach, while the 1500 ms smoke
    // stays attached.
    EXPECT_FALSE(slots.at(sparks).attached);
    EXPECT_TRUE(slots.at(smoke).attached);

    // Unloading forgets the particle ids and destroys the mesh at once, but the particles keep
    // their slots until an Update past their end.
    pack.UnLoad();
    EXPECT_TRUE(pack.GetParticleEffectIds().empty());
    EXPECT_FALSE(Alive(ringId));
    // At 1600 ms after the stop both particle lifetimes have passed, so the slots empty and both
    // effects are destroyed.
    Frame(1000, {});
    hero->GetFxManager().Update(1000);
    EXPECT_TRUE(slots.empty());
    EXPECT_FALSE(Alive(sparks));
    EXPECT_FALSE(Alive(smoke));
}

TEST_F(CharacterEffects, CopiesShareTheSoundsAndAPackWithoutCharacterDoesNothing) {
    std::uint32_t soundId = 0;
    {
        CharFxPak original;
        original.LoadFromDatabase(kFirePack);
        soundId = original.GetStartSound()->GetObjectId();
        // Copies and assignment share the same sound objects, so destroying the assigned copy
        // leaves the sound alive.
        CharFxPak copy(original);
        {
            CharFxPak last;
            last = copy;
        }
        EXPECT_TRUE(Alive(soundId));
        original.Start();  // no parent: not started
        EXPECT_FALSE(original.IsStarted());
        EXPECT_TRUE(original.GetStartSound()->GetPlayCount() == 0);
    }
    // The sound goes away only once the last pack holding it is destroyed.
    EXPECT_FALSE(Alive(soundId));
}

TEST_F(CharacterEffects, ManagerRefusesBadNamesIgnoresRemovedIdsAndRunsOneShots) {
    PFxManager& fx = hero->GetFxManager();
    // Empty or unknown record names return id 0 and add no slot.
    EXPECT_EQ(fx.AddParticleEffect("", "Target"), 0u);
    EXPECT_EQ(fx.AddParticleEffect("Records/Effects/Nothing.dbr", "Target"), 0u);
    EXPECT_EQ(fx.AddMeshEffect(""), 0u);
    // kSparks is a particle record, so it is refused as a mesh effect.
    EXPECT_EQ(fx.AddMeshEffect(kSparks), 0u);  // not a mesh effect
    EXPECT_TRUE(fx.GetParticleSlots().empty());
    EXPECT_TRUE(fx.GetMeshSlots().empty());

    std::uint32_t id = fx.AddParticleEffect(kSparks, "Head");
    const std::uint32_t kept = id;
    // Removing zeroes the caller's variable, but the effect lives until the next Update, and
    // starting it by its old id does nothing.
    fx.RemoveParticleEffect(id);
    EXPECT_EQ(id, 0u);
    fx.StartParticleEffect(kept);
    EXPECT_FALSE(Particle(kept)->IsEmitting());
    fx.Update(1);
    EXPECT_FALSE(Alive(kept));

    // A one-shot is attached to the hero but takes no slot in the manager.
    fx.OneShotParticleEffect(kSparks, "Head");
    ASSERT_EQ(hero->GetAttachedChildren().size(), 1u);
    const std::uint32_t shot = hero->GetAttachedChildren()[0];
    // One burst the frame updates: it stands in the world, no longer emitting.
    EXPECT_TRUE(Particle(shot)->IsInWorld());
    EXPECT_FALSE(Particle(shot)->IsEmitting());
    EXPECT_TRUE(fx.GetParticleSlots().empty());
    // It dies with its 500 ms life: alive at 400 ms, gone by 600 ms, and it leaves the hero's
    // child list.
    Frame(400, {shot});
    EXPECT_TRUE(Alive(shot));
    Frame(200, {shot});
    EXPECT_FALSE(Alive(shot));
    EXPECT_TRUE(hero->GetAttachedChildren().empty());
}

TEST_F(CharacterEffects, ACharacterTakesItsRunningEffectsWithIt) {
    PFxManager& fx = hero->GetFxManager();
    const std::uint32_t particle = fx.AddParticleEffect(kSparks, "Head");
    const std::uint32_t mesh = fx.AddMeshEffect("Records/Effects/Meshes/Flash.dbr");
    fx.StartParticleEffect(particle);
    fx.StartMeshEffect(mesh);
    ASSERT_TRUE(Particle(particle)->IsAttached());
    // Destroying the character destroys its running particle and mesh effects as well.
    Objects().DestroyObject(hero);
    EXPECT_FALSE(Alive(particle));
    EXPECT_FALSE(Alive(mesh));
}

TEST_F(CharacterEffects, HeldEffectIsDestroyedUnlessItEverStarted) {
    SpecialFX unused;
    // LoadFX creates the effect attached to the character but not yet emitting.
    unused.LoadFX(kSparks, hero);
    const std::uint32_t first = unused.GetEffect()->GetObjectId();
    EXPECT_FALSE(unused.GetEffect()->IsEmitting());
    EXPECT_EQ(unused.GetEffect()->GetAttachParentId(), hero->GetObjectId());
    // Never started, so release destroys it instead of placing it.
    unused.ReleaseFx(At(1, 0, 1));
    EXPECT_FALSE(Alive(first));

    SpecialFX flight;
    flight.LoadFX(kSparks, hero);
    // The copy shares the same effect, so starting through flight shows as emitting through
    // shared.
    SpecialFX shared = flight;
    flight.StartFx();
    EffectEntity* effect = shared.GetEffect();
    EXPECT_TRUE(effect->IsEmitting());
    flight.StopFx();
    // After release, flight no longer holds the effect, which stands in the world at the release
    // point, detached from the hero.
    flight.ReleaseFx(At(7, 0, 7));
    EXPECT_EQ(flight.GetEffect(), nullptr);
    EXPECT_TRUE(effect->IsInWorld());
    EXPECT_FALSE(effect->IsAttached());
    EXPECT_FLOAT_EQ(effect->GetPosition().local.x, 7.0f);
    const std::uint32_t released = effect->GetObjectId();
    // Its 500 ms particles have died by 600 ms, and the effect is destroyed.
    Frame(600, {released});
    EXPECT_FALSE(Alive(released));

    // Released while still emitting (a thrown object that bursts): it still finishes.
    SpecialFX burning;
    burning.LoadFX(kSparks, hero);
    burning.StartFx();
    const std::uint32_t burned = burning.GetEffect()->GetObjectId();
    // Released while still emitting, it is placed all the same and ends on its own within 600 ms.
    burning.ReleaseFx(At(2, 0, 2));
    Frame(600, {burned});
    EXPECT_FALSE(Alive(burned));
}

}  // namespace
}  // namespace GAME::test
