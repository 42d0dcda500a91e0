#include "common/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kiro {
namespace {

TEST(Utf8ToWide, ConvertsCjkAndSupplementaryCharacters)
{
    EXPECT_EQ(Utf8ToWide("\xE6\x9D\xB1\xE4\xBA\xAC"), u"東京");
    EXPECT_EQ(Utf8ToWide("\xEC\x84\x9C\xEC\x9A\xB8"), u"서울");
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x8F\x8C"), u"\U0001F3CC");  // two units
}

TEST(Utf8ToWide, StopsAtTheFirstNul)
{
    EXPECT_EQ(Utf8ToWide(std::string_view("ab\0cd", 5)), u"ab");
}

TEST(Utf8ToWide, EmptyAndOverlongTextsBecomeEmpty)
{
    EXPECT_EQ(Utf8ToWide(""), u"");
    EXPECT_EQ(Utf8ToWide(static_cast<const char*>(nullptr)), u"");
    // 1022 units plus the NUL fit; 1023 do not and the text is dropped whole.
    EXPECT_EQ(Utf8ToWide(std::string(1022, 'a')).size(), 1022u);
    EXPECT_EQ(Utf8ToWide(std::string(1023, 'a')), u"");
    // The rule counts UTF-16 units, not bytes: 511 surrogate pairs are 1022 units.
    std::string pairs;
    for (int i = 0; i < 511; ++i) {
        pairs += "\xF0\x9F\x8F\x8C";
    }
    EXPECT_EQ(Utf8ToWide(pairs).size(), 1022u);
    EXPECT_EQ(Utf8ToWide(pairs + "a"), u"");
}

TEST(Utf8ToWide, InvalidSequencesBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              u"a\uFFFD"
              "b");
    EXPECT_EQ(Utf8ToWide("\xE6\x9D"), u"\uFFFD");      // cut off
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD");      // overlong
    EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), u"\uFFFD");  // surrogate

    // One U+FFFD for the bytes a lead claims; the byte that breaks it off starts anew.
    const struct {
        const char* utf8;
        std::u16string wide;
    } cases[] = {
        {"\xE6\x9D"
         "a",
         u"\uFFFD"
         "a"},
        {"\xE6\xE6\x9D\xB1", u"\uFFFD\u6771"},
        {"\x80\xBF", u"\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
        {"\xF5\x80\x80\x80"
         "z",
         u"\uFFFD"
         "z"},
        {"\xF8\x80", u"\uFFFD\uFFFD"},
        {"\xE0\x80\x80", u"\uFFFD"},  // overlong, three bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
    }
}

TEST(WideToUtf8, RoundTripsWhatUtf8ToWideMade)
{
    const std::string samples[] = {"plain", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8F\x8C!"};
    for (const auto& sample : samples) {
        EXPECT_EQ(WideToUtf8(Utf8ToWide(sample)), sample);
    }
}

}  // namespace
}  // namespace kiro
