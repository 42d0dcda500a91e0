// The tool's own message table, its placeholders and the answers to its question.
#include "cli/cli_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "cli/command_guess.h"
#include "cli/terminal.h"

namespace kiro::cli {
namespace {

// Collects the character inside each one-character brace pair, digit or not. Being a set, it
// ignores order and repeats, so a translation may move a value or use it twice: "{1} ({0})" gives
// 0 and 1. A longer group such as "{10}" or an unclosed brace adds nothing.
std::set<char> Placeholders(std::string_view text)
{
    std::set<char> found;
    for (std::size_t at = text.find('{'); at != std::string_view::npos;
         at = text.find('{', at + 1)) {
        if (at + 2 < text.size() && text[at + 2] == '}') {
            found.insert(text[at + 1]);
        }
    }
    return found;
}

// A translation that drops or invents a value would print a wrong or a raw message.
TEST(CliTexts, EveryLanguageHasEveryMessageWithTheEnglishPlaceholders)
{
    for (int id = 0; id < CLI_TEXT_COUNT; ++id) {
        const auto text = static_cast<ECliText>(id);
        const std::set<char> english = Placeholders(CliText(text, 1));
        for (int language = 0; language < 5; ++language) {
            const std::string_view translated = CliText(text, language);
            // The list of yes words may be empty in a language, but its placeholders are still
            // compared below.
            if (text != CLI_YES_WORDS) {
                EXPECT_FALSE(translated.empty()) << id << " in " << language;
            }
            EXPECT_EQ(Placeholders(translated), english) << id << " in " << language;
            EXPECT_EQ(translated.find('\r'), std::string_view::npos) << id;
        }
    }
}

// What a user types or a rule file holds: commands in backticks and KEY="value" settings.
std::multiset<std::string> TypedFragments(std::string_view text)
{
    // A multiset, unlike the set above: a command quoted twice in English must be quoted twice in
    // the translation as well. Order still does not matter, since word order differs between
    // languages.
    std::multiset<std::string> found;
    for (std::size_t at = text.find('`'); at != std::string_view::npos;) {
        const std::size_t end = text.find('`', at + 1);
        if (end == std::string_view::npos) {
            // An unpaired backtick leaves this marker, so a translation that lost one differs from
            // an English text whose pairs are complete.
            found.insert("unclosed `");
            break;
        }
        found.insert(std::string(text.substr(at, end + 1 - at)));
        at = text.find('`', end + 1);
    }
    for (std::size_t at = text.find("=\""); at != std::string_view::npos;
         at = text.find("=\"", at + 2)) {
        // The search finds the =" in the middle of a setting, so the start is walked back over
        // capitals and plus signs to take in the key and its operator: TAG+="uaccess" is kept
        // whole. A blank, a digit, an underscore or a small letter ends the walk.
        std::size_t begin = at;
        while (begin > 0 && (std::isupper(static_cast<unsigned char>(text[begin - 1])) ||
                             text[begin - 1] == '+')) {
            --begin;
        }
        const std::size_t end = text.find('"', at + 2);
        found.insert(std::string(text.substr(begin, end + 1 - begin)));
    }
    return found;
}

TEST(CliTexts, EveryLanguageHasEveryDoctorSentenceWithTheEnglishValuesAndCommands)
{
    for (int id = 0; id < static_cast<int>(EDoctorText::COUNT); ++id) {
        const auto text = static_cast<EDoctorText>(id);
        const std::string_view english = CliText(text, 1);
        for (int language = 0; language < 5; ++language) {
            const std::string_view translated = CliText(text, language);
            EXPECT_FALSE(translated.empty()) << id << " in " << language;
            EXPECT_EQ(Placeholders(translated), Placeholders(english)) << id << " in " << language;
            // Commands and settings are meant to be copied as they stand, so they must match the
            // English ones character for character while the sentence around them is translated.
            EXPECT_EQ(TypedFragments(translated), TypedFragments(english))
                << id << " in " << language << ": " << translated;
        }
    }
}

TEST(CliTexts, FillTextPutsValuesWhereEachLanguageWantsThem)
{
    EXPECT_EQ(FillText(CliText(CLI_NO_SUCH_KEY, 1), {"9", "3"}),
              "No entry with key '9' at level 3.");
    EXPECT_EQ(FillText(CliText(CLI_NO_SUCH_KEY, 0), {"9", "3"}),
              "階層 3 にキー '9' の項目はありません。");
    // Values go by index, not by position in the text, and a placeholder without a value stays
    // visible: with two values, {2} is left as it is.
    EXPECT_EQ(FillText("{1}{0}{2}", {"a", "b"}), "ba{2}");
    // A letter in braces and a brace that is never closed are plain text.
    EXPECT_EQ(FillText("{x} {0", {"a"}), "{x} {0");
    EXPECT_EQ(FillText("{0}", {"{1}", "z"}), "{1}");  // values are not filled in again
    EXPECT_EQ(FillText("{1} ({0})", std::vector<std::string>{"a", "b"}), "b (a)");
}

// The cases pin down the matching: blanks and a carriage return around the answer are dropped, the
// case of Latin letters is ignored, and the whole word must match, so "yeah" is no. An empty
// answer is no as well. "YES" also counts in language 0, while はい does not count in language 1.
TEST(CliTexts, AnswersThatMeanYes)
{
    struct Case {
        std::string answer;
        int language;
        bool yes;
    };
    const std::vector<Case> cases = {
        {"y", 1, true},    {"Y", 1, true},     {" yes \r", 1, true}, {"YES", 0, true},
        {"n", 1, false},   {"", 1, false},     {"yeah", 1, false},   {"no", 1, false},
        {"はい", 0, true}, {"はい", 1, false}, {"네", 2, true},      {"예", 2, true},
        {"是", 3, true},   {"是的", 4, true},  {"否", 3, false},     {"いいえ", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeansYes(c.answer, CliText(CLI_YES_WORDS, c.language)), c.yes)
            << "'" << c.answer << "' in " << c.language;
    }
}

// Near misses such as a swapped, missing or extra letter must find their command, and words far
// from all of them must give an empty string. "cat" shows that counting changed letters is not
// enough: "log" is 3 changes away and "catalog" 4, yet "catalog" is expected because the typed
// word begins it.
TEST(CliTexts, AMistypedCommandGetsTheNearestOne)
{
    const std::vector<std::string> commands = {"devices", "info",      "check",   "areas",
                                               "update",  "favorites", "catalog", "log"};
    struct Case {
        std::string typed;
        std::string nearest;
    };
    const std::vector<Case> cases = {
        {"favourites", "favorites"},
        {"updte", "update"},
        {"devcies", "devices"},
        {"inf", "info"},
        {"lo", "log"},
        {"cat", "catalog"},
        {"frobnicate", ""},
        {"x", ""},
        {"area", "areas"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestCommand(c.typed, commands), c.nearest) << c.typed;
    }
}

}  // namespace
}  // namespace kiro::cli
