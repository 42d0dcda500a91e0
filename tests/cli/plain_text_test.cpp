#include "cli/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kiro::cli {
namespace {

TEST(PlainText, EscapesWhatATerminalWouldActOnAndKeepsTheRest)
{
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"ASCII", "Pine Valley 18", "Pine Valley 18"},
        {"CJK and a four-byte character", "松ノ谷 \xF0\x9F\x8F\x8C", "松ノ谷 \xF0\x9F\x8F\x8C"},
        {"every C0 control", std::string("\x00\x09\x0A\x0D\x1B\x1F", 6),
         "\\x00\\x09\\x0A\\x0D\\x1B\\x1F"},
        {"DEL",
         "a\x7F"
         "b",
         "a\\x7Fb"},
        {"C1 controls in UTF-8", "\xC2\x80\xC2\x9B\xC2\x9F", "\\u0080\\u009B\\u009F"},
        {"first printable after C1", "\xC2\xA0", "\xC2\xA0"},
        {"a lone 8-bit CSI byte",
         "a\x9B"
         "31m",
         "a\\x9B31m"},
        {"a cut sequence", "\xE6\x9D", "\\xE6\\x9D"},
        {"an overlong ESC", "\xC0\x9B", "\\xC0\\x9B"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainText(c.in), c.out) << c.what;
    }
    EXPECT_EQ(PlainText(u"\u001B[2J\u009B\u00E9"), "\\x1B[2J\\u009B\u00E9");
}

TEST(PlainText, JsonKeepsItsEscapesAndEscapesDelAndC1)
{
    EXPECT_EQ(InertJson(R"({"name":"a\u001b\u00e9)"
                        "\x7F\xC2\x9B"
                        R"("})"),
              R"({"name":"a\u001b\u00e9\u007F\u009B"})");
}

}  // namespace
}  // namespace kiro::cli
