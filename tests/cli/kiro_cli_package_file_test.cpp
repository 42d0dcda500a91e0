// The downloaded package lives in an unnamed file in the user's cache folder: nothing is left
// there however an update ends.
#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

struct EndCase {
    const char* name;
    emu::FaultMode fault;
    bool interrupt;          // Ctrl-C once the download has started
    bool kill;               // SIGKILL while the download stalls
    std::vector<int> codes;  // exit codes that fit the case
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackageFileTest : public KiroCli, public testing::WithParamInterface<EndCase> {
protected:
    fs::path Cache() const { return m_dir.Path() / "cache"; }
};

TEST_P(PackageFileTest, LeavesNothingInTheCacheFolder)
{
    const EndCase& c = GetParam();
    emu::ServiceEmulator service(c.kill || c.interrupt ? StallingService() : SmallPackages());
    ASSERT_TRUE(service.Start(0));
    service.SetFault(c.fault);
    fs::create_directories(Cache());

    ChildOptions options;
    options.env["KIRO_UPDATE_URL"] = service.BaseUrl();
    options.env["XDG_CACHE_HOME"] = Cache().string();
    if (c.interrupt) {
        options.interruptWhen = {[](const std::string& err) { return Contains(err, "Download "); }};
    }
    options.timeout = std::chrono::seconds(c.kill ? 2 : 30);
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);

    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), result.exitCode), c.codes.end())
        << result.exitCode << "\n"
        << result.err;
    ASSERT_TRUE(fs::is_directory(Cache() / "kiro")) << "the package folder is the cache's";
    EXPECT_TRUE(fs::is_empty(Cache() / "kiro"));
    service.Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PackageFileTest,
    testing::Values(EndCase{"Success", emu::FaultMode::None, false, false, {0}},
                    EndCase{"DownloadFails", emu::FaultMode::BodyShortByOne, false, false, {1}},
                    EndCase{"CtrlC", emu::FaultMode::SlowBody, true, false, {130}},
                    EndCase{"Killed", emu::FaultMode::SlowBody, false, true, {128 + SIGKILL}}),
    [](const testing::TestParamInfo<EndCase>& param) { return param.param.name; });

}  // namespace
}  // namespace kiro::cli_test
