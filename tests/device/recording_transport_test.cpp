#include "device/recording_transport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/scripted_transport.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

constexpr CHidIds MOUSE{0x046d, 0xc52b};

// The "devices" lines of a finished recording, in order.
std::vector<std::string> DevicesLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"devices\"") != std::string::npos) {
            lines.push_back(line.substr(line.find("\"paths\"")));
        }
    }
    return lines;
}

// A recording says which of the device's interfaces are there each time that changes: once
// for whatever one listing changed, never for other devices, never for a listing that
// changed nothing.
TEST(RecordingTransport, WritesOneDevicesLineForEachListingThatChangesThem)
{
    const test::TempDir folder;
    const auto file = folder.Path() / "run.jsonl";
    std::string error;
    std::unique_ptr<CRecordingSink> sink = CRecordingSink::Open(file, {"kiro", "1.0", {}}, error);
    ASSERT_TRUE(sink) << error;
    auto inner = std::make_unique<test::CScriptedTransport>();
    test::CScriptedTransport& listed = *inner;
    CRecordingTransport transport(std::move(inner), *sink, test::KIRO_IDS, {});
    const CHidProbe opens{EProbeStatus::Opened, test::KIRO_IDS};

    listed.Add("/dev/hidraw1", opens, test::KIRO_IDS);
    listed.Add("/dev/hidraw2", opens, test::KIRO_IDS);
    listed.Add("/dev/hidraw3", {EProbeStatus::Opened, MOUSE}, MOUSE);
    transport.EnumeratePaths();  // two came at once
    transport.EnumeratePaths();  // nothing changed
    listed.Remove("/dev/hidraw1");
    listed.Add("/dev/hidraw4", opens, test::KIRO_IDS);
    transport.EnumeratePaths();  // one went while another came
    listed.Remove("/dev/hidraw3");
    transport.EnumeratePaths();  // only another device went
    listed.Remove("/dev/hidraw2");
    listed.Remove("/dev/hidraw4");
    transport.EnumeratePaths();  // all went
    ASSERT_TRUE(sink->Finish(0, error)) << error;

    EXPECT_EQ(DevicesLines(file), (std::vector<std::string>{
                                      R"("paths":["/dev/hidraw1","/dev/hidraw2"]})",
                                      R"("paths":["/dev/hidraw2","/dev/hidraw4"]})",
                                      R"("paths":[]})",
                                  }));
}

}  // namespace
}  // namespace kiro
