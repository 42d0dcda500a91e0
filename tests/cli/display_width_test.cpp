// Widths in terminal cells, and columns that line up with them.
#include "cli/display_width.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiro::cli {
namespace {

TEST(DisplayWidth, CountsCellsNotBytesOrCodePoints)
{
    struct Case {
        std::string text;
        std::size_t cells;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"model:", 6},
        {"機種", 4},                      // kanji: wide
        {"ゴルフ場データの日付", 20},     // kana and kanji
        {"ｺﾞﾙﾌ", 4},                      // half-width katakana: narrow
        {"ＡＢ", 4},                      // full-width Latin
        {"골프장 데이터 날짜", 18},       // Hangul syllables wide, blanks narrow
        {"球场数据日期：", 14},           // full-width colon
        {"e\xCC\x81", 1},                 // e and a combining acute accent
        {"\xE1\x84\x80\xE1\x85\xA1", 2},  // Hangul jamo: initial wide, vowel joins it
        {"○", 1},                         // ambiguous width: narrow outside CJK terminals
        {"\xF0\x9F\x8F\x8C", 1},          // golfer: text presentation unless asked otherwise
        {"\xE2\x9B\xB3", 2},              // flag in hole: an emoji by default
        {"\xE3\x81\x8B\xE3\x82\x99", 2},  // ka and the combining voicing mark: ga
        {"\xE3\x83\x8F\xE3\x82\x9A", 2},  // ha and the combining semi-voicing mark: pa
        {"\xE3\x82\x99", 0},              // the mark alone takes no cell
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 2},  // han as jamo: initial, vowel, final
        {"\xFF", 1},                                  // a stray byte shows as one replacement cell
        {"\xE6\xA9", 2},                              // a cut-off sequence: one cell per byte
        {"\xC0\xAF", 2},                              // an overlong form is no character
        {"a\tb", 2},  // control characters take no cell of their own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayWidth(c.text), c.cells) << c.text;
    }
}

TEST(DisplayWidth, ColumnsLineUpInEveryScript)
{
    const std::vector<std::vector<std::string>> rows = {
        {"機種:", "STD"},
        {"ゴルフ場データの日付:", "170401"},
        {"path:", "/dev/hidraw0"},
        {"\xE3\x83\x8F\xE3\x82\x9A\xE3\x82\xB9:", "pass"},  // decomposed pasu
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB:", "han"},   // decomposed han
    };
    const std::vector<std::string> lines = AlignColumns(rows);
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) {
        const std::size_t value = line.find_last_of(' ') + 1;
        EXPECT_EQ(DisplayWidth(line.substr(0, value)), 23u) << line;
    }
    EXPECT_EQ(lines[0], "機種:" + std::string(18, ' ') + "STD");
}

TEST(DisplayWidth, ShortRowsAndEmptyLastCellsLeaveNoTrailingBlanks)
{
    const std::vector<std::string> lines =
        AlignColumns({{"スロット", "更新", "GCID"}, {"01"}, {"02", "", "0272-018-1053"}});
    EXPECT_EQ(lines[0], "スロット  更新  GCID");
    EXPECT_EQ(lines[1], "01");
    EXPECT_EQ(lines[2], "02        " + std::string(4, ' ') + "  0272-018-1053");
    EXPECT_EQ(PadToWidth("長い名前", 3), "長い名前");
}

}  // namespace
}  // namespace kiro::cli
