#pragma once

#include <string>

#include "common/wide_text.h"

namespace kiro::cli {

bool StdinIsTerminal();
bool StderrIsTerminal();

// Writes UTF-8 text and a newline.
void PrintOut(const std::string& line);
void PrintErr(const std::string& line);
inline void PrintOut(const WideText& line)
{
    PrintOut(WideToUtf8(line));
}
inline void PrintErr(const WideText& line)
{
    PrintErr(WideToUtf8(line));
}

// Asks on the terminal ("QUESTION [y/N] "); true only for an answer starting with y or Y.
bool AskYesNo(const std::string& question);

}  // namespace kiro::cli
