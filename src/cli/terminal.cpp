/*
 * Reads the user's answer and writes lines of text on the standard streams. Text is converted to
 * the locale's codeset just before it is written, except by a direct call of PrintUtf8. Each line
 * is flushed at once, so output on the two streams keeps its order.
 */
#include "cli/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "cli/display_width.h"
#include "cli/output_codeset.h"

namespace kiro::cli {

bool StdinIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

std::size_t StderrColumns()
{
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") {
        return 0;
    }
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

void PrintUtf8(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void PrintOut(const std::string& line)
{
    // The converted bytes pass through PrintUtf8 unchanged, since it only writes and never
    // converts.
    PrintUtf8(InLocaleCodeset(line));
}

void PrintErr(const std::string& line)
{
    const std::string local = InLocaleCodeset(line);
    std::fwrite(local.data(), 1, local.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void PrintColumns(const std::vector<std::vector<std::string>>& rows)
{
    for (const std::string& line : AlignColumns(rows)) {
        PrintOut(line);
    }
}

bool MeansYes(std::string_view answer, std::string_view yesWords)
{
    const std::size_t first = answer.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return false;
    }
    // For " yes\r" first is 1 and the last kept character is at 3, so 3 + 1 - 1 = 3 characters
    // remain: "yes".
    answer = answer.substr(first, answer.find_last_not_of(" \t\r") + 1 - first);
    std::string lower(answer);
    for (char& c : lower) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (lower == "y" || lower == "yes") {
        return true;
    }
    // These words are compared with the trimmed answer as typed, not with its lowered copy, so
    // case counts here.
    while (!yesWords.empty()) {
        const std::size_t end = yesWords.find(' ');
        if (yesWords.substr(0, end) == answer) {
            return true;
        }
        // The last word has no blank after it; removing all that is left ends the loop, where npos
        // + 1 would wrap to 0 and remove nothing.
        yesWords.remove_prefix(end == std::string_view::npos ? yesWords.size() : end + 1);
    }
    return false;
}

bool AskYesNo(const std::string& question, std::string_view yesWords)
{
    std::fprintf(stderr, "%s ", InLocaleCodeset(question).c_str());
    std::fflush(stderr);
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        std::fputc('\n', stderr);  // end of input leaves the cursor after the question
        return false;
    }
    return MeansYes(answer, yesWords);
}

}  // namespace kiro::cli
