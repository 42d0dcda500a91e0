#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kiro::cli {

// Help is laid out for an 80-column terminal: names in a column this wide, the text beside
// them wrapped to the rest.
constexpr std::size_t HELP_COLUMN = 26;
constexpr std::size_t HELP_LINE = 80;

// text broken between words into lines of at most width cells, joined by '\n' (CLI11 indents
// each new line to the text's column).
std::string WrapHelp(std::string_view text, std::size_t width = HELP_LINE - HELP_COLUMN - 1);

}  // namespace kiro::cli
