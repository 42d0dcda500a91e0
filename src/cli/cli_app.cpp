/*
 * Turns a command line into one run of the tool and its exit code. RunCli declares the global
 * options and the command table on a CLI11 app, parses, and then prints help, ends on a usage
 * error, or looks up the runner of the chosen command and hands it a CCliSession. The parser
 * writes into one CParsedGlobals while it reads, so the message about a failed parse can already
 * follow the language and --json given on that same line. A recording, when asked for, starts
 * before the session and is finished after the session is gone.
 */
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_recording.h"
#include "cli/cli_texts.h"
#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli/help_text.h"
#include "cli/json_output.h"
#include "cli/language_choice.h"
#include "cli/terminal.h"
#include "cli/usage_error.h"
#include "common/wide_text.h"
#include "service/tarvo_doc.h"

namespace kiro::cli {

namespace {

// Shown as the footer of the whole tool's help. It does not go through WrapHelp, so its line
// breaks and columns are set by hand here. It repeats what AddGlobalOptions declares and what the
// exit codes mean, so a change there needs one here. The order behind "0 to 4" is also the column
// order of the texts in cli_texts.cpp.
constexpr const char* SETTINGS_HELP = R"(Options for every command, before or after it:
  --lang L       the language of messages and of the service's names: a tag
                 such as ja, en, ko, zh-Hans, zh-Hant (a region as in ja-JP or
                 zh-TW is understood), or 0 to 4 in that order. Default: from
                 LANGUAGE, LC_ALL, LC_MESSAGES or LANG; English for any other
  --json         one JSON object of results on standard output; progress stays
                 on standard error; a failure prints
                 {"error": {"messages": [...], "exit": N}}
  --yes, -y      update without asking (needed when standard input is not a
                 terminal)
  --device PATH  the device to use when several are attached ('kiro devices'
                 lists them)
  --verbose      with a failure, also print its context on standard error: the
                 operation, the block address, the transport's error, the URL
                 and libcurl's words
  --record FILE  write every report exchanged with the device and every service
                 exchange to FILE (docs/recording-format.md), for reporting a
                 problem; the file holds the device's serial number and, for a
                 log save, the golfer's positions
  --redact       with --record: zeros in place of the serial number and the log
  --version      the tool's version

JSON keys, by command:
  devices     count, paths, refused: path, reason (matching devices that cannot
              be opened), hint
  info        path, model, service_code, system_version, course_data_date
  check       tool_version, latest_tool_version, latest_system_version,
              outdated
  areas       areas: index, code, name
  catalog     level, passed_through: level, key, name; entries: key, name, or
              for courses gcid, name, zadid_azer
  favorites   model, names, slots: slot, filled, gcid, name, needs_update
  update      update (course, system or favorites), written, area or slots
  log save    file, bytes
  doctor      passed, checks: id, check, result (pass, fail or skip), detail,
              fix

Settings (environment variables):
  KIRO_UPDATE_URL    update host: scheme (http or https), host and optional
                     port; the tool appends /kiro/index2.php (empty or unset:
                     the maker's update host)
  KIRO_WEB_JP        the maker's Japanese web host, which holds the
                     tool-download page
  KIRO_EMULATOR_DIR  folder of emulated devices (*.sock); unset: real devices
                     only
  http_proxy, https_proxy, all_proxy, no_proxy
                     proxies for the update host, as libcurl reads them

Exit codes: 0 success, 1 the operation failed or the question was declined,
2 usage error, 3 no device, more than one, or (update) one that does not
identify itself as a Kiro, 4 the tool is outdated, 130 cancelled (Ctrl-C; a
second Ctrl-C ends the tool at once).)";

// Under each command's own help, instead of the whole list again.
constexpr const char* COMMAND_FOOTER =
    "Options for every command, before or after it: --lang L, --json, --yes,\n"
    "--device PATH, --verbose, --record FILE, --redact ('kiro --help' explains\n"
    "them).";

// What the global options hold once parsed; the language and --json take effect as they
// are read, so that a mistake later on the line is told in that language and form.
struct CParsedGlobals {
    CGlobalOptions options;
    // A --lang value that is no language; empty while none was refused. Keeping it lets the parse
    // go on: in 'kiro --lang xx --json' the later --json is still read, and the complaint about xx
    // comes as a JSON object too.
    std::optional<std::string> badLanguage;
};

// The app keeps references into globals, in the --lang callback and in the bound fields, so
// globals must stay where it is until the parse is over.
void AddGlobalOptions(CLI::App& app, CParsedGlobals& globals)
{
    CGlobalOptions& options = globals.options;
    app.add_option_function<std::string>(
           "--lang",
           [&globals](const std::string& value) {
               if (const std::optional<int> language = ParseLanguage(value)) {
                   globals.options.language = *language;
               } else {
                   // options.language keeps what it held before, so there is still a language to
                   // write the complaint in.
                   globals.badLanguage = value;
               }
           },
           WrapHelp("language tag: ja, en, ko, zh-Hans, zh-Hant (ja-JP, zh-TW, ... too), or 0-4"))
        ->type_name("L")
        ->trigger_on_parse();
    app.add_flag("--json", options.json, WrapHelp("print one JSON object with the results"))
        ->trigger_on_parse();
    // These need no trigger_on_parse: nothing reads them until the whole line has been parsed.
    app.add_flag("--yes,-y", options.yes, WrapHelp("do not ask before an update"));
    app.add_flag("--verbose", options.verbose,
                 WrapHelp("also print what failed: operation, block address, transport error, "
                          "URL"));
    app.add_option("--device", options.device,
                   WrapHelp("the device's path, as 'kiro devices' lists it"))
        ->type_name("PATH");
    app.add_option("--record", options.record,
                   WrapHelp("write the session's reports and exchanges to FILE"))
        ->type_name("FILE");
    app.add_flag("--redact", options.redact,
                 WrapHelp("with --record: zeros for the serial and the log"));
}

// Ends a run on a usage error: the message on standard error, and under --json as the error
// object too, so that a script reading standard output learns of it.
int UsageError(const std::string& message, bool json)
{
    PrintErr(message);
    if (json) {
        PrintJson(ErrorObject({message}, EXIT_USAGE));
    }
    return EXIT_USAGE;
}

// kiro help [COMMAND...]: the help that COMMAND --help prints.
int PrintCommandHelp(CLI::App& app, const std::vector<std::string>& topic, int language, bool json)
{
    std::string unknown;
    CLI::App* level = nullptr;
    const CLI::App* command = FindCommand(app, topic, unknown, level);
    // FindCommand tells through unknown and level where the search stopped, so level is followed
    // in this branch alone.
    if (command == nullptr) {
        return UsageError(DescribeUnknownWord(unknown, *level, language), json);
    }
    std::string prefix = "kiro";
    // Leaves out the last word, because help() adds the command's own name: for 'log save' the
    // prefix is "kiro log" and the usage line says "kiro log save". Writing i + 1 < size() also
    // keeps an empty topic from wrapping below zero.
    for (std::size_t i = 0; i + 1 < topic.size(); ++i) {
        prefix += " " + topic[i];
    }
    // The app's own help would show the chosen command's, which is "help" itself.
    std::cout << (topic.empty()
                      ? app.get_formatter()->make_help(&app, "kiro", CLI::AppFormatMode::Normal)
                      : command->help(prefix));
    // Help is plain text even under --json, which shapes the error above but not this output.
    return EXIT_OK;
}

}  // namespace

int RunCli(int argc, char** argv)
{
    CLI::App app{WrapHelp("kiro: keeps a Kiro golf GPS device's course data, system data and "
                          "favourite courses current, and saves its location log.",
                          HELP_LINE),
                 "kiro"};
    app.get_formatter()->column_width(HELP_COLUMN);
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    // Lets a global option stand after the command's words too. CLI11 subcommands copy this
    // setting from their parent when they are created, so it has to come before AddCommands.
    app.fallthrough();
    app.set_version_flag("--version", "kiro " + WideToUtf8(CTarvoDoc::GetToolVersion()));

    CParsedGlobals globals;
    // The starting value, set before the parse so that an accepted --lang replaces it.
    globals.options.language = LanguageFromEnvironment();
    AddGlobalOptions(app, globals);
    CCommandArgs args;
    AddCommands(app, args);
    // With a filter, get_subcommands lists the declared commands; without one it would list those
    // a parse has chosen, and none has run yet. Two levels are covered, a command and the commands
    // inside it, such as 'log save'.
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        command->footer(COMMAND_FOOTER);
        for (CLI::App* inner : command->get_subcommands([](CLI::App*) { return true; })) {
            inner->footer(COMMAND_FOOTER);
        }
    }
    app.footer(SETTINGS_HELP);

    // A reference, so the code below sees what the parse has yet to fill in.
    const CGlobalOptions& options = globals.options;
    // A language that is none is the mistake to name, whatever else the parse found.
    const auto badLanguage = [&] {
        return UsageError(
            FillText(CliText(CLI_BAD_LANGUAGE, options.language), {*globals.badLanguage}),
            options.json);
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Help and version requests arrive as CLI::Success, which derives from ParseError; caught
        // in the other order, they would end as usage errors.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return globals.badLanguage
                   ? badLanguage()
                   : UsageError(DescribeUsageError(e, app, options.language), options.json);
    }
    // The parse can succeed with a refused language, since the --lang callback notes it and does
    // not throw.
    if (globals.badLanguage) {
        return badLanguage();
    }
    const std::string path = ChosenPath(app);
    // Help is answered before the runner lookup: it needs the app itself, and neither a session
    // nor a recording.
    if (path == "help") {
        return PrintCommandHelp(app, args.helpTopic, options.language, options.json);
    }
    const CommandRunner run = RunnerOf(path);
    // The help goes to standard error, so that under --json standard output holds the error object
    // alone.
    if (!run) {
        std::cerr << app.help();
        return UsageError(DescribeMissingCommand(app, options.language), options.json);
    }
    // A null recording is normal without --record; this flag tells that case from a file that
    // could not be opened, whose reason StartRecording has already told.
    bool recordingFailed = false;
    const std::unique_ptr<CSessionRecording> recording =
        StartRecording(options, argc, argv, recordingFailed);
    if (recordingFailed) {
        return EXIT_FAILED;
    }
    int exitCode = EXIT_OK;
    {
        // The session's connections and exchanges end before the recording's last line.
        CCliSession session(options, recording.get());
        // Finish needs the command's exit code and the session still alive, because the error
        // object is built from the messages the session kept.
        exitCode = session.Finish(run(session, args));
    }
    if (recording) {
        FinishRecording(*recording, options, exitCode);
    }
    return exitCode;
}

}  // namespace kiro::cli
