#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace kiro::cli {

// What a command's own words and options hold once parsed.
struct CCommandArgs {
    std::string area;
    std::vector<std::string> assignments;
    std::vector<std::string> keys;
    std::string file;
    bool force = false;
    std::vector<std::string> helpTopic;  // kiro help [COMMAND...]
};

using CommandRunner = std::function<int(CCliSession&, const CCommandArgs&)>;

// Adds every command as a subcommand of app, with its options bound to args. One command
// per run: words after it that name another are its arguments (as after "help").
void AddCommands(CLI::App& app, CCommandArgs& args);

// The command that the parsed words chose: its space-separated path ("update course"), empty
// when none was chosen.
std::string ChosenPath(const CLI::App& app);

// The runner of a command path; empty for "help" and for a path that names none.
CommandRunner RunnerOf(const std::string& path);

// The subcommand at the end of a path of command words; nullptr when a word names none, and
// then that word is in `unknown` and `level` is where it was looked for.
CLI::App* FindCommand(CLI::App& app, const std::vector<std::string>& words, std::string& unknown,
                      CLI::App*& level);

// The names of the commands directly under level, in the order they were added.
std::vector<std::string> CommandNames(const CLI::App& level);

}  // namespace kiro::cli
