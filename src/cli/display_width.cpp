#include "cli/display_width.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace kiro::cli {

namespace {

struct CRange {
    char32_t first;
    char32_t last;
};

// Unicode's East Asian Wide and Fullwidth blocks, and the emoji that terminals draw two
// cells wide.
constexpr std::array<CRange, 33> WIDE = {{
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A},   {0x23E9, 0x23EC}, {0x23F0, 0x23F0},
    {0x23F3, 0x23F3}, {0x25FD, 0x25FE}, {0x2614, 0x2615},   {0x2648, 0x2653}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A1, 0x26A1}, {0x26AA, 0x26AB},   {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA},   {0x26F2, 0x26F5}, {0x26FA, 0x26FD},
    {0x2705, 0x2705}, {0x2E80, 0x303E}, {0x3041, 0x33FF},   {0x3400, 0x4DBF}, {0x4E00, 0xA4CF},
    {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x3FFFD},
}};

// Combining marks, joiners and variation selectors: drawn on the cell before them.
constexpr std::array<CRange, 10> ZERO = {{
    {0x0300, 0x036F},
    {0x0483, 0x0489},
    {0x1160, 0x11FF},  // Hangul vowels and finals that join the initial before them
    {0x200B, 0x200F},
    {0x2028, 0x202E},
    {0x2060, 0x2064},
    {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},
    {0xE0100, 0xE01EF},
}};

template <std::size_t N>
bool InRanges(const std::array<CRange, N>& ranges, char32_t c)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const CRange& r) { return c >= r.first && c <= r.last; });
}

struct CDecoded {
    char32_t code;
    std::size_t length;
};

// One UTF-8 sequence at the start of text; nullopt for a byte that begins none.
std::optional<CDecoded> DecodeOne(std::string_view text)
{
    const auto lead = static_cast<std::uint8_t>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return CDecoded{lead, 1};
    } else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> SHORTEST = {0, 0, 0x80, 0x800, 0x10000};
    if (code < SHORTEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return CDecoded{code, length};
}

std::size_t CellsOf(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || InRanges(ZERO, c)) {
        return 0;
    }
    return InRanges(WIDE, c) ? 2 : 1;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text)
{
    std::size_t cells = 0;
    while (!text.empty()) {
        const std::optional<CDecoded> decoded = DecodeOne(text);
        if (!decoded) {
            ++cells;
            text.remove_prefix(1);
            continue;
        }
        cells += CellsOf(decoded->code);
        text.remove_prefix(decoded->length);
    }
    return cells;
}

std::string TruncateToWidth(std::string_view text, std::size_t width)
{
    std::size_t cells = 0;
    std::size_t end = 0;
    while (end < text.size()) {
        const std::optional<CDecoded> decoded = DecodeOne(text.substr(end));
        const std::size_t length = decoded ? decoded->length : 1;
        const std::size_t next = cells + (decoded ? CellsOf(decoded->code) : 1);
        if (next > width) {
            break;
        }
        cells = next;
        end += length;
    }
    return std::string(text.substr(0, end));
}

std::string PadToWidth(std::string_view text, std::size_t width)
{
    std::string padded(text);
    const std::size_t cells = DisplayWidth(text);
    if (cells < width) {
        padded.append(width - cells, ' ');
    }
    return padded;
}

std::vector<std::string> AlignColumns(const std::vector<std::vector<std::string>>& rows,
                                      std::string_view gap)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(row[i]));
        }
    }
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const bool last = i + 1 == row.size();
            line += last ? row[i] : PadToWidth(row[i], widths[i]);
            if (!last) {
                line += gap;
            }
        }
        line.erase(line.find_last_not_of(' ') + 1);  // an empty last cell leaves no blanks
        lines.push_back(line);
    }
    return lines;
}

}  // namespace kiro::cli
