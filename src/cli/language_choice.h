#pragma once

#include <optional>
#include <string_view>

namespace kiro::cli {

// The run's language when --lang does not name one: the first known language that LANGUAGE
// lists, unless the locale that decides messages (the first set of LC_ALL, LC_MESSAGES and
// LANG) is C or POSIX; otherwise that locale's language; English for any other.
int LanguageFromEnvironment();

// The language a locale name such as "ja_JP.UTF-8" or "zh_Hant_TW" names.
int LanguageOfLocale(std::string_view locale);

// --lang: an index 0 to 4 or a BCP 47 tag in any case, '_' allowed for '-': ja, en, ko with
// any region (ja-JP, en-US, ko-KR), Chinese with its script or region (zh-Hans, zh-Hant,
// zh-CN, zh-TW, zh-HK).
std::optional<int> ParseLanguage(std::string_view value);

}  // namespace kiro::cli
