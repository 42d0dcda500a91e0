#include "cli/language_choice.h"

#include <cstdlib>
#include <optional>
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

std::optional<int> ChineseScript(std::string_view tag)
{
    // A script named outright wins over the region: zh-Hant-CN is written in traditional.
    if (HasPart(tag, "hant")) {
        return TRADITIONAL;
    }
    if (HasPart(tag, "hans")) {
        return SIMPLIFIED;
    }
    if (HasPart(tag, "tw") || HasPart(tag, "hk") || HasPart(tag, "mo")) {
        return TRADITIONAL;
    }
    if (HasPart(tag, "cn") || HasPart(tag, "sg")) {
        return SIMPLIFIED;
    }
    return std::nullopt;
}

// The language of a normalised tag, or nullopt when it is none of the five (plain "zh"
// says neither script).
std::optional<int> KnownLanguage(std::string_view tag)
{
    const std::string_view language = tag.substr(0, tag.find('-'));
    if (language == "ja") {
        return JAPANESE;
    }
    if (language == "en") {
        return ENGLISH;
    }
    if (language == "ko") {
        return KOREAN;
    }
    if (language == "zh") {
        return ChineseScript(tag);
    }
    return std::nullopt;
}

// BCP 47's shape: subtags of one to eight letters or digits.
bool IsTag(std::string_view tag)
{
    std::size_t length = 0;
    for (const char c : tag) {
        if (c == '-') {
            if (length == 0) {
                return false;
            }
            length = 0;
        } else if (((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) && ++length <= 8) {
            continue;
        } else {
            return false;
        }
    }
    return length > 0;
}

bool IsPlainLocale(std::string_view locale)
{
    const std::string tag = Normalised(locale);
    return tag == "c" || tag == "posix";
}

}  // namespace

int LanguageOfLocale(std::string_view locale)
{
    return KnownLanguage(Normalised(locale)).value_or(ENGLISH);
}

int LanguageFromEnvironment()
{
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // As gettext has it: LANGUAGE lists languages by preference, but the C locale means no
    // translation at all, whatever LANGUAGE says.
    const char* preferred = std::getenv("LANGUAGE");
    if (locale != nullptr && !IsPlainLocale(locale) && preferred != nullptr) {
        std::string_view list = preferred;
        while (!list.empty()) {
            const std::size_t end = list.find(':');
            if (const std::optional<int> language =
                    KnownLanguage(Normalised(list.substr(0, end)))) {
                return *language;
            }
            list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        }
    }
    return locale != nullptr ? LanguageOfLocale(locale) : ENGLISH;
}

std::optional<int> ParseLanguage(std::string_view value)
{
    if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + CTextTable::LANGUAGE_COUNT) {
        return value[0] - '0';
    }
    const std::string tag = Normalised(value);
    if (tag.size() != value.size() || !IsTag(tag)) {
        return std::nullopt;  // a codeset or modifier belongs to a locale, not to a tag
    }
    return KnownLanguage(tag);
}

}  // namespace kiro::cli
