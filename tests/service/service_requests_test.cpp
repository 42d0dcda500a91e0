#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service/doc_harness.h"
#include "service/reply_bytes.h"
#include "service/request_forms.h"
#include "service/service_results.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::Counted;
using test::Le16;

const std::string MAGIC = "QZ\0"s;

using ServiceRequests = test::CServiceDocTest;

TEST_F(ServiceRequests, EveryFormReachesTheScriptAsBuilt)
{
    const CRequestForms& forms = Doc().Requests();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {forms.VersionRequest(), "?md=1"},
        {forms.SystemPackageRequest(u"STD", u"NML"), "?md=3&mdl=STD&scode=NML"},
        {forms.CoursePackageRequest(u"STD", u"a&b c東京", u"161101"),
         "?md=4&mdl=STD&ga=a%26b%20c%E6%9D%B1%E4%BA%AC&udate=161101"},
        {forms.CourseNameRequest(1, 1001, 2, 3003), "?md=5&l=1&n=1001&s=2&g=3003"},
        {forms.CatalogRequest(3, "&md=12&n=1&s=2&i=3"), "?l=3&md=12&n=1&s=2&i=3"},
        {forms.FavoritesPackageRequest(u"STD", std::u16string(150, u'0')),
         "?md=13&mdl=STD&f=" + std::string(150, '0')},
        {forms.AreaListRequest(4), "?md=14&l=4"},
    };
    // The service builds the system package before it answers, which can outlast a short
    // stall limit on a busy machine; only the requests matter here.
    CCurlHttpClient http;
    std::vector<std::string> expected;
    for (const auto& [url, query] : cases) {
        const auto reply = http.Open(url);
        ASSERT_NE(reply, nullptr) << query;
        expected.push_back("/kiro/index2.php" + query);
    }
    EXPECT_EQ(m_service.RequestLog(), expected);
}

TEST_F(ServiceRequests, VersionCheckReadsTheNewestVersions)
{
    m_service.SetNewestSystemVersion("2.11");
    EXPECT_EQ(Doc().CheckToolVersion(), SERVICE_OK);
    EXPECT_EQ(Doc().m_strLatestToolVersion, u"1.3.0.2");
    EXPECT_EQ(Doc().m_strLatestSystemVersion, u"2.11");
    EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{"/kiro/index2.php?md=1"});
}

TEST_F(ServiceRequests, VersionReplyFields)
{
    const std::string twenty = "1.3.0.2-abcdefghijkl";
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
        {"20-character first field", twenty + ":2.05\r\n", u"1.3.0.2-abcdefghijkl", u"2.05"},
        {"longer first field: the 21st is skipped", twenty + "mn2.05:9\r\n",
         u"1.3.0.2-abcdefghijkl", u"n2.05:9"},
        {"second field cut at 20", "1:" + twenty + "tail", u"1", u"1.3.0.2-abcdefghijkl"},
        {"no ':' and a short text", "1.3.0.2\r\n", u"1.3.0.2\r\n", u""},
        {"zero byte inside the first field ends it", "1.3\0.2:2.05"s, u"1.3", u"2.05"},
        {"empty body", "", u"", u""},
        {"empty fields", ":\r\n", u"", u""},
    };
    for (const auto& c : cases) {
        m_service.SetRawReply(1, MAGIC + c.body);
        ASSERT_EQ(Doc().CheckToolVersion(), SERVICE_OK) << c.what;
        EXPECT_EQ(Doc().m_strLatestToolVersion, c.tool) << c.what;
        EXPECT_EQ(Doc().m_strLatestSystemVersion, c.system) << c.what;
    }
}

TEST_F(ServiceRequests, VersionCheckFailures)
{
    Doc().m_strLatestToolVersion = u"before";
    const struct {
        const char* what;
        emu::FaultMode fault;
        std::string raw;
        int result;
    } cases[] = {
        {"HTML error page", emu::FaultMode::HtmlErrorPage, "", SERVICE_BAD_MAGIC},
        {"wrong magic", emu::FaultMode::WrongMagic, "", SERVICE_BAD_MAGIC},
        {"two bytes only", emu::FaultMode::None, "QZ", SERVICE_BAD_MAGIC},
        {"empty body", emu::FaultMode::None, "", SERVICE_BAD_MAGIC},
        {"connection dropped mid-reply", emu::FaultMode::DropMidBody, "", SERVICE_CANNOT_OPEN},
        {"accepts and never answers", emu::FaultMode::NeverAnswer, "", SERVICE_CANNOT_OPEN},
    };
    for (const auto& c : cases) {
        m_service.ClearRawReplies();
        if (c.fault == emu::FaultMode::None) {
            m_service.SetRawReply(1, c.raw);
        }
        m_service.SetFault(c.fault);
        EXPECT_EQ(Doc().CheckToolVersion(), c.result) << c.what;
        EXPECT_EQ(Doc().m_strLatestToolVersion, u"before") << c.what;
    }
}

TEST_F(ServiceRequests, UnreachableHostIsCannotOpen)
{
    test::CDocHarness unreachable(test::ClosedLoopbackUrl());
    EXPECT_EQ(unreachable.Doc().CheckToolVersion(), SERVICE_CANNOT_OPEN);
    EXPECT_EQ(unreachable.Doc().LoadAreaList(1), SERVICE_CANNOT_OPEN);
    EXPECT_TRUE(unreachable.Doc().m_arrAreaList.empty());
}

TEST_F(ServiceRequests, AreaListInTheChosenLanguage)
{
    for (const int language : {0, 1, 2, 3, 4}) {
        m_service.ClearRequestLog();
        ASSERT_EQ(Doc().LoadAreaList(language), SERVICE_OK);
        EXPECT_EQ(m_service.RequestLog(),
                  std::vector<std::string>{"/kiro/index2.php?md=14&l=" + std::to_string(language)});
        const std::vector<emu::Area>& areas = m_service.Areas();
        ASSERT_EQ(Doc().m_arrAreaList.size(), areas.size());
        for (std::size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(WideToUtf8(Doc().m_arrAreaList[i].m_strCode), areas[i].code);
            EXPECT_EQ(WideToUtf8(Doc().m_arrAreaList[i].m_strName),
                      emu::InLanguage(areas[i].name, language));
        }
    }
}

std::string AreaReply(std::size_t length, unsigned count, const std::string& entries)
{
    return MAGIC + Le16(static_cast<unsigned>(length)) + static_cast<char>(count) + entries;
}

std::string Entry(const std::string& code, const std::string& name)
{
    return Counted(code) + Counted(name);
}

std::vector<std::string> Names(const std::vector<CAreaList>& areas)
{
    std::vector<std::string> names;
    for (const CAreaList& area : areas) {
        names.push_back(WideToUtf8(area.m_strName));
    }
    return names;
}

TEST_F(ServiceRequests, AreaListReplies)
{
    const std::string cjk = Entry("JP01", "北海道") + Entry("KR01", "경기도") +
                            Entry("CN01", "广东省") + Entry("TW01", "臺北市");
    const std::string two = Entry("JP01", "北海道") + Entry("KR", "서울");
    std::string many;  // 11 entries of 100 bytes: the last ends past the 1024 bytes read
    for (int i = 0; i < 11; ++i) {
        many += Entry(std::string(49, static_cast<char>('A' + i)), std::string(49, 'n'));
    }
    const struct {
        const char* what;
        std::string reply;
        int result;
        std::vector<std::string> names;
    } cases[] = {
        {"magic alone", MAGIC, SERVICE_OK, {}},
        {"head alone", AreaReply(1, 0, ""), SERVICE_OK, {}},
        {"CJK names",
         AreaReply(1 + cjk.size(), 4, cjk),
         SERVICE_OK,
         {"北海道", "경기도", "广东省", "臺北市"}},
        {"bytes after the last entry are ignored",
         AreaReply(1 + two.size() + 3, 2, two + "xyz"),
         SERVICE_OK,
         {"北海道", "서울"}},
        {"count smaller than the entries",
         AreaReply(1 + two.size(), 1, two),
         SERVICE_OK,
         {"北海道"}},
        {"empty code and name", AreaReply(3, 1, "\0\0"s), SERVICE_OK, {""}},
        {"L one byte short",
         AreaReply(cjk.size(), 4, cjk),
         SERVICE_ENTRY_PAST_END,
         {"北海道", "경기도", "广东省"}},
        {"L short for the first entry", AreaReply(3, 2, two), SERVICE_ENTRY_PAST_END, {}},
        {"code ends exactly at L, no room for the name's length",
         AreaReply(1 + 5, 1, two),
         SERVICE_ENTRY_PAST_END,
         {}},
        {"count larger than the entries received",
         AreaReply(600, 3, two),
         SERVICE_ENTRY_PAST_END,
         {"北海道", "서울"}},
        {"name runs past the bytes received",
         AreaReply(600, 1, "\x02JP\x30short"),
         SERVICE_ENTRY_PAST_END,
         {}},
        {"entries past the bytes received", AreaReply(1 + many.size(), 11, many),
         SERVICE_ENTRY_PAST_END, std::vector<std::string>(10, std::string(49, 'n'))},
    };
    for (const auto& c : cases) {
        m_service.SetRawReply(14, c.reply);
        EXPECT_EQ(Doc().LoadAreaList(1), c.result) << c.what;
        EXPECT_EQ(Names(Doc().m_arrAreaList), c.names) << c.what;
    }
}

TEST_F(ServiceRequests, AreaListFailureLeavesItEmpty)
{
    ASSERT_EQ(Doc().LoadAreaList(1), SERVICE_OK);
    ASSERT_FALSE(Doc().m_arrAreaList.empty());
    m_service.SetFault(emu::FaultMode::HtmlErrorPage);
    EXPECT_EQ(Doc().LoadAreaList(1), SERVICE_BAD_MAGIC);
    EXPECT_TRUE(Doc().m_arrAreaList.empty());
}

TEST_F(ServiceRequests, AreaCodeGoesBackEscaped)
{
    const std::string entry = Entry("a&b c東", "Test");
    m_service.SetRawReply(14, AreaReply(1 + entry.size(), 1, entry));
    ASSERT_EQ(Doc().LoadAreaList(1), SERVICE_OK);
    ASSERT_EQ(Doc().m_arrAreaList.size(), 1u);
    EXPECT_EQ(Doc().m_arrAreaList[0].m_strCode, u"a&b c東");
    m_service.ClearRequestLog();
    CCurlHttpClient http(test::TEST_TIMEOUTS);
    const auto reply = http.Open(
        Doc().Requests().CoursePackageRequest(u"STD", Doc().m_arrAreaList[0].m_strCode, u"161101"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(m_service.RequestLog(),
              std::vector<std::string>{
                  "/kiro/index2.php?md=4&mdl=STD&ga=a%26b%20c%E6%9D%B1&udate=161101"});
}

}  // namespace
}  // namespace kiro
