/*
 * Checks how the document loads course names (md=5) and catalogue lists from the emulated service:
 * what it stores, which alert it raises and which requests it sends. Tests put raw bytes or a
 * fault into the service, call LoadSlotCourseInfo or LoadItemList, then read the document and the
 * recorded alerts. A name reply is magic, one length byte, a ten-byte stamp and the name; a list
 * reply is magic, a two-byte length, a count byte and the records. Alerts pile up during a test,
 * so table cases that count them compare with the number before the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service/catalog_suffix.h"
#include "service/doc_harness.h"
#include "service/reply_bytes.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::ItemRecord;
using test::Le16;

// The s suffix keeps the zero byte, making the string three long; built from a plain literal it
// would stop after "QZ".
const std::string MAGIC = "QZ\0"s;
// The text tells at which stage a load failed. CONNECT means that no complete reply arrived, and
// DOWNLOAD that a name reply had no magic or no full stamp. For lists, DOWNLOAD_PREF means no
// magic, READ_SIZE_PREF a body that does not match its length, and READ_DATA_PREF a record running
// past the end.
constexpr char CONNECT[] = "Error: Connect server";
constexpr char DOWNLOAD[] = "Error: Download data";
constexpr char DOWNLOAD_PREF[] = "Error: Download data pref";
constexpr char READ_SIZE_PREF[] = "Error: Read size pref";
constexpr char READ_DATA_PREF[] = "Error: Read data pref";

class CatalogRequests : public test::CServiceDocTest {
protected:
    void SetUp() override
    {
        CServiceDocTest::SetUp();
        // Fatal because front() needs an element; a fatal failure in SetUp also keeps the test
        // body from running.
        ASSERT_FALSE(m_service.GetCatalogue()->Courses().empty());
        m_course = m_service.GetCatalogue()->Courses().front();
    }

    // Writes the three keys and leaves name and stamp as they were. The result refers to the slot
    // inside the document, so a test sees later loads through it.
    CFavoriteSlot& PutCourse(int slot, const emu::Course& course)
    {
        CFavoriteSlot& target = Doc().m_arrFavoriteSlots[static_cast<std::size_t>(slot)];
        target.m_nN = course.n;
        target.m_nS = course.s;
        target.m_nG = course.g;
        return target;
    }

    emu::Course m_course;
};

std::string Target(const std::string& query)
{
    return "/kiro/index2.php" + query;
}

TEST_F(CatalogRequests, SlotCourseInfoFromTheService)
{
    CFavoriteSlot& slot = PutCourse(0, m_course);
    // The same course sits in slots 0 and 2, which shows that each filled slot sends its own
    // request even when the answer is already known.
    PutCourse(2, m_course);
    // Empty slots must return true as well; having nothing to ask is no failure.
    for (int k = 0; k < CTarvoDoc::SLOT_COUNT; ++k) {
        ASSERT_TRUE(Doc().LoadSlotCourseInfo(k)) << k;
    }
    const std::string query = "?md=5&l=1&n=" + std::to_string(m_course.n) +
                              "&s=" + std::to_string(m_course.s) +
                              "&g=" + std::to_string(m_course.g);
    // Empty slots ask for nothing.
    EXPECT_EQ(m_service.RequestLog(), (std::vector<std::string>{Target(query), Target(query)}));
    EXPECT_STREQ(slot.m_szServiceStamp.data(),
                 m_service.CourseStamp(m_course.n, m_course.s, m_course.g).c_str());
    EXPECT_EQ(WideToUtf8(slot.m_strName), emu::InLanguage(m_course.name, 1));
    EXPECT_TRUE(Alerts().empty());

    // A new language counts from the next load, which overwrites the name already in the slot.
    m_harness->SetLanguage(0);
    ASSERT_TRUE(Doc().LoadSlotCourseInfo(0));
    EXPECT_EQ(WideToUtf8(slot.m_strName), emu::InLanguage(m_course.name, 0));
}

// md=5 reply whose L matches its body.
std::string NameReply(const std::string& body)
{
    // The length counts bytes, not characters, and has one byte to fit in: "2016110100Kiro Hills"
    // has 20, so 0x14 is sent.
    return MAGIC + static_cast<char>(body.size()) + body;
}

TEST_F(CatalogRequests, CourseNameReplies)
{
    // The stamp decides between success and failure: all ten bytes must be announced and present,
    // while the name may be empty or cut short. With a length of 0x20 and only 13 bytes sent, the
    // load still succeeds with the name "abc"; with a length of 10 and 5 bytes sent, it fails.
    const struct {
        const char* what;
        std::string reply;
        const char* alert;  // nullptr: success
        const char* stamp;
        const char16_t* name;
    } cases[] = {
        {"stamp and name", NameReply("2016110100Kiro Hills"), nullptr, "2016110100", u"Kiro Hills"},
        {"CJK name", NameReply("2017010100東京ゴルフ"), nullptr, "2017010100", u"東京ゴルフ"},
        {"Korean name", NameReply("2017010100서울 컨트리클럽"), nullptr, "2017010100",
         u"서울 컨트리클럽"},
        {"stamp alone", NameReply("2018010100"), nullptr, "2018010100", u""},
        {"name up to a zero byte", NameReply("0001010000ab\0cd"s), nullptr, "0001010000", u"ab"},
        {"body fewer bytes than L: the rest reads as zero",
         MAGIC + "\x20"
                 "2019010100abc",
         nullptr, "2019010100", u"abc"},
        {"L shorter than the stamp",
         MAGIC + "\x05"
                 "20190",
         DOWNLOAD, "", u""},
        {"body shorter than the stamp",
         MAGIC + "\x0A"
                 "20190",
         DOWNLOAD, "", u""},
        {"magic alone", MAGIC, DOWNLOAD, "", u""},
        {"two bytes", "QZ", DOWNLOAD, "", u""},
        {"wrong magic",
         "QZ\x01\x0A"
         "2016110100"s,
         DOWNLOAD, "", u""},
        {"HTML page", "<html><body>Internal error</body></html>", DOWNLOAD, "", u""},
    };
    for (const auto& c : cases) {
        CFavoriteSlot& slot = PutCourse(3, m_course);
        // Clearing the stamp and setting a known name stops one case from passing on the result of
        // the one before, and shows whether a failed load touched the name.
        slot.m_szServiceStamp = {};
        slot.m_strName = u"old";
        m_service.SetRawReply(5, c.reply);
        const std::size_t alertsBefore = Alerts().size();
        const bool ok = Doc().LoadSlotCourseInfo(3);
        EXPECT_EQ(ok, c.alert == nullptr) << c.what;
        if (ok) {
            EXPECT_STREQ(slot.m_szServiceStamp.data(), c.stamp) << c.what;
            EXPECT_EQ(slot.m_strName, c.name) << c.what;
            EXPECT_EQ(Alerts().size(), alertsBefore) << c.what;
        } else {
            // Exactly one alert per failure; the check is fatal because back() follows.
            ASSERT_EQ(Alerts().size(), alertsBefore + 1) << c.what;
            EXPECT_EQ(Alerts().back(), c.alert) << c.what;
            EXPECT_EQ(slot.m_strName, u"old") << c.what;
        }
    }
}

TEST_F(CatalogRequests, CourseNameTransportFailures)
{
    const struct {
        const char* what;
        emu::FaultMode fault;
        const char* alert;
    } cases[] = {
        {"HTML error page", emu::FaultMode::HtmlErrorPage, DOWNLOAD},
        {"wrong magic", emu::FaultMode::WrongMagic, DOWNLOAD},
        {"dropped mid-reply", emu::FaultMode::DropMidBody, CONNECT},
        {"never answers", emu::FaultMode::NeverAnswer, CONNECT},
    };
    // One call is enough for all cases: none of the loads succeeds, so the slot's name has to stay
    // empty throughout.
    PutCourse(5, m_course);
    for (const auto& c : cases) {
        m_service.SetFault(c.fault);
        EXPECT_FALSE(Doc().LoadSlotCourseInfo(5)) << c.what;
        ASSERT_FALSE(Alerts().empty());
        // A complete reply without the magic gives the download text, while a reply that breaks
        // off or never comes counts as a failed connection.
        EXPECT_EQ(Alerts().back(), c.alert) << c.what;
        EXPECT_TRUE(Doc().m_arrFavoriteSlots[5].m_strName.empty()) << c.what;
    }

    test::CDocHarness unreachable(test::ClosedLoopbackUrl());
    // Any nonzero n makes the slot count as filled. With 0 the load would send nothing and
    // succeed, and the closed port would not be tried.
    unreachable.Doc().m_arrFavoriteSlots[5].m_nN = 7;
    EXPECT_FALSE(unreachable.Doc().LoadSlotCourseInfo(5));
    EXPECT_EQ(unreachable.Alerts(), std::vector<std::string>{CONNECT});
}

TEST_F(CatalogRequests, ListLevelsFromTheService)
{
    const CCatalogKeys keys = CatalogKeysOf(Doc());
    ASSERT_TRUE(Doc().LoadItemList(CatalogSuffix(1, keys)));
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{Target("?l=1&md=6")});
    // The expected entries come straight from the catalogue, without HTTP, so they do not depend
    // on the reply format.
    const std::vector<emu::ListEntry> expected = m_service.GetCatalogue()->List(6, {});
    ASSERT_EQ(Doc().m_arrItemList.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Doc().m_arrItemList[i].m_nN, expected[i].n);
        EXPECT_EQ(WideToUtf8(Doc().m_arrItemList[i].m_strName),
                  emu::InLanguage(expected[i].name, 1));
    }
    EXPECT_TRUE(Alerts().empty());
}

std::string ListReply(std::size_t length, const std::string& body)
{
    // The length is a parameter of its own so that cases can announce a size that differs from the
    // body.
    return MAGIC + Le16(static_cast<unsigned>(length)) + body;
}

// count records whose names have the given lengths.
std::string Records(const std::vector<std::size_t>& nameLengths)
{
    // The keys differ from record to record: the first has n 1, s 1, g 3 and flags 1, the second n
    // 2, s 2, g 6 and flags 0. The count is a single byte, so at most 255 lengths can be passed.
    std::string out(1, static_cast<char>(nameLengths.size()));
    unsigned key = 1;
    for (const std::size_t length : nameLengths) {
        out += ItemRecord(key, key & 0xFF, key * 3, key & 1, std::string(length, 'a'));
        ++key;
    }
    return out;
}

TEST_F(CatalogRequests, ListReplies)
{
    const std::string exactly1024 = Records({245, 245, 245, 248});
    const std::string l300 = Records({140, 140});
    ASSERT_EQ(exactly1024.size(), 1024u);
    ASSERT_EQ(l300.size(), 301u);
    const std::string courses =
        "\x02"s + ItemRecord(1001, 2, 3003, 1, "テスト") + ItemRecord(2, 0, 0, 0xFFFE, "");
    // A body must be exactly one byte longer than the announced length, for the count. Cases aimed
    // at the records keep to that so they get past the size check: three records are announced
    // with 9 bytes left for the last 10-byte head, or a 14-byte body is cut to 13 and its length
    // given as 12. Records read before the broken one stay in the list.
    const struct {
        const char* what;
        std::string reply;
        const char* alert;  // nullptr: success
        std::size_t items;
    } cases[] = {
        {"C = 0", ListReply(0, "\0"s), nullptr, 0},
        {"N = 0", ListReply(10, Records({0})), nullptr, 1},
        {"a body of exactly 1024 bytes", ListReply(1023, exactly1024), nullptr, 4},
        {"L = 300", ListReply(300, l300), nullptr, 2},
        {"one byte short", ListReply(300, l300.substr(0, 300)), READ_SIZE_PREF, 0},
        {"one byte too long", ListReply(300, l300 + "x"), READ_SIZE_PREF, 0},
        {"far too long", ListReply(300, l300 + std::string(5000, 'x')), READ_SIZE_PREF, 0},
        {"a record head past the end",
         ListReply(309, "\x03"s + l300.substr(1) + std::string(9, '\0')), READ_DATA_PREF, 2},
        {"a name past the end",
         ListReply(12, ("\x01"s + ItemRecord(1, 0, 0, 0, "abc")).substr(0, 13)), READ_DATA_PREF, 0},
        {"bytes after the last record are ignored", ListReply(l300.size() + 1, l300 + "zz"),
         nullptr, 2},
        {"count with no records", ListReply(0, "\x03"s), READ_DATA_PREF, 0},
        {"head alone", MAGIC + "\0\0"s, READ_SIZE_PREF, 0},
        {"two bytes", "QZ", DOWNLOAD_PREF, 0},
        {"wrong magic", "QZ\x01\x00\x00\x00"s, DOWNLOAD_PREF, 0},
        {"HTML page", "<html><body>Not here</body></html>", DOWNLOAD_PREF, 0},
        {"course records", ListReply(courses.size() - 1, courses), nullptr, 2},
    };
    for (const auto& c : cases) {
        // Three stale entries are put in first, so the item count also proves that every outcome,
        // even a two-byte reply, discards the old list.
        Doc().m_arrItemList.assign(3, CItemList{});
        // The md must be the one in the suffix below, or the raw reply would not be used.
        m_service.SetRawReply(12, c.reply);
        const std::size_t alertsBefore = Alerts().size();
        EXPECT_EQ(Doc().LoadItemList("&md=12&n=1&s=2&i=3"), c.alert == nullptr) << c.what;
        EXPECT_EQ(Doc().m_arrItemList.size(), c.items) << c.what;
        if (c.alert != nullptr) {
            ASSERT_EQ(Alerts().size(), alertsBefore + 1) << c.what;
            EXPECT_EQ(Alerts().back(), c.alert) << c.what;
        } else {
            EXPECT_EQ(Alerts().size(), alertsBefore) << c.what;
        }
    }
    // Relies on the raw reply of the last table entry still being set, so the course records have
    // to stay at the end of the table.
    ASSERT_TRUE(Doc().LoadItemList("&md=12&n=1&s=2&i=3"));  // the course records, last set
    ASSERT_EQ(Doc().m_arrItemList.size(), 2u);
    const CItemList& item = Doc().m_arrItemList[0];
    EXPECT_EQ(item.m_nN, 1001);
    EXPECT_EQ(item.m_nS, 2);
    EXPECT_EQ(item.m_nG, 3003);
    EXPECT_EQ(item.m_nFlags, 1u);
    EXPECT_EQ(item.m_strName, u"テスト");
    // Flags are 16 bits on the wire, widened; the two unused bytes are not part of them.
    EXPECT_EQ(Doc().m_arrItemList[1].m_nFlags, 0xFFFEu);
    EXPECT_EQ(Doc().m_arrItemList[1].m_strName, u"");
}

TEST_F(CatalogRequests, ListFaults)
{
    // A body changed by a byte or two no longer fits its length and gives the size text. A slow
    // body is merely late and must load normally. Its place before the last case matters: the list
    // is then filled, and the request that gets no answer has to empty it.
    const struct {
        const char* what;
        emu::FaultMode fault;
        const char* alert;
    } cases[] = {
        {"body short by one", emu::FaultMode::BodyShortByOne, READ_SIZE_PREF},
        {"body long by one", emu::FaultMode::BodyLongByOne, READ_SIZE_PREF},
        {"body long by two", emu::FaultMode::BodyLongByTwo, READ_SIZE_PREF},
        {"wrong magic", emu::FaultMode::WrongMagic, DOWNLOAD_PREF},
        {"HTML error page", emu::FaultMode::HtmlErrorPage, DOWNLOAD_PREF},
        {"dropped mid-reply", emu::FaultMode::DropMidBody, CONNECT},
        {"slow body", emu::FaultMode::SlowBody, nullptr},
        {"never answers", emu::FaultMode::NeverAnswer, CONNECT},
    };
    const std::string suffix = CatalogSuffix(1, CatalogKeysOf(Doc()));
    for (const auto& c : cases) {
        m_service.SetFault(c.fault);
        const std::size_t alertsBefore = Alerts().size();
        const bool ok = Doc().LoadItemList(suffix);
        EXPECT_EQ(ok, c.alert == nullptr) << c.what;
        if (c.alert != nullptr) {
            EXPECT_TRUE(Doc().m_arrItemList.empty()) << c.what;
            ASSERT_EQ(Alerts().size(), alertsBefore + 1) << c.what;
            EXPECT_EQ(Alerts().back(), c.alert) << c.what;
        } else {
            EXPECT_FALSE(Doc().m_arrItemList.empty()) << c.what;
        }
    }

    test::CDocHarness unreachable(test::ClosedLoopbackUrl());
    // Two entries are put in so that the emptying by the failed load can be seen.
    unreachable.Doc().m_arrItemList.resize(2);
    EXPECT_FALSE(unreachable.Doc().LoadItemList(suffix));
    EXPECT_TRUE(unreachable.Doc().m_arrItemList.empty());
    EXPECT_EQ(unreachable.Alerts(), std::vector<std::string>{CONNECT});
}

}  // namespace
}  // namespace kiro
