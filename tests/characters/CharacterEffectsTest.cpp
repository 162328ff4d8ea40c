/*
 * Checks the effect and sound objects a character sets up from its records. Absorption effects are
 * chosen per damage type at the character's pathing size. Effect packs carry the character as
 * parent. Sound packs are created with their character and removed when it is destroyed or when
 * all objects are. The root-less test shows that absorption effects come only with the
 * GameRootTest setup, while effect packs are parented either way.
 */
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "Engine/media/sound/SoundPak.h"
#include "Game/core/GameEngine.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// The fixture adds nothing beyond GameRootTest's setup.
class CharacterEffects : public GameRootTest {};

TEST_F(CharacterEffects, SizeDependentFieldsAreReadAtThePathingSize) {
    Character* hero = MakeCharacter("Records/Characters/Hero.dbr");    // no "pathingSize"
    Character* brute = MakeCharacter("Records/Characters/Brute.dbr");  // "Large"
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(brute, nullptr);
    // Hero's record names no pathing size and gets the Small fire effect. Brute's "Large" gets the
    // Large one. An entry is not marked fired until it has been shown.
    const CharacterDamageFx* small = hero->GetAbsorptionEffect(CombatAttributeType::Fire);
    const CharacterDamageFx* large = brute->GetAbsorptionEffect(CombatAttributeType::Fire);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->effect, "Records/Fx/AbsFireSmall.dbr");
    EXPECT_EQ(large->effect, "Records/Fx/AbsFireLarge.dbr");
    EXPECT_FALSE(small->fired);
    // Every type gets its entry, empty where the game-wide record names nothing.
    ASSERT_NE(hero->GetAbsorptionEffect(CombatAttributeType::PercentCurrentLife), nullptr);
    EXPECT_EQ(hero->GetAbsorptionEffect(CombatAttributeType::Physical), nullptr);
    for (std::size_t i = 0; i < Character::kEffectPackCount; ++i)
        EXPECT_EQ(hero->GetEffectPack(i).GetParent(), hero->GetObjectId()) << i;
}

// Only hero's record has an attack sound pack, and no grass footstep pack exists for it.
// Destroying hero removes its sound pack object. Destroying Sounder removes its spawn sound pack.
// Brute, destroyed by neither, remains until DestroyAll empties the object manager.
TEST(CharacterSounds, SoundPacksAreOwnedAndDestroyedWithTheCharacter) {
    TestMachine tm;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    Character* hero = MakeCharacter("Records/Characters/Hero.dbr");
    Character* brute = MakeCharacter("Records/Characters/Brute.dbr");
    ASSERT_NE(hero, nullptr);
    SoundPak* attack = hero->GetSoundPak(Character::AttackSound);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(brute->GetSoundPak(Character::AttackSound), nullptr);
    EXPECT_EQ(hero->GetSoundPak(Character::FootGrass), nullptr);
    const std::uint32_t soundId = attack->GetObjectId();
    objects.DestroyObjectEx(hero, "CharacterEffectsTest", __LINE__);
    EXPECT_EQ(objects.GetObject(soundId), nullptr);
    Character* sounder = MakeCharacter("Records/Characters/Sounder.dbr");
    ASSERT_NE(sounder, nullptr);
    const std::uint32_t spawnSoundId = sounder->GetSpawnSoundId();
    ASSERT_NE(objects.GetObject<SoundPak>(spawnSoundId), nullptr);
    objects.DestroyObjectEx(sounder, "CharacterEffectsTest", __LINE__);
    EXPECT_EQ(objects.GetObject(spawnSoundId), nullptr);
    EXPECT_NE(objects.GetObject(brute->GetObjectId()), nullptr);
    // A character destroyed with everything else leaves nothing behind either.
    MakeCharacter("Records/Characters/Hero.dbr");
    objects.DestroyAll();
    EXPECT_EQ(objects.GetObjectCount(), 0u);
}

// Without GameRootTest there is no fire absorption effect, but even the last effect pack still has
// hero as its parent.
TEST(CharacterEffectsWithoutRoot, PacksStillBelongToTheirCharacter) {
    TestMachine tm;
    Character* hero = MakeCharacter("Records/Characters/Hero.dbr");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetAbsorptionEffect(CombatAttributeType::Fire), nullptr);
    EXPECT_EQ(hero->GetEffectPack(Character::kEffectPackCount - 1).GetParent(),
              hero->GetObjectId());
}

}  // namespace
}  // namespace GAME::test
