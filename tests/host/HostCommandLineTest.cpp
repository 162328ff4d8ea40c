/*
 * Runs the host's command line in the test process and checks its exit code and output. Unknown
 * commands and bad arguments fail with a named reason, and a data folder without the engine record
 * fails before anything is played. A navigation cache that cannot be written is reported as not
 * cached, while the run still succeeds. Help lists the network wait and the log levels, a short
 * sample play reports its frames and game time, and PrintableText escapes control characters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host/PrintableText.h"
#include "HostRunSupport.h"
#include "support/TempFolder.h"
#include "support/TestMachine.h"

namespace GAME::test {
namespace {

using Outcome = HostOutcome;

// Each RunHost call sets up its own fresh test machine, so these runs do not share state.
TEST(HostCommandLine, BadArgumentsAreNamedAndFail) {
    const Outcome unknown = RunHost({"plya"});
    EXPECT_NE(unknown.code, 0);
    EXPECT_TRUE(Has(unknown.err, "unknown command \"plya\"")) << unknown.err;

    const Outcome letters = RunHost({"play", "--frames", "abc"});
    EXPECT_NE(letters.code, 0);
    EXPECT_TRUE(Has(letters.err, "not a number: abc")) << letters.err;
    // 16 clients is out of the accepted range; only that the message names the value is checked.
    const Outcome range = RunHost({"server", "--clients", "16"});
    EXPECT_NE(range.code, 0);
    EXPECT_TRUE(Has(range.err, "16")) << range.err;

    // A file path given as --data is rejected because it is not a folder.
    const std::string file = TestMachine::SampleDataDir() + "/Records/Game/GameEngine.dbr";
    const Outcome notFolder = RunHost({"play", "--data", file});
    EXPECT_NE(notFolder.code, 0);
    EXPECT_TRUE(Has(notFolder.err, "is not a folder")) << notFolder.err;

    // This folder has a Text folder but no records, so the host must fail, name the missing engine
    // record, and never report "played".
    const TempFolder empty("gamehost-empty");
    std::filesystem::create_directories(empty.Path() / "Text");
    const Outcome noRecords = RunHost({"play", "--data", empty.Root(), "--frames", "1"});
    EXPECT_NE(noRecords.code, 0);
    EXPECT_TRUE(Has(noRecords.err, "Records/Game/GameEngine.dbr")) << noRecords.err;
    EXPECT_FALSE(Has(noRecords.out, "played")) << noRecords.out;
}

TEST(HostCommandLine, ANavigationCacheThatCannotBeWrittenIsNotSaidToBeCached) {
    const TempFolder data("gamehost-navcache");
    data.CopySample({"Animations", "Items", "Levels", "Records", "Sounds", "Text"});
    // A directory where the cache file goes makes the cache write fail.
    std::filesystem::create_directory(data.Path() / "Levels/Sample/Sample.navcache");
    const Outcome run = RunHost({"play", "--data", data.Root(), "--frames", "0", "--no-save"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "navigation meshes built (the cache could not be written)"))
        << run.out;
}

TEST(HostCommandLine, HelpShowsTheNetworkWaitAndTheLogLevels) {
    const Outcome help = RunHost({"server", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(Has(help.out, "--timeout-ms")) << help.out;
    EXPECT_TRUE(Has(help.out, "30000")) << help.out;
    EXPECT_TRUE(Has(help.out, "[0] is detail")) << help.out;
}

TEST(HostCommandLine, PlayRunsTheSampleWorld) {
    const Outcome play =
        RunHost({"play", "--data", TestMachine::SampleDataDir(), "--frames", "3", "--no-save"});
    EXPECT_EQ(play.code, 0) << play.err;
    // Each frame is 33 ms, so 3 frames make 99 ms.
    EXPECT_TRUE(Has(play.out, "played 3 frames (99 ms of game time)")) << play.out;
    // Unseeded, not the root's own seed: the game time, 0 at the start, never moves a generator.
    EXPECT_TRUE(Has(play.out, "(single player, seed 1)")) << play.out;
}

TEST(PrintableText, ControlCharactersAreEscapedAndTheRestKept) {
    // é is printed as its UTF-8 bytes C3 A9.
    EXPECT_EQ(PrintableText(L"plain caf\u00e9"), "plain caf\xC3\xA9");
    EXPECT_EQ(PrintableText(L"a\tb\\c\x7F\u009B2J\x01"), "a\\tb\\\\c\\x7F\\u009B2J\\x01");
    EXPECT_EQ(PrintableText(L""), "");
}

}  // namespace
}  // namespace GAME::test
