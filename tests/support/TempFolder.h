#pragma once
// A folder of a test's own under the system's temporary one (a private game root, saves), empty
// when made and removed with all it holds when the object goes.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace GAME::test {

class TempFolder {
public:
    // The name starts with the prefix; the process and a count keep it apart from any other.
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return mRoot; }
    std::string Root() const { return mRoot.string(); }
    // Copies the sample data's folders ("Levels/Sample", "Records", ...) in. The level's
    // navigation cache stays behind: loading it writes a fresh one here, not in the source tree.
    void CopySample(std::initializer_list<const char*> folders) const;
    // Writes a file below the folder, making the folders it lies in.
    void Write(const std::filesystem::path& name, std::string_view text) const;

private:
    std::filesystem::path mRoot;
};

}  // namespace GAME::test
