/*
 * Tests the sound slots a character plays from its record: the low-health warning latch, splash
 * and body-fall sounds on collision, sounds played where the character stands, attenuation of
 * occasion sounds, and refusal of net sounds outside the registered list. Each check counts plays
 * on the SoundPak in a slot.
 */
#include <gtest/gtest.h>

#include "Engine/media/physics/CollisionData.h"
#include "Engine/media/sound/SoundPak.h"
#include "Engine/sys/Machine.h"
#include "characters/CharacterTestSupport.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

class CharacterSoundsTest : public ::testing::Test {
protected:
    TestMachine tm;
    Region region{"Hall", Vec3(), Vec3(50, 10, 50)};
    Character* sounder = MakeCharacter("Records/Characters/Sounder.dbr");

    // A slot with no SoundPak reads as 0 plays, so a sound the record does not name counts as
    // silent.
    std::size_t Plays(Character::SoundSlot slot) const {
        SoundPak* pak = sounder->GetSoundPak(slot);
        return pak ? pak->GetPlayCount() : 0;
    }
};

TEST_F(CharacterSoundsTest, LowHealthWarningSoundsOnceUntilLifeClimbsBackToTheResetLevel) {
    ASSERT_NE(sounder, nullptr);
    // Trigger 25 and reset 50 of 200 life: the warning at 50 and below, ready again at 100.
    struct Step {
        float life;
        std::size_t plays;
        bool latched;
    };
    // Life 60 stays above 50. At 50 the warning plays and latches. At 40 and 99 it stays latched
    // without replaying. At 100 the latch clears silently, so the next 50 plays a second time.
    const Step steps[] = {{60, 0, false}, {50, 1, true},   {40, 1, true},
                          {99, 1, true},  {100, 1, false}, {50, 2, true}};
    for (const Step& step : steps) {
        sounder->PlayLowHealthSoundIfNeeded(step.life);
        EXPECT_EQ(Plays(Character::LowHealthSound), step.plays) << step.life;
        EXPECT_EQ(sounder->IsLowHealthLatched(), step.latched) << step.life;
    }
    // With both levels 0 (the hero's record) the warning waits for life 0.
    Character* hero = MakeCharacter(kHeroRecord);
    // With a trigger of 0, life 0.5 is still above the warning.
    hero->PlayLowHealthSoundIfNeeded(0.5f);
    EXPECT_FALSE(hero->IsLowHealthLatched());
    hero->PlayLowHealthSoundIfNeeded(0.0f);
    EXPECT_TRUE(hero->IsLowHealthLatched());
}

TEST_F(CharacterSoundsTest, BodyFallOnWaterSplashesOnlyWithAMeshElsewhereItFalls) {
    ASSERT_NE(sounder, nullptr);
    SoundPak* fall = sounder->GetAnimationSounds().GetSound(Name::Create("bodyFallSound"));
    ASSERT_NE(fall, nullptr);
    CollisionData water;
    water.contact = true;
    water.surface = PhysicsSurface::Water;
    // The water contact is sent once before the mesh is set and once after, so the mesh alone
    // decides whether the splash plays.
    sounder->CollisionCallback(water);  // no mesh: silence, and no fall instead
    EXPECT_EQ(Plays(Character::SplashSound), 0u);
    EXPECT_EQ(fall->GetPlayCount(), 0u);
    sounder->SetMesh("Meshes/Sounder.msh");
    sounder->CollisionCallback(water);
    EXPECT_EQ(Plays(Character::SplashSound), 1u);
    // A direct body fall on stone plays the animation's bodyFallSound with attenuation.
    sounder->PlayBodyFallSound(PhysicsSurface::Stone);
    ASSERT_EQ(fall->GetPlayCount(), 1u);
    EXPECT_TRUE(fall->GetLastPlayed().attenuated);
    CollisionData nearMiss;
    nearMiss.surface = PhysicsSurface::Stone;
    // A collision whose contact flag was not set adds no body fall.
    sounder->CollisionCallback(nearMiss);
    EXPECT_EQ(fall->GetPlayCount(), 1u);
}

TEST_F(CharacterSoundsTest, OwnSoundsPlayOnceWhereTheCharacterStands) {
    ASSERT_NE(sounder, nullptr);
    sounder->SetCoords(WorldCoords(&region, Coords::FromOrigin(Vec3(3, 0, 4))));
    sounder->PlayLootSound();
    sounder->PlayAttackSound();  // the record names no attack sound
    ASSERT_EQ(Plays(Character::LootSound), 1u);
    // The play position is the character's coordinates at the time of the call.
    EXPECT_EQ(sounder->GetSoundPak(Character::LootSound)->GetLastPlayed().where.local,
              Vec3(3, 0, 4));
    sounder->PlayLoopingRunningSound();
    // Starting the looping sound while it already runs does not add a second play.
    sounder->PlayLoopingRunningSound();
    EXPECT_EQ(Plays(Character::LoopingRunning), 1u);
}

TEST_F(CharacterSoundsTest, OccasionSoundsFadeWithDistance) {
    ASSERT_NE(sounder, nullptr);
    crt_srand(3);  // an impact chance of 100 misses only the top draw
    sounder->PlayStunSound();
    sounder->PlayArmSwipeSound();
    sounder->PlayImpactSound();
    sounder->PlayLoopingRunningSound();
    // Each of the four sounds must have played exactly once and faded with distance.
    for (const Character::SoundSlot slot : {Character::StunSound, Character::SwipeSound,
                                            Character::ImpactSound, Character::LoopingRunning}) {
        ASSERT_EQ(Plays(slot), 1u) << slot;
        EXPECT_TRUE(sounder->GetSoundPak(slot)->GetLastPlayed().attenuated) << slot;
    }
}

TEST_F(CharacterSoundsTest, NetSoundsOutsideTheListAreLoggedAndNothingPlays) {
    ASSERT_NE(sounder, nullptr);
    SoundPak* loot = sounder->GetSoundPak(Character::LootSound);
    // The log line is counted once across these two calls.
    sounder->PlayNetSound(nullptr);
    sounder->PlayNetSound(loot);  // never registered
    EXPECT_EQ(tm.CountLog("attempted to play an invalid Net Sound."), 1);
    // The count itself is one past the last valid index.
    sounder->OnPlayNetSound(static_cast<unsigned>(sounder->GetNetSoundCount()));
    EXPECT_EQ(tm.CountLog("received config cmd to play an invalid Net Sound."), 1);
    EXPECT_EQ(loot->GetPlayCount(), 0u);
}

}  // namespace
}  // namespace GAME::test
