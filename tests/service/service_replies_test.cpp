#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/area_list_reply.h"
#include "service/catalog_replies.h"
#include "service/reply_bytes.h"
#include "service/service_results.h"
#include "service/version_reply.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::Counted;
using test::ItemRecord;
using test::Le16;

const std::string kMagic = "QZ\0"s;

TEST(VersionReply, FieldsByTheirEnds)
{
    const std::string twenty = "12345678901234567890";
    const struct {
        const char* what;
        std::string body;
        const char16_t* tool;
        const char16_t* system;
    } cases[] = {
        {"CR LF end", "1.3.0.2:2.05\r\n", u"1.3.0.2", u"2.05"},
        {"LF end", "1.3.0.2:2.10\nxx", u"1.3.0.2", u"2.10"},
        {"zero end", "1.3.0.2:2.10\0garbage"s, u"1.3.0.2", u"2.10"},
        {"end of reply", "1.3.0.3:2.11", u"1.3.0.3", u"2.11"},
        {"first field of exactly 20", twenty + ":2.05\r\n", u"12345678901234567890", u"2.05"},
        {"first field longer than 20: the 21st is skipped", twenty + "X2.05:9\r\n",
         u"12345678901234567890", u"2.05:9"},
        {"second field cut at 20", "1:" + twenty + "tail", u"1", u"12345678901234567890"},
        {"no ':' and a short text", "1.3.0.2\r\n", u"1.3.0.2\r\n", u""},
        {"zero byte inside the first field ends it", "1.3\0.2:2.05"s, u"1.3", u"2.05"},
        {"empty body", "", u"", u""},
        {"empty fields", ":\r\n", u"", u""},
    };
    for (const auto& c : cases) {
        const CVersionReply parsed = ParseVersionReply(Bytes(kMagic + c.body));
        EXPECT_EQ(parsed.tool, c.tool) << c.what;
        EXPECT_EQ(parsed.system, c.system) << c.what;
    }
}

std::string AreaReply(unsigned length, unsigned count, const std::string& entries)
{
    return kMagic + Le16(length) + static_cast<char>(count) + entries;
}

std::string Entry(const std::string& code, const std::string& name)
{
    return Counted(code) + Counted(name);
}

struct AreaCase {
    const char* what;
    std::string reply;
    int result;
    std::vector<std::u16string> codes;
};

TEST(AreaListReply, EntriesBoundedByLengthAndBytesReceived)
{
    const std::string two = Entry("JP01", "北海道") + Entry("KR", "서울");
    const unsigned fullLength = static_cast<unsigned>(1 + two.size());
    const AreaCase cases[] = {
        {"magic alone", kMagic, SERVICE_OK, {}},
        {"head alone", AreaReply(1, 0, ""), SERVICE_OK, {}},
        {"two entries", AreaReply(fullLength, 2, two), SERVICE_OK, {u"JP01", u"KR"}},
        {"bytes after the last entry are ignored",
         AreaReply(fullLength + 3, 2, two + "xyz"),
         SERVICE_OK,
         {u"JP01", u"KR"}},
        {"count smaller than the entries", AreaReply(fullLength, 1, two), SERVICE_OK, {u"JP01"}},
        {"L one byte short for the last entry",
         AreaReply(fullLength - 1, 2, two),
         SERVICE_ENTRY_PAST_END,
         {u"JP01"}},
        {"L short for the first entry", AreaReply(3, 2, two), SERVICE_ENTRY_PAST_END, {}},
        {"code ends exactly at L, no room for m",
         AreaReply(1 + 5, 1, two),
         SERVICE_ENTRY_PAST_END,
         {}},
        {"count larger than the entries received",
         AreaReply(600, 3, two),
         SERVICE_ENTRY_PAST_END,
         {u"JP01", u"KR"}},
        {"name runs past the bytes received",
         AreaReply(600, 1, "\x02JP\x30short"),
         SERVICE_ENTRY_PAST_END,
         {}},
        {"empty code and name", AreaReply(3, 1, "\0\0"s), SERVICE_OK, {u""}},
    };
    for (const auto& c : cases) {
        std::vector<CAreaList> areas;
        EXPECT_EQ(ParseAreaListReply(Bytes(c.reply), areas), c.result) << c.what;
        std::vector<std::u16string> codes;
        for (const CAreaList& area : areas) {
            codes.push_back(area.m_strCode);
        }
        EXPECT_EQ(codes, c.codes) << c.what;
    }
}

TEST(AreaListReply, CjkNamesDecoded)
{
    const std::string entries = Entry("JP", "日本") + Entry("KR", "한국") +
                                Entry("CN", "中国大陆") + Entry("TW", "臺灣") +
                                Entry("a&b c", "Hokkaidō");
    std::vector<CAreaList> areas;
    ASSERT_EQ(ParseAreaListReply(
                  Bytes(AreaReply(static_cast<unsigned>(1 + entries.size()), 5, entries)), areas),
              SERVICE_OK);
    ASSERT_EQ(areas.size(), 5u);
    EXPECT_EQ(areas[0].m_strName, u"日本");
    EXPECT_EQ(areas[1].m_strName, u"한국");
    EXPECT_EQ(areas[2].m_strName, u"中国大陆");
    EXPECT_EQ(areas[3].m_strName, u"臺灣");
    EXPECT_EQ(areas[4].m_strCode, u"a&b c");
    EXPECT_EQ(areas[4].m_strName, u"Hokkaidō");
}

TEST(AreaListReply, EntriesPastTheFirst1024BytesAreRefused)
{
    // Eleven entries of 100 bytes: the eleventh ends past the single read's 1024 bytes.
    std::string entries;
    for (int i = 0; i < 11; ++i) {
        entries += Entry(std::string(49, static_cast<char>('A' + i)), std::string(49, 'n'));
    }
    const std::string full = AreaReply(static_cast<unsigned>(1 + entries.size()), 11, entries);
    std::vector<CAreaList> areas;
    EXPECT_EQ(ParseAreaListReply(Bytes(full.substr(0, 1024)), areas), SERVICE_ENTRY_PAST_END);
    EXPECT_EQ(areas.size(), 10u);
}

TEST(CourseNameBody, StampThenName)
{
    const struct {
        const char* what;
        std::string body;
        bool ok;
        const char* stamp;
        const char16_t* name;
    } cases[] = {
        {"stamp and name", "2017040100Kiro Hills GC", true, "2017040100", u"Kiro Hills GC"},
        {"CJK name", "2016110100かいらぎ", true, "2016110100", u"かいらぎ"},
        {"stamp alone", "2016110100", true, "2016110100", u""},
        {"name up to a zero byte", "0001010000ab\0cd"s, true, "0001010000", u"ab"},
        {"one byte short of the stamp", "201611010", false, "", u""},
        {"empty", "", false, "", u""},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseCourseNameBody(Bytes(c.body));
        ASSERT_EQ(parsed.has_value(), c.ok) << c.what;
        if (parsed) {
            EXPECT_STREQ(parsed->stamp.data(), c.stamp) << c.what;
            EXPECT_EQ(parsed->name, c.name) << c.what;
        }
    }
}

TEST(ItemRecords, RecordsWithinTheBody)
{
    const std::string a = ItemRecord(0x1234, 7, 0xBEEF, 0x0001, "千葉カントリー");
    const std::string b = ItemRecord(2, 0, 0, 0xFFFE, "");
    const struct {
        const char* what;
        std::string body;
        bool ok;
        std::size_t items;
    } cases[] = {
        {"no records", "\0"s, true, 0},
        {"two records", "\x02"s + a + b, true, 2},
        {"bytes after the last record are ignored", "\x01"s + a + "zz", true, 1},
        {"second record head past the end", "\x02"s + a + b.substr(0, 9), false, 1},
        {"first record name past the end", "\x01"s + a.substr(0, a.size() - 1), false, 0},
        {"count with no records", "\x03"s, false, 0},
        {"empty body", ""s, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<CItemList> items;
        EXPECT_EQ(ParseItemRecords(Bytes(c.body), items), c.ok) << c.what;
        EXPECT_EQ(items.size(), c.items) << c.what;
    }

    std::vector<CItemList> items;
    ASSERT_TRUE(ParseItemRecords(Bytes("\x02"s + a + b), items));
    EXPECT_EQ(items[0].m_nN, 0x1234);
    EXPECT_EQ(items[0].m_nS, 7);
    EXPECT_EQ(items[0].m_nG, 0xBEEF);
    EXPECT_EQ(items[0].m_nFlags, 1u);
    EXPECT_EQ(items[0].m_strName, u"千葉カントリー");
    EXPECT_EQ(items[1].m_nN, 2);
    EXPECT_EQ(items[1].m_nFlags, 0xFFFEu);
    EXPECT_EQ(items[1].m_strName, u"");
}

}  // namespace
}  // namespace kiro
