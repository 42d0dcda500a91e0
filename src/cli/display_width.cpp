#include "cli/display_width.h"

#include <utf8proc.h>

#include <algorithm>

#include "common/utf8_sequence.h"

namespace kiro::cli {

namespace {

struct CStep {
    std::size_t length;  // bytes taken
    std::size_t cells;   // cells it adds
};

// Walks UTF-8 text one code point at a time. A character takes the width that utf8proc's
// tables of Unicode's East Asian widths and zero-width characters give it (combining marks
// such as the kana voicing marks none), except that a Hangul vowel or final that joins the
// syllable before it takes none either: terminals draw the decomposed syllable in the
// initial's two cells. A byte that begins no valid sequence is one cell, as terminals show a
// replacement for it.
class CCellWalk {
public:
    CStep Next(std::string_view rest)
    {
        const CUtf8Sequence sequence = NextUtf8Sequence(rest);
        if (!sequence.valid) {
            m_nPrevious = -1;
            return {1, 1};
        }
        const auto code = static_cast<utf8proc_int32_t>(sequence.code);
        const bool continues =
            m_nPrevious >= 0 && !utf8proc_grapheme_break_stateful(m_nPrevious, code, &m_nState);
        m_nPrevious = code;
        const auto boundary = static_cast<int>(utf8proc_get_property(code)->boundclass);
        const bool joinsSyllable =
            boundary == UTF8PROC_BOUNDCLASS_V || boundary == UTF8PROC_BOUNDCLASS_T;
        const int cells = continues && joinsSyllable ? 0 : utf8proc_charwidth(code);
        return {sequence.length, cells > 0 ? static_cast<std::size_t>(cells) : 0};
    }

private:
    utf8proc_int32_t m_nPrevious = -1;
    utf8proc_int32_t m_nState = 0;
};

}  // namespace

std::size_t DisplayWidth(std::string_view text)
{
    std::size_t cells = 0;
    CCellWalk walk;
    while (!text.empty()) {
        const CStep step = walk.Next(text);
        cells += step.cells;
        text.remove_prefix(step.length);
    }
    return cells;
}

std::string TruncateToWidth(std::string_view text, std::size_t width)
{
    std::size_t cells = 0;
    std::size_t end = 0;
    CCellWalk walk;
    while (end < text.size()) {
        const CStep step = walk.Next(text.substr(end));
        if (cells + step.cells > width) {
            break;
        }
        cells += step.cells;
        end += step.length;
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
