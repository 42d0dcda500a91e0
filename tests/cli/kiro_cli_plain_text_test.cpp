// Texts from a hostile service and device: shown as plain text, kept exact in --json.
#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

// Retitles the terminal, clears the screen, recolours it (7-bit and 8-bit CSI), rings the bell.
const std::string HOSTILE =
    "\x1B]0;owned\x07\x1B[2J\xC2\x9B"
    "31m\x7F";
// What the tool prints in its place. Version texts are ASCII to the tool, so theirs is
// shown byte by byte, and cut to the version's length.
const std::string SHOWN = "\\x1B]0;owned\\x07\\x1B[2J\\u009B31m\\x7F";
const std::string SHOWN_AS_VERSION = "\\x1B]0;owned\\x07\\x1B[2J\u00C2\\u009B";

// A byte that a terminal would act on: any C0 control but the line end, DEL, or a C1 control
// in its UTF-8 form or as a lone byte.
bool HasControl(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        const bool lone = byte >= 0x80 && byte <= 0x9F &&
                          (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0xC0);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1 || lone) {
            return true;
        }
    }
    return false;
}

emu::ServiceOptions HostileService()
{
    emu::ServiceOptions options = SmallPackages();
    options.namePrefix = HOSTILE;
    options.newestSystem = "2.10" + HOSTILE;
    return options;
}

class KiroCliHostile : public KiroCli {
protected:
    void SetUp() override
    {
        KiroCli::SetUp();
        ASSERT_TRUE(m_hostile.Start(0));
        DetachAll();
        Attach(emu::DeviceProfile{}, HOSTILE);
    }

    ChildResult Hostile(const Args& args)
    {
        ChildOptions options;
        options.env["KIRO_UPDATE_URL"] = m_hostile.BaseUrl();
        return Kiro(args, options);
    }

    // Slot 2 holds a course whose data the device lacks, so favourites have a name to show
    // and an update to plan.
    std::string StaleCourse()
    {
        const emu::Course& course = m_hostile.GetCatalogue()->Courses().at(1);
        Device().SetFavorite(2, {course.n, course.s, course.g, "0000000000"});
        return GcidText(course.n, course.s, course.g);
    }

    emu::ServiceEmulator m_hostile{HostileService()};
};

TEST_F(KiroCliHostile, EveryPrintingCommandShowsHostileTextsAsVisibleEscapes)
{
    StaleCourse();
    const std::string area = std::to_string(emu::SINGLE_PATH_AREA);
    struct Case {
        Args args;
        std::string shows;
    };
    const std::vector<Case> cases = {
        {{"devices"}, SHOWN},
        {{"info"}, SHOWN},  // the device's path
        {{"check"}, SHOWN_AS_VERSION},
        {{"areas"}, SHOWN},
        {{"favorites"}, SHOWN},
        {{"catalog"}, SHOWN},
        {{"catalog", area}, SHOWN},  // single entries passed through, then a listing
        {{"--yes", "update", "course", "#0"}, SHOWN},
        {{"--yes", "update", "system"}, SHOWN_AS_VERSION},
        {{"--yes", "favorites", "update"}, SHOWN},
    };
    for (const Case& c : cases) {
        const Args& args = c.args;
        const std::string what = args[0] == "--yes" ? args[1] + " " + args[2] : args[0];
        const ChildResult result = Hostile(args);
        EXPECT_EQ(result.exitCode, 0) << what << ": " << result.err;
        EXPECT_FALSE(HasControl(result.out)) << what << ": " << result.out;
        EXPECT_FALSE(HasControl(result.err)) << what << ": " << result.err;
        EXPECT_TRUE(Contains(result.out + result.err, c.shows))
            << what << ": " << result.out << result.err;
    }
}

TEST_F(KiroCliHostile, JsonKeepsTheExactTexts)
{
    const std::string gcid = StaleCourse();
    const nlohmann::json areas = Json(Hostile({"--json", "areas"}))["areas"];
    EXPECT_EQ(areas[0]["code"], HOSTILE + emu::SampleAreas()[0].code);
    EXPECT_EQ(areas[0]["name"], HOSTILE + emu::SampleAreas()[0].name[emu::ENGLISH]);
    EXPECT_EQ(Json(Hostile({"--json", "devices"}))["paths"][0],
              (DevicesDir() / (HOSTILE + ".sock")).string());

    const nlohmann::json levels = Json(Hostile({"--json", "catalog"}));
    EXPECT_EQ(levels["entries"][0]["name"].get<std::string>().rfind(HOSTILE, 0), 0u);

    EXPECT_EQ(Json(Hostile({"--json", "check"}))["latest_system_version"],
              "2.10\x1B]0;owned\x07\x1B[2J\u00C2\u009B");

    const nlohmann::json slots = Json(Hostile({"--json", "favorites"}))["slots"];
    EXPECT_EQ(slots[1]["gcid"], gcid);
    EXPECT_EQ(slots[1]["name"].get<std::string>().rfind(HOSTILE, 0), 0u) << slots[1].dump();

    const ChildResult json = Hostile({"--json", "info"});
    EXPECT_FALSE(HasControl(json.out)) << json.out;  // JSON escapes what it keeps
}

// A name that would read "live txt.exe" once the terminal has reordered it.
const std::string REORDERING =
    "\xE2\x80\xAE"
    "evil\xE2\x80\xAC txt.exe\xE2\x81\xA6\xE2\x80\x8F ";
const std::string REORDERING_SHOWN = "\\u202Eevil\\u202C txt.exe\\u2066\\u200F ";

bool HasBidiControl(const std::string& text)
{
    for (const char* control : {"\xE2\x80\xAE", "\xE2\x80\xAC", "\xE2\x81\xA6", "\xE2\x80\x8F"}) {
        if (Contains(text, control)) {
            return true;
        }
    }
    return false;
}

TEST_F(KiroCli, NamesShowTheirBidirectionalControlsAsEscapesAndJsonKeepsThem)
{
    emu::ServiceOptions reordering = SmallPackages();
    reordering.namePrefix = REORDERING;
    emu::ServiceEmulator service(reordering);
    ASSERT_TRUE(service.Start(0));
    ChildOptions options;
    options.env["KIRO_UPDATE_URL"] = service.BaseUrl();
    for (const Args& args : {Args{"areas"}, Args{"catalog"}}) {
        const ChildResult result = Kiro(args, options);
        EXPECT_EQ(result.exitCode, 0) << args[0] << ": " << result.err;
        EXPECT_FALSE(HasBidiControl(result.out + result.err)) << args[0] << ": " << result.out;
        EXPECT_TRUE(Contains(result.out, REORDERING_SHOWN)) << args[0] << ": " << result.out;
    }
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}, options));
    EXPECT_EQ(areas["areas"][0]["name"], REORDERING + emu::SampleAreas()[0].name[emu::ENGLISH]);
}

}  // namespace
}  // namespace kiro::cli_test
