// Loot draws from fixed seeds against sequences worked out by hand from the three draw forms
// (the generator's recurrence and rounding, then the table's walk); the dynamic table's bell,
// its slope-less draw, the loader's slot fields, gold records and the potion stack rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/LoadTable.h"
#include "Engine/records/RecordDatabase.h"
#include "Engine/sys/RandomUniform.h"
#include "Game/core/GameEngine.h"
#include "Game/items/ItemReplicaInfo.h"
#include "Game/items/loot/GoldGenerator.h"
#include "Game/items/loot/LootItemTables.h"
#include "Game/items/loot/LootLoader.h"
#include "Game/items/loot/LootRandomizerTable.h"
#include "Game/items/loot/LootTable.h"
#include "Game/items/oneshot/OneShot.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

// "A" and "B" for the two sample names, the level for the dynamic table's items.
std::string Short(const std::string& name) {
    if (name.empty())
        return "-";
    const std::string file = name.substr(name.rfind('/') + 1);
    if (file.rfind("Level", 0) == 0)
        return file.substr(5, file.size() - 9);
    return file.substr(4, 1);
}

std::vector<std::string> DrawTable(const char* record, std::uint32_t seed, int count) {
    std::vector<std::string> drawn;
    auto* table = Singleton<ObjectManager>::Get().CreateObjectFromFile<LootBase>(record);
    EXPECT_NE(table, nullptr) << record;
    if (!table)
        return drawn;
    table->SetLevel(10, 1);
    RandomUniform random;
    random.Seed(seed);
    for (int i = 0; i < count; ++i) {
        std::string name, prefix, suffix;
        int depth = 5;
        table->GetLootName(name, prefix, suffix, random, depth);
        drawn.push_back(Short(name));
    }
    Singleton<ObjectManager>::Get().DestroyObjectEx(table, "LootTablesTest", __LINE__);
    return drawn;
}

std::vector<std::string> DrawPlain(std::uint32_t seed, int count) {
    LootRandomizerTable table;
    EXPECT_TRUE(table.ManualLoad("Records/Loot/Plain.dbr"));
    RandomUniform random;
    random.Seed(seed);
    std::vector<std::string> drawn;
    for (int i = 0; i < count; ++i) {
        std::string name;
        table.GetRandomizerName(name, random);
        drawn.push_back(Short(name));
    }
    return drawn;
}

using Names = std::vector<std::string>;

TEST(LootTables, EachDrawFormMatchesItsHandWorkedSequence) {
    TestMachine tm;
    ON_MACHINE(tm) {
        // Cumulative: weights 10 and 30 (an unnamed pair skipped), r = IGenerate(0, 39), the
        // first entry above r; each draw then takes the outcome draw IGenerate(0, 0).
        EXPECT_EQ(DrawTable("Records/Loot/Fixed.dbr", 1, 8),
                  (Names{"A", "B", "A", "B", "B", "B", "B", "B"}));
        EXPECT_EQ(DrawTable("Records/Loot/Fixed.dbr", 4242, 8),
                  (Names{"B", "B", "B", "B", "A", "B", "B", "B"}));
        // Plain: weights 10 and 30 (a zero weight skipped), r = IGenerate(0, 40), r <= 10 is A.
        EXPECT_EQ(DrawPlain(1, 8), (Names{"A", "B", "B", "B", "A", "A", "A", "B"}));
        EXPECT_EQ(DrawPlain(4242, 8), (Names{"B", "B", "B", "A", "B", "B", "B", "A"}));
        // Dynamic: target 10, levels 10, 9, 12, 13 weigh 100, 50, 25, 100 (13 lies past the
        // slope and keeps its weight), 20 lies outside [5, 15]; r = IGenerate(0, 274).
        EXPECT_EQ(DrawTable("Records/Loot/Dynamic.dbr", 1, 8),
                  (Names{"10", "9", "10", "10", "13", "10", "13", "13"}));
        EXPECT_EQ(DrawTable("Records/Loot/Dynamic.dbr", 4242, 8),
                  (Names{"13", "10", "10", "12", "10", "13", "10", "12"}));
    }
}

// Without a slope the total stays 0, yet the table draws r = IGenerate(0, -1), which is 0, and
// takes its first valid item: level 10, as the absent level equations make the range [10, 10].
TEST(LootTables, DynamicTableWithoutSlopeDrawsItsFirstValidItem) {
    TestMachine tm;
    ON_MACHINE(tm) {
        auto* table = Singleton<ObjectManager>::Get().CreateObjectFromFile<LootItemTable_DynWeight>(
            "Records/Loot/NoSlope.dbr");
        ASSERT_NE(table, nullptr);
        RandomUniform random, expected;
        random.Seed(5);
        expected.Seed(5);
        std::string name, prefix, suffix;
        int depth = 5;
        table->GetLootName(name, prefix, suffix, random, depth);
        EXPECT_EQ(Short(name), "10");
        EXPECT_EQ(table->GetTotalWeight(), 0u);
        expected.IGenerate(0, -1);
        expected.IGenerate(0, 0);  // the randomizer's outcome
        EXPECT_EQ(random.GetState(), expected.GetState());
        Singleton<ObjectManager>::Get().DestroyObjectEx(table, "LootTablesTest", __LINE__);
    }
}

// A slope's percentage past the int range is held at its top: the item weighs the most it can,
// not nothing.
TEST(LootTables, ASlopePastTheIntRangeStillWeighsItsItem) {
    TestMachine tm;
    ON_MACHINE(tm) {
        ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
            "Records/Loot/SteepSlope.dbr",
            R"({"Class": "LootItemTable_DynWeight", "itemNames": ["Records/Loot/Level10.dbr"],
                "defaultWeight": 100, "bellSlope": [1e10], "minItemLevelEquation": "parentLevel-5",
                "maxItemLevelEquation": "parentLevel+5", "targetLevelEquation": "parentLevel*1"})"));
        EXPECT_EQ(DrawTable("Records/Loot/SteepSlope.dbr", 1, 2), (Names{"10", "10"}));
    }
}

// A negative default weight weighs nothing, near the target or past the slope, rather than
// wrapping round to the heaviest weight there is.
TEST(LootTables, ANegativeDefaultWeightWeighsNothing) {
    TestMachine tm;
    ON_MACHINE(tm) {
        ASSERT_TRUE(
            Singleton<RecordDatabase>::Get().AddRecordText("Records/Loot/NegativeDefault.dbr",
                                                           R"({"Class": "LootItemTable_DynWeight",
                "itemNames": ["Records/Loot/Level10.dbr", "Records/Loot/Level13.dbr"],
                "defaultWeight": -100, "bellSlope": [100], "minItemLevelEquation": "parentLevel-5",
                "maxItemLevelEquation": "parentLevel+5", "targetLevelEquation": "parentLevel*1"})"));
        EXPECT_EQ(DrawTable("Records/Loot/NegativeDefault.dbr", 1, 3), (Names{"-", "-", "-"}));
    }
}

// A negative outcome weight is none, weights summing past 32 bits (an item table's raised by its
// modifiers) do not wrap round to a few that the prefix bands take whole, and an affix chance that
// is not a number is met by no roll: no draw here has a prefix.
TEST(LootTables, OutcomeWeightsNegativeOrPast32BitsDrawAsWeighed) {
    TestMachine tm;
    ON_MACHINE(tm) {
        const std::string affixes = R"(
            "prefixRandomizerName1": "Records/Loot/Plain.dbr", "prefixRandomizerWeight1": 1,
            "suffixRandomizerChance": 100.0,
            "suffixRandomizerName1": "Records/Loot/Plain.dbr", "suffixRandomizerWeight1": 1, )";
        const struct {
            const char* outcomes;
            int plainModifier;
            const char* prefixChance = "100.0";
        } cases[] = {
            {R"("bothPrefixSuffix": -1, "noPrefixNoSuffix": 100)", 0},
            {R"("bothPrefixSuffix": 2, "noPrefixNoSuffix": 2147483647)", 100},
            {R"("bothPrefixSuffix": 2, "noPrefixNoSuffix": 2147483647, "suffixOnly": 2147483647)",
             0},
            {R"("bothPrefixSuffix": 1)", 0, R"("nan")"},
        };
        int made = 0;
        for (const auto& c : cases)
            for (const char* kind : {"LootItemTable_FixedWeight", "LootTable"}) {
                const std::string record =
                    "Records/Loot/Outcomes" + std::to_string(++made) + ".dbr";
                ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText(
                    record, std::string(R"({"Class": ")") + kind +
                                R"(", "lootName1": "Records/Loot/ItemA.dbr", "lootWeight1": 1, )" +
                                R"("prefixRandomizerChance": )" + c.prefixChance + ", " + affixes +
                                c.outcomes + "}"));
                auto* table = Singleton<ObjectManager>::Get().CreateObjectFromFile<Object>(record);
                ASSERT_NE(table, nullptr) << kind;
                RandomUniform random;
                random.Seed(9);
                int prefixed = 0;
                for (int i = 0; i < 20; ++i) {
                    std::string name, prefix, suffix;
                    int depth = 5;
                    if (auto* item = dynamic_cast<LootBase*>(table)) {
                        item->SetRandomizerWeightModifiers({c.plainModifier, 0, 0, 0, 0});
                        item->GetLootName(name, prefix, suffix, random, depth);
                    } else {
                        static_cast<LootTable*>(table)->GetLootName(name, prefix, suffix, random);
                    }
                    prefixed += !prefix.empty();
                }
                EXPECT_EQ(prefixed, 0) << kind << " " << c.outcomes;
                Singleton<ObjectManager>::Get().DestroyObjectEx(table, "LootTablesTest", __LINE__);
            }
    }
}

TEST(LootTables, LoaderReadsSlotFieldsAndResolvesTablesAndItems) {
    TestMachine tm;
    ON_MACHINE(tm) {
        ObjectManager& objects = Singleton<ObjectManager>::Get();
        ASSERT_TRUE(objects.LoadTableFile("Records/Loot/Monster.dbr"));
        const LoadTable record = objects.GetLoadTable("Records/Loot/Monster.dbr");
        LootLoader loader;
        loader.Load(record, LootLoader::Misc2, 6, 1);
        ASSERT_EQ(loader.GetEntries().size(), 2u);
        EXPECT_EQ(loader.GetEntries()[0].lootName, "Records/Loot/ItemB.dbr");
        EXPECT_EQ(loader.GetTotalWeight(), 12u);
        // A count of 7 loads nothing and keeps what was there.
        loader.Load(record, LootLoader::Misc1, 7, 0);
        EXPECT_EQ(loader.GetEntries().size(), 2u);
        // Names resolve: an item record stands as drawn, a table draws on.
        RandomUniform random;
        random.Seed(3);
        int items = 0, fromTable = 0;
        for (int i = 0; i < 40; ++i) {
            std::string name, prefix, suffix;
            loader.GetLootName(name, prefix, suffix, random);
            ASSERT_FALSE(name.empty());
            name == "Records/Loot/ItemB.dbr" ? ++items : ++fromTable;
        }
        EXPECT_GT(items, 0);
        EXPECT_GT(fromTable, 0);
    }
}

TEST(LootTables, GoldRecordsWithBadBoundsAreRefusedAndSplitsKeepTheTotal) {
    TestMachine tm;
    ON_MACHINE(tm) {
        GoldGenerator crossed;
        EXPECT_FALSE(crossed.LoadFromDatabase("Records/Loot/BadGold.dbr"));
        GoldGenerator negative;
        EXPECT_FALSE(negative.LoadFromDatabase("Records/Loot/NegativeGold.dbr"));
        EXPECT_EQ(tm.CountLog("Records/Loot/BadGold.dbr refused: goldValueMin (50)"), 1);
        EXPECT_EQ(tm.CountLog("Records/Loot/NegativeGold.dbr refused: goldSplitSizeMin"), 1);
        std::vector<ItemReplicaInfo> piles;
        crossed.RunGenerator(piles);
        EXPECT_TRUE(piles.empty());
        // A level past the int range stays at its top rather than wrapping below zero.
        crossed.SetGeneratorLevel(4294967295.0f);
        float level = 0.0f;
        EXPECT_TRUE(crossed.GetDesignerVariable("generatorLevel", level));
        EXPECT_GT(level, 0.0f);
    }
}

// Prefix weights summing to the top of 32 bits round past it as the float total: the draw is
// held at the largest int, where the first weight already reaches every roll.
TEST(LootTables, APlainTablesRandomizerTotalAtTheTopOf32BitsStillDraws) {
    TestMachine tm;
    ON_MACHINE(tm) {
        ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Loot/Heavy.dbr", R"({
            "Class": "LootTable", "lootName1": "Records/Loot/ItemA.dbr", "lootWeight1": 1,
            "prefixRandomizerChance": 100.0, "bothPrefixSuffix": 1,
            "prefixRandomizerName1": "Records/Loot/ItemA.dbr",
            "prefixRandomizerWeight1": 2147483647,
            "prefixRandomizerName2": "Records/Loot/ItemB.dbr",
            "prefixRandomizerWeight2": 2147483647,
            "prefixRandomizerName3": "Records/Loot/ItemB.dbr", "prefixRandomizerWeight3": 1})"));
        LootTable table;
        ASSERT_TRUE(table.ManualLoad("Records/Loot/Heavy.dbr"));
        RandomUniform random;
        random.Seed(7);
        for (int i = 0; i < 4; ++i) {
            std::string name, prefix, suffix;
            table.GetLootName(name, prefix, suffix, random);
            EXPECT_EQ(prefix, "Records/Loot/ItemA.dbr");
        }
    }
}

// With no split size minimum a piece may be drawn as 0: it makes no pile, and the rest still
// hold the whole amount.
TEST(LootTables, GoldSplitIntoPiecesOfNothingMakesNoEmptyPile) {
    TestMachine tm;
    MachineScope scope(tm.machine());
    InitializeObjects();
    ASSERT_TRUE(Singleton<RecordDatabase>::Get().AddRecordText("Records/Loot/Crumbs.dbr", R"({
        "Class": "GoldGenerator", "goldAmountEquation": "generatorLevel*1", "goldValueMin": 1,
        "goldValueMax": 400, "goldSplitMin": 12, "goldSplitMax": 12, "goldSplitSizeMin": 0,
        "goldActors": ["Records/Loot/GoldPile.dbr"]})"));
    GoldGenerator generator;
    ASSERT_TRUE(generator.LoadFromDatabase("Records/Loot/Crumbs.dbr"));
    generator.SetGeneratorLevel(6.0f);
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        gGameEngine->GetRandomGen().Seed(seed);
        std::vector<ItemReplicaInfo> piles;
        generator.RunGenerator(piles);
        std::uint32_t sum = 0;
        for (const ItemReplicaInfo& pile : piles) {
            EXPECT_GT(pile.relicLevel, 0u) << "seed " << seed;
            sum += pile.relicLevel;
        }
        EXPECT_EQ(sum, 6u) << "seed " << seed;
    }
    ShutdownObjects();
}

TEST(LootTables, FormulasThatDoNotParseAreLoggedWithTheirRecordAndField) {
    TestMachine tm;
    ON_MACHINE(tm) {
        RecordDatabase& records = Singleton<RecordDatabase>::Get();
        ASSERT_TRUE(records.AddRecordText("Records/Loot/BadLevels.dbr",
                                          R"({"Class": "LootItemTable_DynWeight",
                "itemNames": ["Records/Loot/Level10.dbr"], "minItemLevelEquation": "parentLevel",
                "targetLevelEquation": "parentLevel*1+2"})"));
        ASSERT_TRUE(records.AddRecordText("Records/Loot/BadGold.dbr", R"({
                "Class": "GoldGenerator", "goldAmountEquation": "generatorLevel+"})"));
        auto* table = Singleton<ObjectManager>::Get().CreateObjectFromFile<Object>(
            "Records/Loot/BadLevels.dbr");
        ASSERT_NE(table, nullptr);
        GoldGenerator generator;
        EXPECT_TRUE(generator.LoadFromDatabase("Records/Loot/BadGold.dbr"));
        for (const char* line : {"load failure : minItemLevelEquation Records/Loot/BadLevels.dbr",
                                 "in Records/Loot/BadLevels.dbr targetLevelEquation: '+2' after",
                                 "load failure : goldAmountEquation Records/Loot/BadGold.dbr"})
            EXPECT_EQ(tm.CountLog(line), 1) << line;
        Singleton<ObjectManager>::Get().DestroyObjectEx(table, "LootTablesTest", __LINE__);
    }
}

TEST(OneShotPotion, StackFullAndAddToStackAgreeOnTheLimit) {
    TestMachine tm;
    ON_MACHINE(tm) {
        OneShot_Potion potion;
        // The default limit of 10 potions: the first and nine more.
        EXPECT_EQ(potion.AddToStack(8), 8u);
        EXPECT_FALSE(potion.IsStackFull());
        EXPECT_EQ(potion.AddToStack(5), 9u);
        EXPECT_TRUE(potion.IsStackFull());
        EXPECT_EQ(potion.RemoveFromStack(20), 0u);
        std::wstring text;
        potion.GetUIBitmapText(text);
        EXPECT_TRUE(text.empty());
    }
}

}  // namespace
}  // namespace GAME::test
