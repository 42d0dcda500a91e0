#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiro::cli {

// Terminal cells that UTF-8 text takes, as utf8proc's Unicode tables give them: East Asian
// wide and full-width characters two, combining marks (the kana voicing marks, Hangul's
// vowels and finals after an initial) and zero-width characters none, everything else one.
// A byte that does not begin a valid sequence counts as one cell, as terminals show a
// replacement for it.
std::size_t DisplayWidth(std::string_view text);

// text followed by blanks up to width cells (nothing added when it is as wide already).
std::string PadToWidth(std::string_view text, std::size_t width);

// The longest start of text that takes at most width cells, cut between characters.
std::string TruncateToWidth(std::string_view text, std::size_t width);

// Rows of cells as lines, every column but the last padded to its widest cell plus gap.
std::vector<std::string> AlignColumns(const std::vector<std::vector<std::string>>& rows,
                                      std::string_view gap = "  ");

}  // namespace kiro::cli
