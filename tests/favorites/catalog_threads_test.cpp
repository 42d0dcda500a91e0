/*
 * Checks the two catalogue workers, CourseNameThread and ItemListThread, against the emulated
 * service. The first goes through the document's slots, fills in names and stamps and stops at the
 * first failure; the second returns its records in a result and leaves the document's list to the
 * caller. Both report their outcome as a message value and write failure texts to the sink they
 * are given. Most tests call the worker directly and read the outcome when it returns; one runs it
 * on a thread and has to join first.
 */
#include "favorites/catalog_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "favorites/catalog_walk.h"
#include "service/doc_harness.h"
#include "service/reply_bytes.h"

namespace kiro {
namespace {

using namespace std::string_literals;

class CatalogThreads : public test::CServiceDocTest {
protected:
    // Sets only the keys; name and stamp stay empty, so whatever they hold later was written by
    // the worker.
    void Put(int slot, const emu::Course& course)
    {
        CFavoriteSlot& target = Doc().m_arrFavoriteSlots[static_cast<std::size_t>(slot)];
        target.m_nN = course.n;
        target.m_nS = course.s;
        target.m_nG = course.g;
    }

    // The log is compared as text, so the order of the parameters here has to match the request
    // exactly.
    static std::string NameQuery(const emu::Course& course)
    {
        return "/kiro/index2.php?md=5&l=1&n=" + std::to_string(course.n) +
               "&s=" + std::to_string(course.s) + "&g=" + std::to_string(course.g);
    }

    // Failure texts go to the sink the worker is given, not to the document's.
    test::RecordingAlertSink m_threadAlerts;
};

TEST_F(CatalogThreads, CourseNamesAskOnlyForFilledSlotsInSlotOrder)
{
    const auto& courses = m_service.GetCatalogue()->Courses();
    ASSERT_GE(courses.size(), 2u);
    // Slot 2 is filled before slot 0, so the expected log can only come from going by slot number
    // and not by order of filling.
    Put(2, courses[1]);
    Put(0, courses[0]);
    // Part n 0 asks nothing, whatever s and g hold.
    Doc().m_arrFavoriteSlots[9].m_nS = 3;
    Doc().m_arrFavoriteSlots[9].m_nG = 4;

    EXPECT_EQ(CourseNameThread(Doc(), m_threadAlerts), WM_CATALOG_DONE);
    EXPECT_EQ(m_service.RequestLog(),
              (std::vector<std::string>{NameQuery(courses[0]), NameQuery(courses[1])}));
    for (const int k : {0, 2}) {
        const CFavoriteSlot& slot = Doc().m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        // Slot 0 holds the first course and slot 2 the second, as set above.
        const emu::Course& course = courses[k == 0 ? 0 : 1];
        EXPECT_EQ(WideToUtf8(slot.m_strName), emu::InLanguage(course.name, 1)) << k;
        EXPECT_STREQ(slot.m_szServiceStamp.data(),
                     m_service.CourseStamp(course.n, course.s, course.g).c_str());
    }
    EXPECT_TRUE(Doc().m_arrFavoriteSlots[9].m_strName.empty());
    EXPECT_TRUE(m_threadAlerts.Texts().empty());
}

TEST_F(CatalogThreads, CourseNamesStopAtTheFirstFailure)
{
    const emu::Course course = m_service.GetCatalogue()->Courses().front();
    // All slots from 5 on are filled, so a worker that carried on after the failure would show up
    // as further requests in the log.
    for (int k = 5; k < CTarvoDoc::SLOT_COUNT; ++k) {
        Put(k, course);
    }
    // Only the magic is wrong: the length byte 0x0b matches the 11 bytes after it, so nothing else
    // can cause the failure.
    m_service.SetRawReply(5, "QX\0\x0b"s + "0123456789N");

    EXPECT_EQ(CourseNameThread(Doc(), m_threadAlerts), WM_CATALOG_FAILED);
    EXPECT_EQ(m_service.RequestLog().size(), 1u);  // slot 5 only
    EXPECT_EQ(m_threadAlerts.Texts(), std::vector<std::string>{"Error: Download data"});
    EXPECT_TRUE(Alerts().empty());
    for (int k = 5; k < CTarvoDoc::SLOT_COUNT; ++k) {
        const CFavoriteSlot& slot = Doc().m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        EXPECT_TRUE(slot.m_strName.empty()) << k;
        EXPECT_EQ(slot.m_szServiceStamp[0], '\0') << k;
    }
}

TEST_F(CatalogThreads, ItemListFillsItsOwnListAndNeverTheDocuments)
{
    // The three blank entries act as a marker: if the worker wrote to the document's list, their
    // number would change.
    Doc().m_arrItemList.assign(3, CItemList{});
    const CCatalogWalk walk(Doc());
    const std::string suffix = walk.CurrentSuffix();
    CItemListResult result;
    // On a thread of its own, as the dialog starts it.
    std::thread worker([&] { result = ItemListThread(Doc(), suffix, m_threadAlerts); });
    // The worker writes to result through a reference, so result may be read only after the join.
    worker.join();

    EXPECT_EQ(result.message, WM_CATALOG_DONE);
    EXPECT_FALSE(result.items.empty());
    EXPECT_EQ(Doc().m_arrItemList.size(), 3u);
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{"/kiro/index2.php?l=1&md=6"});

    // What the dialog does once the message arrived.
    Doc().m_arrItemList = result.items;
    EXPECT_EQ(CCatalogWalk(Doc()).NextStep(Doc().m_arrItemList.size()), ECatalogStep::ShowList);
}

TEST_F(CatalogThreads, ItemListOutcomes)
{
    // An empty suffix means there is nothing to ask: the outcome is WM_NONE and no request goes
    // out. The broken record announces 13 for a body of 14 bytes, one for the count, 11 for the
    // first record and 2 of the second, so it passes the size check and fails while the records
    // are read.
    const struct {
        const char* what;
        std::string suffix;
        std::string rawReply;  // empty: the catalogue's own
        EPostedMessage message;
        std::size_t items;
        std::vector<std::string> alerts;
    } cases[] = {
        {"no level", "", "", WM_NONE, 0, {}},
        {"empty level", "&md=6", "QZ\0\0\0\0"s, WM_CATALOG_DONE, 0, {}},
        {"no magic", "&md=6", "<html>"s, WM_CATALOG_FAILED, 0, {"Error: Download data pref"}},
        // The first record fits, the second runs past the body: the first stays.
        {"broken record",
         "&md=6",
         "QZ\0"s + test::Le16(13) + "\x02"s + test::ItemRecord(1, 0, 0, 0, "a") + "\x09\x00"s,
         WM_CATALOG_FAILED,
         1,
         {"Error: Read data pref"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Raw replies and the log outlast a case; left in place, an earlier reply could answer the
        // next request and the request count would add up.
        m_service.ClearRawReplies();
        m_service.ClearRequestLog();
        if (!c.rawReply.empty()) {
            m_service.SetRawReply(6, c.rawReply);
        }
        // A new sink for each case lets its texts be compared as a whole instead of by growth.
        test::RecordingAlertSink alerts;
        const CItemListResult result = ItemListThread(Doc(), c.suffix, alerts);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.items.size(), c.items);
        EXPECT_EQ(alerts.Texts(), c.alerts);
        EXPECT_EQ(m_service.RequestLog().size(), c.suffix.empty() ? 0u : 1u);
    }
    // Even the cases that returned a record must have left the document's list untouched.
    EXPECT_TRUE(Doc().m_arrItemList.empty());
}

}  // namespace
}  // namespace kiro
