// Mistaken command lines: each is named, in the run's language, on standard error and under
// --json as the error object; and the help that answers them fits an 80-column terminal.
#include <sstream>

#include "cli/display_width.h"
#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

TEST_F(KiroCli, EveryMistakeIsNamedInTheRunsLanguage)
{
    struct Case {
        Args args;
        std::string english;
        std::string japanese;
    };
    const std::vector<Case> cases = {
        {{"--bogus"},
         "unknown option '--bogus': 'kiro --help' lists the options.",
         "不明なオプションです: '--bogus'。"},
        {{"--jsno", "devices"},
         "unknown option '--jsno'; did you mean '--json'?",
         "'--json' のことですか"},
        {{"-V"}, "unknown option '-V'", "不明なオプションです: '-V'"},
        {{"devices", "--forse"}, "unknown option '--forse'", "'--forse'"},
        {{"update", "system", "--forse"}, "did you mean '--force'?", "'--force' のことですか"},
        {{"--device"},
         "option '--device' needs a value.",
         "オプション '--device' には値が必要です。"},
        {{"devices", "extra"},
         "unexpected argument 'extra': 'kiro help devices' shows what the command takes.",
         "余分な引数です: 'extra'"},
        {{"devices", "info"}, "unexpected argument 'info'", "余分な引数です: 'info'"},
        {{"update"}, "'kiro update' needs one of: course, system", "'kiro update' の後に"},
        {{"update", "cours"},
         "unknown command 'cours'; did you mean 'course'?",
         "'course' のことですか"},
        {{"log", "save", "a", "b"}, "unexpected argument 'b'", "余分な引数です: 'b'"},
        {{"frobnicate"}, "unknown command 'frobnicate'", "不明なコマンドです: 'frobnicate'"},
        {{"help", "nope"}, "unknown command 'nope'", "不明なコマンドです: 'nope'"},
        {{"help", "update", "cours"}, "did you mean 'course'?", "'course' のことですか"},
        {{"info", "--lang", "xx"},
         "--lang: not a language: 'xx'",
         "--lang: 言語ではありません: 'xx'"},
    };
    for (const Case& c : cases) {
        for (const bool japanese : {false, true}) {
            Args args = c.args;
            ChildOptions options;
            if (japanese) {
                // The language comes from the locale when the line's own --lang is the mistake.
                options.env["LC_ALL"] = "ja_JP.UTF-8";
            }
            const std::string& says = japanese ? c.japanese : c.english;
            const ChildResult plain = Kiro(args, options);
            EXPECT_EQ(plain.exitCode, 2) << args.front();
            EXPECT_TRUE(Contains(plain.err, says)) << says << "\n" << plain.err;
            EXPECT_TRUE(plain.out.empty()) << plain.out;

            args.insert(args.begin(), "--json");
            const ChildResult json = Kiro(args, options);
            EXPECT_EQ(json.exitCode, 2) << args.front();
            const nlohmann::json object = nlohmann::json::parse(json.out, nullptr, false);
            ASSERT_FALSE(object.is_discarded()) << json.out;
            EXPECT_EQ(object["error"]["exit"], 2);
            ASSERT_EQ(object["error"]["messages"].size(), 1u) << json.out;
            EXPECT_TRUE(Contains(object["error"]["messages"][0], says)) << json.out;
        }
    }
    EXPECT_TRUE(m_service.RequestLog().empty());
}

// A --lang before the mistake words it.
TEST_F(KiroCli, TheLanguageOptionWordsALaterMistake)
{
    const ChildResult result = Kiro({"--lang", "ko", "--device"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(Contains(result.err, "옵션 '--device'에는 값이 필요합니다.")) << result.err;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(KiroCli, HelpFitsEightyColumnsAndHelpCommandMatchesDashDashHelp)
{
    const std::vector<Args> commands = {
        {},
        {"devices"},
        {"info"},
        {"check"},
        {"areas"},
        {"update"},
        {"update", "course"},
        {"update", "system"},
        {"favorites"},
        {"favorites", "update"},
        {"catalog"},
        {"log"},
        {"log", "save"},
        {"doctor"},
        {"help"},
    };
    for (const Args& command : commands) {
        Args dashed = command;
        dashed.push_back("--help");
        const ChildResult help = Kiro(dashed);
        const std::string name = command.empty() ? "kiro" : command.back();
        ASSERT_EQ(help.exitCode, 0) << name;
        for (const std::string& line : Lines(help.out)) {
            EXPECT_LE(cli::DisplayWidth(line), 80u) << name << ": " << line;
        }
        // A command's help names the options for every command once, without the settings.
        EXPECT_TRUE(Contains(help.out, "--verbose")) << help.out;

        Args asked = {"help"};
        asked.insert(asked.end(), command.begin(), command.end());
        if (command != Args{"help"}) {
            const ChildResult viaHelp = Kiro(asked);
            EXPECT_EQ(viaHelp.exitCode, 0) << name;
            EXPECT_EQ(viaHelp.out, help.out) << name;
        }
    }
}

}  // namespace
}  // namespace kiro::cli_test
