/*
 * Creates a per-test folder under the system temporary directory, fills it with copied sample
 * folders or written text files, and removes it along with its contents on destruction.
 */
#include "support/TempFolder.h"

#include <unistd.h>

#include <fstream>

#include "support/TestMachine.h"

namespace GAME::test {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
    // The static count sets apart folders made with the same prefix in one process, for example
    // `Saves_1234_0` and then `Saves_1234_1`.
    static int counter = 0;
    mRoot = fs::temp_directory_path() / (std::string(prefix) + "_" + std::to_string(::getpid()) +
                                         "_" + std::to_string(counter++));
    // This clears anything left behind by an earlier process that had the same id.
    fs::remove_all(mRoot);
    fs::create_directories(mRoot);
}

TempFolder::~TempFolder() {
    // The error_code overload reports failures without throwing from the destructor.
    std::error_code ec;
    fs::remove_all(mRoot, ec);
}

void TempFolder::CopySample(std::initializer_list<const char*> folders) const {
    const fs::path sample = TestMachine::SampleDataDir();
    for (const char* folder : folders) {
        fs::create_directories((mRoot / folder).parent_path());
        fs::copy(sample / folder, mRoot / folder, fs::copy_options::recursive);
    }
    fs::remove(mRoot / "Levels/Sample/Sample.navcache");
}

void TempFolder::Write(const fs::path& name, std::string_view text) const {
    fs::create_directories((mRoot / name).parent_path());
    // Binary mode writes the text byte for byte, with no line-ending translation.
    std::ofstream(mRoot / name, std::ios::binary) << text;
}

}  // namespace GAME::test
