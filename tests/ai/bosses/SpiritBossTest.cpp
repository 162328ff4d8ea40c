// Spirits seek the statues nearest to them, claim one each, walk there and bring it to life with
// their fifth special attack; the statue's risen flag survives its saved state.
#include <gtest/gtest.h>

#include "Engine/streams/BinaryStream.h"
#include "Game/ai/bosses/spirit/ControllerSpirit.h"
#include "Game/ai/bosses/spirit/ControllerSpiritHost.h"
#include "Game/ai/bosses/spirit/SpiritHost.h"
#include "ai/monster/states/MonsterCombatTestSupport.h"

namespace GAME::test {
namespace {

// Both record paths are used by the fixture and by the tests, so a spawn and the record it reads
// always match.
constexpr const char* kSpiritRecord = "Records/Test/Spirit.dbr";
constexpr const char* kStatueRecord = "Records/Test/Statue.dbr";

class SpiritBossTest : public MonsterCombatTest {
protected:
    // The records are added after the base SetUp and before any test spawns, since Spawn and the
    // statue's brain read them by path.
    void SetUp() override {
        MonsterCombatTest::SetUp();
        // Quicken is a short-range spell with no mana cost. The spirit record makes it the
        // spirit's fifth special attack.
        Record("Records/Test/Quicken.dbr", R"({"Class": "Skill_AttackSpell", "skillMaxLevel": 1,
            "distanceProfile": "Short", "skillManaCost": [0]})");
        Record("Records/Test/SpiritBrain.dbr", R"({"Class": "ControllerSpirit"})");
        // The statue's brain names the spirit record as the one whose blow may animate it.
        Record("Records/Test/StatueBrain.dbr", R"({"Class": "ControllerSpiritHost",
            "spiritThatCanAnimateMe": "Records/Test/Spirit.dbr"})");
        Record(kSpiritRecord,
               R"({"Class": "Monster", "characterLife": 50, "characterSpellCastSpeed": 1.0,
            "characterRunSpeed": 100, "controller": "Records/Test/SpiritBrain.dbr",
            "skillName1": "Records/Test/Quicken.dbr", "skillLevel1": 1,
            "specialAttack5SkillName": "Records/Test/Quicken.dbr",
            "unarmedRespawnAnim": "Creatures/Anims/Human_Rise.anm",
            "unarmedSpellAttackAnim": "Creatures/Anims/Human_Invoke.anm",
            "unarmedRunAnim": "Creatures/Anims/Human_Run.anm",
            "unarmedWalkAnim": "Creatures/Anims/Human_Walk.anm",
            "unarmedDieAnim1": "Creatures/Anims/Human_Die.anm"})");
        // The statue's two special clips are referred to as "StatueSit" and "StatueRise".
        Record(kStatueRecord, R"({"Class": "SpiritHost", "characterLife": 80,
            "controller": "Records/Test/StatueBrain.dbr",
            "unarmedSpecialAnim1": "Creatures/Anims/Human_Idle.anm",
            "unarmedSpecialAnimRef1": "StatueSit",
            "unarmedSpecialAnim2": "Creatures/Anims/Human_Rise.anm",
            "unarmedSpecialAnimRef2": "StatueRise"})");
    }
    // EXPECT_NE is used here rather than ASSERT_NE because gtest's ASSERT macros can only be used
    // in functions that return void. The monster is added to the fixture's characters list so that
    // frames update it.
    Monster* Spawn(const char* record, float x, float z) {
        auto* monster = Singleton<ObjectManager>::Get().CreateObjectFromFile<Monster>(record);
        EXPECT_NE(monster, nullptr);
        PlaceOnFloor(monster, meadow, x, z);
        monster->InitialUpdate();
        monster->ResetMovementManager();
        characters.push_back(monster);
        return monster;
    }
    // This looks up the monster's controller by id and returns it as a T.
    template <class T>
    static T* BrainOf(const Monster* monster) {
        return Singleton<ObjectManager>::Get().GetObject<T>(monster->GetControllerId());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
};

TEST_F(SpiritBossTest, EachSpiritClaimsTheNearestFreeStatueAndBringsItToLife) {
    // The statues stand at x 20 and 28, and the spirits below at 14 and 15. So the statue at 20 is
    // the nearer one for both spirits: 6 and 5 away, against 14 and 13.
    Monster* near = Spawn(kStatueRecord, 20, 20);
    Monster* far = Spawn(kStatueRecord, 28, 20);
    Frames(2);
    // Sitting: nobody's foe, no anger, no damage.
    for (const Monster* statue : {near, far}) {
        EXPECT_EQ(statue->GetTeam(), TeamManager::InvisibleTeam());
        EXPECT_TRUE(statue->IsInvincible());
        EXPECT_FALSE(statue->CausesAnger());
        EXPECT_EQ(Executing(BrainOf<ControllerMonster>(statue)), "Startup");
    }
    Monster* first = Spawn(kSpiritRecord, 14, 20);
    Monster* second = Spawn(kSpiritRecord, 15, 20);
    // A single frame is enough for both spirits to make their claims.
    Frame();
    // The first spirit took the nearer statue; the second, finding it claimed, the other.
    EXPECT_EQ(BrainOf<ControllerSpirit>(first)->GetAnimateTarget(), near->GetObjectId());
    EXPECT_EQ(BrainOf<ControllerSpirit>(second)->GetAnimateTarget(), far->GetObjectId());
    // Once claimed, the statue refuses any other animator.
    EXPECT_FALSE(BrainOf<ControllerSpiritHost>(near)->CanBeAnimated());
    // While it seeks its statue, the spirit also belongs to no one's side.
    EXPECT_EQ(first->GetTeam(), TeamManager::InvisibleTeam());

    // The 400 frames give both spirits time to walk to their statues and cast.
    Frames(400);
    for (const Monster* statue : {near, far}) {
        auto* host = BrainOf<ControllerSpiritHost>(statue);
        EXPECT_TRUE(host->IsAnimated());
        // Both the controller's flag and the SpiritHost's own flag must be set.
        EXPECT_TRUE(static_cast<const SpiritHost*>(statue)->IsAnimated());
        EXPECT_EQ(statue->GetTeam(), TeamManager::DefaultMonsterTeam());
        EXPECT_FALSE(statue->IsInvincible());
        EXPECT_TRUE(statue->CausesAnger());
    }
    // Each spirit died into its statue.
    EXPECT_FALSE(first->IsAlive());
    EXPECT_FALSE(second->IsAlive());
}

TEST_F(SpiritBossTest, AStatueIsFreeAgainWhenItsClaimantDies) {
    Monster* statue = Spawn(kStatueRecord, 20, 20);
    Monster* spirit = Spawn(kSpiritRecord, 12, 20);
    Frame();
    auto* host = BrainOf<ControllerSpiritHost>(statue);
    ASSERT_EQ(host->GetAnimator(), spirit->GetObjectId());
    EXPECT_FALSE(host->CanBeAnimated());
    // No frame runs between the kill and the check, so the claim is released at once.
    BrainOf<ControllerSpirit>(spirit)->KillMe();
    EXPECT_TRUE(host->CanBeAnimated());
    // Setting the animated flag by itself also closes the statue to claims.
    host->SetAnimatedFlag(true);
    EXPECT_FALSE(host->CanBeAnimated());
}

TEST_F(SpiritBossTest, OnlyASpiritsBlowWakesAStatue) {
    DefineBrute();
    Monster* statue = Spawn(kStatueRecord, 20, 20);
    Monster* other = Spawn(kBrute, 22, 20);
    Frame();
    auto* host = BrainOf<ControllerSpiritHost>(statue);
    // A blow from a non-spirit is logged once as a failure, and the brain stays in Startup.
    host->UnderAttack(other->GetObjectId());
    EXPECT_EQ(tm.CountLog("ControllerSpiritHostStateStartup - failed to animate"), 1);
    EXPECT_EQ(Executing(host), "Startup");
    EXPECT_FALSE(host->IsAnimated());
    // The spawning skill's burst wakes it whatever hit it.
    host->Animate();
    EXPECT_EQ(Executing(host), "Animate");
}

TEST_F(SpiritBossTest, ARisenStatueStaysRisenAcrossItsSavedState) {
    Monster* statue = Spawn(kStatueRecord, 20, 20);
    Frame();
    // The statue is woken directly, with no spirit, and then given 60 frames to rise.
    BrainOf<ControllerSpiritHost>(statue)->Animate();
    Frames(60);
    ASSERT_TRUE(static_cast<SpiritHost*>(statue)->IsAnimated());
    BinaryWriter writer;
    statue->SaveState(writer);
    // The flag is the last word, after the monster's own state.
    const std::vector<std::uint8_t>& bytes = writer.GetBuffer();
    // Checking for at least four bytes keeps the four-byte slice below within the buffer.
    ASSERT_GE(bytes.size(), 4u);
    // These are the flag value 1 written as four bytes, lowest byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<std::uint8_t>{1, 0, 0, 0}));

    // A fresh statue from the same record takes the saved state. It is placed at x 26, away from
    // the original at 20.
    auto* loaded = Singleton<ObjectManager>::Get().CreateObjectFromFile<SpiritHost>(kStatueRecord);
    BinaryReader reader(bytes);
    loaded->RestoreState(reader);
    PlaceOnFloor(loaded, meadow, 26, 20);
    loaded->InitialUpdate();
    characters.push_back(loaded);
    Frame();
    auto* host = BrainOf<ControllerSpiritHost>(loaded);
    EXPECT_TRUE(host->IsAnimated());
    // After restoring, the brain goes to Idle instead of Startup, and the statue is on the monster
    // team.
    EXPECT_EQ(Executing(host), "Idle");
    EXPECT_EQ(loaded->GetTeam(), TeamManager::DefaultMonsterTeam());

    // A state cut before the flag keeps the statue sitting, and says so.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 4);
    // The cut state is restored without a frame or a placement, and only its flag and the log are
    // checked.
    auto* sitting = Singleton<ObjectManager>::Get().CreateObjectFromFile<SpiritHost>(kStatueRecord);
    BinaryReader cutReader(cut);
    sitting->RestoreState(cutReader);
    EXPECT_FALSE(sitting->IsAnimated());
    EXPECT_EQ(tm.CountLog("ends before its animated flag"), 1);
}

}  // namespace
}  // namespace GAME::test
