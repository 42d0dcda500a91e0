#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kiro::cli {

// What was wrong with the command line, in language 0 to 4: the unknown option or command
// with the nearest one suggested, the option without its value, the extra argument, the
// missing command. A mistake CLI11 names in no other way keeps CLI11's own English words.
std::string DescribeUsageError(const CLI::ParseError& error, const CLI::App& app, int language);

// A word that names no command or option at level, with the nearest one suggested.
std::string DescribeUnknownWord(const std::string& word, const CLI::App& level, int language);

// No command given: which ones there are at the top, in language 0 to 4.
std::string DescribeMissingCommand(const CLI::App& app, int language);

}  // namespace kiro::cli
