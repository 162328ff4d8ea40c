/*
 * Fixture for skill manager tests that builds a warrior character from the test records once the
 * game root is running. Each test gets its own warrior from SetUp, and the helpers reach that
 * warrior's skill manager to load skills from the warrior record's load table and to look skills
 * up by record path.
 */
#pragma once
// A character made from the skill manager's test record, with the game root running.
#include <gtest/gtest.h>

#include "../characters/CharacterTestSupport.h"
#include "Game/core/GameEngine.h"
#include "Game/skills/Skill.h"
#include "Game/skills/manager/SkillManager.h"
#include "support/GameRootTest.h"
#include "support/TestMachine.h"

namespace GAME::test {

inline constexpr const char* kWarrior = "Records/SkillManager/Warrior.dbr";
inline constexpr const char* kWarfare = "Records/SkillManager/WarfareMastery.dbr";
inline constexpr const char* kStorm = "Records/SkillManager/StormMastery.dbr";
inline constexpr const char* kCleave = "Records/SkillManager/Cleave.dbr";
inline constexpr const char* kBolt = "Records/SkillManager/Bolt.dbr";
inline constexpr const char* kSharpen = "Records/SkillManager/Sharpen.dbr";
inline constexpr const char* kEcho = "Records/SkillManager/Echo.dbr";
inline constexpr const char* kEcho2 = "Records/SkillManager/Echo2.dbr";

class SkillManagerFixture : public GameRootTest {
protected:
    void SetUp() override {
        // The base setup runs first because MakeCharacter relies on the running game root.
        GameRootTest::SetUp();
        warrior = MakeCharacter(kWarrior);
        // A fatal failure here stops SetUp, and gtest then skips the test body, so tests never run
        // with a null warrior.
        ASSERT_NE(warrior, nullptr);
    }

    SkillManager& manager() { return warrior->GetSkillManager(); }
    // Loads every entry of the record.
    void LoadSkills() {
        // The warrior record's own load table is the source, and passing the manager's maximum
        // entry count lets every entry in it load.
        manager().LoadSkills(Singleton<ObjectManager>::Get().GetLoadTable(kWarrior),
                             SkillManager::kMaxSkillEntries);
    }
    Skill* Get(const char* record) {
        // Resolves the record path to an id through the manager, then fetches the object with that
        // id from the object manager as a Skill.
        return Singleton<ObjectManager>::Get().GetObject<Skill>(manager().FindSkillId(record));
    }
    std::uint32_t Id(const char* record) { return manager().FindSkillId(record); }

    Character* warrior = nullptr;
};

}  // namespace GAME::test
