/*
 * Runs record reads through ObjectManager and RecordDatabase against the test records that a
 * TestMachine makes available. Record names are matched regardless of case and slash direction.
 * Scalar and list getters return their defaults for missing or unusable fields and log each bad
 * field only once. Unknown, malformed and runtime-added records are covered too. Numbers outside
 * the range of the requested type saturate at its limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/object/ObjectManager.h"
#include "Engine/records/RecordDatabase.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

TEST(Records, NamesMatchWhateverTheCaseAndSlash) {
    TestMachine tm;
    auto& om = Singleton<ObjectManager>::Get();
    // The second name differs from the first in case, slash direction and extension case, but it
    // still has to load, and the lookup below with yet another spelling reads the same record.
    EXPECT_TRUE(om.LoadTableFile("Records/Test/Values.dbr"));
    EXPECT_TRUE(om.LoadTableFile("records\\TEST\\values.DBR"));
    EXPECT_EQ(om.GetLoadTable("RECORDS\\test/Values.dbr").GetInt("anInt"), 42);
}

TEST(Records, ScalarReadsAndTheirDefaults) {
    TestMachine tm;
    LoadTable t = Singleton<ObjectManager>::Get().GetLoadTable("Records/Test/Values.dbr");
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t.GetInt("anInt", 1), 42);
    EXPECT_FLOAT_EQ(t.GetFloat("aFloat"), 2.5f);
    // GetInt on a field that holds 2.5 truncates it to 2 instead of failing.
    EXPECT_EQ(t.GetInt("aFloat"), 2);
    EXPECT_EQ(t.GetInt("aNegative"), -7);
    EXPECT_EQ(t.GetString("aText"), "hello");
    EXPECT_TRUE(t.GetBool("aBool"));
    // numericText holds a text, and GetFloat parses it, so a number written as text still reads as
    // 12.5.
    EXPECT_FLOAT_EQ(t.GetFloat("numericText"), 12.5f);
    EXPECT_EQ(t.GetInt("missing", 9), 9);
    EXPECT_FLOAT_EQ(t.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(t.GetString("missing", "dflt"), "dflt");
    EXPECT_TRUE(t.GetBool("missing", true));
    // Out of range for an int: clamped, never undefined.
    EXPECT_EQ(t.GetInt("huge"), 2147483647);
    // A text that is no number gives the default and says which field.
    EXPECT_EQ(t.GetInt("aText", 5), 5);
    EXPECT_EQ(tm.CountLog("aText"), 1);
}

// A field of an unusable kind is named once, however often it is read (each frame, by any read).
TEST(Records, AFieldOfTheWrongKindIsLoggedOnce) {
    TestMachine tm;
    LoadTable t = Singleton<ObjectManager>::Get().GetLoadTable("Records/Test/Values.dbr");
    // Three passes stand in for reads repeated every frame. The log counts below must stay at one
    // even though each bad read happens three times.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FLOAT_EQ(t.GetArrayFloat("aText", 0, -1.0f), -1.0f);
        // levels is a list, so reading it as a text gives the default. names is a list of texts,
        // so reading it as a number also gives the default.
        EXPECT_EQ(t.GetString("levels", "none"), "none");
        EXPECT_EQ(t.GetInt("names", 7), 7);
    }
    EXPECT_EQ(tm.CountLog("field \"aText\" is not a number"), 1);
    EXPECT_EQ(tm.CountLog("field \"levels\" is not a text"), 1);
    EXPECT_EQ(tm.CountLog("field \"names\" is not a number"), 1);
}

TEST(Records, ListsReplaceTheTargetAndIndexReadsStopAtTheEnd) {
    TestMachine tm;
    LoadTable t = Singleton<ObjectManager>::Get().GetLoadTable("Records/Test/Values.dbr");
    // The target starts with five 9s. Getting exactly three values back shows that the list
    // replaces the target's contents instead of being added to them or merged with them.
    std::vector<float> values{9, 9, 9, 9, 9};
    t.GetFloatArray("levels", values);
    EXPECT_EQ(values, (std::vector<float>{1, 2.5f, 3}));
    t.GetFloatArray("missing", values);
    EXPECT_TRUE(values.empty());
    // A single value read as a list becomes a list with one element.
    t.GetFloatArray("single", values);
    EXPECT_EQ(values, std::vector<float>{4});
    std::vector<std::string> names;
    t.GetStringArray("names", names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(t.GetArrayFloat("levels", 1), 2.5f);
    // levels has three entries, so index 3 is one past the end and returns the given default.
    EXPECT_FLOAT_EQ(t.GetArrayFloat("levels", 3, -1.0f), -1.0f);
    EXPECT_EQ(t.GetArrayString("names", 5, "none"), "none");
    EXPECT_EQ(t.GetArrayInt("levels", 2), 3);
    EXPECT_EQ(t.GetArraySize("levels"), 3u);
    // Unsupported values are dropped at load with a line naming record and field.
    EXPECT_FALSE(t.HasKey("mixed"));
    EXPECT_FALSE(t.HasKey("nested"));
}

// Index reads answer from the stored value in place; they must agree with the copied-out list
// for every kind of value.
TEST(Records, IndexReadsAgreeWithTheWholeListForEveryKind) {
    TestMachine tm;
    LoadTable t = Singleton<ObjectManager>::Get().GetLoadTable("Records/Test/Values.dbr");
    // The keys cover a list, single numbers, a huge value, a text, a numeric text, a bool and a
    // missing key. Each one is read at indexes 0 to 3, so the comparisons also reach past the end,
    // where both reads must give -9.
    for (const char* key :
         {"levels", "single", "huge", "aNegative", "aText", "numericText", "aBool", "missing"}) {
        std::vector<float> floats;
        std::vector<int> ints;
        t.GetFloatArray(key, floats);
        t.GetIntArray(key, ints);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(key) + "[" + std::to_string(i) + "]");
            // The comparison is exact, not approximate, because both reads convert the same stored
            // value.
            EXPECT_EQ(t.GetArrayFloat(key, i, -9.0f), i < floats.size() ? floats[i] : -9.0f);
            EXPECT_EQ(t.GetArrayInt(key, i, -9), i < ints.size() ? ints[i] : -9);
        }
    }
}

TEST(Records, UnknownAndMalformedRecordsGiveDefaultsAndAreLoggedOnce) {
    TestMachine tm;
    auto& om = Singleton<ObjectManager>::Get();
    EXPECT_FALSE(om.LoadTableFile("Records/Test/Nowhere.dbr"));
    // Loading the missing record a second time still fails, but the log count below stays at one.
    EXPECT_FALSE(om.LoadTableFile("Records/Test/Nowhere.dbr"));
    LoadTable unknown = om.GetLoadTable("Records/Test/Nowhere.dbr");
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_EQ(unknown.GetInt("x", 3), 3);
    EXPECT_EQ(tm.CountLog("Nowhere.dbr"), 1);

    EXPECT_FALSE(om.LoadTableFile("Records/Test/Malformed.dbr"));
    EXPECT_EQ(om.GetLoadTable("Records/Test/Malformed.dbr").GetString("Class", "none"), "none");
    EXPECT_EQ(tm.CountLog("Malformed.dbr"), 1);
    // This record also fails to load and is logged once under its own name.
    EXPECT_FALSE(om.LoadTableFile("Records/Test/NotAnObject.dbr"));
    EXPECT_EQ(tm.CountLog("NotAnObject.dbr"), 1);
}

TEST(Records, AddedRecordTextIsReadLikeAFile) {
    TestMachine tm;
    auto& db = Singleton<RecordDatabase>::Get();
    // Text added under a name becomes a record, and the lookup below uses a different case and
    // still finds it.
    ASSERT_TRUE(db.AddRecordText("Records/Made/One.dbr", R"({"value": 3})"));
    EXPECT_EQ(Singleton<ObjectManager>::Get().GetLoadTable("records/made/one.dbr").GetInt("value"),
              3);
    // A lone "{" cannot be parsed, so no record is added.
    EXPECT_FALSE(db.AddRecordText("Records/Made/Bad.dbr", "{"));
}

// Values beyond the target's range saturate instead of wrapping round.
TEST(Records, NumbersOutsideTheTargetRangeSaturate) {
    test::TestMachine tm;
    auto& db = Singleton<RecordDatabase>::Get();
    ASSERT_TRUE(db.AddRecordText(
        "Records/Made/Range.dbr",
        R"({"negative": -1, "huge": 1e10, "list": [-5, 4294967296, 7], "big": 1e300})"));
    LoadTable table = db.Get("Records/Made/Range.dbr");
    // Values below zero clamp to 0 for unsigned reads. The default of 9 is not used, because the
    // field exists.
    EXPECT_EQ(table.GetUInt("negative", 9), 0u);
    EXPECT_EQ(table.GetUInt("huge"), 4294967295u);
    EXPECT_EQ(table.GetInt("huge"), 2147483647);
    std::vector<unsigned int> list;
    table.GetUIntArray("list", list);
    // Each list element saturates on its own: -5 becomes 0, 4294967296 (2^32) becomes 4294967295,
    // and 7 is unchanged.
    EXPECT_EQ(list, (std::vector<unsigned int>{0u, 4294967295u, 7u}));
    // 1e300 is beyond float's range and comes out as positive infinity, not the largest float.
    EXPECT_TRUE(std::isinf(table.GetFloat("big")));
    EXPECT_GT(table.GetFloat("big"), 0.0f);
}

}  // namespace
}  // namespace GAME::test
