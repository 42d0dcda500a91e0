#include "favorites/catalog_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service/doc_harness.h"
#include "service/reply_bytes.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::ItemRecord;
using test::Le16;

std::string Target(const std::string& query)
{
    return "/kiro/index2.php?l=1" + query;
}

// A list reply whose L matches its records.
std::string ListReply(const std::vector<std::string>& records)
{
    std::string body(1, static_cast<char>(records.size()));
    for (const std::string& record : records) {
        body += record;
    }
    return "QZ\0"s + Le16(static_cast<unsigned>(body.size() - 1)) + body;
}

class CatalogWalk : public test::CServiceDocTest {
protected:
    const std::vector<CItemList>& Items() { return Doc().m_arrItemList; }

    // The index of the entry with key n in the current list.
    std::size_t IndexOf(std::uint16_t n)
    {
        for (std::size_t k = 0; k < Items().size(); ++k) {
            if (Items()[k].m_nN == n) {
                return k;
            }
        }
        ADD_FAILURE() << "no entry " << n;
        return Items().size();
    }
};

TEST_F(CatalogWalk, EachLevelAsksWithTheKeysChosenAboveIt)
{
    CCatalogWalk walk(Doc());
    std::vector<std::string> expected;
    std::string a, n, r, s, il, i;
    // Not the first entry where there is a choice, so that a key taken from the wrong entry
    // or the wrong level shows.
    const auto chooseLast = [&](std::string& key) {
        ASSERT_GE(Items().size(), 2u) << "level " << walk.Level();
        const std::size_t last = Items().size() - 1;
        key = std::to_string(Items()[last].m_nN);
        ASSERT_TRUE(walk.SelectEntry(last));
    };
    const auto load = [&](const std::string& suffix) {
        expected.push_back(Target(suffix));
        EXPECT_EQ(walk.CurrentSuffix(), suffix);
        ASSERT_TRUE(walk.LoadCurrentLevel()) << suffix;
    };

    ASSERT_EQ(walk.Level(), CCatalogWalk::FIRST_LEVEL);
    load("&md=6");
    chooseLast(a);
    EXPECT_EQ(std::to_string(Doc().m_nAreaIndex), a);
    ASSERT_EQ(walk.Level(), 2);
    load("&md=7&a=" + a);
    chooseLast(n);
    load("&md=8&n=" + n);
    chooseLast(r);
    load("&md=9&n=" + n + "&r=" + r);
    chooseLast(s);
    load("&md=10&n=" + n);
    chooseLast(il);
    load("&md=11&n=" + n + "&il=" + il);
    chooseLast(i);
    ASSERT_EQ(walk.Level(), CCatalogWalk::COURSE_LEVEL);
    load("&md=12&n=" + n + "&s=" + s + "&i=" + i);
    ASSERT_FALSE(Items().empty());
    const CItemList course = Items().back();
    ASSERT_TRUE(walk.SelectEntry(Items().size() - 1));

    EXPECT_EQ(walk.Level(), 0);
    EXPECT_EQ(m_service.RequestLog(), expected);
    EXPECT_EQ(Doc().m_nSelN, course.m_nN);
    EXPECT_EQ(Doc().m_nSelS, course.m_nS);
    EXPECT_EQ(Doc().m_nSelG, course.m_nG);
    EXPECT_EQ(Doc().m_strSelName, course.m_strName);
    EXPECT_FALSE(course.m_strName.empty());
    EXPECT_EQ(std::to_string(Doc().m_nSelR), r);
    EXPECT_EQ(std::to_string(Doc().m_nSelIl), il);
    EXPECT_EQ(std::to_string(Doc().m_nSelI), i);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(CatalogWalk, EightBitLevelsKeepTheLowByteOfTheKey)
{
    using Member = unsigned (*)(const CTarvoDoc&);
    const struct {
        int level;
        Member stored;
        unsigned expected;
    } cases[] = {
        {1, [](const CTarvoDoc& d) { return static_cast<unsigned>(d.m_nAreaIndex); }, 0x42},
        {2, [](const CTarvoDoc& d) { return unsigned{d.m_nSelN}; }, 0xAB42},  // 16 bits
        {3, [](const CTarvoDoc& d) { return unsigned{d.m_nSelR}; }, 0x42},
        {4, [](const CTarvoDoc& d) { return unsigned{d.m_nSelS}; }, 0x42},
        {5, [](const CTarvoDoc& d) { return unsigned{d.m_nSelIl}; }, 0x42},
        {6, [](const CTarvoDoc& d) { return unsigned{d.m_nSelI}; }, 0x42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        m_service.SetRawReply(c.level + 5, ListReply({ItemRecord(0x1111, 0, 0, 0, "first"),
                                                      ItemRecord(0xAB42, 7, 9, 0, "second")}));
        CCatalogWalk walk(Doc());
        walk.SetLevel(c.level);
        ASSERT_TRUE(walk.LoadCurrentLevel());
        ASSERT_TRUE(walk.SelectEntry(1));
        EXPECT_EQ(walk.Level(), c.level + 1);
        EXPECT_EQ(c.stored(Doc()), c.expected);
    }
}

TEST_F(CatalogWalk, CourseLevelCopiesTheCoursesOwnGcidOverTheChosenKeys)
{
    Doc().m_nAreaIndex = 3;
    Doc().m_nSelN = 529;
    Doc().m_nSelR = 2;
    Doc().m_nSelS = 34;
    Doc().m_nSelIl = 3;
    Doc().m_nSelI = 19;
    m_service.SetRawReply(12, ListReply({ItemRecord(4321, 99, 77, 1, "キロ リンクス"),
                                         ItemRecord(529, 34, 78, 0, "other")}));
    CCatalogWalk walk(Doc());
    walk.SetLevel(CCatalogWalk::COURSE_LEVEL);
    ASSERT_TRUE(walk.LoadCurrentLevel());
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{Target("&md=12&n=529&s=34&i=19")});
    ASSERT_TRUE(walk.SelectEntry(0));

    EXPECT_EQ(walk.Level(), 0);
    EXPECT_EQ(Doc().m_nSelN, 4321);
    EXPECT_EQ(Doc().m_nSelS, 99);
    EXPECT_EQ(Doc().m_nSelG, 77);
    EXPECT_EQ(Doc().m_strSelName, u"キロ リンクス");
    // The keys of the levels in between stay as they were chosen.
    EXPECT_EQ(Doc().m_nAreaIndex, 3);
    EXPECT_EQ(Doc().m_nSelR, 2);
    EXPECT_EQ(Doc().m_nSelIl, 3);
    EXPECT_EQ(Doc().m_nSelI, 19);
}

TEST_F(CatalogWalk, SingleEntryLevelsOneToFiveArePassedThrough)
{
    m_service.SetCatalogue(m_service.GetCatalogue()->OnlyArea(emu::SINGLE_PATH_AREA));
    CCatalogWalk walk(Doc());
    // As the selection dialog walks: a single entry at levels 1 to 5 is chosen unasked.
    std::vector<std::string> mds;
    for (;;) {
        ASSERT_TRUE(walk.LoadCurrentLevel());
        mds.push_back(walk.CurrentSuffix().substr(0, walk.CurrentSuffix().find("&", 1)));
        if (!walk.PassesThrough(Items().size())) {
            break;
        }
        ASSERT_TRUE(walk.SelectEntry(0));
    }
    EXPECT_EQ(walk.Level(), 6);
    EXPECT_GE(Items().size(), 2u);
    EXPECT_EQ(mds,
              (std::vector<std::string>{"&md=6", "&md=7", "&md=8", "&md=9", "&md=10", "&md=11"}));
    EXPECT_EQ(m_service.RequestLog().size(), 6u);
    EXPECT_EQ(Doc().m_nAreaIndex, emu::SINGLE_PATH_AREA);
}

TEST_F(CatalogWalk, PassThroughRule)
{
    const struct {
        int level;
        std::size_t count;
        bool passes;
    } cases[] = {
        {1, 1, true},  {5, 1, true},    {3, 1, true},  {6, 1, false},
        {7, 1, false},                 // the last two levels are always shown
        {1, 0, false}, {5, 0, false},  // an empty level is "NO Data", not passed
        {1, 2, false}, {4, 200, false}, {0, 1, false}, {8, 1, false},
    };
    CCatalogWalk walk(Doc());
    for (const auto& c : cases) {
        walk.SetLevel(c.level);
        EXPECT_EQ(walk.PassesThrough(c.count), c.passes) << c.level << " / " << c.count;
    }
}

TEST_F(CatalogWalk, EmptyLevelOffersNothingToChoose)
{
    CCatalogWalk walk(Doc());
    ASSERT_TRUE(walk.LoadCurrentLevel());
    ASSERT_TRUE(walk.SelectEntry(IndexOf(emu::EMPTY_AREA)));
    ASSERT_TRUE(walk.LoadCurrentLevel());
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(walk.PassesThrough(Items().size()));
    EXPECT_FALSE(walk.SelectEntry(0));
    EXPECT_EQ(walk.Level(), 2);
}

TEST_F(CatalogWalk, OutsideTheLevelsNothingIsAskedOrChosen)
{
    ASSERT_TRUE(Doc().LoadItemList("&md=6"));
    const std::size_t listed = Items().size();
    ASSERT_GT(listed, 0u);
    m_service.ClearRequestLog();
    Doc().m_nAreaIndex = 1;
    CCatalogWalk walk(Doc());
    for (const int level : {0, 8, -1}) {
        walk.SetLevel(level);
        EXPECT_EQ(walk.CurrentSuffix(), "") << level;
        EXPECT_TRUE(walk.LoadCurrentLevel()) << level;
        EXPECT_FALSE(walk.SelectEntry(0)) << level;
        EXPECT_EQ(walk.Level(), level);
    }
    EXPECT_TRUE(m_service.RequestLog().empty());
    EXPECT_EQ(Items().size(), listed);
    EXPECT_EQ(Doc().m_nAreaIndex, 1);

    walk.SetLevel(1);
    EXPECT_FALSE(walk.SelectEntry(listed));  // one past the list
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_EQ(Doc().m_nAreaIndex, 1);
}

TEST_F(CatalogWalk, FailedLevelRequestShowsItsTextAndLeavesTheLevel)
{
    m_service.SetFault(emu::FaultMode::HtmlErrorPage);
    CCatalogWalk walk(Doc());
    EXPECT_FALSE(walk.LoadCurrentLevel());
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error: Download data pref"});
}

}  // namespace
}  // namespace kiro
