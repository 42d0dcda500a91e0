#include "cli/language_choice.h"

#include <array>
#include <cstdlib>
#include <string>

#include "shell/text_table.h"

namespace kiro::cli {

namespace {

constexpr int JAPANESE = 0;
constexpr int ENGLISH = 1;
constexpr int KOREAN = 2;
constexpr int SIMPLIFIED = 3;
constexpr int TRADITIONAL = 4;

// Lower case, '-' for '_', without the codeset and modifier: "zh_TW.Big5@x" -> "zh-tw".
std::string Normalised(std::string_view locale)
{
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string text;
    for (const char c : locale) {
        text += c == '_' ? '-' : static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    }
    return text;
}

// The parts after the language ("hant", "tw", ...), each checked on its own.
bool HasPart(std::string_view tag, std::string_view part)
{
    std::size_t at = 0;
    while ((at = tag.find('-', at)) != std::string_view::npos) {
        ++at;
        const std::size_t end = tag.find('-', at);
        if (tag.substr(at, end == std::string_view::npos ? end : end - at) == part) {
            return true;
        }
    }
    return false;
}

int ChineseScript(std::string_view tag)
{
    // A script named outright wins over the region: zh-Hant-CN is written in traditional.
    if (HasPart(tag, "hant")) {
        return TRADITIONAL;
    }
    if (HasPart(tag, "hans")) {
        return SIMPLIFIED;
    }
    if (HasPart(tag, "tw") || HasPart(tag, "hk")) {
        return TRADITIONAL;
    }
    if (HasPart(tag, "cn") || HasPart(tag, "sg")) {
        return SIMPLIFIED;
    }
    return ENGLISH;
}

}  // namespace

int LanguageOfLocale(std::string_view locale)
{
    const std::string tag = Normalised(locale);
    const std::string_view language = std::string_view(tag).substr(0, tag.find('-'));
    if (language == "ja") {
        return JAPANESE;
    }
    if (language == "ko") {
        return KOREAN;
    }
    if (language == "zh") {
        return ChineseScript(tag);
    }
    return ENGLISH;
}

int LanguageFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return ENGLISH;
}

std::optional<int> ParseLanguage(std::string_view value)
{
    if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + CTextTable::LANGUAGE_COUNT) {
        return value[0] - '0';
    }
    constexpr std::array<std::string_view, CTextTable::LANGUAGE_COUNT> TAGS = {"ja", "en", "ko",
                                                                               "zh-cn", "zh-tw"};
    const std::string tag = Normalised(value);
    for (std::size_t i = 0; i < TAGS.size(); ++i) {
        if (tag == TAGS[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace kiro::cli
