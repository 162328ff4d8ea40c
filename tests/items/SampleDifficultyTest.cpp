// The sample records give at every game difficulty what they give in a Normal game: a list read
// at the difficulty's element falls back to its default past the values given.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Game/items/loot/LootLoader.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Builds one machine on the sample data and, while it lives, loads every .dbr file under Records
// and hands its name and table to the check; other files are skipped.
void ForEachSampleRecord(const std::function<void(const std::string&, const LoadTable&)>& check) {
    TestMachine machine(TestMachine::SampleDataDir());
    namespace fs = std::filesystem;
    const fs::path root = TestMachine::SampleDataDir();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    for (const auto& file : fs::recursive_directory_iterator(root / "Records")) {
        if (file.path().extension() != ".dbr")
            continue;
        // The name is the path relative to the data root with forward slashes, e.g.
        // "Records/Items/Armor/SilverRing.dbr", the same form the record is loaded and looked up
        // by.
        const std::string name = fs::relative(file.path(), root).generic_string();
        // Loading comes first, so GetLoadTable finds the record.
        objects.LoadTableFile(name);
        check(name, objects.GetLoadTable(name));
    }
}

// Every slot list and every chest entry list of the record, read at one difficulty.
std::vector<std::string> LootLists(const LoadTable& record, unsigned difficulty) {
    // Each list's names are followed by "|", so an empty list still leaves a mark and two lists
    // can't run together into one.
    std::vector<std::string> names;
    auto add = [&](const LootLoader& loader) {
        for (const LootLoader::Entry& entry : loader.GetEntries())
            names.push_back(entry.lootName);
        names.push_back("|");
    };
    // One loader per slot location, from the first location up to LocationCount.
    for (unsigned slot = 0; slot < LootLoader::LocationCount; ++slot) {
        LootLoader loader;
        loader.Load(record, static_cast<LootLoader::Location>(slot), 6, difficulty);
        add(loader);
    }
    // The chest entries are read in pairs of fields, e.g. "loot3Name" with "loot3Weight".
    for (int k = 1; k <= 6; ++k) {
        const std::string entry = "loot" + std::to_string(k);
        LootLoader loader;
        loader.Load(record, (entry + "Name").c_str(), (entry + "Weight").c_str(), 6, difficulty);
        add(loader);
    }
    return names;
}

TEST(SampleDifficultyTest, EveryLootListNamesItsLootAtEveryDifficulty) {
    int withLoot = 0;
    ForEachSampleRecord([&](const std::string& name, const LoadTable& record) {
        // Difficulty 0 gives the Normal lists that the other difficulties are compared with.
        const std::vector<std::string> normal = LootLists(record, 0);
        // With every list empty the vector holds only the LocationCount + 6 separators, so a
        // longer one means the record names some loot.
        withLoot += normal.size() > LootLoader::LocationCount + 6;
        for (unsigned difficulty : {1u, 2u})
            EXPECT_EQ(LootLists(record, difficulty), normal) << name << " at " << difficulty;
    });
    // At least five records must have loot, or the comparison would pass on empty lists alone.
    EXPECT_GE(withLoot, 5);
}

TEST(SampleDifficultyTest, ASkillKnownInANormalGameIsKnownAtEveryDifficulty) {
    int skills = 0;
    ForEachSampleRecord([&](const std::string& name, const LoadTable& record) {
        // Slots 1 to 31 pair "skillNameN" with "skillLevelN".
        for (int i = 1; i <= 31; ++i) {
            const std::string level = "skillLevel" + std::to_string(i);
            // A slot counts only when it names a skill and its Normal level (element 0) is at
            // least 1.
            if (record.GetString(("skillName" + std::to_string(i)).c_str()).empty() ||
                record.GetArrayInt(level.c_str(), 0) < 1)
                continue;
            ++skills;
            // The same level, read at difficulties 1 and 2, must still be at least 1.
            for (std::size_t difficulty : {1u, 2u})
                EXPECT_GE(record.GetArrayInt(level.c_str(), difficulty), 1)
                    << name << " " << level << " at " << difficulty;
        }
    });
    // At least ten skills must have been checked, so that the test is not passing on nothing.
    EXPECT_GE(skills, 10);
}

}  // namespace
}  // namespace GAME::test
