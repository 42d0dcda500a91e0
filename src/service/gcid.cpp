/*
 * Converts a GCID between its three numbers and decimal text with dashes. Parsing is looser than
 * formatting: leading zeros are optional, so "1-2-3" parses and is formatted as "0001-002-0003".
 */
#include "service/gcid.h"

#include <charconv>
#include <cstdio>

namespace kiro {

namespace {

std::optional<unsigned> ParsePart(std::string_view text, unsigned max)
{
    unsigned value = 0;
    // from_chars takes no leading space or plus sign, and the end test below rejects trailing
    // characters, so a third dash makes the last part fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

WideText FormatGcid(const CGcid& gcid)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%03u-%04u", unsigned{gcid.n}, unsigned{gcid.s},
                  unsigned{gcid.g});
    return AsciiToWide(text);
}

std::optional<CGcid> ParseGcid(std::string_view text)
{
    const std::size_t first = text.find('-');
    // A missing first dash passes npos on, so the one test below covers both dashes.
    const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const auto n = ParsePart(text.substr(0, first), 0xFFFF);
    const auto s = ParsePart(text.substr(first + 1, second - first - 1), 0xFF);
    const auto g = ParsePart(text.substr(second + 1), 0xFFFF);
    if (!n || !s || !g) {
        return std::nullopt;
    }
    return CGcid{static_cast<std::uint16_t>(*n), static_cast<std::uint8_t>(*s),
                 static_cast<std::uint16_t>(*g)};
}

}  // namespace kiro
