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
