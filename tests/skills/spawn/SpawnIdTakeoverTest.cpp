// Every skill that makes objects under a spawn command's ids leaves a character that already
// holds one of those ids alone, and still makes the objects under the free ones; a pet it makes
// names its summoner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/records/RecordDatabase.h"
#include "skills/WeaponSkillTestSupport.h"
#include "support/Records.h"

namespace GAME::test {
namespace spawn_id_takeover {

// kCaster and kHolder are made as fighters by every Stage, while nothing is made under kFree
// before the spawn call, so whatever holds kFree afterwards came from the skill.
constexpr std::uint32_t kCaster = 0x0F000100;
constexpr std::uint32_t kHolder = 0x0F000101;
constexpr std::uint32_t kFree = 0x0C000040;
constexpr const char* kImp = "Records/SpawnId/Imp.dbr";
constexpr const char* kRemains = "Records/SpawnId/Remains.dbr";

// Registered anew by each Stage; every skill record spawns from a single record, the Imp for three
// of them and the Remains prop for the on-death skill.
const std::pair<const char*, const char*> kRecords[] = {
    {kImp, R"({"Class": "Monster", "characterLife": 50,
        "combatManagerRecord": "Records/Combat/Standard.dbr"})"},
    {kRemains, R"({"Class": "Prop"})"},
    {"Records/SpawnId/PetSpawn.dbr", R"({"Class": "SkillSecondary_PetSpawn",
        "skillMaxLevel": 1, "spawnObjects": ["Records/SpawnId/Imp.dbr"]})"},
    {"Records/SpawnId/Generator.dbr", R"({"Class": "Skill_MonsterGenerator",
        "skillMaxLevel": 1, "spawnObjects": ["Records/SpawnId/Imp.dbr"]})"},
    {"Records/SpawnId/OnDeath.dbr", R"({"Class": "Skill_OnDeathSpawnActor",
        "skillMaxLevel": 1, "spawnObjects": ["Records/SpawnId/Remains.dbr"]})"},
    {"Records/SpawnId/Projectile.dbr", R"({"Class": "Skill_AttackProjectileSpawnPet",
        "skillMaxLevel": 1, "spawnObjects": ["Records/SpawnId/Imp.dbr"]})"},
};

// Each Stage builds a fresh object world and shuts it down in its destructor, so each loop case
// starts without the previous case's spawns. The caster stands at x 10 and the holder at x 14, and
// the manager is parented to the caster so skills made through it act for that character.
struct Stage {
    explicit Stage(const char* casterRecord = kFighter) {
        AddRecordTexts(kRecords);
        InitializeObjects();
        caster = MakeFighter(kCaster, 10.0f, casterRecord);
        MakeFighter(kHolder, 14.0f);
        manager.SetParent(caster);
    }
    ~Stage() { ShutdownObjects(); }

    TestMachine tm;
    AttackSkillManager manager;
    Character* caster = nullptr;
};

TEST(SpawnIdTakeover, ACharacterHoldingAnIdOfTheCommandStaysAndTheFreeIdsAreMade) {
    const std::pair<const char*, const char*> cases[] = {
        {"Records/SpawnId/PetSpawn.dbr", kImp},
        {"Records/SpawnId/Generator.dbr", kImp},
        {"Records/SpawnId/OnDeath.dbr", kRemains},
        {"Records/SpawnId/Projectile.dbr", kImp},
    };
    // The holder's id comes first and kFree second, each with its own coordinate, so a skill that
    // stopped at the taken id would leave kFree empty and fail the second check.
    for (const auto& [skillRecord, made] : cases) {
        Stage stage;
        auto* skill = MakeAttackSkill<Skill>(skillRecord, stage.manager);
        ASSERT_NE(skill, nullptr) << skillRecord;
        const WorldCoords at = stage.caster->GetCoords();
        // The generator's index 1 names its first record.
        skill->SkillSpawnObject(*stage.caster, at, 1, {at, at}, {kHolder, kFree}, 7);
        const Character* holder = Find(kHolder);
        EXPECT_TRUE(holder && holder->GetObjectName() == kFighter) << skillRecord;
        // Looked up as Entity because the on-death case makes a Prop, which is not a Character.
        const auto* spawned = Singleton<ObjectManager>::Get().GetObject<Entity>(kFree);
        EXPECT_TRUE(spawned && spawned->GetObjectName() == made) << skillRecord;
    }
}

// A summoner is credited with its pet's kills only while the pet names it as its master.
TEST(SpawnIdTakeover, APetOrAPlayersSummonNamesItsCasterAsMaster) {
    // mastered says whether the spawned Imp should report kCaster as its master or 0; the
    // generator gives a master only when the caster uses the player record.
    const struct {
        const char* skillRecord;
        const char* casterRecord;
        bool mastered;
    } cases[] = {
        {"Records/SpawnId/PetSpawn.dbr", kFighter, true},
        {"Records/SpawnId/Projectile.dbr", kFighter, true},
        {"Records/SpawnId/Generator.dbr", "Records/Players/TestHero.dbr", true},
        {"Records/SpawnId/Generator.dbr", kFighter, false},
    };
    for (const auto& c : cases) {
        Stage stage(c.casterRecord);
        ASSERT_NE(stage.caster, nullptr) << c.casterRecord;
        auto* skill = MakeAttackSkill<Skill>(c.skillRecord, stage.manager);
        ASSERT_NE(skill, nullptr) << c.skillRecord;
        const WorldCoords at = stage.caster->GetCoords();
        skill->SkillSpawnObject(*stage.caster, at, 1, {at}, {kFree}, 7);
        // Every case here spawns the Imp, a Monster, so kFree is expected to resolve as a
        // Character.
        const Character* pet = Find(kFree);
        ASSERT_NE(pet, nullptr) << c.skillRecord;
        EXPECT_EQ(pet->GetMasterId(), c.mastered ? kCaster : 0u) << c.skillRecord;
    }
}

}  // namespace spawn_id_takeover
}  // namespace GAME::test
