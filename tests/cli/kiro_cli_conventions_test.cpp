// What users expect of a command-line tool: version, usage, mistyped commands, exit codes,
// choosing a device, saying what an update will do.
#include <sys/stat.h>
#include <unistd.h>

#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

// Runs kiro as a child process and compares its exit code and output with what the emulated
// service and devices recorded. The fixture gives every test a new service and one attached
// device, so an empty request log or a data-report count of zero proves that a command stopped
// before it reached them. The exit codes checked are 2 for a usage error, 3 when no single device
// can be used, and 1 for a declined or refused action.
TEST_F(KiroCli, VersionUsageAndUnknownCommands)
{
    const ChildResult version = Kiro({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kiro 1.3.0.2\n");

    // Options alone are not a command: a run that names none gets the usage text on standard error
    // and exit code 2, even with --json.
    for (const Args& args : std::vector<Args>{{}, {"--json"}, {"--lang", "ja"}}) {
        const ChildResult bare = Kiro(args);
        EXPECT_EQ(bare.exitCode, 2);
        EXPECT_TRUE(Contains(bare.err, "Usage:")) << bare.err;
        EXPECT_TRUE(Contains(bare.err, "Commands:")) << bare.err;
    }

    struct Case {
        std::string typed;
        std::string says;
    };
    // The near misses cover a spelling variant, swapped letters and a bare prefix. A word close to
    // no command gets the pointer to --help instead of a suggestion.
    const std::vector<Case> cases = {
        {"favourites", "unknown command 'favourites'; did you mean 'favorites'?"},
        {"devcies", "did you mean 'devices'?"},
        {"up", "did you mean 'update'?"},
        {"frobnicate", "unknown command 'frobnicate': 'kiro --help' lists the commands."},
    };
    for (const Case& c : cases) {
        // The valid options on both sides of the word must not hide it: the message still has to
        // be about the command.
        const ChildResult result = Kiro({"--lang", "en", c.typed, "--yes"});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(Contains(result.err, c.says)) << result.err;
    }
    // Under --json a usage error is an error object on standard output too.
    for (const Args& args : std::vector<Args>{{"--json", "favourites"},
                                              {"info", "--json", "--lang", "9"},
                                              {"--json", "update", "course", "#1", "extra"}}) {
        const ChildResult result = Kiro(args);
        EXPECT_EQ(result.exitCode, 2);
        // Json() throws when standard output is not JSON, so plain text there fails the test as
        // well.
        const nlohmann::json object = Json(result);
        EXPECT_EQ(object["error"]["exit"], 2) << result.out;
        // Fatal, because the next line reads messages[0], and indexing a const json array past its
        // end is undefined.
        ASSERT_EQ(object["error"]["messages"].size(), 1u) << result.out;
        EXPECT_TRUE(Contains(result.err, object["error"]["messages"][0])) << result.err;
    }
    // Covers all the runs above: usage errors are found before the service is asked or data is
    // sent to the device.
    EXPECT_TRUE(m_service.RequestLog().empty());
    EXPECT_EQ(Device().DataReportsReceived(), 0);
}

TEST_F(KiroCli, DevicesExitsThreeWhenItFindsNone)
{
    // The device that SetUp attached is enough for exit code 0. Once it is detached the listing
    // still goes to standard output, and only the exit code reports the failure.
    EXPECT_EQ(Kiro({"devices"}).exitCode, 0);
    DetachAll();
    const ChildResult none = Kiro({"devices"});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_TRUE(Contains(none.out, "0 devices")) << none.out;
}

TEST_F(KiroCli, DevicePicksOneOfSeveral)
{
    // Model and date differ from the default profile, so the output shows which of the two devices
    // answered.
    emu::DeviceProfile other;
    other.model = "EX0";
    other.courseDataDate = "180101";
    Attach(other, "b");
    const nlohmann::json listed = Json(Kiro({"--json", "devices"}));
    ASSERT_EQ(listed["count"], 2);
    // Taken to be b.sock, the device attached second; the model check below fails if the listing
    // has another order.
    const std::string second = listed["paths"][1];

    // With two devices and no --device, kiro refuses instead of picking one, and names the option
    // that settles it.
    const ChildResult several = Kiro({"info"});
    EXPECT_EQ(several.exitCode, 3);
    EXPECT_TRUE(Contains(several.err, "--device PATH")) << several.err;

    const ChildResult picked = Kiro({"--json", "info", "--device", second});
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    EXPECT_EQ(Json(picked)["model"], "EX0");
    EXPECT_EQ(Json(picked)["path"], second);

    // An update goes to the chosen device only.
    const ChildResult update = Kiro({"--yes", "--device", second, "update", "course"});
    ASSERT_EQ(update.exitCode, 0) << update.err;
    // m_devices is in order of attachment: 0 is the device from SetUp, 1 is the one added here.
    EXPECT_EQ(m_devices[0]->DataReportsReceived(), 0);
    EXPECT_GT(m_devices[1]->DataReportsReceived(), 0);

    // No device was ever attached under this name, but the folder exists, so only the socket is
    // missing.
    const std::string gone = (m_dir.Path() / "devices" / "z.sock").string();
    const ChildResult missing = Kiro({"--device", gone, "info"});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(Contains(missing.err, "No device is connected at " + gone)) << missing.err;
}

TEST_F(KiroCli, TheCoursePlanShowsAreaDateAndPackageSizeBeforeAsking)
{
    // Code and name are read from the service's own list, so the test does not depend on
    // particular areas.
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}))["areas"];
    const std::string code = areas[1]["code"];
    const std::string name = areas[1]["name"];
    ChildOptions options;
    // The question needs a terminal; the input is the user's answer to it, here a refusal.
    options.terminal = true;
    options.input = "n\n";
    const ChildResult declined = Kiro({"update", "course", code}, options);
    EXPECT_EQ(declined.exitCode, 1) << declined.err;
    const std::string& err = declined.err;
    EXPECT_TRUE(Contains(err, "Golf course information update (STD)")) << err;
    EXPECT_TRUE(Contains(err, "area:              " + code + " " + name)) << err;
    EXPECT_TRUE(Contains(err, "course-data date:  170401")) << err;
    EXPECT_TRUE(Contains(err, "package size:      ")) << err;
    EXPECT_LT(err.find("package size:"), err.find("Update? [y/N]"));
    EXPECT_TRUE(Contains(err, "Nothing was changed.")) << err;
    // Checked twice: no data arrived, and a new run of info still reads the old date from the
    // device.
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    EXPECT_EQ(CourseDate(), "170401");

    // The size shown is the package's, as the service framed it.
    const std::size_t at = err.find("package size:") + std::string("package size:").size();
    // Cuts out the number between the padding and " bytes". For "package size:      5000 bytes" at
    // position 0, at is 13, the first non-space is 19 and " bytes" starts at 23, which leaves the
    // four characters "5000".
    const std::string size = err.substr(err.find_first_not_of(' ', at),
                                        err.find(" bytes", at) - err.find_first_not_of(' ', at));
    // std::stoul stops at the first character that is not a digit, so a size printed as "262,144"
    // would read as 262 and fail here.
    EXPECT_GT(std::stoul(size), 1000u) << size;
}

TEST_F(KiroCli, AnEmptyPackageMeansCurrentAndWritesNothing)
{
    m_service.SetNewestCourseDate("170401");  // what the device has
    // The notice goes to standard error in both modes; --json adds the object with written set to
    // false on standard output.
    for (const bool json : {false, true}) {
        Args args = {"--yes", "update", "course", "#0"};
        if (json) {
            args.push_back("--json");
        }
        const ChildResult result = Kiro(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(
            Contains(result.err, "The data on the device is already current; nothing was written."))
            << result.err;
        EXPECT_FALSE(Contains(result.err, "Update? [y/N]")) << result.err;
        if (json) {
            EXPECT_EQ(Json(result)["written"], false);
        }
    }
    // One md=4 request for each of the two runs: kiro has to ask for the package to learn that it
    // is empty.
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=4"), 2);
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    // Nor is an update opened and closed without data: the device must not see the end of one.
    EXPECT_EQ(Device().UpdateEndCount(), 0);
}

TEST_F(KiroCli, TheSystemPlanSaysWhenTheDeviceHasTheNewestAndStillUpdates)
{
    struct Case {
        std::string newest;
        std::string shows;
    };
    // The line break at the end of each text matters: it proves that 2.10 is shown without the
    // "already the newest" note.
    const std::vector<Case> cases = {
        {"2.05", "latest system version:  2.05 (already the newest)\n"},
        {"2.10", "latest system version:  2.10\n"},
    };
    for (const Case& c : cases) {
        m_service.SetNewestSystemVersion(c.newest);
        const ChildResult result = Kiro({"--yes", "update", "system"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Holds in the second pass too, so the update in the first must not change the version
        // that the device reports.
        EXPECT_TRUE(Contains(result.err, "  system version:         2.05\n")) << result.err;
        EXPECT_TRUE(Contains(result.err, c.shows)) << result.err;
        EXPECT_TRUE(Contains(result.err, "Complete")) << result.err;
    }
    // One request for each pass, so the package is fetched even when the versions are equal.
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=3"), 2);
}

TEST_F(KiroCli, LogSaveRefusesAnUnwritableFolderBeforeReadingTheDevice)
{
    std::vector<fs::path> folders = {"/proc"};  // not even root makes files there
    // Root is not bound by permission bits and could write into the locked folder, so that case is
    // added for other users only.
    if (geteuid() != 0) {
        const fs::path locked = m_dir.Path() / "locked";
        fs::create_directory(locked);
        // Read and enter but no write: the folder can be opened, yet no file can be created in it.
        chmod(locked.c_str(), 0555);
        folders.push_back(locked);
    }
    for (const fs::path& folder : folders) {
        const ChildResult result = Kiro({"log", "save", (folder / "round.kvt").string()});
        EXPECT_EQ(result.exitCode, 1) << folder;
        EXPECT_TRUE(Contains(result.err, "Cannot write into folder " + folder.string()))
            << result.err;
        EXPECT_TRUE(Contains(result.err, "the device was not read")) << result.err;
        // The refusal must not leave an empty or partial file under the requested name.
        EXPECT_FALSE(fs::exists(folder / "round.kvt"));
    }
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    // The probe leaves nothing behind in a folder that takes the file.
    EXPECT_EQ(Kiro({"log", "save", (m_dir.Path() / "ok.kvt").string()}).exitCode, 0);
    // Looks at the folder that received ok.kvt itself, not at its subfolders, for leftover names
    // that start with .kiro.
    for (const auto& entry : fs::directory_iterator(m_dir.Path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".kiro")) << entry.path();
    }
}

}  // namespace
}  // namespace kiro::cli_test
