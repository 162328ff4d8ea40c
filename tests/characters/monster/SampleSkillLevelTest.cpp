// The sample creatures know each of their skills at every game difficulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

TEST(SampleSkillLevelTest, ASkillKnownInANormalGameIsKnownAtEveryDifficulty) {
    TestMachine machine(TestMachine::SampleDataDir());
    namespace fs = std::filesystem;
    const fs::path root = TestMachine::SampleDataDir();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    int skills = 0;
    for (const auto& file : fs::recursive_directory_iterator(root / "Records")) {
        if (file.path().extension() != ".dbr")
            continue;
        // The name is relative to the data root with forward slashes, e.g. "Records/A/B.dbr", the
        // name both LoadTableFile and GetLoadTable take.
        const std::string name = fs::relative(file.path(), root).generic_string();
        objects.LoadTableFile(name);
        const LoadTable record = objects.GetLoadTable(name);
        // Slots 1 to 31 are checked; an unnamed slot or one whose normal-game level (index 0) is
        // below 1 is skipped, while skillLevel3 = [2, 0] is counted and then fails at index 1.
        for (int i = 1; i <= 31; ++i) {
            const std::string level = "skillLevel" + std::to_string(i);
            if (record.GetString(("skillName" + std::to_string(i)).c_str()).empty() ||
                record.GetArrayInt(level.c_str(), 0) < 1)
                continue;
            ++skills;
            // Indices 1 and 2 are the two difficulties after the normal game.
            for (std::size_t difficulty : {1u, 2u})
                EXPECT_GE(record.GetArrayInt(level.c_str(), difficulty), 1)
                    << name << " " << level << " at " << difficulty;
        }
    }
    // Keeps the test from passing when few or no records hold skills.
    EXPECT_GE(skills, 10);
}

}  // namespace
}  // namespace GAME::test
