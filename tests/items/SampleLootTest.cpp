// The sample records' loot lists name the same loot at every game difficulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Game/items/loot/LootLoader.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// Every slot list and every chest entry list of the record, read at one difficulty.
std::vector<std::string> LootLists(const LoadTable& record, unsigned difficulty) {
    // Each list's names end with "|", so empty lists still count and boundaries stay apart.
    std::vector<std::string> names;
    auto add = [&](const LootLoader& loader) {
        for (const LootLoader::Entry& entry : loader.GetEntries())
            names.push_back(entry.lootName);
        names.push_back("|");
    };
    // One loader per slot location, read at the given difficulty.
    for (unsigned slot = 0; slot < LootLoader::LocationCount; ++slot) {
        LootLoader loader;
        loader.Load(record, static_cast<LootLoader::Location>(slot), 6, difficulty);
        add(loader);
    }
    // Chest entries pair fields such as "loot2Name" and "loot2Weight", for one to six.
    for (int k = 1; k <= 6; ++k) {
        const std::string entry = "loot" + std::to_string(k);
        LootLoader loader;
        loader.Load(record, (entry + "Name").c_str(), (entry + "Weight").c_str(), 6, difficulty);
        add(loader);
    }
    return names;
}

TEST(SampleLootTest, EveryLootListNamesItsLootAtEveryDifficulty) {
    // The machine lives through the whole walk over the records.
    TestMachine machine(TestMachine::SampleDataDir());
    namespace fs = std::filesystem;
    const fs::path root = TestMachine::SampleDataDir();
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    int withLoot = 0;
    // Only .dbr files under Records are checked, by their path relative to the root.
    for (const auto& file : fs::recursive_directory_iterator(root / "Records")) {
        if (file.path().extension() != ".dbr")
            continue;
        const std::string name = fs::relative(file.path(), root).generic_string();
        // The record is loaded before its table is fetched.
        objects.LoadTableFile(name);
        const LoadTable record = objects.GetLoadTable(name);
        const std::vector<std::string> normal = LootLists(record, 0);
        // More than the LocationCount + 6 separators means at least one list names loot.
        withLoot += normal.size() > LootLoader::LocationCount + 6;
        // Difficulties 1 and 2 must give exactly the Normal lists.
        for (unsigned difficulty : {1u, 2u})
            EXPECT_EQ(LootLists(record, difficulty), normal) << name << " at " << difficulty;
    }
    // At least five records must have loot, so the comparison isn't only of empty lists.
    EXPECT_GE(withLoot, 5);
}

}  // namespace
}  // namespace GAME::test
