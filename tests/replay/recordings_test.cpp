// Every recording in tests/recordings, replayed against the real kiro: a change of the bytes
// on the wire or of a request fails here with the differing report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "replay_process.h"
#include "support/temp_dir.h"

namespace kiro::test {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> RecordingNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(KIRO_RECORDINGS_DIR)) {
        if (entry.path().extension() == ".jsonl") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Recording : public ::testing::TestWithParam<std::string> {};

TEST_P(Recording, ReplaysAgainstTheTool)
{
    const fs::path recording = fs::path(KIRO_RECORDINGS_DIR) / (GetParam() + ".jsonl");
    const RecordedCommand command = ReadRecordedCommand(recording);
    ASSERT_GE(command.exitCode, 0);

    const TempDir dir;
    const fs::path devices = dir.Path() / "devices";
    fs::create_directory(devices);
    ReplayProcess replay(recording, devices);
    ASSERT_TRUE(replay.Serving()) << replay.Stop().err;

    std::vector<std::string> argv = {KIRO_PROGRAM};
    argv.insert(argv.end(), command.words.begin(), command.words.end());
    ChildOptions options;
    options.env = {{"KIRO_UPDATE_URL", replay.Url()},
                   {"KIRO_EMULATOR_DIR", devices.string()},
                   {"LC_ALL", "C"}};
    // A log save names its file relative to where it ran.
    options.workingDirectory = dir.Path().string();
    const ChildResult tool = RunChild(argv, options);
    const ChildResult replayed = replay.Stop();
    EXPECT_EQ(tool.exitCode, command.exitCode) << tool.err;
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.err, "");
}

INSTANTIATE_TEST_SUITE_P(TestsRecordings, Recording, ::testing::ValuesIn(RecordingNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

}  // namespace kiro::test
