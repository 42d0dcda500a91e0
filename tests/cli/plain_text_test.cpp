#include "cli/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kiro::cli {
namespace {

TEST(PlainText, EscapesWhatATerminalWouldActOnAndKeepsTheRest)
{
    // The C0 string is built with an explicit length because its first byte is NUL. Literals are
    // split after \x7F and \x9B because a hex escape would otherwise swallow the hex digits that
    // follow.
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
        // Each end of each range of bidirectional controls, and the code points beside them.
        {"right-to-left override",
         "\xE2\x80\xAE"
         "evil",
         "\\u202Eevil"},
        {"embeddings and overrides", "\xE2\x80\xA9\xE2\x80\xAA\xE2\x80\xAE\xE2\x80\xAF",
         "\xE2\x80\xA9\\u202A\\u202E\xE2\x80\xAF"},
        {"isolates", "\xE2\x81\xA5\xE2\x81\xA6\xE2\x81\xA9\xE2\x81\xAA",
         "\xE2\x81\xA5\\u2066\\u2069\xE2\x81\xAA"},
        {"marks", "\xE2\x80\x8D\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\x90",
         "\xE2\x80\x8D\\u200E\\u200F\xE2\x80\x90"},
        {"Arabic letter mark", "\xD8\x9B\xD8\x9C\xD8\x9D", "\xD8\x9B\\u061C\xD8\x9D"},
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
    // A parser gives the golfer's tools the name as it is, bidirectional controls included.
    EXPECT_EQ(InertJson("\"\xE2\x80\xAE"
                        "a\xE2\x81\xA6\""),
              "\"\xE2\x80\xAE"
              "a\xE2\x81\xA6\"");
}

}  // namespace
}  // namespace kiro::cli
