/*
 * Turns a CLI11 parse failure into one message in the user's language. DescribeUsageError finds
 * the deepest command chosen, then tries the leftover words, a missing command and a missing value
 * in that order, and falls back to CLI11's text. An unknown word goes on to DescribeUnknownWord,
 * which looks for a near name among the commands or the options of that level.
 */
#include "cli/usage_error.h"

#include <string_view>
#include <vector>

#include "cli/cli_texts.h"
#include "cli/command_guess.h"
#include "cli/command_table.h"

namespace kiro::cli {

namespace {

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

// The deepest command the words chose; app itself when they chose none.
const CLI::App& ChosenLevel(const CLI::App& app)
{
    // Without arguments get_subcommands gives the subcommands that were parsed, not those defined,
    // so the walk follows what the user typed.
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) {
        at = at->get_subcommands().front();
    }
    return *at;
}

// The option names a user may type at this point: the chosen command's and those above it.
std::vector<std::string> OptionNames(const CLI::App& level)
{
    std::vector<std::string> names;
    // The walk ends at the top command, whose parent is null.
    for (const CLI::App* at = &level; at != nullptr; at = at->get_parent()) {
        for (const CLI::Option* option :
             at->get_options([](const CLI::Option* o) { return !o->get_positional(); })) {
            for (const std::string& name : option->get_lnames()) {
                names.push_back("--" + name);
            }
        }
    }
    return names;
}

std::string Fill(ECliText id, int language, std::initializer_list<std::string_view> values)
{
    return FillText(CliText(id, language), values);
}

}  // namespace

// A word like "--devcie" is compared with long option names, dashes included, and one without a
// dash with the level's commands. An empty near selects the text without a suggestion.
std::string DescribeUnknownWord(const std::string& word, const CLI::App& level, int language)
{
    const bool option = word.starts_with('-');
    // A single letter is one slip from most others: only long names are suggested.
    const std::string near = !option                  ? NearestCommand(word, CommandNames(level))
                             : word.starts_with("--") ? NearestCommand(word, OptionNames(level))
                                                      : std::string();
    if (option) {
        return near.empty() ? Fill(CLI_UNKNOWN_OPTION, language, {word})
                            : Fill(CLI_UNKNOWN_OPTION_NEAR, language, {word, near});
    }
    return near.empty() ? Fill(CLI_UNKNOWN_COMMAND, language, {word})
                        : Fill(CLI_UNKNOWN_COMMAND_NEAR, language, {word, near});
}

namespace {

std::string CommandLine(const CLI::App& app)
{
    const std::string path = ChosenPath(app);
    return path.empty() ? "kiro" : "kiro " + path;
}

// "--device: 1 required TEXT missing" names its option before the colon.
std::string OptionNamed(const CLI::ParseError& error)
{
    // Here the colon is at 8, which leaves "--device"; without a colon find gives npos and the
    // whole text is kept.
    const std::string_view text = error.what();
    return std::string(text.substr(0, text.find(':')));
}

}  // namespace

std::string DescribeUsageError(const CLI::ParseError& error, const CLI::App& app, int language)
{
    const CLI::App& level = ChosenLevel(app);
    // true also collects the words that chosen subcommands left over, not just those of app
    // itself.
    const std::vector<std::string> extras = app.remaining(true);
    // A mistyped command can surface as a missing required one, so both kinds look at the leftover
    // words first.
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr ||
        dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        const bool takesCommands = !CommandNames(level).empty();
        // Where commands are expected, a leftover word is a mistyped command; elsewhere only one
        // with a dash is unknown, and a plain one is an extra argument.
        if (!extras.empty() && (takesCommands || extras.front().starts_with('-'))) {
            return DescribeUnknownWord(extras.front(), level, language);
        }
        if (!extras.empty()) {
            return Fill(CLI_EXTRA_ARGUMENT, language, {extras.front(), ChosenPath(app)});
        }
        // A required option missing from a command without subcommands passes this by and ends
        // with CLI11's text.
        if (takesCommands) {
            return Fill(CLI_NEEDS_COMMAND, language,
                        {CommandLine(app), Joined(CommandNames(level))});
        }
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return Fill(CLI_MISSING_VALUE, language, {OptionNamed(error)});
    }
    return error.what();
}

std::string DescribeMissingCommand(const CLI::App& app, int language)
{
    return Fill(CLI_NEEDS_COMMAND, language, {"kiro", Joined(CommandNames(app))});
}

}  // namespace kiro::cli
