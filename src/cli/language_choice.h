#pragma once

#include <optional>
#include <string_view>

namespace kiro::cli {

// The run's language when --lang does not name one: the language of the locale that decides
// messages (the first set of LC_ALL, LC_MESSAGES and LANG), English for any other.
int LanguageFromEnvironment();

// The language a locale name such as "ja_JP.UTF-8" or "zh_Hant_TW" names.
int LanguageOfLocale(std::string_view locale);

// --lang: an index 0 to 4 or a tag (ja, en, ko, zh-CN, zh-TW; any case, '_' for '-').
std::optional<int> ParseLanguage(std::string_view value);

}  // namespace kiro::cli
