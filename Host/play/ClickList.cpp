/*
 * Reads and writes click lists: text files holding one recorded click per line as frame, target
 * object id, region name, then x, y and z. ReadClickList parses a whole file into HostClick
 * values. It stops at the first bad line, naming the file and line, and leaves the output empty.
 * FormatClick writes one click in the same layout. ClickRecorder writes a header and formatted
 * clicks through mOut and replaces the file only on Commit.
 */
#include "Host/play/ClickList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

namespace GAME {

namespace {

// Accepts only a non-empty word that from_chars consumes completely, so "12x", an empty word and
// out-of-range values all fail.
template <class T>
bool ParseWhole(const std::string& word, T& value) {
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    return error == std::errc() && end == last && !word.empty();
}

// Infinity and NaN parse as floats but are refused here.
bool ParseFinite(const std::string& word, float& value) {
    return ParseWhole(word, value) && std::isfinite(value);
}

constexpr const char* kBlanks = " \t\r";

// What is wrong with one line, empty when it reads as a click.
std::string ParseLine(const std::string& text, int previousFrame, HostClick& click) {
    // A region's name may hold blanks: it is all that lies between the target and the point.
    std::vector<std::string> fields;
    std::vector<std::size_t> starts;
    // Splits on blanks and keeps each field's start offset, so the region can be cut back out of
    // the original text with its inner blanks.
    for (std::size_t at = text.find_first_not_of(kBlanks); at != std::string::npos;) {
        const std::size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        starts.push_back(at);
        fields.push_back(text.substr(at, end - at));
        at = text.find_first_not_of(kBlanks, end);
    }
    // With more than six fields, the region runs from field 2 to the last non-blank before the
    // third-last field. For example, "10 42 Old Mill 1 2 3" has seven fields and the region "Old
    // Mill"; erasing the middle fields leaves six.
    if (fields.size() > 6) {
        const std::size_t nameEnd = text.find_last_not_of(kBlanks, starts[fields.size() - 3] - 1);
        fields[2] = text.substr(starts[2], nameEnd + 1 - starts[2]);
        fields.erase(fields.begin() + 3, fields.end() - 3);
    }
    if (fields.size() != 6)
        return "expected 6 fields (frame target region x y z), found " +
               std::to_string(fields.size());
    if (!ParseWhole(fields[0], click.frame) || click.frame < 0)
        return "frame is not a whole number of at least 0: " + fields[0];
    // Frames may repeat but must not go backwards.
    if (click.frame < previousFrame)
        return "frame " + fields[0] + " comes before the previous click's frame " +
               std::to_string(previousFrame);
    if (!ParseWhole(fields[1], click.target))
        return "target is not an object id: " + fields[1];
    click.region = fields[2];
    const char* axes[] = {"x", "y", "z"};
    float* coordinates[] = {&click.point.x, &click.point.y, &click.point.z};
    for (int i = 0; i < 3; ++i)
        if (!ParseFinite(fields[3 + i], *coordinates[i]))
            return std::string(axes[i]) + " is not a finite number: " + fields[3 + i];
    return {};
}

}  // namespace

// The output is cleared on entry and on every failure, so a false return never leaves a partial
// list.
bool ReadClickList(const std::filesystem::path& file, std::vector<HostClick>& clicks,
                   std::string& error) {
    clicks.clear();
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    int lineNumber = 0;
    int previousFrame = 0;
    for (std::string text; std::getline(in, text);) {
        ++lineNumber;
        // Blank lines and lines whose first non-blank is '#' (such as the recorder's header) are
        // skipped but still counted for line numbers.
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#')
            continue;
        HostClick click;
        const std::string problem = ParseLine(text, previousFrame, click);
        if (!problem.empty()) {
            error = file.string() + ":" + std::to_string(lineNumber) + ": " + problem;
            clicks.clear();
            return false;
        }
        // The file line, counted from 1, so later messages can point back to it.
        click.line = lineNumber;
        previousFrame = click.frame;
        clicks.push_back(std::move(click));
    }
    // bad() tells a read error apart from the normal end of file that stops getline.
    if (in.bad()) {
        error = file.string() + ": read failed after line " + std::to_string(lineNumber);
        clicks.clear();
        return false;
    }
    return true;
}

std::string FormatClick(const HostClick& click) {
    // The region goes in whole: a fixed line cut a long name, and "%s" one with a NUL in it,
    // so the list no longer read back as recorded.
    std::string line = std::to_string(click.frame) + " " + std::to_string(click.target) + " ";
    line += click.region;
    for (const float axis : {click.point.x, click.point.y, click.point.z}) {
        char number[32];
        // %.9g gives nine significant digits, enough for a float to read back as the same value.
        std::snprintf(number, sizeof number, " %.9g", static_cast<double>(axis));
        line += number;
    }
    return line;
}

ClickRecorder::ClickRecorder(std::filesystem::path file) : mFile(std::move(file)) {}

// Never committed: the writer drops its temporary and the list on disk stays as it was.
ClickRecorder::~ClickRecorder() = default;

// A second Open while already open is refused and reported as unwritable.
bool ClickRecorder::Open(std::string& error) {
    if (mOpen || !mOut.OpenFile(mFile)) {
        error = mFile.string() + ": cannot be written";
        return false;
    }
    mOpen = true;
    // The header starts with '#', so ReadClickList skips it.
    static constexpr std::string_view kHeader = "# gamehost clicks: frame target region x y z\n";
    mOut.WriteBytes(kHeader.data(), kHeader.size());
    return true;
}

void ClickRecorder::Add(const HostClick& click) {
    // Clicks added before Open or after Commit are dropped.
    if (!mOpen)
        return;
    const std::string line = FormatClick(click) + "\n";
    mOut.WriteBytes(line.data(), line.size());
}

bool ClickRecorder::Commit(std::string& error) {
    if (!mOpen) {
        error = mFile.string() + ": was never opened";
        return false;
    }
    // Cleared before committing, so even a failed commit ends the recording and later calls to Add
    // are ignored.
    mOpen = false;
    if (!mOut.Commit()) {
        error = mFile.string() + ": could not be written";
        return false;
    }
    return true;
}

}  // namespace GAME
