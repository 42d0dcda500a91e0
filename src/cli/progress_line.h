#pragma once

#include <cstddef>
#include <string>

namespace kiro::cli {

// What one progress line says, each part already in the run's language.
struct CProgressParts {
    std::string label;
    int position = 0;       // 0 to 1000
    std::string bytes;      // "1.2 MB / 3.4 MB", or empty when the total is not known
    std::string remaining;  // empty until an estimate exists
};

// The line for a terminal of `columns` cells: it stays off the last column, where terminals
// wrap, by narrowing the bar and then leaving out, in turn, the bytes, the remaining time and
// the bar. columns 0: no limit, the full bar.
std::string FitProgressLine(const CProgressParts& parts, std::size_t columns);

// The line for a log or a pipe: no bar.
std::string PlainProgressLine(const CProgressParts& parts);

}  // namespace kiro::cli
