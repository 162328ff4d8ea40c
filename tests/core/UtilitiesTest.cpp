/*
 * Exercises the core utility layer: once-only seam reports, unique identifiers, path and text
 * helpers, enum name tables, the binary writer, the thread wrapper and per-machine assert hook
 * settings. Most tests create a test::TestMachine first, so anything logged lands in that
 * machine's log, and the assertions then count or read back that log by text. Tests that touch
 * shared or filesystem state prepare it themselves. GatedThread::Reset runs before each gated
 * scenario. The commit test removes its temporary save file before use and removes the directory
 * afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/object/UniqueId.h"
#include "Engine/streams/BinaryStream.h"
#include "Engine/sys/Thread.h"
#include "Game/core/AssertHandler.h"
#include "Game/core/util/EnumConverter.h"
#include "Game/core/util/SeamLog.h"
#include "Game/core/util/StringUtil.h"
#include "support/NoNewThreads.h"
#include "support/TestMachine.h"

namespace GAME {
namespace {

// The same operation named at two call sites (two literals of one text).
void ReportFromAnotherSite() {
    ReportSeam("Who", "Operation::Twice");
}

// Each call site in the loop runs three times on each machine, yet the log must hold exactly three
// entries. The same who/operation pair reported from two sites collapses to one entry. A different
// reporter with the same operation gets its own entry. The arguments kept are those of call 0.
TEST(SeamLogTest, EachOperationIsReportedOncePerMachineWithItsFirstParticulars) {
    test::TestMachine server;
    test::TestMachine client;
    for (test::TestMachine* tm : {&server, &client}) {
        // Each machine must log its own three entries, so what the server already reported does
        // not suppress the client's reports.
        ON_MACHINE(*tm) {
            for (int call = 0; call < 3; ++call) {
                ReportSeam("Who", "Operation::Twice");
                ReportFromAnotherSite();
                ReportSeamWith("Who", "Operation::WithArguments", "item %d", call);
                ReportSeam("Other", "Operation::Twice");
            }
        }
        ASSERT_EQ(tm->Log().size(), 3u);
        EXPECT_EQ(tm->Log()[0].level, 1);
        EXPECT_EQ(tm->Log()[0].text, "Who: Operation::Twice is not available yet");
        EXPECT_EQ(tm->Log()[1].text, "Who: Operation::WithArguments (item 0) is not available yet");
        EXPECT_EQ(tm->Log()[2].text, "Other: Operation::Twice is not available yet");
    }
}

TEST(UniqueIdTest, GeneratedIdsDifferAndTextIsFixedWidth) {
    // Default-constructed ids compare equal and count as null, and Generate must then give two
    // different non-null values.
    UniqueId a, b;
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.IsNull());
    a.Generate();
    b.Generate();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.IsNull());
    UniqueId c(0x1, 0xABCDEF, 0xFFFFFFFF, 0);
    // Each of the four words prints as eight lowercase hex digits, in constructor order: 0x1 gives
    // 00000001, 0xABCDEF gives 00abcdef, 0xFFFFFFFF gives ffffffff and 0 gives 00000000, 32
    // characters in all.
    EXPECT_EQ(c.ToString(), "0000000100abcdefffffffff00000000");
    UniqueId copy = c;
    EXPECT_EQ(copy, c);
    // Changing only the last word of the copy must make it unequal, so comparison covers every
    // word and the copy is independent of c.
    copy.SetWord(3, 1);
    EXPECT_NE(copy, c);
    EXPECT_EQ(copy.GetWord(3), 1u);
}

TEST(PathHelpers, FileNames) {
    // Both slash kinds separate directories and the last separator of either kind wins; the true
    // flag drops the extension.
    EXPECT_EQ(GetFileName("Records\\Items/sword.dbr"), "sword.dbr");
    EXPECT_EQ(GetFileName("Records\\Items/sword.dbr", true), "sword");
    EXPECT_EQ(GetFileName("Records/Items\\sword.dbr"), "sword.dbr");
    EXPECT_EQ(GetFileName("sword"), "sword");
    EXPECT_EQ(GetFileName("sword", true), "sword");
    // Only the last dot is removed, so "c.d.e" loses only ".e"; a trailing separator leaves an
    // empty name.
    EXPECT_EQ(GetFileName("a.b/c.d.e", true), "c.d");
    EXPECT_EQ(GetFileName("dir/"), "");
}

TEST(PathHelpers, ComparisonIgnoresCaseAndSlashKind) {
    // Slashes of either kind match each other and letters match regardless of case; a length
    // difference or a null on either side gives false, two nulls included.
    EXPECT_TRUE(PathEqualsNoCase("a/B", "A\\b"));
    EXPECT_FALSE(PathEqualsNoCase("a/B", "A\\bc"));
    EXPECT_FALSE(PathEqualsNoCase("abc", "ab"));
    EXPECT_FALSE(PathEqualsNoCase(nullptr, "a"));
    EXPECT_FALSE(PathEqualsNoCase("a", nullptr));
    EXPECT_FALSE(PathEqualsNoCase(nullptr, nullptr));
    EXPECT_TRUE(PathEqualsNoCaseStr("Records/Game/X.dbr", "records\\game\\x.DBR"));
    EXPECT_FALSE(PathEqualsNoCaseStr("Records/Game/X.dbr", "Records/Game/Y.dbr"));
    // A trailing slash counts as an extra character, so "a" and "a/" differ.
    EXPECT_FALSE(PathEqualsNoCaseStr("a", "a/"));
}

TEST(PathHelpers, NormalisingAndSlashes) {
    std::string path = "Records/Game/X.DBR";
    // NormalizePath works in place, lowercasing and turning forward slashes into backslashes;
    // MakeNormalizedPath returns the same form as a new string.
    NormalizePath(path);
    EXPECT_EQ(path, "records\\game\\x.dbr");
    EXPECT_EQ(MakeNormalizedPath("A/B\\C"), "a\\b\\c");
    std::string s = "a/b\\c";
    ToBackslashes(s);
    EXPECT_EQ(s, "a\\b\\c");
    ToForwardSlashes(s);
    EXPECT_EQ(s, "a/b/c");
    // Separators of both kinds are removed wherever they stand, leading and trailing ones
    // included.
    EXPECT_EQ(RemoveSlashes("/a\\b/c/"), "abc");
    std::string target = "Pre";
    // Only the appended part is lowercased; the existing "Pre" keeps its capital.
    AppendLowerCase(target, "FiX");
    EXPECT_EQ(target, "Prefix");
}

TEST(TextHelpers, LineBreakCodes) {
    // Both ^n and ^N count as line-break codes and go together with their caret.
    std::wstring t = L"a^nb^Nc";
    RemoveLineBreakCodes(t);
    EXPECT_EQ(t, L"abc");
    // A caret before any other letter is kept as plain text.
    t = L"a^xb";
    RemoveLineBreakCodes(t);
    EXPECT_EQ(t, L"a^xb");
    t = L"one\ntwo^^n";  // "^^" is a code of its own; the n after it is plain text
    // A real newline character is removed as well as the codes.
    RemoveLineBreakCodes(t);
    EXPECT_EQ(t, L"onetwo^^n");
    // A caret with nothing after it stays.
    t = L"end^";
    RemoveLineBreakCodes(t);
    EXPECT_EQ(t, L"end^");

    // The string holds 53 codes, and one call removes only the first 50, so the expected text is
    // 50 x's followed by three untouched "x^n" groups.
    std::wstring many;
    for (int i = 0; i < 53; ++i)
        many += L"x^n";
    RemoveLineBreakCodes(many);
    std::wstring expected(50, L'x');
    for (int i = 0; i < 3; ++i)
        expected += L"x^n";
    EXPECT_EQ(many, expected);
}

TEST(TextHelpers, TrimSpacesStepsOverBraces) {
    // Spaces at both ends go, and so do the spaces just inside each brace; spaces between words
    // stay.
    std::wstring t = L"  {  Sword of Ra  }  ";
    TrimSpacesAndBraces(t);
    EXPECT_EQ(t, L"{Sword of Ra}");
    t = L"   ";
    TrimSpacesAndBraces(t);
    EXPECT_EQ(t, L"");
    // 60 leading spaces become 10, because one call strips at most 50 spaces.
    t = std::wstring(60, L' ') + L"x";
    TrimSpacesAndBraces(t);
    EXPECT_EQ(t, std::wstring(10, L' ') + L"x");
}

TEST(TextHelpers, ListsAndNumbers) {
    // Matching is exact and case-sensitive, and an empty list never intersects.
    EXPECT_TRUE(StringListsIntersect({"a", "b"}, {"c", "b"}));
    EXPECT_FALSE(StringListsIntersect({"a", "b"}, {"A", "B"}));
    EXPECT_FALSE(StringListsIntersect({}, {"a"}));
    EXPECT_EQ(IntToString(-42), "-42");
    // Six significant digits, with the decimal point always kept: whole numbers end in ".",
    // 1234567 rounds to 1.23457 with a three-digit exponent, and 0.00001 switches to exponent form
    // while 0.0001 still prints fixed.
    EXPECT_EQ(FloatToString6(1.5f), "1.5");
    EXPECT_EQ(FloatToString6(5.0f), "5.");
    EXPECT_EQ(FloatToString6(0.0f), "0.");
    EXPECT_EQ(FloatToString6(-0.25f), "-0.25");
    EXPECT_EQ(FloatToString6(123456.0f), "123456.");
    EXPECT_EQ(FloatToString6(1234567.0f), "1.23457e+006");
    EXPECT_EQ(FloatToString6(0.0001f), "0.0001");
    EXPECT_EQ(FloatToString6(0.00001f), "1.e-005");
    // The second argument counts significant digits, not decimals, so three digits of 3.14159 give
    // "3.14".
    EXPECT_EQ(FloatToString(3.14159f, 3), "3.14");
}

TEST(EnumConverterTest, NamesAndValues) {
    // Names must match exactly in case and length; any miss converts to -1 for the class and mount
    // enums.
    EXPECT_EQ(GetStringAsEnum<PlayerCharacterClassType>("Warrior"),
              PlayerCharacterClassType::Warrior);
    EXPECT_EQ(GetStringAsEnum<PlayerCharacterClassType>("Sorceress"),
              PlayerCharacterClassType::Sorceress);
    EXPECT_EQ(static_cast<int>(GetStringAsEnum<PlayerCharacterClassType>("warrior")), -1);
    EXPECT_EQ(static_cast<int>(GetStringAsEnum<PlayerCharacterClassType>("Warriors")), -1);
    EXPECT_EQ(GetStringAsEnum<ActorMountType>("Centaur"), ActorMountType::Centaur);
    EXPECT_EQ(static_cast<int>(GetStringAsEnum<ActorMountType>("Horse")), -1);
    EXPECT_EQ(GetStringAsEnum<CharacterPathGenerationStyle>("Sheep"),
              CharacterPathGenerationStyle::Sheep);
    // The path style falls back to Default instead of -1, even for an empty name.
    EXPECT_EQ(GetStringAsEnum<CharacterPathGenerationStyle>("Wolf"),
              CharacterPathGenerationStyle::Default);
    EXPECT_EQ(GetStringAsEnum<CharacterPathGenerationStyle>(""),
              CharacterPathGenerationStyle::Default);

    EXPECT_EQ(GetEnumAsString(PlayerCharacterClassType::Archer), "Archer");
    // A value with no entry in the table prints "None", the same text as the None member itself.
    EXPECT_EQ(GetEnumAsString(static_cast<PlayerCharacterClassType>(3)), "None");
    EXPECT_EQ(GetEnumAsString(PlayerCharacterClassType::None), "None");
    EXPECT_EQ(GetEnumAsString(ActorMountType::Centaur), "Centaur");
    EXPECT_EQ(GetEnumAsString(static_cast<ActorMountType>(1)), "None");
    EXPECT_EQ(GetEnumAsString(CharacterPathGenerationStyle::Sheep), "Sheep");
    EXPECT_EQ(GetEnumAsString(static_cast<CharacterPathGenerationStyle>(7)), "None");
}

TEST(BinaryWriterTest, FormatsInMemory) {
    test::TestMachine tm;
    // A string is written as a four-byte little-endian length followed by its bytes with no
    // terminator, so the empty string is four zero bytes.
    BinaryWriter w;
    EXPECT_TRUE(w.WriteString(""));
    EXPECT_EQ(w.GetBuffer(), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(w.WriteUInt16(0x1234));
    EXPECT_TRUE(w.WriteBool(true));
    EXPECT_TRUE(w.WriteString("ab"));
    // Traced: 0,0,0,0 for the empty string; 0x1234 as 0x34,0x12 (low byte first); true as the
    // single byte 1; then "ab" as 2,0,0,0 followed by 'a','b', 16 bytes in all.
    EXPECT_EQ(w.GetBuffer(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0x34, 0x12, 1, 0, 0, 0, 2, 0, 0,
                                                        0, 'a', 'b'}));
}

TEST(BinaryWriterTest, FailedAllocationIsReportedAndSticks) {
    test::TestMachine tm;
    BinaryWriter w;
    ASSERT_TRUE(w.WriteUInt32(7));
    // Reserving half the address space must fail and log "Memory allocation of" exactly once,
    // rather than throwing.
    EXPECT_FALSE(w.Reserve(std::numeric_limits<std::size_t>::max() / 2));
    EXPECT_EQ(tm.CountLog("Memory allocation of"), 1);
    EXPECT_TRUE(w.Failed());
    // Later writes are refused, not silently dropped.
    EXPECT_FALSE(w.WriteUInt32(8));
    EXPECT_FALSE(w.WriteString("x"));
    // The position stays at the four bytes written before the failure, so none of the refused
    // writes advanced it.
    EXPECT_EQ(w.GetPosition(), 4u);
}

TEST(BinaryWriterTest, FileAppearsOnlyWhenCommitted) {
    test::TestMachine tm;
    // Any file left from an earlier run is removed first, so the existence checks start from
    // nothing.
    const auto dir = std::filesystem::temp_directory_path() / "game_core_writer_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "state.bin";
    std::filesystem::remove(path);
    {
        BinaryWriter w;
        // Until Commit, nothing appears at the target path, even after data has been written.
        ASSERT_TRUE(w.OpenFile(path));
        w.WriteUInt32(1);
        EXPECT_FALSE(std::filesystem::exists(path));
    }  // dropped without a commit
    EXPECT_FALSE(std::filesystem::exists(path));
    {
        BinaryWriter w;
        ASSERT_TRUE(w.OpenFile(path));
        w.WriteString("saved");
        EXPECT_TRUE(w.Commit());
    }
    // Reading the file back through BinaryReader shows the committed bytes use the same string
    // format the writer produces.
    BinaryReader r = BinaryReader::FromFile(path);
    std::string text;
    EXPECT_TRUE(r.ReadString(text));
    EXPECT_EQ(text, "saved");
    std::filesystem::remove_all(dir);
}

class CountingThread : public Thread {
public:
    // Both fields are written on the worker and read by the test thread after Wait, hence atomics.
    std::atomic<int> runs{0};
    std::atomic<Machine*> machine{nullptr};

protected:
    void Run() override {
        SetName("CountingThreadWithALongName");
        // Records which machine the worker sees as current, so the test can check that the worker
        // runs under the machine that started it.
        machine = &Machine::Current();
        // The count on tm later shows this message, logged on the worker, reached the starting
        // machine's log.
        gEngine->Log(0, "worker ran");
        ++runs;
    }
};

TEST(ThreadTest, RunsOnTheStartingMachineAndWaits) {
    test::TestMachine tm;
    CountingThread t;
    // Wait returns false when there is no worker to wait for.
    EXPECT_FALSE(t.Wait());  // nothing started
    // 0 maps to the lowest level and 2 to above normal, while the out-of-range 7 falls back to
    // normal.
    t.SetPriority(0);
    EXPECT_EQ(t.GetPriority(), Thread::kPriorityLowest);
    t.SetPriority(2);
    EXPECT_EQ(t.GetPriority(), Thread::kPriorityAboveNormal);
    t.SetPriority(7);
    EXPECT_EQ(t.GetPriority(), Thread::kPriorityNormal);
    t.Start();
    // Wait returns true only when it actually joined a worker; the next call returns false.
    EXPECT_TRUE(t.Wait());
    EXPECT_EQ(t.runs, 1);
    EXPECT_EQ(t.machine.load(), &tm.machine());
    EXPECT_EQ(tm.CountLog("worker ran"), 1);
    EXPECT_FALSE(t.Wait());  // already waited for
    // The same object can start again after a completed Wait, and runs counts both workers.
    t.Start();
    EXPECT_TRUE(t.Wait());
    EXPECT_EQ(t.runs, 2);
}

// Out of threads, Start says so instead of throwing, and the object counts no worker running.
TEST(ThreadTest, AThreadTheSystemCannotMakeIsReported) {
    test::TestMachine tm;
    {
        CountingThread t;
        {
            // Thread creation fails only while this guard is in scope.
            test::NoNewThreads none;
            EXPECT_FALSE(t.Start());
        }
        // The failed Start left no worker, so Wait returns false and a single "Thread could not be
        // started" line is logged.
        EXPECT_FALSE(t.Wait());
        EXPECT_EQ(tm.CountLog("Thread could not be started"), 1);
        // Once the guard is gone, the same object starts normally.
        EXPECT_TRUE(t.Start());
        EXPECT_TRUE(t.Wait());
        EXPECT_EQ(t.runs, 1);
    }
    // The destructor found no worker still running, so no "still runs" warning was logged.
    EXPECT_EQ(tm.CountLog("still runs"), 0);
}

// A worker that holds until released; the first one started lingers after the release.
class GatedThread : public Thread {
public:
    // Static, so shared by every GatedThread instance; Reset must run before each scenario so that
    // counts from an earlier one do not leak in.
    static inline std::atomic<int> started{0};
    static inline std::atomic<int> finished{0};
    static inline std::atomic<bool> release{false};
    static void Reset() {
        started = 0;
        finished = 0;
        release = false;
    }
    // Spins until count workers have entered Run, so the test knows they are blocked on release
    // before it goes on.
    static void AwaitStarted(int count) {
        while (started.load() < count)
            std::this_thread::yield();
    }

protected:
    void Run() override {
        const int order = started++;
        while (!release.load())
            std::this_thread::yield();
        // The first worker sleeps 100 ms after release so that it finishes after a second one; a
        // Wait that joined only the latest worker would see finished at 1.
        if (order == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ++finished;
    }
};

TEST(ThreadTest, NoWorkerOutlivesItsObject) {
    test::TestMachine tm;
    {
        // Started twice: Wait covers the first worker as well as the second.
        GatedThread::Reset();
        GatedThread t;
        t.Start();
        GatedThread::AwaitStarted(1);
        // Started again while the first worker still blocks on release.
        t.Start();
        GatedThread::AwaitStarted(2);
        GatedThread::release = true;
        EXPECT_TRUE(t.Wait());
        EXPECT_EQ(GatedThread::finished.load(), 2);
        EXPECT_FALSE(t.Wait());
    }
    EXPECT_EQ(tm.CountLog("still runs"), 0);
    {
        // Destroyed without Wait: the destructor waits and says so.
        GatedThread::Reset();
        auto t = std::make_unique<GatedThread>();
        t->Start();
        GatedThread::AwaitStarted(1);
        GatedThread::release = true;
        // The first worker may still be in its 100 ms sleep here, so the destructor must join it;
        // finished is 1 afterwards.
        t.reset();
        EXPECT_EQ(GatedThread::finished.load(), 1);
    }
    // Exactly one warning, from the second scenario only.
    EXPECT_EQ(tm.CountLog("Thread destroyed while its worker still runs"), 1);
}

// A hook that does nothing; only its address is compared.
void RecordAssert(const char*) {}

TEST(AssertHandlerTest, HooksAreKeptPerMachine) {
    test::TestMachine a;
    // The handler and the two flags are stored in argument order on machine a.
    InitializeAssertHandler(&RecordAssert, true, false);
    SetAssertHandlerLogPath("logs/assert.txt");
    EXPECT_EQ(GetAssertHandlerSettings().handler, &RecordAssert);
    EXPECT_TRUE(GetAssertHandlerSettings().firstFlag);
    EXPECT_FALSE(GetAssertHandlerSettings().secondFlag);
    EXPECT_EQ(GetAssertHandlerSettings().logPath, "logs/assert.txt");
    // Once b exists, the settings read back are b's, with no handler carried over from a.
    test::TestMachine b;
    EXPECT_EQ(GetAssertHandlerSettings().handler, nullptr);
    // A null path clears the stored path to an empty string.
    SetAssertHandlerLogPath(nullptr);
    EXPECT_EQ(GetAssertHandlerSettings().logPath, "");
}

}  // namespace
}  // namespace GAME
