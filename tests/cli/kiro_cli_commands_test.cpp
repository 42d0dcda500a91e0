// The commands that show what the device or the service holds, their texts and exit codes.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "kiro_cli_fixture.h"
#include "shell/text_table.h"

namespace kiro::cli_test {
namespace {

// One run per command against the fixture's device and service. Each case looks for a short piece
// of standard output, so a command that exits with 0 but prints nothing useful still fails.
TEST_F(KiroCli, EveryListingCommandSucceedsInPlainText)
{
    const fs::path log = m_dir.Path() / "round.kvt";
    struct Case {
        Args args;
        std::string shows;
    };
    const std::vector<Case> cases = {
        {{"devices"}, "1 device"},
        {{"info"}, "course-data date:  170401"},
        {{"check"}, "latest system version:  2.10"},
        {{"areas"}, "#0  "},
        {{"favorites"}, "GCID"},
        {{"catalog"}, "Level 1"},
        {{"log", "save", log.string()}, log.string()},
    };
    for (const Case& c : cases) {
        const ChildResult result = Kiro(c.args);
        EXPECT_EQ(result.exitCode, 0) << c.args[0] << ": " << result.err;
        EXPECT_TRUE(Contains(result.out, c.shows)) << c.args[0] << ": " << result.out;
    }
}

TEST_F(KiroCli, InfoShowsTheDeviceWithoutAskingTheService)
{
    const ChildResult json = Kiro({"info", "--json"});  // global option after the command
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json info = Json(json);
    EXPECT_EQ(info["model"], "STD");
    EXPECT_EQ(info["service_code"], "NML");
    EXPECT_EQ(info["system_version"], "2.05");
    EXPECT_EQ(info["course_data_date"], "170401");
    // An empty request log proves that model, versions and dates came from the device alone.
    EXPECT_TRUE(m_service.RequestLog().empty());
}

// The device count goes from one to two to none within a single test. Both wrong counts end in
// exit code 3, while "devices" itself still succeeds and reports the number.
TEST_F(KiroCli, DeviceCommandsNeedExactlyOneDevice)
{
    const nlohmann::json one = Json(Kiro({"--json", "devices"}));
    EXPECT_EQ(one["count"], 1);

    Attach(emu::DeviceProfile{}, "b");
    const ChildResult two = Kiro({"info"});
    EXPECT_EQ(two.exitCode, 3);
    EXPECT_TRUE(Contains(two.err, "Please connect one device at a time.")) << two.err;
    EXPECT_EQ(Json(Kiro({"--json", "devices"}))["count"], 2);

    DetachAll();
    // The --yes entries answer the confirmation in advance, so the only thing left to stop these
    // commands is the absent device.
    for (const Args& args : std::vector<Args>{{"info"},
                                              {"log", "save", (m_dir.Path() / "x.kvt").string()},
                                              {"favorites"},
                                              {"--yes", "favorites", "update"},
                                              {"--yes", "update", "course", "#0"},
                                              {"--yes", "update", "system"}}) {
        const ChildResult none = Kiro(args);
        EXPECT_EQ(none.exitCode, 3) << args.back() << ": " << none.err;
    }
    EXPECT_EQ(Json(Kiro({"--json", "devices"}))["count"], 0);
    // The refused "log save" must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(m_dir.Path() / "x.kvt"));
    // The log has gathered requests since the test began, so zero here means that none of the runs
    // above, with one device, two or none, sent either kind.
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=4"), 0);
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=3"), 0);

    // The service's commands do without a device.
    for (const Args& args : std::vector<Args>{{"check"}, {"areas"}, {"catalog"}}) {
        EXPECT_EQ(Kiro(args).exitCode, 0) << args[0];
    }
}

TEST_F(KiroCli, TextsComeInTheChosenLanguage)
{
    // A second device makes "info" fail in every language with the same text, number 9, which
    // gives the loop one sentence to compare.
    Attach(emu::DeviceProfile{}, "b");
    CTextTable texts;
    for (int language = 0; language < CTextTable::LANGUAGE_COUNT; ++language) {
        // The expected sentence comes from the program's own table, so the loop shows that --lang
        // picks the right column but not that the column holds the right words. The two literal
        // sentences after the loop pin those down for Japanese and English.
        texts.m_nLanguage = language;
        const ChildResult result = Kiro({"--lang", std::to_string(language), "info"});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_TRUE(Contains(result.err, texts.GetTextUtf8(9))) << language << ": " << result.err;

        Kiro({"--lang", std::to_string(language), "areas"});
        // The log is never cleared, yet the count stays at one because each round asks with a
        // different l value.
        EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=14&l=" + std::to_string(language)), 1);
    }
    EXPECT_TRUE(Contains(Kiro({"--lang", "0", "info"}).err, "接続は1台のみにしてください"));
    EXPECT_TRUE(Contains(Kiro({"info"}).err, "Please connect one device at a time."));
}

TEST_F(KiroCli, CheckReportsVersionsAndAnOutdatedTool)
{
    const ChildResult current = Kiro({"--json", "check"});
    ASSERT_EQ(current.exitCode, 0) << current.err;
    const nlohmann::json versions = Json(current);
    EXPECT_EQ(versions["tool_version"], "1.3.0.2");
    EXPECT_EQ(versions["latest_system_version"], "2.10");
    EXPECT_EQ(versions["outdated"], false);
    // Comparing the whole log, not just searching it, also rules out any further request.
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{"/kiro/index2.php?md=1"});

    m_service.SetNewestToolVersion("1.4.0.0");
    m_service.ClearRequestLog();
    for (const Args& args : std::vector<Args>{{"check"},
                                              {"areas"},
                                              {"catalog"},
                                              {"favorites"},
                                              {"--yes", "favorites", "update"},
                                              {"--yes", "update", "course", "#0"},
                                              {"--yes", "update", "system"}}) {
        const ChildResult outdated = Kiro(args);
        EXPECT_EQ(outdated.exitCode, 4) << args.back();
        EXPECT_TRUE(Contains(outdated.err, "New version of the tool is available to install. "))
            << outdated.err;
    }
    EXPECT_EQ(Json(Kiro({"--json", "check"}))["outdated"], true);
    // Nothing but the version check was asked.
    for (const std::string& request : m_service.RequestLog()) {
        EXPECT_EQ(request, "/kiro/index2.php?md=1");
    }
    // The device's own commands never ask the service.
    EXPECT_EQ(Kiro({"info"}).exitCode, 0);
    // Saving the log works with an outdated tool as well, because it needs only the device.
    EXPECT_EQ(Kiro({"log", "save", (m_dir.Path() / "old.kvt").string()}).exitCode, 0);
}

// Two ways of failing are covered: replies that arrive but are unusable, and a service that is not
// there at all. All give the same message and exit code 1.
TEST_F(KiroCli, AServiceThatFailsIsAServerConnectionError)
{
    for (const emu::FaultMode fault : {emu::FaultMode::HtmlErrorPage, emu::FaultMode::WrongMagic}) {
        m_service.SetFault(fault);
        const ChildResult result = Kiro({"areas"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(Contains(result.err, "Server connection error")) << result.err;
    }
    m_service.Stop();
    const ChildResult result = Kiro({"check"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.err, "Server connection error")) << result.err;
}

TEST_F(KiroCli, AreasListsCodesAndNamesInTheChosenLanguage)
{
    const ChildResult result = Kiro({"--json", "--lang", "0", "areas"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json areas = Json(result)["areas"];
    // The size is asserted, not merely expected, because the lines below index the first entry.
    ASSERT_GE(areas.size(), 6u);
    EXPECT_EQ(areas[0]["index"], 0);
    EXPECT_FALSE(areas[0]["code"].get<std::string>().empty());
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=14&l=0"), 1);
}

// Each round passes all keys gathered so far and adds the key of the first entry shown, so the
// path grows by one: no key, then one, then two. The limit of eight rounds keeps a catalog that
// never gets to level 7 from looping forever; the assertion after the loop then fails.
TEST_F(KiroCli, CatalogWalksDownToTheCourses)
{
    std::vector<std::string> keys;
    nlohmann::json level;
    for (int step = 0; step < 8; ++step) {
        Args args = {"--json", "catalog"};
        args.insert(args.end(), keys.begin(), keys.end());
        const ChildResult result = Kiro(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        level = Json(result);
        // An empty level has no first entry to follow, so the walk stops there too, and the
        // assertions below report it.
        if (level["level"] == 7 || level["entries"].empty()) {
            break;
        }
        keys.push_back(std::to_string(level["entries"][0]["key"].get<int>()));
    }
    ASSERT_EQ(level["level"], 7) << level.dump();
    ASSERT_FALSE(level["entries"].empty());
    EXPECT_TRUE(level["entries"][0].contains("gcid"));
    EXPECT_TRUE(level["entries"][0].contains("zadid_azer"));

    keys.push_back("1");  // level 7 lists courses; no key chooses among them
    Args args = {"catalog"};
    args.insert(args.end(), keys.begin(), keys.end());
    EXPECT_EQ(Kiro(args).exitCode, 2);
    // A key that no entry has and a key that is not a number are both usage errors, exit code 2,
    // not a service failure.
    EXPECT_EQ(Kiro({"catalog", "65000"}).exitCode, 2);
    EXPECT_EQ(Kiro({"catalog", "x"}).exitCode, 2);
}

TEST_F(KiroCli, CatalogPassesSingleEntryLevelsThroughAndSaysNoData)
{
    // The checks in the loop run only for areas of the right kind. These flags make the test fail
    // if the catalog has no such area, where it would otherwise pass without checking anything.
    bool passedThrough = false;
    bool noData = false;
    const nlohmann::json first = Json(Kiro({"--json", "catalog"}));
    for (const auto& area : first["entries"]) {
        const std::string key = std::to_string(area["key"].get<int>());
        const ChildResult json = Kiro({"--json", "catalog", key});
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const nlohmann::json level = Json(json);
        if (!level["passed_through"].empty()) {
            passedThrough = true;
            // Each level passed through is one deeper than the last, and the one shown follows.
            EXPECT_EQ(level["passed_through"][0]["level"], 2);
            // One key leads to level 2. If levels 2 and 3 are passed through, the list holds two
            // entries and the level shown is 2 + 2 = 4.
            EXPECT_EQ(level["level"], 2 + static_cast<int>(level["passed_through"].size()));
            EXPECT_TRUE(Contains(Kiro({"catalog", key}).err, "passed through"));
        }
        if (level["entries"].empty()) {
            noData = true;
            EXPECT_TRUE(Contains(json.err, "NO Data")) << json.err;
        }
    }
    EXPECT_TRUE(passedThrough);
    EXPECT_TRUE(noData);
}

TEST_F(KiroCli, LogSaveWritesTheLogAreaAndNeverReplacesWithoutForce)
{
    const fs::path file = m_dir.Path() / "round.kvt";
    const ChildResult saved = Kiro({"log", "save", file.string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_TRUE(Contains(saved.err, "Complete")) << saved.err;
    const std::vector<std::uint8_t> area = Device().ReadMemory(emu::LOG_ADDRESS, emu::LOG_SIZE);
    const std::string bytes = ReadFile(file);
    // This has to be an assertion: std::equal below takes its length from the device's area alone
    // and would read past the end of a shorter file.
    ASSERT_EQ(bytes.size(), 65536u);
    // The cast matters where char is signed: a byte 0xFF read from the file would be -1 there and
    // never equal 255.
    EXPECT_TRUE(std::equal(area.begin(), area.end(), bytes.begin(), [](std::uint8_t a, char b) {
        return a == static_cast<std::uint8_t>(b);
    }));

    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next run starts.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "keep me";
    const ChildResult refused = Kiro({"log", "save", file.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, "--force")) << refused.err;
    EXPECT_EQ(ReadFile(file), "keep me");

    EXPECT_EQ(Kiro({"log", "save", "--force", file.string()}).exitCode, 0);
    // The full size shows that --force replaced the seven bytes of "keep me".
    EXPECT_EQ(ReadFile(file).size(), 65536u);
    EXPECT_TRUE(m_service.RequestLog().empty());
}

TEST_F(KiroCli, LogSaveRefusesANameThatCannotBeAFileBeforeReadingTheDevice)
{
    // The first target lies in a folder that does not exist, the second is itself a folder.
    // Passing --force makes sure the refusal is not the one about replacing an existing file.
    for (const fs::path& target :
         {m_dir.Path() / "no such folder" / "x.kvt", m_dir.Path() / "devices"}) {
        const ChildResult result = Kiro({"log", "save", "--force", target.string()});
        EXPECT_EQ(result.exitCode, 1) << target;
        EXPECT_TRUE(Contains(result.err, "FileCreateError")) << result.err;
    }
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    EXPECT_TRUE(fs::is_directory(m_dir.Path() / "devices"));
}

// A shared sticky folder such as /tmp, where another user planted links; the tests run as
// root, so chown makes that user's files.
TEST_F(KiroCli, LogSaveFollowsNoStrangersLinkAndNoLinkToNothing)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a stranger's files needs root";
    }
    constexpr uid_t STRANGER = 4242;
    const fs::path shared = m_dir.Path() / "shared";
    fs::create_directory(shared);
    // The mode is set explicitly because create_directory is subject to the umask and does not set
    // the sticky bit. Both the sticky bit and write access for everyone are needed to make the
    // folder resemble /tmp.
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    const fs::path chosen = m_dir.Path() / "chosen";
    std::ofstream(chosen, std::ios::binary) << "the stranger's file";
    ASSERT_EQ(chown(chosen.c_str(), STRANGER, STRANGER), 0);

    struct Case {
        const char* name;
        fs::path to;
        uid_t owner;
        std::string why;
    };
    // The two cases differ in one respect each: the first link leads to an existing file but
    // belongs to the stranger, the second belongs to the user running the tool but leads nowhere.
    // Each must be refused for its own stated reason.
    const std::vector<Case> cases = {
        {"stranger.kvt", chosen, STRANGER, "is another user's symbolic link in the shared folder"},
        {"nothing.kvt", m_dir.Path() / "absent", geteuid(),
         "is a symbolic link that leads to no file"},
    };
    for (const Case& c : cases) {
        const fs::path link = shared / c.name;
        fs::create_symlink(c.to, link);
        // lchown changes the link itself. Plain chown would follow it, changing the target's owner
        // in the first case and failing in the second, where there is no target.
        ASSERT_EQ(lchown(link.c_str(), c.owner, c.owner), 0);
        const ChildResult result = Kiro({"log", "save", "--force", link.string()});
        EXPECT_EQ(result.exitCode, 1) << c.name;
        EXPECT_TRUE(Contains(result.err, "FileCreateError")) << result.err;
        EXPECT_TRUE(Contains(result.err, link.string() + " " + c.why)) << result.err;
        // The link must still be a link: the tool may neither write through it nor put a regular
        // file in its place.
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    }
    EXPECT_EQ(ReadFile(chosen), "the stranger's file");
    // Opening the dangling link for writing could have created this file, which is why its absence
    // is checked.
    EXPECT_FALSE(fs::exists(m_dir.Path() / "absent"));
    EXPECT_EQ(Device().DataReportsReceived(), 0) << "refused before the device is read";
}

TEST_F(KiroCli, LogSaveNamesTheFileAfterTheLocalDate)
{
    const fs::path folder = m_dir.Path() / "cwd";
    fs::create_directory(folder);
    ChildOptions options;
    // Without a file name the tool writes to its working directory, so the run gets a fresh folder
    // of its own.
    options.workingDirectory = folder.string();
    // The child's local date is then the UTC date, which is what gmtime gives below.
    options.env["TZ"] = "UTC";
    const std::time_t before = std::time(nullptr);
    const ChildResult result = Kiro({"--json", "log", "save"}, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // The run may straddle midnight: either day's name will do.
    std::vector<std::string> names;
    for (const std::time_t moment : {before, std::time(nullptr)}) {
        // "kiro", eight digits and ".kvt" make 16 characters plus the terminator, well within the
        // buffer.
        char name[32];
        std::strftime(name, sizeof name, "kiro%Y%m%d.kvt", std::gmtime(&moment));
        names.push_back(name);
    }
    const nlohmann::json saved = Json(result);
    const std::string name = saved["file"];
    EXPECT_TRUE(name == names[0] || name == names[1]) << name;
    EXPECT_EQ(saved["bytes"], 65536);
    EXPECT_EQ(fs::file_size(folder / name), 65536u);
}

TEST_F(KiroCli, HelpDescribesCommandsSettingsAndUsageErrors)
{
    for (const Args& args :
         std::vector<Args>{{"--help"}, {"update", "course", "--help"}, {"log", "save", "--help"}}) {
        const ChildResult help = Kiro(args);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(Contains(help.out, "--lang")) << help.out;
        // The settings are explained once, under the tool's own help.
        EXPECT_EQ(Contains(help.out, "KIRO_UPDATE_URL"), args.size() == 1) << help.out;
    }
    // In order: no command, an unknown one, one lacking its subcommand, a language that does not
    // exist, and an argument too many.
    for (const Args& args : std::vector<Args>{
             {}, {"frobnicate"}, {"update"}, {"--lang", "5", "areas"}, {"info", "extra"}}) {
        // back() on an empty vector is undefined, and the first case is empty, hence the check.
        EXPECT_EQ(Kiro(args).exitCode, 2) << (args.empty() ? "" : args.back());
    }
    // Neither help nor a usage error may reach the service, so arguments are judged before any
    // request goes out.
    EXPECT_TRUE(m_service.RequestLog().empty());
}

}  // namespace
}  // namespace kiro::cli_test
