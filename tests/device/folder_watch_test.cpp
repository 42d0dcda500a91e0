/*
 * Takes one folder watch through a series of changes and checks its answer after each, then checks
 * when a watch takes up an inotify descriptor. The steps share the folder and the watch's state,
 * so each expected answer depends on the steps before it and their order matters. A missing folder
 * counts as changed at every look, while an existing one must go quiet once its change has been
 * told.
 */
#include "device/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kiro {
namespace {

namespace fs = std::filesystem;

// The text in what is printed when a step fails; changed is the answer expected from the single
// look that follows the change.
struct CStep {
    const char* what;
    std::function<void(const fs::path&)> change;
    bool changed;
};

// Creates a missing file or rewrites an existing one, and only the first adds an entry. The stream
// is a temporary, so the file is closed before the watch looks.
void Touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

// Each step changes the folder (or not) and then looks once; a look after a change must say
// so at once, and the look after that must not, whatever happened to the folder itself.
TEST(FolderWatch, SaysChangedExactlyWhenEntriesComeOrGo)
{
    const test::TempDir root;
    // Not created here, so that the first two steps meet a missing folder.
    const fs::path folder = root.Path() / "devices";
    const std::vector<CStep> steps = {
        {"missing folder", [](const fs::path&) {}, true},
        {"still missing", [](const fs::path&) {}, true},
        {"folder made", [](const fs::path& f) { fs::create_directory(f); }, true},
        {"nothing", [](const fs::path&) {}, false},
        {"entry added", [](const fs::path& f) { Touch(f / "a.sock"); }, true},
        {"nothing again", [](const fs::path&) {}, false},
        {"entry written", [](const fs::path& f) { Touch(f / "a.sock"); }, false},
        {"entry renamed", [](const fs::path& f) { fs::rename(f / "a.sock", f / "b.sock"); }, true},
        {"entry removed", [](const fs::path& f) { fs::remove(f / "b.sock"); }, true},
        {"entry in a subfolder", [](const fs::path& f) { fs::create_directory(f / "sub"); }, true},
        {"inside the subfolder", [](const fs::path& f) { Touch(f / "sub" / "c.sock"); }, false},
        {"folder removed", [](const fs::path& f) { fs::remove_all(f); }, true},
        {"folder made again", [](const fs::path& f) { fs::create_directory(f); }, true},
        {"new folder quiet", [](const fs::path&) {}, false},
        {"entry in the new folder", [](const fs::path& f) { Touch(f / "d.sock"); }, true},
        {"folder moved away", [&root](const fs::path& f) { fs::rename(f, root.Path() / "old"); },
         true},
        {"the moved folder is no longer watched",
         [&root](const fs::path&) { Touch(root.Path() / "old" / "e.sock"); }, true},
        {"another folder put in its place", [](const fs::path& f) { fs::create_directory(f); },
         true},
        {"its entry", [](const fs::path& f) { Touch(f / "f.sock"); }, true},
        {"quiet at last", [](const fs::path&) {}, false},
    };
    CFolderWatch watch(folder.string());
    for (const CStep& step : steps) {
        step.change(folder);
        EXPECT_EQ(watch.Changed(), step.changed) << step.what;
    }
}

// Counts this process's inotify descriptors by where their links in /proc/self/fd point. A link
// that can't be read gives an empty path and counts as 0 instead of throwing.
int OpenWatches()
{
    int count = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        count += fs::read_symlink(fd.path(), error) == "anon_inode:inotify" ? 1 : 0;
    }
    return count;
}

// A command lists once and exits; closing a watch can hold that exit for milliseconds.
TEST(FolderWatch, ALookOnceMakesNoWatch)
{
    const test::TempDir folder;
    // Compared as a difference, since the process may already hold other watches.
    const int before = OpenWatches();
    CFolderWatch watch(folder.Path().string());
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(OpenWatches(), before);
    // The second look sets up the watch and still says changed; only the third look can be quiet.
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(OpenWatches(), before + 1);
    EXPECT_FALSE(watch.Changed());
}

}  // namespace
}  // namespace kiro
