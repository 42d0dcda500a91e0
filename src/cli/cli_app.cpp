#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_codes.h"

namespace kiro::cli {

namespace {

constexpr const char* kSettingsHelp = R"(Options for every command, before or after it:
  --lang N  0 Japanese, 1 English (default), 2 Korean, 3 simplified, 4 traditional Chinese
  --json    one JSON object of results on standard output; progress stays on standard error
  --yes     update without asking (needed when standard input is not a terminal)

Settings (environment variables):
  KIRO_UPDATE_URL    update host: scheme, host and optional port; the tool appends
                     /kiro/index2.php (default: the maker's update host, over https)
  KIRO_WEB_JP        the maker's Japanese web host, which holds the tool-download page
  KIRO_EMULATOR_DIR  folder of emulated devices (*.sock); unset: real devices only
  http_proxy, https_proxy, no_proxy
                     proxies for the update host

Exit codes: 0 success, 1 the operation failed, 2 usage error, 3 no device, more than one, or
(update) one that does not identify itself as a Kiro, 4 the tool is outdated, 130 cancelled
(Ctrl-C; a second Ctrl-C ends the tool at once).)";

struct CParsed {
    CGlobalOptions options;
    std::function<int(CCliSession&)> run;
};

void AddGlobalOptions(CLI::App& app, CGlobalOptions& options)
{
    app.add_option("--lang", options.language,
                   "language index: 0 Japanese, 1 English, 2 Korean, 3 simplified Chinese, "
                   "4 traditional Chinese (sent to the service as l)")
        ->check(CLI::Range(0, 4))
        ->capture_default_str();
    app.add_flag("--json", options.json, "print one JSON object with the results on stdout");
    app.add_flag("--yes,-y", options.yes, "do not ask before an update");
}

}  // namespace

int RunCli(int argc, char** argv)
{
    CLI::App app{
        "kiro: keeps a Kiro golf GPS device's course data, system data and favourite "
        "courses current, and saves its location log.",
        "kiro"};
    app.footer(kSettingsHelp);
    app.fallthrough();
    app.require_subcommand(1);

    CParsed parsed;
    AddGlobalOptions(app, parsed.options);

    auto* devices = app.add_subcommand("devices", "matching devices found (count and paths)");
    devices->callback([&] { parsed.run = RunDevices; });

    auto* info = app.add_subcommand(
        "info", "the connected device: model, service code, system version, course-data date");
    info->callback([&] { parsed.run = RunInfo; });

    auto* check = app.add_subcommand(
        "check", "tool version against the service: own, newest tool, newest system");
    check->callback([&] { parsed.run = RunCheck; });

    auto* areas = app.add_subcommand("areas", "the area list: index, code, name");
    areas->callback([&] { parsed.run = RunAreas; });

    auto* update = app.add_subcommand("update", "update the device's course or system data");
    update->require_subcommand(1);
    std::string area;
    auto* course = update->add_subcommand(
        "course", "course data of one area, downloaded and written to the device");
    course->add_option("AREA", area, "an area code as 'kiro areas' lists it, or #INDEX")
        ->required();
    bool forceUpdate = false;
    constexpr const char* kForceHelp =
        "also update a device that does not identify itself as a Kiro (no identity mark)";
    course->add_flag("--force,-f", forceUpdate, kForceHelp);
    course->callback([&] {
        parsed.run = [&](CCliSession& s) { return RunUpdateCourse(s, area, forceUpdate); };
    });
    auto* system = update->add_subcommand("system", "system data (firmware and layout)");
    system->add_flag("--force,-f", forceUpdate, kForceHelp);
    system->callback(
        [&] { parsed.run = [&](CCliSession& s) { return RunUpdateSystem(s, forceUpdate); }; });

    auto* favorites = app.add_subcommand(
        "favorites", "favourite slots 1 to 15 (1 to 7 on EX0): number, GCID, name, update mark");
    favorites->callback([&] {
        if (!parsed.run) {
            parsed.run = RunFavorites;
        }
    });
    std::vector<std::string> assignments;
    auto* favoritesUpdate = favorites->add_subcommand(
        "update",
        "put courses into slots (K=GCID, GCID as nnnn-sss-gggg), then download and write the "
        "course data of every slot that needs it");
    favoritesUpdate->add_option("K=GCID", assignments, "slot number and course");
    favoritesUpdate->add_flag("--force,-f", forceUpdate, kForceHelp);
    favoritesUpdate->callback([&] {
        parsed.run = [&](CCliSession& s) {
            return RunFavoritesUpdate(s, assignments, forceUpdate);
        };
    });

    std::vector<std::string> keys;
    auto* catalog = app.add_subcommand(
        "catalog",
        "walk the course catalogue: no KEY lists the first level; each KEY chooses the entry "
        "with that key at the next level; single-entry levels are passed through");
    catalog->add_option("KEY", keys, "keys of the entries chosen, level by level");
    catalog->callback([&] { parsed.run = [&](CCliSession& s) { return RunCatalog(s, keys); }; });

    auto* log = app.add_subcommand("log", "the device's location log");
    log->require_subcommand(1);
    std::string file;
    bool force = false;
    auto* save = log->add_subcommand(
        "save", "save the location log to FILE (default ./kiroYYYYMMDD.kvt, local date)");
    save->add_option("FILE", file, "where to save the 65,536-byte log file");
    save->add_flag("--force,-f", force, "replace FILE if it exists");
    save->callback(
        [&] { parsed.run = [&](CCliSession& s) { return RunLogSave(s, file, force); }; });

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return EXIT_USAGE;
    }
    if (!parsed.run) {
        std::cerr << app.help();
        return EXIT_USAGE;
    }
    CCliSession session(parsed.options);
    return parsed.run(session);
}

}  // namespace kiro::cli
