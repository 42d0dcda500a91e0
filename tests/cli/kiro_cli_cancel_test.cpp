// Ctrl-C during an update: what stays on the device and how the tool ends.
#include <atomic>
#include <thread>

#include "kiro_cli_fixture.h"
#include "package_builder.h"
#include "update/package_reply.h"

namespace kiro::cli_test {
namespace {

TEST_F(KiroCli, CtrlCDuringTheDownloadWritesNothing)
{
    m_service.SetFault(emu::FaultMode::SlowBody);
    ChildOptions options;
    options.interruptWhen = {[](const std::string& err) { return Contains(err, "Download "); }};
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_TRUE(Contains(result.err, "Operation aborted")) << result.err;
    EXPECT_FALSE(Contains(result.err, "Failed to write")) << result.err;
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    EXPECT_EQ(Device().UpdateEndCount(), 0);
}

// An update against a service that sends the head and one chunk, then nothing for ten
// minutes.
class StalledDownload : public KiroCli {
protected:
    void SetUp() override
    {
        KiroCli::SetUp();
        ASSERT_TRUE(m_stalled.Start(0));
        m_stalled.SetFault(emu::FaultMode::SlowBody);
        m_options.env["KIRO_UPDATE_URL"] = m_stalled.BaseUrl();
        m_options.timeout = std::chrono::seconds(20);
    }
    void TearDown() override { m_stalled.Stop(); }

    emu::ServiceEmulator m_stalled{StallingService()};
    ChildOptions m_options;
};

// The read waiting for bytes ends with the cancel: the download's cancelled path, never the
// network failure that the stall limit would give a minute later.
TEST_F(StalledDownload, CtrlCOnceEndsItAsCancelled)
{
    m_options.interruptWhen = {[](const std::string& err) { return Contains(err, "Download "); }};
    const auto start = std::chrono::steady_clock::now();
    const ChildResult result = Kiro({"--yes", "update", "system"}, m_options);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_TRUE(Contains(result.err, "Operation aborted")) << result.err;
    EXPECT_FALSE(Contains(result.err, "Error: Connect server")) << result.err;
    EXPECT_FALSE(Contains(result.err, "Failed to download")) << result.err;
    // Far below the stall limit; the margin is for a loaded machine, not a speed figure.
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(Device().DataReportsReceived(), 0);
}

// A second Ctrl-C ends the tool at once, whatever the first one is waiting for.
TEST_F(StalledDownload, CtrlCTwiceEndsItAtOnce)
{
    m_options.interruptWhen = {
        [](const std::string& err) { return Contains(err, "Download "); },
        [](const std::string& err) { return Contains(err, "Ctrl-C again"); },
    };
    const ChildResult result = Kiro({"--yes", "update", "system"}, m_options);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(Device().DataReportsReceived(), 0);
}

TEST_F(KiroCli, CtrlCDuringTheWriteKeepsTheBlocksWrittenAndEndsAsCancelled)
{
    emu::DeviceFaults slow;
    slow.reportDelay = std::chrono::microseconds(300);
    Device().SetFaults(slow);
    ChildOptions options;
    options.interruptWhen = {[](const std::string& err) { return Contains(err, "Write  10%"); }};
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    // The first blocks stay written; the identity block near the end of the image was not
    // reached, so the device still reports its old version.
    EXPECT_GT(Device().DataReportsReceived(), 0);
    EXPECT_EQ(Json(Kiro({"--json", "info"}))["system_version"], "2.05");
    // The form's order: text 6, the write's own failure text, then text 14.
    const std::size_t aborted = result.err.find("Operation aborted");
    const std::size_t hid = result.err.find("Error: HID write");
    const std::size_t failed = result.err.find("Failed to write");
    ASSERT_NE(aborted, std::string::npos) << result.err;
    ASSERT_NE(hid, std::string::npos) << result.err;
    ASSERT_NE(failed, std::string::npos) << result.err;
    EXPECT_LT(aborted, hid);
    EXPECT_LT(hid, failed);
    // Last, what the device holds now and what to do about it.
    const std::size_t incomplete =
        result.err.find("The system data on the device is incomplete; run the update again.");
    ASSERT_NE(incomplete, std::string::npos) << result.err;
    EXPECT_LT(failed, incomplete);
    EXPECT_EQ(Device().UpdateEndCount(), 0);
}

// Two thousand entries that give no block would take over six minutes of fixed waits; the
// cancel must land between entries and cut the wait it falls in short.
TEST_F(KiroCli, CtrlCEndsAPackageOfEntriesThatGiveNoBlock)
{
    const std::optional<std::string> package = emu::BuildBareHeadPackage(2000);
    ASSERT_TRUE(package.has_value());
    m_service.SetRawReply(
        3, test::PackageReply(static_cast<std::uint32_t>(package->size()), *package));
    std::chrono::steady_clock::time_point interrupted;
    ChildOptions options;
    options.interruptWhen = {[&interrupted](const std::string& err) {
        if (!Contains(err, "Overwriting data.")) {
            return false;
        }
        interrupted = std::chrono::steady_clock::now();
        return true;
    }};
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);
    const auto took = std::chrono::steady_clock::now() - interrupted;

    EXPECT_EQ(result.exitCode, 130) << result.err;
    const std::size_t aborted = result.err.find("Operation aborted");
    const std::size_t failed = result.err.find("Failed to write");
    ASSERT_NE(aborted, std::string::npos) << result.err;
    ASSERT_NE(failed, std::string::npos) << result.err;
    EXPECT_LT(aborted, failed);
    // Generous for a loaded machine; the fault it guards against takes minutes.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    EXPECT_EQ(Device().UpdateEndCount(), 0);
}

}  // namespace
}  // namespace kiro::cli_test

namespace kiro::cli_test {
namespace {

// A service that holds one kind of request unanswered: a Ctrl-C while the tool waits on it
// ends the run as cancelled, at once, in plain text and as the JSON error object.
TEST_F(KiroCli, CtrlCWhileARequestWaitsEndsTheRunAsCancelled)
{
    struct Case {
        int heldMd;
        Args args;
    };
    const std::vector<Case> cases = {
        {14, {"areas"}},
        {1, {"check"}},
        {14, {"--json", "areas"}},
        {1, {"--json", "--yes", "update", "system"}},
    };
    for (const Case& c : cases) {
        emu::ServiceEmulator held{SmallPackages()};
        ASSERT_TRUE(held.Start(0));
        held.HoldRequests(c.heldMd);
        ChildOptions options;
        options.env["KIRO_UPDATE_URL"] = held.BaseUrl();
        options.timeout = std::chrono::seconds(30);
        // Standard error shows nothing while it waits, so the signal goes once the request is in.
        options.interruptWhen = {[&held](const std::string&) { return held.HeldCount() > 0; }};
        const auto start = std::chrono::steady_clock::now();
        const ChildResult result = Kiro(c.args, options);
        const auto took = std::chrono::steady_clock::now() - start;
        const std::string name = c.args.back();

        EXPECT_EQ(result.exitCode, 130) << name << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, "Operation aborted")) << name << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, "Nothing was changed.")) << name << "\n" << result.err;
        EXPECT_FALSE(Contains(result.err, "Error: Connect server")) << name << "\n" << result.err;
        // Far below the stall limit of a minute; the margin is for a loaded machine.
        EXPECT_LT(took, std::chrono::seconds(15)) << name;
        if (c.args.front() == "--json") {
            const nlohmann::json object = nlohmann::json::parse(result.out, nullptr, false);
            ASSERT_FALSE(object.is_discarded()) << result.out;
            EXPECT_EQ(object["error"]["exit"], 130) << result.out;
        }
        held.Stop();
    }
    EXPECT_EQ(Device().DataReportsReceived(), 0);
}

}  // namespace
}  // namespace kiro::cli_test

namespace kiro::cli_test {
namespace {

// The question waits for a line; a Ctrl-C must not wait for one too.
TEST_F(KiroCli, CtrlCAtTheQuestionWritesNothing)
{
    ChildOptions options;
    options.terminal = true;
    options.interruptWhen = {[](const std::string& err) { return Contains(err, "[y/N]"); }};
    const ChildResult result = Kiro({"update", "system"}, options);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_TRUE(Contains(result.err, "Nothing was changed.")) << result.err;
    EXPECT_EQ(Device().DataReportsReceived(), 0);
}

}  // namespace
}  // namespace kiro::cli_test

namespace kiro::cli_test {
namespace {

// A device that takes seconds for each report: a Ctrl-C during a plain read, which polls
// no flag, still ends the run at once as cancelled, in plain text and as the JSON error
// object, never with the read's own outcome some seconds later.
TEST_F(KiroCli, CtrlCDuringADeviceReadEndsTheRunAsCancelled)
{
    emu::DeviceFaults slow;
    slow.reportDelay = std::chrono::seconds(4);  // below the tool's wait for a report
    Device().SetFaults(slow);
    const std::vector<Args> cases = {{"info"}, {"--json", "info"}, {"favorites"}};
    for (const Args& args : cases) {
        Device().ResetCounters();
        std::chrono::steady_clock::time_point interrupted;
        ChildOptions options;
        options.timeout = std::chrono::seconds(60);
        options.interruptWhen = {[this, &interrupted](const std::string&) {
            if (Device().Commands().empty()) {
                return false;
            }
            interrupted = std::chrono::steady_clock::now();
            return true;
        }};
        const ChildResult result = Kiro(args, options);
        const auto took = std::chrono::steady_clock::now() - interrupted;
        const std::string name = args.front();

        EXPECT_EQ(result.exitCode, 130) << name << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, "Operation aborted")) << name << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, "Nothing was changed.")) << name << "\n" << result.err;
        EXPECT_FALSE(Contains(result.err, "Cancelling")) << name << "\n" << result.err;
        // The report being waited for alone takes longer; the margin is for a loaded machine.
        EXPECT_LT(took, std::chrono::seconds(3)) << name;
        if (args.front() == "--json") {
            const nlohmann::json object = nlohmann::json::parse(result.out, nullptr, false);
            ASSERT_FALSE(object.is_discarded()) << result.out;
            EXPECT_EQ(object["error"]["exit"], 130) << result.out;
        } else {
            EXPECT_EQ(result.out, "") << name;
        }
    }
}

}  // namespace
}  // namespace kiro::cli_test

namespace kiro::cli_test {
namespace {

// Once the last block is on its way no cancel can land: a Ctrl-C then is let go, and the
// update that completes says so, never "Cancelling" first.
TEST_F(KiroCli, CtrlCAfterTheLastBlockLetsTheUpdateComplete)
{
    // A first device counts the blocks of the whole write.
    std::atomic<int> blocks{0};
    Device().SetWriteListener([&blocks](std::uint32_t, const emu::Block&) { ++blocks; });
    ASSERT_EQ(Kiro({"--yes", "update", "system"}).exitCode, 0);
    const int total = blocks.load();
    ASSERT_GT(total, 1);

    // A fresh one holds the last block's acknowledgement a second, the signal going meanwhile.
    DetachAll();
    emu::EmulatedDevice& device = Attach(emu::DeviceProfile{});
    std::atomic<int> accepted{0};
    device.SetWriteListener([&accepted, total](std::uint32_t, const emu::Block&) {
        if (++accepted == total) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    bool interrupted = false;
    ChildOptions options;
    options.interruptWhen = {[&accepted, &interrupted, total](const std::string&) {
        interrupted = accepted.load() >= total;
        return interrupted;
    }};
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);

    ASSERT_TRUE(interrupted) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(Contains(result.err, "Cancelling")) << result.err;
    EXPECT_FALSE(Contains(result.err, "Operation aborted")) << result.err;
    EXPECT_TRUE(Contains(result.err, "Complete")) << result.err;
    EXPECT_EQ(device.UpdateEndCount(), 1);
}

}  // namespace
}  // namespace kiro::cli_test
