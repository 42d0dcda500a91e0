// The progress line on terminals of different widths: redrawn in place, it must never be
// wider than the terminal, or each redraw scrolls into a new line.
#include "cli/display_width.h"
#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

constexpr const char* REDRAW = "\r\033[K";

// Every state the line was drawn in: the text after each carriage return and erase, up to
// the next one or the end of the line.
std::vector<std::string> Redraws(const std::string& err)
{
    std::vector<std::string> drawn;
    for (std::size_t at = err.find(REDRAW); at != std::string::npos;) {
        const std::size_t start = at + std::string_view(REDRAW).size();
        const std::size_t next = err.find(REDRAW, start);
        const std::size_t lineEnd = err.find('\r', start);
        drawn.push_back(err.substr(start, std::min(next, lineEnd) - start));
        at = next;
    }
    return drawn;
}

TEST_F(KiroCli, TheProgressLineFitsTheTerminal)
{
    emu::DeviceFaults slow;
    slow.reportDelay = std::chrono::microseconds(200);  // long enough for a time estimate
    Device().SetFaults(slow);
    struct Case {
        unsigned short columns;
        std::string language;
        Args command;
    };
    const std::vector<Case> cases = {
        {80, "en", {"--yes", "update", "system"}}, {40, "en", {"--yes", "update", "system"}},
        {80, "ja", {"--yes", "update", "system"}}, {40, "ja", {"--yes", "update", "system"}},
        {80, "en", {"log", "save", "--force"}},    {40, "ja", {"log", "save", "--force"}},
        {20, "ja", {"--yes", "update", "system"}},
    };
    for (const Case& c : cases) {
        ChildOptions options;
        options.terminal = true;
        options.columns = c.columns;
        options.workingDirectory = m_dir.Path().string();
        Args args = {"--lang", c.language};
        args.insert(args.end(), c.command.begin(), c.command.end());
        const ChildResult result = Kiro(args, options);
        const std::string name = c.language + " " + std::to_string(c.columns) + " " + args.back();
        ASSERT_EQ(result.exitCode, 0) << name << "\n" << result.err;
        const std::vector<std::string> drawn = Redraws(result.err);
        ASSERT_FALSE(drawn.empty()) << name << "\n" << result.err;
        for (const std::string& line : drawn) {
            EXPECT_LT(cli::DisplayWidth(line), c.columns) << name << ": " << line;
        }
        EXPECT_TRUE(Contains(drawn.back(), "100%")) << name << ": " << drawn.back();
    }
}

// Without a width or on a terminal that cannot go back, no redraw: one line per tenth.
TEST_F(KiroCli, TheProgressIsPlainLinesWhereItCannotBeRedrawn)
{
    struct Case {
        unsigned short columns;
        std::string term;
    };
    for (const Case& c : std::vector<Case>{{0, "xterm"}, {80, "dumb"}}) {
        ChildOptions options;
        options.terminal = true;
        options.columns = c.columns;
        options.env["TERM"] = c.term;
        const ChildResult result = Kiro({"--yes", "update", "system"}, options);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_FALSE(Contains(result.err, REDRAW)) << c.term << "\n" << result.err;
        EXPECT_TRUE(Contains(result.err, "Write 100%")) << c.term << "\n" << result.err;
    }
}

}  // namespace
}  // namespace kiro::cli_test
