#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/records/RecordDatabase.h"
#include "support/TempFolder.h"
#include "support/TestMachine.h"

namespace GAME {
namespace {

namespace fs = std::filesystem;

class RecordIndexTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "Records" / "Deep" / "Er"); }
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    test::TestMachine tm{""};
    test::TempFolder folder{"record_index"};
    const fs::path& root = folder.Path();
};

// However the root is spelled (trailing slashes, "." and ".." steps), a file's record name is
// its path below the root.
TEST_F(RecordIndexTest, NamesAreThePathsBelowTheRootHoweverTheRootIsSpelled) {
    Write("Records/Deep/Er/Mixed Case.dbr", R"({"level": 3})");
    Write("Records/Top.dbr", R"({"level": 1})");
    auto& db = Singleton<RecordDatabase>::Get();
    const fs::path spellings[] = {root, root.string() + "/", root.string() + "//",
                                  root / "." / "Records" / "..",
                                  root.parent_path() / "." / root.filename()};
    for (const fs::path& spelling : spellings) {
        db.SetDataRoot(spelling);
        EXPECT_EQ(db.Get("records\\deep/er/MIXED CASE.dbr").GetInt("level"), 3) << spelling;
        EXPECT_EQ(db.Get("Records/Top.dbr").GetInt("level"), 1) << spelling;
        EXPECT_TRUE(db.ResolveFile("Records/Deep").empty()) << "folders are no records";
    }
}

// A file is read whole, whatever its size; an empty one is a malformed record, logged by name.
TEST_F(RecordIndexTest, FilesAreReadWholeAndAnEmptyOneIsReportedByName) {
    std::string big = R"({"padding": ")";
    big.append(300000, 'p');
    big += R"(", "last": 77})";
    Write("Records/Big.dbr", big);
    Write("Records/Empty.dbr", "");
    auto& db = Singleton<RecordDatabase>::Get();
    db.SetDataRoot(root);
    const LoadTable table = db.Get("Records/Big.dbr");
    EXPECT_EQ(table.GetInt("last"), 77);
    EXPECT_EQ(table.GetString("padding").size(), 300000u);
    EXPECT_FALSE(db.Load("Records/Empty.dbr"));
    EXPECT_EQ(tm.CountLog("Records/Empty.dbr"), 1);
}

// Paths that differ only in case name one record: whatever order the file system lists them in,
// the one that sorts first is read, and each sharing is logged.
TEST_F(RecordIndexTest, PathsThatDifferOnlyInCaseReadTheOneThatSortsFirst) {
    fs::create_directories(root / "records");
    const char* spellings[] = {"Records/twin.dbr", "records/Twin.dbr", "Records/TWIN.dbr",
                               "Records/Twin.dbr"};
    for (int i = 0; i < 4; ++i)
        Write(spellings[i], R"({"level": )" + std::to_string(i) + "}");
    auto& db = Singleton<RecordDatabase>::Get();
    db.SetDataRoot(root);
    EXPECT_EQ(db.Get("Records/Twin.dbr").GetInt("level"), 2);
    EXPECT_EQ(tm.CountLog("share a record name"), 3);
}

}  // namespace
}  // namespace GAME
