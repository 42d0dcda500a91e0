// The updates: what they ask for, the question before them, what they write.
#include "kiro_cli_fixture.h"
#include "package_builder.h"
#include "reply_frames.h"

namespace kiro::cli_test {
namespace {

TEST_F(KiroCli, CourseUpdateWritesTheAreasPackage)
{
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}))["areas"];
    const std::string code = areas[1]["code"];

    const ChildResult result = Kiro({"--yes", "--json", "update", "course", code});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Contains(result.err, "Complete")) << result.err;
    const nlohmann::json done = Json(result);
    EXPECT_EQ(done["update"], "course");
    EXPECT_EQ(done["area"], code);
    EXPECT_EQ(done["written"], true);
    // Version check, area list, package: in this order.
    const std::vector<std::string> log = m_service.RequestLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_TRUE(Contains(log[log.size() - 3], "md=1"));
    EXPECT_TRUE(Contains(log[log.size() - 2], "md=14&l=1"));
    EXPECT_TRUE(Contains(log.back(), "md=4&mdl=STD&ga=" + code + "&udate=170401")) << log.back();
    EXPECT_EQ(CourseDate(), m_service.NewestCourseDate());

    // Updating again by index, --yes after the command: the service sends an empty package,
    // so the device is current and nothing is written.
    const int reports = Device().DataReportsReceived();
    const ChildResult again = Kiro({"update", "course", "#1", "--yes"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(Contains(again.err, "already current; nothing was written")) << again.err;
    EXPECT_FALSE(Contains(again.err, "Overwriting data")) << again.err;
    EXPECT_EQ(Device().DataReportsReceived(), reports);
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "&udate=" + m_service.NewestCourseDate()), 1);
}

TEST_F(KiroCli, RefusedAreasAndMissingConfirmationRequestNothing)
{
    for (const auto& area : {"NOPE", "#999", "#", "#-1", "#1x"}) {
        const ChildResult result = Kiro({"--yes", "update", "course", area});
        EXPECT_EQ(result.exitCode, 2) << area << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, "kiro areas")) << result.err;
    }
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}))["areas"];
    // No terminal on standard input and no --yes: refused before anything is asked for.
    m_service.ClearRequestLog();
    const ChildResult unconfirmed = Kiro({"update", "course", areas[0]["code"]});
    EXPECT_EQ(unconfirmed.exitCode, 2) << unconfirmed.err;
    EXPECT_TRUE(Contains(unconfirmed.err, "--yes")) << unconfirmed.err;
    EXPECT_EQ(Kiro({"update", "system"}).exitCode, 2);
    EXPECT_EQ(Kiro({"favorites", "update"}).exitCode, 2);
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{});
    EXPECT_EQ(CourseDate(), "170401");
}

TEST_F(KiroCli, OnATerminalTheUpdateIsAskedForAndItsBarRedrawnInPlace)
{
    struct Case {
        std::string typed;
        int exitCode;
    };
    // The package comes first, so that the question can say how big it is; a no writes none
    // of it.
    const std::vector<Case> cases = {
        {"n\n", 1},     {"\n", 1}, {"yeah\n", 1}, {"\x04", 1},  // end of input
        {" YES \n", 0},
    };
    for (const Case& c : cases) {
        m_service.ClearRequestLog();
        ChildOptions options;
        options.terminal = true;
        options.input = c.typed;
        const ChildResult result = Kiro({"update", "system"}, options);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_TRUE(Contains(result.err, "System data update (STD NML)")) << result.err;
        EXPECT_TRUE(Contains(result.err, "Update? [y/N]")) << result.err;
        EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=3"), 1);
        if (c.exitCode == 1) {
            EXPECT_TRUE(Contains(result.err, "Nothing was changed.")) << result.err;
            EXPECT_FALSE(Contains(result.err, "Overwriting data")) << result.err;
            EXPECT_EQ(Device().UpdateEndCount(), 0);
        } else {
            // One line per stage, redrawn: carriage return, erase, then the bar.
            EXPECT_TRUE(Contains(result.err, "\r\033[KDownload [")) << result.err;
            EXPECT_TRUE(Contains(result.err, "\r\033[KWrite [")) << result.err;
            EXPECT_TRUE(Contains(result.err, "100%")) << result.err;
            EXPECT_TRUE(Contains(result.err, "Complete")) << result.err;
        }
    }
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// A download that trickles in moves the bar hundreds of times; the terminal sees at most ten
// redraws a second, and the last one shows where the stage ended.
TEST_F(KiroCli, OnATerminalTheBarIsRedrawnAtMostTenTimesASecond)
{
    emu::ServiceOptions trickle = SmallPackages();
    trickle.slowPieceBytes = 16 * 1024;
    trickle.slowPause = std::chrono::milliseconds(8);
    emu::ServiceEmulator service(trickle);
    ASSERT_TRUE(service.Start(0));
    service.SetFault(emu::FaultMode::SlowBody);
    ChildOptions options;
    options.terminal = true;
    options.env["KIRO_UPDATE_URL"] = service.BaseUrl();

    const auto start = std::chrono::steady_clock::now();
    const ChildResult result = Kiro({"--yes", "update", "system"}, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ASSERT_EQ(result.exitCode, 0) << result.err;
    const int redraws = CountOf(result.err, "\r\033[KDownload [");
    EXPECT_GE(redraws, 1);
    // Each stage may draw once more at its end.
    EXPECT_LE(redraws, static_cast<int>(seconds * 10) + 1) << redraws << " in " << seconds << " s";
    const std::size_t last = result.err.rfind("\r\033[KDownload [");
    EXPECT_NE(result.err.find("100%", last), std::string::npos) << result.err.substr(last);
    service.Stop();
}

TEST_F(KiroCli, SystemUpdateEndsWithTheUpdateEndCommand)
{
    const ChildResult result = Kiro({"--yes", "update", "system"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=3&mdl=STD&scode=NML"), 1);
    EXPECT_EQ(Device().UpdateEndCount(), 1);
    EXPECT_EQ(Json(Kiro({"--json", "info"}))["system_version"], "2.10");
}

// A package that brings nothing, or that cannot be written, and what the user is told.
TEST_F(KiroCli, EmptyAndDamagedPackagesSayWhatTheDeviceHolds)
{
    const int reports = Device().DataReportsReceived();
    // An empty system package still ends with the update-end command.
    m_service.SetRawReply(3, emu::PackageReply(emu::BuildEmptyPackage().value()));
    const ChildResult empty = Kiro({"--yes", "update", "system"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_TRUE(Contains(empty.err, "Complete")) << empty.err;
    EXPECT_FALSE(Contains(empty.err, "already current")) << empty.err;
    EXPECT_EQ(Device().UpdateEndCount(), 1);

    // A checksum that does not match: refused before the first block.
    std::string damaged = emu::BuildSystemPackage("STD", "NML", "2.10").value();
    const std::size_t central = damaged.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    damaged[central + 16] = static_cast<char>(damaged[central + 16] ^ 0x5A);
    m_service.SetRawReply(3, emu::PackageReply(damaged));
    const ChildResult refused = Kiro({"--yes", "update", "system"});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "Failed to write")) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "Nothing was changed.")) << refused.err;
    EXPECT_FALSE(Contains(refused.err, "incomplete")) << refused.err;
    EXPECT_EQ(Device().DataReportsReceived(), reports);
    EXPECT_EQ(Device().UpdateEndCount(), 1);

    // Courses named for slots reach the device only with the package.
    m_service.SetRawReply(13, emu::PackageReply(emu::BuildEmptyPackage().value()));
    const emu::Course& course = m_service.GetCatalogue()->Courses().at(3);
    const ChildResult favorites =
        Kiro({"--yes", "favorites", "update", "4=" + GcidText(course.n, course.s, course.g)});
    EXPECT_EQ(favorites.exitCode, 1) << favorites.err;
    EXPECT_TRUE(Contains(favorites.err, "the device's favourites stay as they were"))
        << favorites.err;
    EXPECT_FALSE(Contains(favorites.err, "already current")) << favorites.err;
}

TEST_F(KiroCli, FavoritesAskForTheNamesOfFilledSlotsInSlotOrder)
{
    const auto& courses = m_service.GetCatalogue()->Courses();
    const emu::Course& current = courses.at(0);
    const emu::Course& stale = courses.at(1);
    for (int slot = 0; slot < 16; ++slot) {
        Device().SetFavorite(slot, emu::FavoriteRecord{});
    }
    Device().SetFavorite(0, {current.n, current.s, current.g, current.stamp});
    Device().SetFavorite(2, {stale.n, stale.s, stale.g, "0000000000"});
    Device().SetFavorite(5, {0, 3, 7, "0000000000"});  // filled, but no course to ask about

    const ChildResult result = Kiro({"--json", "favorites"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> names = RequestsWith(m_service.RequestLog(), "md=5&");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(Contains(names[0], "&n=" + std::to_string(current.n) + "&")) << names[0];
    EXPECT_TRUE(Contains(names[1], "&n=" + std::to_string(stale.n) + "&")) << names[1];

    const nlohmann::json slots = Json(result)["slots"];
    ASSERT_EQ(slots.size(), 15u);
    EXPECT_EQ(slots[0]["slot"], 1);
    EXPECT_EQ(slots[0]["filled"], false);
    EXPECT_EQ(slots[1]["gcid"], GcidText(stale.n, stale.s, stale.g));
    EXPECT_EQ(slots[1]["needs_update"], true);
    EXPECT_FALSE(slots[1]["name"].get<std::string>().empty());
    EXPECT_EQ(slots[4]["gcid"], "0000-003-0007");
    EXPECT_EQ(slots[4]["needs_update"], false);
}

TEST_F(KiroCli, FavoritesUpdatePutsACourseIntoASlotAndWritesIt)
{
    const emu::Course& course = m_service.GetCatalogue()->Courses().at(3);
    const std::string gcid = GcidText(course.n, course.s, course.g);
    for (int slot = 0; slot < 16; ++slot) {
        Device().SetFavorite(slot, emu::FavoriteRecord{});
    }

    const ChildResult result =
        Kiro({"--yes", "--json", "favorites", "update", std::string("3=") + gcid});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json updated = Json(result);
    ASSERT_EQ(updated["slots"].size(), 1u) << updated.dump();
    EXPECT_EQ(updated["slots"][0]["slot"], 3);
    EXPECT_EQ(updated["slots"][0]["gcid"], gcid);
    EXPECT_EQ(updated["written"], true);
    // The favourites value carries slot 3's code as its third ten characters.
    const std::vector<std::string> packages = RequestsWith(m_service.RequestLog(), "md=13&");
    ASSERT_EQ(packages.size(), 1u);
    char code[16];
    std::snprintf(code, sizeof code, "%04x%02x%04x", unsigned{course.n}, unsigned{course.s},
                  unsigned{course.g});
    EXPECT_TRUE(
        Contains(packages[0], "mdl=STD&f=" + std::string(20, '0') + code + std::string(120, '0')))
        << packages[0];

    const emu::FavoriteRecord record = Device().Favorites().at(3);
    EXPECT_EQ(record.n, course.n);
    EXPECT_EQ(record.s, course.s);
    EXPECT_EQ(record.g, course.g);

    // Afterwards nothing needs an update, so no package is asked for.
    const ChildResult nothing = Kiro({"--yes", "favorites", "update"});
    EXPECT_EQ(nothing.exitCode, 0) << nothing.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=13"), 1);
}

TEST_F(KiroCli, FavoritesUpdateRefusesWhatNoSlotCanHold)
{
    for (const auto& bad : {"16=0001-001-0001", "0=0001-001-0001", "3=1-2", "3=0000-001-0001",
                            "x=0001-001-0001", "3=70000-001-0001", "3", "3=0272-018-1053x"}) {
        const ChildResult result = Kiro({"--yes", "favorites", "update", bad});
        EXPECT_EQ(result.exitCode, 2) << bad << ": " << result.err;
    }
    // A well-formed GCID of no course the service knows.
    const ChildResult unknown = Kiro({"--yes", "favorites", "update", "3=0001-001-0001"});
    EXPECT_EQ(unknown.exitCode, 2) << unknown.err;
    EXPECT_TRUE(Contains(unknown.err, "0001-001-0001")) << unknown.err;
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=13"), 0);
}

TEST_F(KiroCli, ExZeroShowsSevenSlotsAndTakesTheFirstArea)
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

    // Another area than the first is a usage error, told before anything is downloaded;
    // naming none or the first goes on with the first.
    const nlohmann::json areas = Json(Kiro({"--json", "areas"}))["areas"];
    const std::string first = areas[0]["code"];
    for (const Args& other : std::vector<Args>{{"#2"}, {areas[1]["code"].get<std::string>()}}) {
        Args args = {"--yes", "update", "course"};
        args.insert(args.end(), other.begin(), other.end());
        const ChildResult refused = Kiro(args);
        EXPECT_EQ(refused.exitCode, 2) << refused.err;
        EXPECT_TRUE(Contains(
            refused.err, "Model EX0 takes the course data of the first area (" + first + ") only"))
            << refused.err;
    }
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=4"), 0);
    for (const Args& taken : std::vector<Args>{{}, {"#0"}}) {
        Args args = {"--yes", "update", "course"};
        args.insert(args.end(), taken.begin(), taken.end());
        const ChildResult update = Kiro(args);
        EXPECT_EQ(update.exitCode, 0) << update.err;
    }
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=4&mdl=EX0&ga=" + first + "&"), 2);
}

}  // namespace
}  // namespace kiro::cli_test

namespace kiro::cli_test {
namespace {

TEST_F(KiroCli, UpdatesRefuseADeviceWithoutTheIdentityMarkUnlessForced)
{
    emu::DeviceProfile gadget;
    gadget.identityMark = false;
    DetachAll();
    Attach(gadget);
    const emu::Course& course = m_service.GetCatalogue()->Courses().at(3);
    const std::string slot = "3=" + GcidText(course.n, course.s, course.g);
    struct Case {
        Args args;
        std::string package;  // the request the update makes
    };
    const std::vector<Case> cases = {
        {{"--yes", "update", "system"}, "md=3&"},
        {{"--yes", "update", "course", "#0"}, "md=4&"},
        {{"--yes", "favorites", "update", slot}, "md=13&"},
    };
    for (const Case& c : cases) {
        const ChildResult refused = Kiro(c.args);
        EXPECT_EQ(refused.exitCode, 3) << c.package << refused.err;
        EXPECT_TRUE(Contains(refused.err, "does not identify itself as a Kiro")) << refused.err;
        EXPECT_TRUE(Contains(refused.err, "--force")) << refused.err;
        EXPECT_EQ(CountRequests(m_service.RequestLog(), c.package), 0);
        EXPECT_EQ(Device().DataReportsReceived(), 0);
    }
    // Reading it is harmless: it shows the defaults.
    const ChildResult info = Kiro({"--json", "info"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(Json(info)["model"], "STD");

    // The system update goes last: its package brings an identity block with the mark, after
    // which no --force is needed.
    for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
        Args forced = c->args;
        forced.push_back("--force");
        const ChildResult result = Kiro(forced);
        EXPECT_EQ(result.exitCode, 0) << c->package << result.err;
        EXPECT_TRUE(Contains(result.err, "does not identify itself as a Kiro")) << result.err;
        EXPECT_EQ(CountRequests(m_service.RequestLog(), c->package), 1) << c->package;
    }
    EXPECT_GT(Device().DataReportsReceived(), 0);
    EXPECT_EQ(Kiro({"--yes", "update", "system"}).exitCode, 0);
}

}  // namespace
}  // namespace kiro::cli_test
