#pragma once

#include <array>
#include <string>

namespace kiro::emu {

// One text in the tool's five languages, by language index: 0 Japanese, 1 English,
// 2 Korean, 3 simplified Chinese, 4 traditional Chinese.
inline constexpr int LANGUAGE_COUNT = 5;
inline constexpr int ENGLISH = 1;
using LocalizedText = std::array<std::string, LANGUAGE_COUNT>;

// An index outside 0..4 gets the English text, as the service has no better guess.
inline const std::string& InLanguage(const LocalizedText& text, int language)
{
    const bool known = language >= 0 && language < LANGUAGE_COUNT;
    return text[static_cast<std::size_t>(known ? language : ENGLISH)];
}

}  // namespace kiro::emu
