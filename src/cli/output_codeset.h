#pragma once

#include <string>
#include <string_view>

namespace kiro::cli {

// UTF-8 text in the codeset that the locale names (LC_ALL, LC_CTYPE or LANG, the first set,
// as in "ja_JP.eucJP"): a character that codeset lacks, or every one past ASCII when iconv
// knows no such codeset, becomes a \uXXXX escape, so that the terminal never shows text
// decoded in the wrong codeset. A locale that names no codeset, or UTF-8, gets it unchanged.
std::string InLocaleCodeset(std::string_view utf8);

}  // namespace kiro::cli
