/*
 * Fills each line greedily, word by word, measured in terminal cells rather than bytes.
 */
#include "cli/help_text.h"

#include "cli/display_width.h"

namespace kiro::cli {

std::string WrapHelp(std::string_view text, std::size_t width)
{
    std::string wrapped;
    std::size_t lineCells = 0;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t cells = DisplayWidth(word);
        // The 1 is the joining blank: at width 10, a line of 6 cells takes a word of 3 but not of
        // 4. A word wider than width is left whole on its own line.
        if (lineCells > 0 && lineCells + 1 + cells > width) {
            wrapped += '\n';
            lineCells = 0;
        } else if (lineCells > 0) {
            wrapped += ' ';
            ++lineCells;
        }
        wrapped += word;
        lineCells += cells;
    }
    return wrapped;
}

}  // namespace kiro::cli
