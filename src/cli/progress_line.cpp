/*
 * Builds a progress line from its parts and fits it to a width. Compose joins the parts it is told
 * to keep; FitProgressLine measures candidates without a bar, gives the bar the cells left over,
 * and falls back to ever shorter lines.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <cstdio>

#include "cli/display_width.h"

namespace kiro::cli {

namespace {

constexpr std::size_t FULL_BAR = 30;
constexpr std::size_t SHORTEST_BAR = 10;

std::string Percent(int position)
{
    char text[16];
    // Rounds down, so 999 shows 99% and only 1000 shows 100%.
    std::snprintf(text, sizeof text, "%3d%%", position / 10);
    return text;
}

std::string Bar(int position, std::size_t width)
{
    // Position 505 in a bar of 30 fills 15 cells. A position above 1000 would make width - filled
    // wrap around, so callers keep it in range.
    const auto filled = static_cast<std::size_t>(position) * width / 1000;
    return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] ";
}

std::string Compose(const CProgressParts& parts, std::size_t bar, bool bytes, bool remaining)
{
    std::string line = parts.label + " ";
    if (bar > 0) {
        line += Bar(parts.position, bar);
    }
    line += Percent(parts.position);
    if (bytes && !parts.bytes.empty()) {
        line += "  " + parts.bytes;
    }
    if (remaining && !parts.remaining.empty()) {
        line += "  " + parts.remaining;
    }
    return line;
}

}  // namespace

std::string FitProgressLine(const CProgressParts& parts, std::size_t columns)
{
    // Must come before the subtraction below, which would wrap around at 0.
    if (columns == 0) {
        return Compose(parts, FULL_BAR, true, true);
    }
    const std::size_t room = columns - 1;
    // Each try keeps more of what matters most: the percent, then the time, then the bar.
    constexpr struct {
        bool bytes;
        bool remaining;
    } TRIES[] = {{true, true}, {false, true}, {false, false}};
    for (const auto& keep : TRIES) {
        const std::size_t rest = DisplayWidth(Compose(parts, 0, keep.bytes, keep.remaining));
        const std::size_t frame = 3;  // "[", "] "
        if (rest + frame + SHORTEST_BAR <= room) {
            // At 60 columns room is 59; parts of 40 cells leave 59 - 40 - 3 = 16 for the bar.
            const std::size_t bar = std::min(FULL_BAR, room - rest - frame);
            return Compose(parts, bar, keep.bytes, keep.remaining);
        }
    }
    for (const bool remaining : {true, false}) {
        std::string line = Compose(parts, 0, false, remaining);
        if (DisplayWidth(line) <= room) {
            return line;
        }
    }
    // Cuts from the end, so the percent goes before the label; one column gives an empty line.
    return TruncateToWidth(Compose(parts, 0, false, false), room);
}

std::string PlainProgressLine(const CProgressParts& parts)
{
    return Compose(parts, 0, true, true);
}

}  // namespace kiro::cli
