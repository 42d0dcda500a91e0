#include "favorites/item_list_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiro {
namespace {

CItemList Named(std::u16string name, std::uint32_t flags = 0)
{
    CItemList entry;
    entry.m_nFlags = flags;
    entry.m_strName = std::move(name);
    return entry;
}

TEST(ItemListColumns, FlagColumnOnlyInTheCourseList)
{
    for (const int level : {0, 1, 2, 5, 6, 8}) {
        EXPECT_EQ(FlagColumnWidth(level), 0) << "level " << level;
    }
    EXPECT_EQ(FlagColumnWidth(7), 20);
}

TEST(ItemListColumns, NameColumnFillsTheListOrFitsTheLongestName)
{
    struct Case {
        int client;
        int flag;
        std::size_t longest;
        int characterWidth;
        int width;
    };
    const Case cases[] = {
        {300, 0, 0, 16, 300},    // an empty list still fills the client area
        {300, 0, 16, 16, 300},   // (16 + 2) x 16 = 288 fits
        {300, 0, 17, 16, 304},   // one character more does not
        {300, 0, 40, 16, 672},   // (40 + 2) x 16
        {300, 20, 16, 16, 288},  // the flag column takes its share first
        {300, 20, 15, 16, 280},  // and the rest of the area is filled
        {300, 0, 40, 20, 840},   // a larger font widens each character
        {0, 20, 0, 16, 32},      // a list not laid out yet: still room for two characters
        {300, 0, 1022, 16, 16384},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameColumnWidth(c.client, c.flag, c.longest, c.characterWidth), c.width)
            << c.client << " " << c.flag << " " << c.longest << " " << c.characterWidth;
    }
}

TEST(ItemListColumns, LongestNameCountsUtf16Units)
{
    EXPECT_EQ(LongestNameLength({}), 0u);
    // "霜野" is two units; "🏌 Links" holds a character outside the basic plane: two units.
    const std::vector<CItemList> items = {Named(u"霜野"), Named(u"Amber Ridge"),
                                          Named(u"\U0001F3CC Links"), Named(u"")};
    EXPECT_EQ(LongestNameLength(items), 11u);
}

TEST(ItemListColumns, OnlyBitZeroMeansTheZadidAzer)
{
    EXPECT_TRUE(OffersZadidAzer(Named(u"", 0x1)));
    EXPECT_TRUE(OffersZadidAzer(Named(u"", 0x3)));
    EXPECT_FALSE(OffersZadidAzer(Named(u"", 0x2)));
    EXPECT_FALSE(OffersZadidAzer(Named(u"", 0)));
    EXPECT_FALSE(OffersZadidAzer(Named(u"", 0xFFFFFFFEu)));
}

}  // namespace
}  // namespace kiro
