/*
 * Tests the level-by-level catalogue walk against an emulated service, checking the requests sent,
 * the keys stored in the document and the level reached. The basic cycle is LoadCurrentLevel,
 * which fetches a list into the document, then SelectEntry, which stores the chosen entry's key
 * and moves the walk on. The dialog cases let NextStep decide after each list whether to choose,
 * climb or stop, with Back moving up. Levels 1 to 7 match the requests md=6 to md=12, and level 0
 * follows the choice of a course.
 */
#include "favorites/catalog_walk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "service/doc_harness.h"
#include "service/reply_bytes.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::ItemRecord;
using test::Le16;

// The part in front of the suffix is the same at each level, so expectations spell out only the
// rest: "&md=6" becomes "/kiro/index2.php?l=1&md=6".
std::string Target(const std::string& query)
{
    return "/kiro/index2.php?l=1" + query;
}

// A list reply whose L matches its records.
std::string ListReply(const std::vector<std::string>& records)
{
    // The body opens with a one-byte record count, so a list built here can describe at most 255
    // records.
    std::string body(1, static_cast<char>(records.size()));
    for (const std::string& record : records) {
        body += record;
    }
    // The s suffix keeps the NUL as a third character, where a plain literal would end before it.
    // The length leaves out the count byte, so an empty list has length 0 and count 0.
    return "QZ\0"s + Le16(static_cast<unsigned>(body.size() - 1)) + body;
}

class CatalogWalk : public test::CServiceDocTest {
protected:
    // Returns the document's live list, whose contents change with each load.
    const std::vector<CItemList>& Items() { return Doc().m_arrItemList; }

    // The index of the entry with key n in the current list.
    std::size_t IndexOf(std::uint16_t n)
    {
        for (std::size_t k = 0; k < Items().size(); ++k) {
            if (Items()[k].m_nN == n) {
                return k;
            }
        }
        // ADD_FAILURE does not stop the test. The size returned is an index SelectEntry refuses,
        // so a caller's ASSERT_TRUE ends the case.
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
        // ASSERT_ macros leave only this lambda, not the test, so the calls after a failed step
        // still run.
        ASSERT_GE(Items().size(), 2u) << "level " << walk.Level();
        const std::size_t last = Items().size() - 1;
        key = std::to_string(Items()[last].m_nN);
        ASSERT_TRUE(walk.SelectEntry(last));
    };
    const auto load = [&](const std::string& suffix) {
        // Recorded before the call so that the whole log can be compared at the end, which also
        // catches an extra request or a wrong order.
        expected.push_back(Target(suffix));
        EXPECT_EQ(walk.CurrentSuffix(), suffix);
        ASSERT_TRUE(walk.LoadCurrentLevel()) << suffix;
    };

    ASSERT_EQ(walk.Level(), CCatalogWalk::FIRST_LEVEL);
    load("&md=6");
    chooseLast(a);
    // Holds only while the emulated area keys fit in eight bits, since the document keeps just the
    // low byte.
    EXPECT_EQ(std::to_string(Doc().m_nAreaIndex), a);
    ASSERT_EQ(walk.Level(), 2);
    load("&md=7&a=" + a);
    chooseLast(n);
    load("&md=8&n=" + n);
    chooseLast(r);
    load("&md=9&n=" + n + "&r=" + r);
    chooseLast(s);
    // Level 5 asks with n alone. The s chosen just before is not used until the course request.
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
    // Indexed by level - 1, so the order has to follow the levels. The braces in unsigned{} refuse
    // a signed or wider member at compile time.
    const Member stored[] = {
        [](const CTarvoDoc& d) { return static_cast<unsigned>(d.m_nAreaIndex); },
        [](const CTarvoDoc& d) { return unsigned{d.m_nSelN}; },
        [](const CTarvoDoc& d) { return unsigned{d.m_nSelR}; },
        [](const CTarvoDoc& d) { return unsigned{d.m_nSelS}; },
        [](const CTarvoDoc& d) { return unsigned{d.m_nSelIl}; },
        [](const CTarvoDoc& d) { return unsigned{d.m_nSelI}; },
    };
    for (int md = 6; md <= 11; ++md) {
        // The first entry is a decoy: taking it would leave 0x11 in an eight-bit member, or 0x1111
        // in n, instead of the values from 0xAB42.
        m_service.SetRawReply(md, ListReply({ItemRecord(0x1111, 0, 0, 0, "first"),
                                             ItemRecord(0xAB42, 7, 9, 0, "second")}));
    }
    CCatalogWalk walk(Doc());
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(walk.Level(), level);
        ASSERT_TRUE(walk.LoadCurrentLevel());
        ASSERT_TRUE(walk.SelectEntry(1));
        // Level 2's key n is 16 bits wide; the others keep the low byte.
        EXPECT_EQ(stored[level - 1](Doc()), level == 2 ? 0xAB42u : 0x42u);
    }
    EXPECT_EQ(walk.Level(), CCatalogWalk::COURSE_LEVEL);
}

// The chosen course brings its own n, s and g. The n and s that asked for the list, 529 and 34,
// are overwritten with 4321 and 99, so the request has to be built before the selection is stored.
TEST_F(CatalogWalk, CourseLevelCopiesTheCoursesOwnGcidOverTheChosenKeys)
{
    // Levels 1 to 6 choose a = 3, n = 529, r = 2, s = 34, il = 3, i = 19 from their second entry.
    const unsigned keys[] = {3, 529, 2, 34, 3, 19};
    for (int md = 6; md <= 11; ++md) {
        // md - 6 maps requests 6 to 11 onto the six keys.
        m_service.SetRawReply(md, ListReply({ItemRecord(0x7777, 0, 0, 0, "other"),
                                             ItemRecord(keys[md - 6], 0, 0, 0, "chosen")}));
    }
    // The second course repeats the requested n and s. Taking it by mistake would leave 529 and 34
    // in place, which the checks below would notice.
    m_service.SetRawReply(12, ListReply({ItemRecord(4321, 99, 77, 1, "キロ リンクス"),
                                         ItemRecord(529, 34, 78, 0, "other")}));
    CCatalogWalk walk(Doc());
    while (walk.Level() < CCatalogWalk::COURSE_LEVEL) {
        ASSERT_TRUE(walk.LoadCurrentLevel());
        ASSERT_TRUE(walk.SelectEntry(1));
    }
    ASSERT_TRUE(walk.LoadCurrentLevel());
    EXPECT_EQ(m_service.RequestLog().back(), Target("&md=12&n=529&s=34&i=19"));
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

// The walk as the selection dialog drives it: each arriving list goes through NextStep.
class DialogWalk : public CatalogWalk {
protected:
    // The md of the last request, "&md=N".
    std::string LastMd()
    {
        // Needs at least one logged request, as back() on an empty vector is undefined.
        const std::string target = m_service.RequestLog().back();
        const std::size_t md = target.find("&md=");
        // Searching from md + 1 skips the ampersand that opens "&md=", which would otherwise give
        // a length of 0. "&md=7&a=3" yields "&md=7"; when no parameter follows, find returns npos
        // and substr runs to the end.
        return target.substr(md, target.find('&', md + 1) - md);
    }

    // Asks for the current level and follows the steps that need no user; returns the step
    // that does (ShowList) or that ends the walk, with the md of every request in `mds`.
    ECatalogStep Follow(CCatalogWalk& walk, std::vector<std::string>& mds, int& noData)
    {
        for (;;) {
            // EXPECT rather than ASSERT, because ASSERT_ needs a function that returns void.
            EXPECT_TRUE(walk.LoadCurrentLevel());
            mds.push_back(LastMd());
            switch (const ECatalogStep step = walk.NextStep(Items().size())) {
                case ECatalogStep::ChooseFirst:
                    // A single entry leaves nothing to choose, so it is taken and the next turn
                    // loads the level below.
                    EXPECT_TRUE(walk.SelectEntry(0));
                    break;
                case ECatalogStep::NoDataThenBack:
                    // Neither noData nor mds is reset here, so both add up over several calls
                    // unless the caller clears them.
                    ++noData;
                    // Back returns false at level 1, which turns an empty first list into the end
                    // of the walk.
                    if (!walk.Back()) {
                        return ECatalogStep::WalkEnded;
                    }
                    break;
                case ECatalogStep::GoBack:
                    // Has to succeed: going back over a single entry at level 1, NextStep answers
                    // WalkEnded instead.
                    EXPECT_TRUE(walk.Back());
                    break;
                default:
                    return step;
            }
        }
    }
};

TEST_F(DialogWalk, SingleEntryLevelsArePassedThroughBothWays)
{
    // With one area left, level 1 has a single entry too and is passed through like levels 2 to 5.
    // The full catalogue would stop there with a list.
    m_service.SetCatalogue(m_service.GetCatalogue()->OnlyArea(emu::SINGLE_PATH_AREA));
    CCatalogWalk walk(Doc());
    std::vector<std::string> mds;
    int noData = 0;
    ASSERT_EQ(Follow(walk, mds, noData), ECatalogStep::ShowList);
    EXPECT_EQ(walk.Level(), 6);
    EXPECT_FALSE(walk.IsBack());
    EXPECT_GE(Items().size(), 2u);
    EXPECT_EQ(mds,
              (std::vector<std::string>{"&md=6", "&md=7", "&md=8", "&md=9", "&md=10", "&md=11"}));
    EXPECT_EQ(Doc().m_nAreaIndex, emu::SINGLE_PATH_AREA);

    // Back from level 6 climbs over the single-entry levels 5 to 1 and ends the walk.
    mds.clear();
    ASSERT_TRUE(walk.Back());
    EXPECT_TRUE(walk.IsBack());
    EXPECT_EQ(Follow(walk, mds, noData), ECatalogStep::WalkEnded);
    EXPECT_EQ(mds, (std::vector<std::string>{"&md=10", "&md=9", "&md=8", "&md=7", "&md=6"}));
    // Ending by going back leaves the level at 1, unlike choosing a course, which sets it to 0.
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_EQ(noData, 0);
    EXPECT_TRUE(Alerts().empty());
}

// Level 6 is exempt from the pass-through in both directions. If it were treated like levels 1 to
// 5, Back from the courses would climb over every single-entry list and end the walk.
TEST_F(DialogWalk, BackFromTheCoursesLandsOnLevelSixEvenWithOneEntry)
{
    for (int md = 6; md <= 12; ++md) {
        m_service.SetRawReply(md, ListReply({ItemRecord(1, 1, 1, 0, "only")}));
    }
    CCatalogWalk walk(Doc());
    std::vector<std::string> mds;
    int noData = 0;
    // Level 6 is shown with its single entry; choosing it leads to the courses.
    ASSERT_EQ(Follow(walk, mds, noData), ECatalogStep::ShowList);
    ASSERT_EQ(walk.Level(), 6);
    ASSERT_TRUE(walk.SelectEntry(0));
    ASSERT_EQ(Follow(walk, mds, noData), ECatalogStep::ShowList);
    ASSERT_EQ(walk.Level(), CCatalogWalk::COURSE_LEVEL);

    ASSERT_TRUE(walk.Back());
    EXPECT_EQ(Follow(walk, mds, noData), ECatalogStep::ShowList);
    EXPECT_EQ(walk.Level(), 6);
    EXPECT_TRUE(walk.IsBack());
    EXPECT_EQ(mds.back(), "&md=11");
    // A choice going down again clears the back flag.
    ASSERT_TRUE(walk.SelectEntry(0));
    EXPECT_FALSE(walk.IsBack());
}

TEST_F(DialogWalk, EmptyLevelSaysNoDataAndClimbsOneLevel)
{
    CCatalogWalk walk(Doc());
    ASSERT_TRUE(walk.LoadCurrentLevel());
    ASSERT_TRUE(walk.SelectEntry(IndexOf(emu::EMPTY_AREA)));
    // The first level was loaded outside Follow, so the collected requests start with md=7.
    std::vector<std::string> mds;
    int noData = 0;
    EXPECT_EQ(Follow(walk, mds, noData), ECatalogStep::ShowList);
    EXPECT_EQ(noData, 1);
    EXPECT_EQ(mds, (std::vector<std::string>{"&md=7", "&md=6"}));
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_TRUE(walk.IsBack());
}

TEST_F(DialogWalk, EmptyFirstLevelSaysNoDataAndEndsTheWalk)
{
    m_service.SetRawReply(6, ListReply({}));
    CCatalogWalk walk(Doc());
    std::vector<std::string> mds;
    int noData = 0;
    // NextStep answers NoDataThenBack even at level 1. It is the refused Back that makes Follow
    // report the end.
    EXPECT_EQ(Follow(walk, mds, noData), ECatalogStep::WalkEnded);
    EXPECT_EQ(noData, 1);
    EXPECT_EQ(mds, std::vector<std::string>{"&md=6"});
    EXPECT_FALSE(walk.IsBack());
}

// Reaches a level without the service: the document's list is filled by hand.
class StepRule : public CatalogWalk {
protected:
    void WalkTo(CCatalogWalk& walk, int level, bool back)
    {
        // The entries' contents do not matter: SelectEntry(0) moves down a level with any list
        // that has an entry, and nothing reloads it in between.
        Doc().m_arrItemList.assign(2, CItemList{});
        // To arrive with the back flag set, the walk goes one level too deep and climbs once: for
        // level 3 it descends to 4, then calls Back. Level 7 cannot be reached this way, because
        // choosing there ends the walk.
        while (walk.Level() < level + (back ? 1 : 0)) {
            ASSERT_TRUE(walk.SelectEntry(0));
        }
        if (back) {
            ASSERT_TRUE(walk.Back());
        }
        ASSERT_EQ(walk.Level(), level);
        ASSERT_EQ(walk.IsBack(), back);
    }
};

TEST_F(StepRule, OneDecisionPerArrivedList)
{
    using enum ECatalogStep;
    // Zero entries give NoDataThenBack and two or more give ShowList. Only a single entry depends
    // on level and direction: going down it is chosen, going back it is climbed over or ends the
    // walk at level 1, and levels 6 and 7 show it.
    const struct {
        int level;
        bool back;
        std::size_t count;
        ECatalogStep step;
    } cases[] = {
        {1, false, 1, ChooseFirst},    {3, false, 1, ChooseFirst},    {5, false, 1, ChooseFirst},
        {6, false, 1, ShowList},       {7, false, 1, ShowList},  // the last two always show
        {1, false, 2, ShowList},       {4, false, 200, ShowList},     {1, false, 0, NoDataThenBack},
        {5, false, 0, NoDataThenBack}, {7, false, 0, NoDataThenBack}, {2, true, 1, GoBack},
        {5, true, 1, GoBack},          {1, true, 1, WalkEnded},       {6, true, 1, ShowList},
        {3, true, 2, ShowList},        {3, true, 0, NoDataThenBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << (c.back ? " back / " : " / ") << c.count);
        // A new walk starts at level 1 with the back flag clear, so no row depends on the one
        // before.
        CCatalogWalk walk(Doc());
        WalkTo(walk, c.level, c.back);
        // The count is passed in by itself and need not match the two entries WalkTo leaves in the
        // list.
        EXPECT_EQ(walk.NextStep(c.count), c.step);
    }
}

TEST_F(StepRule, BackClimbsOneLevelAndEndsAtTheFirst)
{
    CCatalogWalk walk(Doc());
    WalkTo(walk, 3, false);
    ASSERT_TRUE(walk.Back());
    EXPECT_EQ(walk.Level(), 2);
    ASSERT_TRUE(walk.Back());
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_TRUE(walk.IsBack());
    // A refused Back still changes state: the level stays, but the back flag is cleared.
    EXPECT_FALSE(walk.Back());
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_FALSE(walk.IsBack());
    // Moving between levels sends nothing by itself; the caller has to load the level it lands on.
    EXPECT_TRUE(m_service.RequestLog().empty());
}

TEST_F(CatalogWalk, EmptyLevelOffersNothingToChoose)
{
    CCatalogWalk walk(Doc());
    ASSERT_TRUE(walk.LoadCurrentLevel());
    ASSERT_TRUE(walk.SelectEntry(IndexOf(emu::EMPTY_AREA)));
    ASSERT_TRUE(walk.LoadCurrentLevel());
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(walk.NextStep(Items().size()), ECatalogStep::NoDataThenBack);
    EXPECT_FALSE(walk.SelectEntry(0));
    EXPECT_EQ(walk.Level(), 2);
}

TEST_F(CatalogWalk, AfterTheCourseNothingIsAskedOrChosen)
{
    ASSERT_TRUE(Doc().LoadItemList("&md=6"));
    const std::size_t listed = Items().size();
    ASSERT_GT(listed, 0u);
    // The list was loaded through the document, so any request logged from here on comes from the
    // walk.
    m_service.ClearRequestLog();
    // A known value, to show that a refused selection stores nothing.
    Doc().m_nAreaIndex = 1;
    CCatalogWalk walk(Doc());
    EXPECT_FALSE(walk.SelectEntry(listed));  // one past the list
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_EQ(Doc().m_nAreaIndex, 1);

    // The md=6 list serves all levels here, since only the end of the walk matters. Seven choices
    // take the level from 1 to 7 and then to 0.
    while (walk.Level() != 0) {
        ASSERT_TRUE(walk.SelectEntry(0));
    }
    const CTarvoDoc& doc = Doc();
    // std::tuple copies the values, so later changes to the document show in the comparison at the
    // end.
    const auto selection = std::tuple(doc.m_nAreaIndex, doc.m_nSelN, doc.m_nSelS, doc.m_nSelG);
    EXPECT_EQ(walk.CurrentSuffix(), "");
    // With nothing left to ask, loading counts as a success and leaves the log and the list as
    // they were.
    EXPECT_TRUE(walk.LoadCurrentLevel());
    EXPECT_FALSE(walk.SelectEntry(0));
    EXPECT_FALSE(walk.Back());
    EXPECT_EQ(walk.Level(), 0);
    EXPECT_TRUE(m_service.RequestLog().empty());
    EXPECT_EQ(Items().size(), listed);
    EXPECT_EQ(std::tuple(doc.m_nAreaIndex, doc.m_nSelN, doc.m_nSelS, doc.m_nSelG), selection);
}

TEST_F(CatalogWalk, FailedLevelRequestShowsItsTextAndLeavesTheLevel)
{
    m_service.SetFault(emu::FaultMode::HtmlErrorPage);
    CCatalogWalk walk(Doc());
    // False means that the request failed. An empty list, by contrast, loads successfully and is
    // left to NextStep.
    EXPECT_FALSE(walk.LoadCurrentLevel());
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(walk.Level(), 1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Error: Download data pref"});
}

}  // namespace
}  // namespace kiro
