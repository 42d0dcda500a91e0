/*
 * Builds the command line from one table and leads the parsed result back to the function that
 * runs it. AddCommands turns each row of COMMAND_ROWS into a CLI11 subcommand whose options write
 * into one shared CCommandArgs. After parsing, ChosenPath rebuilds the row's path from the
 * subcommands chosen, and RunnerOf looks up that path in the same table. FindCommand walks the
 * tree by words, both to find a parent while the tree is being built and to tell which word is
 * unknown.
 */
#include "cli/command_table.h"

#include <string_view>

#include "cli/commands.h"
#include "cli/help_text.h"

namespace kiro::cli {

namespace {

// For the update commands only. "log save" fills the same args.force but has its own text, as
// force there means replacing a file.
constexpr const char* FORCE_HELP =
    "also update a device that does not identify itself as a Kiro (no identity mark)";

// CLI11 keeps a reference to args.force and writes to it during parsing, so args must live at
// least as long as the parse. The same holds for the other Add functions.
void AddForce(CLI::App& command, CCommandArgs& args)
{
    command.add_flag("--force,-f", args.force, WrapHelp(FORCE_HELP));
}

// AREA has no dashes, so it is positional, and it is not marked as required. When left out it
// stays empty, and RunUpdateCourse decides by the model whether that will do.
void AddArea(CLI::App& command, CCommandArgs& args)
{
    command
        .add_option("AREA", args.area,
                    WrapHelp("an area code as 'kiro areas' lists it, or '#INDEX' in quotes, "
                             "as the shell takes an unquoted # for a comment; model EX0: the "
                             "first area, also taken when AREA is left out"))
        ->type_name("");
    AddForce(command, args);
}

// The name K=GCID is only a label for the help. The arguments arrive as plain text, and
// ParseAssignment checks their form when the command runs.
void AddAssignments(CLI::App& command, CCommandArgs& args)
{
    command.add_option("K=GCID", args.assignments, WrapHelp("slot number and course"))
        ->type_name("");
    AddForce(command, args);
}

void AddKeys(CLI::App& command, CCommandArgs& args)
{
    command.add_option("KEY", args.keys, WrapHelp("keys of the entries chosen, level by level"))
        ->type_name("");
}

// Without FILE the text stays empty, and RunLogSave then uses its dated default name.
void AddLogFile(CLI::App& command, CCommandArgs& args)
{
    command.add_option("FILE", args.file, WrapHelp("where to save the 65,536-byte log file"))
        ->type_name("");
    command.add_flag("--force,-f", args.force, WrapHelp("replace FILE if it exists"));
}

void AddTopic(CLI::App& command, CCommandArgs& args)
{
    command.add_option("COMMAND", args.helpTopic, WrapHelp("the command to explain"))
        ->type_name("");
}

// The path does two jobs: its last word names the subcommand and the words before it the parent,
// and RunnerOf compares it whole with what ChosenPath returns. It must therefore have single
// spaces and no others.
struct CCommandRow {
    std::string_view path;  // command words, space-separated
    const char* help;
    void (*addArgs)(CLI::App&, CCommandArgs&);
    // nullptr: a group, which needs one of its commands (and "help", which needs no session)
    int (*run)(CCliSession&, const CCommandArgs&);
};

// Parents come before their commands.
const CCommandRow COMMAND_ROWS[] = {
    {"devices", "matching devices found (count and paths)", nullptr,
     [](CCliSession& s, const CCommandArgs&) { return RunDevices(s); }},
    {"info", "the connected device: model, service code, system version, course-data date", nullptr,
     [](CCliSession& s, const CCommandArgs&) { return RunInfo(s); }},
    {"check", "tool version against the service: own, latest tool, latest system", nullptr,
     [](CCliSession& s, const CCommandArgs&) { return RunCheck(s); }},
    {"areas", "the area list: index, code, name", nullptr,
     [](CCliSession& s, const CCommandArgs&) { return RunAreas(s); }},
    {"update", "update the device's course or system data", nullptr, nullptr},
    {"update course",
     "course data of one area, downloaded, shown, then written to the device after a yes", AddArea,
     [](CCliSession& s, const CCommandArgs& a) { return RunUpdateCourse(s, a.area, a.force); }},
    {"update system", "system data (firmware and layout)", AddForce,
     [](CCliSession& s, const CCommandArgs& a) { return RunUpdateSystem(s, a.force); }},
    {"favorites", "favourite slots 1 to 15 (1 to 7 on EX0): number, GCID, name, update mark",
     nullptr, [](CCliSession& s, const CCommandArgs&) { return RunFavorites(s); }},
    {"favorites update",
     "put courses into slots (K=GCID, GCID as nnnn-sss-gggg), then download and write the "
     "course data of every slot that needs it",
     AddAssignments,
     [](CCliSession& s, const CCommandArgs& a) {
         return RunFavoritesUpdate(s, a.assignments, a.force);
     }},
    {"catalog",
     "walk the course catalogue: no KEY lists the first level; each KEY chooses the entry "
     "with that key at the next level; single-entry levels are passed through",
     AddKeys, [](CCliSession& s, const CCommandArgs& a) { return RunCatalog(s, a.keys); }},
    {"log", "the device's location log", nullptr, nullptr},
    {"log save", "save the location log to FILE (default ./kiroYYYYMMDD.kvt, local date)",
     AddLogFile,
     [](CCliSession& s, const CCommandArgs& a) { return RunLogSave(s, a.file, a.force); }},
    {"doctor",
     "check device access and the update host: every check with pass or fail, and the fix "
     "for each fail",
     nullptr, [](CCliSession& s, const CCommandArgs&) { return RunDoctor(s); }},
    {"help", "what a command takes, as 'kiro COMMAND --help' shows it", AddTopic, nullptr},
};

// "update course" gives "update" and "course". At the last word find returns npos, so substr takes
// the rest and the whole remainder is removed, which ends the loop. An empty path gives no words,
// which AddCommands could not use, as it takes the last one.
std::vector<std::string> Words(std::string_view path)
{
    std::vector<std::string> words;
    while (!path.empty()) {
        const std::size_t end = path.find(' ');
        words.emplace_back(path.substr(0, end));
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return words;
}

}  // namespace

void AddCommands(CLI::App& app, CCommandArgs& args)
{
    // None or one, so a call without any command also gets through the parser.
    app.require_subcommand(0, 1);
    for (const CCommandRow& row : COMMAND_ROWS) {
        std::vector<std::string> words = Words(row.path);
        const std::string name = words.back();
        words.pop_back();
        std::string unknown;
        CLI::App* level = nullptr;
        // Looks in the tree as built so far. The result is used without a test, so a row placed
        // before its parent's row would lead to a null pointer here.
        CLI::App* parent = words.empty() ? &app : FindCommand(app, words, unknown, level);
        CLI::App* command = parent->add_subcommand(name, WrapHelp(row.help));
        command->group("Commands");
        if (row.addArgs != nullptr) {
            row.addArgs(*command, args);
        }
        // A group cannot run by itself, so the parser asks for one of its commands. "favorites"
        // has a runner of its own and so works with or without "update".
        if (row.run == nullptr && row.path != "help") {
            command->require_subcommand(1);
        }
    }
}

std::string ChosenPath(const CLI::App& app)
{
    std::string path;
    const CLI::App* at = &app;
    for (;;) {
        // Without a filter CLI11 returns only the subcommands met in parsing. Following the first
        // at each level turns "kiro log save x.kvt" into "log save"; with no command the path is
        // empty.
        const std::vector<CLI::App*> chosen = at->get_subcommands();
        if (chosen.empty()) {
            return path;
        }
        at = chosen.front();
        path += (path.empty() ? "" : " ") + at->get_name();
    }
}

// Gives an empty runner for a group, for "help" and for a path not in the table, so the caller has
// to test it before calling.
CommandRunner RunnerOf(const std::string& path)
{
    for (const CCommandRow& row : COMMAND_ROWS) {
        if (row.path == path && row.run != nullptr) {
            return row.run;
        }
    }
    return {};
}

// unknown and level are written only when nullptr is returned: the first word not found, and the
// command under which it was looked for. With no words the result is app itself.
CLI::App* FindCommand(CLI::App& app, const std::vector<std::string>& words, std::string& unknown,
                      CLI::App*& level)
{
    CLI::App* at = &app;
    for (const std::string& word : words) {
        CLI::App* next = nullptr;
        // The filter that accepts everything makes CLI11 return all defined subcommands. Without
        // it only parsed ones would come back, and while AddCommands is building the tree there
        // are none.
        for (CLI::App* sub : at->get_subcommands([](CLI::App*) { return true; })) {
            if (sub->get_name() == word) {
                next = sub;
            }
        }
        if (next == nullptr) {
            unknown = word;
            level = at;
            return nullptr;
        }
        at = next;
    }
    return at;
}

// Names of the direct subcommands only, parsed or not, in the form that NearestCommand takes as
// its list of commands.
std::vector<std::string> CommandNames(const CLI::App& level)
{
    std::vector<std::string> names;
    for (const CLI::App* sub : level.get_subcommands([](const CLI::App*) { return true; })) {
        names.push_back(sub->get_name());
    }
    return names;
}

}  // namespace kiro::cli
