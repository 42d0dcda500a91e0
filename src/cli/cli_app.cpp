#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_recording.h"
#include "cli/cli_texts.h"
#include "cli/command_guess.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/language_choice.h"
#include "cli/terminal.h"
#include "common/wide_text.h"
#include "service/tarvo_doc.h"

namespace kiro::cli {

namespace {

constexpr const char* SETTINGS_HELP = R"(Options for every command, before or after it:
  --lang L       the language of the messages and of the service's names: 0 or ja
                 Japanese, 1 or en English, 2 or ko Korean, 3 or zh-CN simplified Chinese,
                 4 or zh-TW traditional Chinese. Default: the locale's language (LC_ALL,
                 LC_MESSAGES, LANG), English when it is none of these
  --json         one JSON object of results on standard output; progress stays on standard
                 error; a failure prints {"error": {"messages": [...], "exit": N}}
  --yes          update without asking (needed when standard input is not a terminal)
  --device PATH  the device to use when several are attached ('kiro devices' lists them)
  --verbose      with a failure, also print its context on standard error: the operation,
                 the block address, the transport's error, the URL and libcurl's words
  --record FILE  write every report exchanged with the device and every service exchange
                 to FILE (docs/recording-format.md), for reporting a problem; the file
                 holds the device's serial number and, for a log save, the golfer's
                 positions
  --redact       with --record: zeros in place of the serial number and the log
  --version      the tool's version

JSON keys, by command:
  devices     count, paths, refused: path, reason (matching devices that cannot be opened),
              hint
  info        path, model, service_code, system_version, course_data_date
  check       tool_version, latest_tool_version, latest_system_version, outdated
  areas       areas: index, code, name
  catalog     level, passed_through: level, key, name; entries: key, name, or for courses
              gcid, name, zadid_azer
  favorites   model, names, slots: slot, filled, gcid, name, needs_update
  update      update (course, system or favorites), written, area or slots
  log save    file, bytes
  doctor      passed, checks: id, check, result (pass, fail or skip), detail, fix

Settings (environment variables):
  KIRO_UPDATE_URL    update host: scheme (http or https), host and optional port; the tool
                     appends /kiro/index2.php (empty or unset: the maker's update host)
  KIRO_WEB_JP        the maker's Japanese web host, which holds the tool-download page
  KIRO_EMULATOR_DIR  folder of emulated devices (*.sock); unset: real devices only
  http_proxy, https_proxy, no_proxy
                     proxies for the update host

Exit codes: 0 success, 1 the operation failed or the question was declined, 2 usage error,
3 no device, more than one, or (update) one that does not identify itself as a Kiro, 4 the
tool is outdated, 130 cancelled (Ctrl-C; a second Ctrl-C ends the tool at once).)";

const std::vector<std::string> COMMANDS = {"devices",   "info",    "check", "areas", "update",
                                           "favorites", "catalog", "log",   "doctor"};

struct CParsed {
    CGlobalOptions options;
    std::function<int(CCliSession&)> run;
};

// What the words before parsing say: the language asked for and the first word that is not
// an option, so that a missing or mistyped command can be answered in that language.
struct CFirstLook {
    int language;
    std::optional<std::string> command;
    bool help = false;
    bool json = false;
};

CFirstLook LookAt(int argc, char** argv)
{
    CFirstLook look{LanguageFromEnvironment(), std::nullopt};
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        const bool takesValue = word == "--lang" || word == "--device" || word == "--record";
        if (takesValue && i + 1 < argc) {
            if (word == "--lang") {
                look.language = ParseLanguage(argv[i + 1]).value_or(look.language);
            }
            ++i;
        } else if (word.starts_with("--lang=")) {
            look.language = ParseLanguage(word.substr(7)).value_or(look.language);
        } else if (word == "--help" || word == "-h" || word == "--version") {
            look.help = true;
        } else if (word == "--json") {
            look.json = true;
        } else if (!word.starts_with("-") && !look.command) {
            look.command = std::string(word);
        }
    }
    return look;
}

void AddGlobalOptions(CLI::App& app, CGlobalOptions& options)
{
    app.add_option_function<std::string>(
           "--lang",
           [&options](const std::string& value) { options.language = *ParseLanguage(value); },
           "language: 0-4 or ja, en, ko, zh-CN, zh-TW (default: the locale's)")
        ->check(CLI::Validator(
            [](std::string& value) {
                return ParseLanguage(value) ? std::string() : "not a language: " + value;
            },
            "0-4|ja|en|ko|zh-CN|zh-TW"));
    app.add_flag("--json", options.json, "print one JSON object with the results on stdout");
    app.add_flag("--yes,-y", options.yes, "do not ask before an update");
    app.add_flag("--verbose", options.verbose,
                 "also print what failed: operation, block address, transport error, URL");
    app.add_option("--device", options.device, "the device's path, as 'kiro devices' lists it");
    app.add_option("--record", options.record, "write the session's reports and exchanges to FILE");
    app.add_flag("--redact", options.redact, "with --record: zeros for the serial and the log");
}

// Ends a run on a usage error already told on standard error; under --json its message also
// goes out as the error object, so that a script reading standard output learns of it too.
int UsageError(const std::string& message, bool json)
{
    if (json) {
        PrintJson(ErrorObject({message}, EXIT_USAGE));
    }
    return EXIT_USAGE;
}

}  // namespace

int RunCli(int argc, char** argv)
{
    const CFirstLook look = LookAt(argc, argv);
    if (!look.help && look.command &&
        std::find(COMMANDS.begin(), COMMANDS.end(), *look.command) == COMMANDS.end()) {
        const std::string near = NearestCommand(*look.command, COMMANDS);
        const std::string message =
            near.empty()
                ? FillText(CliText(CLI_UNKNOWN_COMMAND, look.language), {*look.command})
                : FillText(CliText(CLI_UNKNOWN_COMMAND_NEAR, look.language), {*look.command, near});
        PrintErr(message);
        return UsageError(message, look.json);
    }

    CLI::App app{
        "kiro: keeps a Kiro golf GPS device's course data, system data and favourite "
        "courses current, and saves its location log.",
        "kiro"};
    app.footer(SETTINGS_HELP);
    app.fallthrough();
    app.set_version_flag("--version", "kiro " + WideToUtf8(CTarvoDoc::GetToolVersion()));

    CParsed parsed;
    parsed.options.language = look.language;
    AddGlobalOptions(app, parsed.options);

    auto* devices = app.add_subcommand("devices", "matching devices found (count and paths)");
    devices->callback([&] { parsed.run = RunDevices; });

    auto* info = app.add_subcommand(
        "info", "the connected device: model, service code, system version, course-data date");
    info->callback([&] { parsed.run = RunInfo; });

    auto* check = app.add_subcommand(
        "check", "tool version against the service: own, latest tool, latest system");
    check->callback([&] { parsed.run = RunCheck; });

    auto* areas = app.add_subcommand("areas", "the area list: index, code, name");
    areas->callback([&] { parsed.run = RunAreas; });

    auto* update = app.add_subcommand("update", "update the device's course or system data");
    update->require_subcommand(1);
    std::string area;
    auto* course = update->add_subcommand(
        "course",
        "course data of one area, downloaded, shown, then written to the device after a yes");
    course->add_option("AREA", area,
                       "an area code as 'kiro areas' lists it, or '#INDEX' in quotes, as the "
                       "shell takes an unquoted # for a comment (model EX0: the first area, "
                       "which is also taken when AREA is left out)");
    bool forceUpdate = false;
    constexpr const char* FORCE_HELP =
        "also update a device that does not identify itself as a Kiro (no identity mark)";
    course->add_flag("--force,-f", forceUpdate, FORCE_HELP);
    course->callback([&] {
        parsed.run = [&](CCliSession& s) { return RunUpdateCourse(s, area, forceUpdate); };
    });
    auto* system = update->add_subcommand("system", "system data (firmware and layout)");
    system->add_flag("--force,-f", forceUpdate, FORCE_HELP);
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
    favoritesUpdate->add_flag("--force,-f", forceUpdate, FORCE_HELP);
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

    auto* doctor = app.add_subcommand(
        "doctor",
        "check device access and the update host: every check with pass or fail, and the fix "
        "for each fail");
    doctor->callback([&] { parsed.run = RunDoctor; });

    if (!look.help && !look.command) {
        std::cerr << app.help();
        return EXIT_USAGE;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return UsageError(e.what(), look.json);
    }
    if (!parsed.run) {
        std::cerr << app.help();
        return EXIT_USAGE;
    }
    bool recordingFailed = false;
    const std::unique_ptr<CSessionRecording> recording =
        StartRecording(parsed.options, argc, argv, recordingFailed);
    if (recordingFailed) {
        return EXIT_FAILED;
    }
    int exitCode = EXIT_OK;
    {
        // The session's connections and exchanges end before the recording's last line.
        CCliSession session(parsed.options, recording.get());
        exitCode = session.Finish(parsed.run(session));
    }
    if (recording) {
        FinishRecording(*recording, parsed.options, exitCode);
    }
    return exitCode;
}

}  // namespace kiro::cli
