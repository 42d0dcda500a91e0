// Runs the kiro program itself against an emulated device and the emulated service.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "device_socket_server.h"
#include "emulated_device.h"
#include "service_emulator.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

namespace fs = std::filesystem;
using test::ChildOptions;
using test::ChildResult;

emu::ServiceOptions SmallPackages()
{
    emu::ServiceOptions options;
    options.packageBytes = 256u << 10;
    return options;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

int CountRequests(const std::vector<std::string>& log, const std::string& part)
{
    int count = 0;
    for (const auto& line : log) {
        count += Contains(line, part) ? 1 : 0;
    }
    return count;
}

std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KiroCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start(0));
        fs::create_directory(DevicesDir());
        Attach(emu::DeviceProfile{});
    }

    fs::path DevicesDir() const { return m_dir.Path() / "devices"; }

    emu::EmulatedDevice& Attach(const emu::DeviceProfile& profile, const std::string& name = "a")
    {
        m_devices.push_back(std::make_unique<emu::EmulatedDevice>(profile));
        m_servers.push_back(std::make_unique<emu::DeviceSocketServer>(
            *m_devices.back(), DevicesDir() / (name + ".sock")));
        EXPECT_TRUE(m_servers.back()->IsListening()) << m_servers.back()->Error();
        return *m_devices.back();
    }

    void DetachAll()
    {
        m_servers.clear();
        m_devices.clear();
    }

    emu::EmulatedDevice& Device() { return *m_devices.front(); }

    ChildResult Kiro(const std::vector<std::string>& args, ChildOptions options = {})
    {
        std::vector<std::string> argv = {KIRO_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        options.env["KIRO_UPDATE_URL"] = m_service.BaseUrl();
        options.env["KIRO_EMULATOR_DIR"] = DevicesDir().string();
        return test::RunChild(argv, options);
    }

    static nlohmann::json Json(const ChildResult& result)
    {
        return nlohmann::json::parse(result.out);
    }

    std::string CourseDate() { return Json(Kiro({"--json", "info"}))["course_data_date"]; }

    test::TempDir m_dir;
    emu::ServiceEmulator m_service{SmallPackages()};
    std::vector<std::unique_ptr<emu::EmulatedDevice>> m_devices;
    std::vector<std::unique_ptr<emu::DeviceSocketServer>> m_servers;
};

TEST_F(KiroCli, InfoShowsTheDeviceWithoutAskingTheService)
{
    const ChildResult plain = Kiro({"info"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(Contains(plain.out, "STD")) << plain.out;
    EXPECT_TRUE(Contains(plain.out, "170401")) << plain.out;

    const ChildResult json = Kiro({"info", "--json"});  // global option after the command
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json info = Json(json);
    EXPECT_EQ(info["model"], "STD");
    EXPECT_EQ(info["service_code"], "NML");
    EXPECT_EQ(info["system_version"], "2.05");
    EXPECT_EQ(info["course_data_date"], "170401");
    EXPECT_TRUE(m_service.RequestLog().empty());
}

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
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"info"},
                                               {"log", "save", (m_dir.Path() / "x.kvt").string()},
                                               {"favorites"},
                                               {"--yes", "update", "system"}}) {
        const ChildResult none = Kiro(args);
        EXPECT_EQ(none.exitCode, 3) << args.back() << ": " << none.err;
    }
    EXPECT_EQ(Json(Kiro({"--json", "devices"}))["count"], 0);
}

TEST_F(KiroCli, CheckReportsVersionsAndAnOutdatedTool)
{
    const ChildResult current = Kiro({"--json", "check"});
    ASSERT_EQ(current.exitCode, 0) << current.err;
    const nlohmann::json versions = Json(current);
    EXPECT_EQ(versions["tool_version"], "1.3.0.2");
    EXPECT_EQ(versions["latest_system_version"], "2.10");
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{"/kiro/index2.php?md=1"});

    m_service.SetNewestToolVersion("1.4.0.0");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"check"}, {"areas"}, {"catalog"}, {"favorites"}, {"--yes", "update", "system"}}) {
        const ChildResult outdated = Kiro(args);
        EXPECT_EQ(outdated.exitCode, 4) << args.back();
        EXPECT_TRUE(Contains(outdated.err, "New version of the tool is available to install. "))
            << outdated.err;
    }
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=14"), 0);
}

TEST_F(KiroCli, ServerThatCannotBeReachedIsAConnectionError)
{
    m_service.Stop();
    const ChildResult result = Kiro({"areas"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.err, "Server connection error")) << result.err;
}

TEST_F(KiroCli, AreasListsCodesAndNamesInTheChosenLanguage)
{
    const ChildResult result = Kiro({"--json", "--lang", "0", "areas"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json areas = Json(result)["areas"];
    ASSERT_GE(areas.size(), 6u);
    EXPECT_EQ(areas[0]["index"], 0);
    EXPECT_FALSE(areas[0]["code"].get<std::string>().empty());
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=14&l=0"), 1);

    const ChildResult usage = Kiro({"--lang", "5", "areas"});
    EXPECT_EQ(usage.exitCode, 2);
}

TEST_F(KiroCli, CourseUpdateWritesTheAreasPackage)
{
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}))["areas"];
    const std::string code = areas[1]["code"];

    const ChildResult result = Kiro({"--yes", "update", "course", code});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "Complete")) << result.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=4&mdl=STD&ga=" + code + "&udate=170401"),
              1);
    EXPECT_EQ(CourseDate(), m_service.NewestCourseDate());

    // Updating again by index, --yes after the command: the service sends an empty package,
    // which changes nothing.
    const ChildResult again = Kiro({"update", "course", "#1", "--yes"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "&udate=" + m_service.NewestCourseDate()), 1);
}

TEST_F(KiroCli, RefusedAreasAndMissingConfirmationRequestNothing)
{
    for (const auto& area : {"NOPE", "#999", "#", "#-1"}) {
        const ChildResult result = Kiro({"--yes", "update", "course", area});
        EXPECT_EQ(result.exitCode, 2) << area << ": " << result.err;
    }
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}))["areas"];
    // No terminal on standard input and no --yes: nothing is downloaded.
    const ChildResult unconfirmed = Kiro({"update", "course", areas[0]["code"]});
    EXPECT_EQ(unconfirmed.exitCode, 2) << unconfirmed.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=4"), 0);
    EXPECT_EQ(CourseDate(), "170401");
}

TEST_F(KiroCli, SystemUpdateEndsWithTheUpdateEndCommand)
{
    const ChildResult result = Kiro({"--yes", "update", "system"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=3&mdl=STD&scode=NML"), 1);
    EXPECT_EQ(Device().UpdateEndCount(), 1);
    EXPECT_EQ(Json(Kiro({"--json", "info"}))["system_version"], "2.10");
}

TEST_F(KiroCli, FavoritesUpdatePutsACourseIntoASlotAndWritesIt)
{
    const emu::Course& course = m_service.GetCatalogue()->Courses().at(3);
    char gcid[32];
    std::snprintf(gcid, sizeof gcid, "%04u-%03u-%04u", unsigned{course.n}, unsigned{course.s},
                  unsigned{course.g});

    const ChildResult listed = Kiro({"--json", "favorites"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(Json(listed)["slots"].size(), 15u);

    const ChildResult result =
        Kiro({"--yes", "--json", "favorites", "update", std::string("3=") + gcid});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json updated = Json(result);
    bool slot3 = false;
    for (const auto& slot : updated["slots"]) {
        slot3 = slot3 || (slot["slot"] == 3 && slot["gcid"] == gcid);
    }
    EXPECT_TRUE(slot3) << updated.dump();
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=13&mdl=STD&f="), 1);

    const emu::FavoriteRecord record = Device().Favorites().at(3);
    EXPECT_EQ(record.n, course.n);
    EXPECT_EQ(record.g, course.g);

    // Afterwards nothing needs an update, so no package is asked for.
    const nlohmann::json after = Json(Kiro({"--json", "favorites"}));
    for (const auto& slot : after["slots"]) {
        EXPECT_FALSE(slot.value("needs_update", false)) << slot.dump();
    }
    const ChildResult nothing = Kiro({"--yes", "favorites", "update"});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=13"), 1);

    for (const auto& bad : {"16=0001-001-0001", "0=0001-001-0001", "3=1-2", "3=0000-001-0001",
                            "x=0001-001-0001", "3=70000-001-0001"}) {
        EXPECT_EQ(Kiro({"--yes", "favorites", "update", bad}).exitCode, 2) << bad;
    }
}

TEST_F(KiroCli, ExZeroShowsSevenSlots)
{
    DetachAll();
    emu::DeviceProfile profile;
    profile.model = "EX0";
    Attach(profile);
    const ChildResult result = Kiro({"--json", "favorites"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json slots = Json(result)["slots"];
    ASSERT_EQ(slots.size(), 7u);
    EXPECT_EQ(slots.back()["slot"], 7);
    EXPECT_EQ(Kiro({"--yes", "favorites", "update", "8=0001-001-0001"}).exitCode, 2);
}

TEST_F(KiroCli, CatalogWalksDownToTheCourses)
{
    std::vector<std::string> keys;
    nlohmann::json level;
    for (int step = 0; step < 8; ++step) {
        std::vector<std::string> args = {"--json", "catalog"};
        args.insert(args.end(), keys.begin(), keys.end());
        const ChildResult result = Kiro(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        level = Json(result);
        if (level["level"] == 7 || level["entries"].empty()) {
            break;
        }
        keys.push_back(std::to_string(level["entries"][0]["key"].get<int>()));
    }
    ASSERT_EQ(level["level"], 7) << level.dump();
    ASSERT_FALSE(level["entries"].empty());
    EXPECT_TRUE(level["entries"][0].contains("gcid"));
    EXPECT_TRUE(level["entries"][0].contains("zadid_azer"));

    keys.push_back("1");
    std::vector<std::string> args = {"catalog"};
    args.insert(args.end(), keys.begin(), keys.end());
    EXPECT_EQ(Kiro(args).exitCode, 2);
    EXPECT_EQ(Kiro({"catalog", "65000"}).exitCode, 2);
}

TEST_F(KiroCli, LogSaveWritesTheLogAreaAndNeverReplacesWithoutForce)
{
    const fs::path file = m_dir.Path() / "round.kvt";
    const ChildResult saved = Kiro({"log", "save", file.string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::vector<std::uint8_t> area = Device().ReadMemory(emu::LOG_ADDRESS, emu::LOG_SIZE);
    const std::string bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 65536u);
    EXPECT_TRUE(std::equal(area.begin(), area.end(), bytes.begin(), [](std::uint8_t a, char b) {
        return a == static_cast<std::uint8_t>(b);
    }));

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "keep me";
    const ChildResult refused = Kiro({"log", "save", file.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(ReadFile(file), "keep me");

    EXPECT_EQ(Kiro({"log", "save", "--force", file.string()}).exitCode, 0);
    EXPECT_EQ(ReadFile(file).size(), 65536u);
    EXPECT_TRUE(m_service.RequestLog().empty());
}

TEST_F(KiroCli, LogSaveNamesTheFileAfterTheLocalDate)
{
    const fs::path folder = m_dir.Path() / "cwd";
    fs::create_directory(folder);
    ChildOptions options;
    options.workingDirectory = folder.string();
    options.env["TZ"] = "UTC";
    const std::time_t before = std::time(nullptr);
    const ChildResult result = Kiro({"--json", "log", "save"}, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // The run may straddle midnight: either day's name will do.
    std::vector<std::string> names;
    for (const std::time_t moment : {before, std::time(nullptr)}) {
        char name[32];
        std::strftime(name, sizeof name, "kiro%Y%m%d.kvt", std::gmtime(&moment));
        names.push_back(name);
    }
    const std::string saved = Json(result)["file"];
    EXPECT_TRUE(saved == names[0] || saved == names[1]) << saved;
    EXPECT_EQ(fs::file_size(folder / saved), 65536u);
}

TEST_F(KiroCli, CtrlCDuringTheDownloadWritesNothing)
{
    m_service.SetFault(emu::FaultMode::SlowBody);
    ChildOptions options;
    options.interruptWhen = [](const std::string& err) { return Contains(err, "Download "); };
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_TRUE(Contains(result.err, "Operation aborted")) << result.err;
    EXPECT_EQ(Device().DataReportsReceived(), 0);
    EXPECT_EQ(Device().UpdateEndCount(), 0);
}

TEST_F(KiroCli, CtrlCDuringTheWriteKeepsTheBlocksWrittenAndEndsAsCancelled)
{
    emu::DeviceFaults slow;
    slow.reportDelay = std::chrono::microseconds(300);
    Device().SetFaults(slow);
    ChildOptions options;
    options.interruptWhen = [](const std::string& err) { return Contains(err, "Write  10%"); };
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);
    EXPECT_EQ(result.exitCode, 130) << result.err;
    // The first blocks stay written; the identity block near the end of the image was not
    // reached, so the device still reports its old version.
    EXPECT_GT(Device().DataReportsReceived(), 0);
    EXPECT_EQ(Json(Kiro({"--json", "info"}))["system_version"], "2.05");
    const std::size_t aborted = result.err.find("Operation aborted");
    const std::size_t hid = result.err.find("Error: HID write");
    const std::size_t failed = result.err.find("Failed to write");
    ASSERT_NE(aborted, std::string::npos) << result.err;
    ASSERT_NE(hid, std::string::npos) << result.err;
    ASSERT_NE(failed, std::string::npos) << result.err;
    EXPECT_LT(hid, failed);
    EXPECT_EQ(Device().UpdateEndCount(), 0);
}

TEST_F(KiroCli, HelpDescribesCommandsAndSettings)
{
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"update", "course", "--help"}, {"log", "save", "--help"}}) {
        const ChildResult help = Kiro(args);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(Contains(help.out, "KIRO_UPDATE_URL")) << help.out;
    }
    EXPECT_EQ(Kiro({}).exitCode, 2);
    EXPECT_EQ(Kiro({"frobnicate"}).exitCode, 2);
}

}  // namespace
}  // namespace kiro
