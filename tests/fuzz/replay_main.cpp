// Replays a fuzz target's corpus without libFuzzer: every file named, and every file in every
// folder named, is one input. A fault aborts the program, so the CTest case fails.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// A path that is no folder comes back as a list of one. A folder gives its regular files only,
// without going into subfolders.
std::vector<fs::path> Inputs(const fs::path& path)
{
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        // Directory iteration has no set order; sorting makes each replay run the inputs in the
        // same sequence.
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv)
{
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        // A missing path ends the run with 2, even when earlier arguments have already been
        // replayed.
        if (!fs::exists(argv[i])) {
            std::fprintf(stderr, "%s: no such corpus\n", argv[i]);
            return 2;
        }
        for (const fs::path& file : Inputs(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            // The name goes out before the target runs, so after an abort the last name on stderr
            // is the input that caused it.
            std::fprintf(stderr, "%s\n", file.filename().c_str());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    // An empty folder would otherwise count as a pass although nothing had been run.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs\n");
        return 2;
    }
    std::fprintf(stderr, "%zu inputs replayed\n", replayed);
    return 0;
}
