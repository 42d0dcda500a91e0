#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/progress_sink.h"
#include "common/wide_text.h"

namespace kiro::cli {

bool StdinIsTerminal();
// The width in cells of the terminal on standard error; 0 when it is none, its width is not
// known, or TERM=dumb says it cannot move the cursor back.
std::size_t StderrColumns();

// Writes UTF-8 text and a newline, in the locale's codeset (output_codeset.h).
void PrintOut(const std::string& line);
void PrintErr(const std::string& line);
// Writes UTF-8 text and a newline on standard output as it is (JSON is UTF-8 by definition).
void PrintUtf8(const std::string& line);
inline void PrintOut(const WideText& line)
{
    PrintOut(WideToUtf8(line));
}
inline void PrintErr(const WideText& line)
{
    PrintErr(WideToUtf8(line));
}

// Rows of cells on standard output, each column lined up in display cells.
void PrintColumns(const std::vector<std::vector<std::string>>& rows);

// Asks on the terminal ("QUESTION "); yes only for "y" or "yes" in any case, or one of the
// blank-separated yesWords of the run's language. A Ctrl-C meanwhile ends the run at once.
bool AskYesNo(const std::string& question, std::string_view yesWords);

// Whether an answer means yes, as AskYesNo decides it.
bool MeansYes(std::string_view answer, std::string_view yesWords);

}  // namespace kiro::cli
