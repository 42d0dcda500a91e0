#include "service/tarvo_doc.h"

#include <gtest/gtest.h>

#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "support/device_doc.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

TEST(TarvoDocTest, NewDocumentHoldsNothingButTheToolVersion)
{
    test::TempDir dir;
    CEmulatedTransport transport(dir.Path());
    CHidDeviceList devices(transport);
    const test::DeviceDoc fresh(devices);
    const CTarvoDoc& doc = fresh.doc;

    EXPECT_EQ(doc.m_strToolVersion, u"1.3.0.2");
    EXPECT_EQ(CTarvoDoc::GetToolVersion(), u"1.3.0.2");
    for (const WideText* text :
         {&doc.m_strDeviceVersion, &doc.m_strLatestToolVersion, &doc.m_strLatestSystemVersion,
          &doc.m_strModel, &doc.m_strServiceCode, &doc.m_strSelName, &doc.m_strCourseDataDate}) {
        EXPECT_TRUE(text->empty()) << WideToUtf8(*text);
    }
    EXPECT_EQ(doc.m_nUpdateType, 0);
    EXPECT_EQ(doc.m_nAreaIndex, 0);
    EXPECT_EQ(doc.m_nSelR + doc.m_nSelIl + doc.m_nSelN + doc.m_nSelS + doc.m_nSelI + doc.m_nSelG,
              0);
    EXPECT_TRUE(doc.m_arrItemList.empty());
    EXPECT_TRUE(doc.m_arrAreaList.empty());
    for (const CFavoriteSlot& slot : doc.m_arrFavoriteSlots) {
        EXPECT_EQ(slot.m_nN + slot.m_nS + slot.m_nG, 0);
        EXPECT_EQ(slot.m_szDeviceStamp, DataStamp{});
        EXPECT_EQ(slot.m_szServiceStamp, DataStamp{});
        EXPECT_TRUE(slot.m_strName.empty());
    }
}

CSettings Hosts(const char* jp, const char* kr, const char* intl)
{
    CSettings settings = CSettings::Defaults();
    settings.webJp = jp;
    settings.webKr = kr;
    settings.webIntl = intl;
    return settings;
}

TEST(TarvoDocTest, WebPagesByLanguage)
{
    const CSettings settings = Hosts("http://jp.test", "http://kr.test", "http://intl.test");
    const struct {
        int language;
        const char16_t* site;
        const char16_t* logPage;
    } cases[] = {
        {0, u"http://jp.test/", u"http://jp.test/mypage/PlayData/kiro/"},
        {1, u"http://intl.test/", u"http://intl.test/"},
        {2, u"http://kr.test/", u"http://kr.test/"},
        {3, u"http://intl.test/", u"http://intl.test/"},
        {4, u"http://intl.test/", u"http://intl.test/"},
        // Anything outside the five languages is taken as Japanese.
        {-1, u"http://jp.test/", u"http://jp.test/mypage/PlayData/kiro/"},
        {5, u"http://jp.test/", u"http://jp.test/mypage/PlayData/kiro/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(CTarvoDoc::GetWebSiteUrl(c.language, settings), c.site);
        EXPECT_EQ(CTarvoDoc::GetLogPageUrl(c.language, settings), c.logPage);
    }
    EXPECT_EQ(CTarvoDoc::GetToolDownloadUrl(settings), u"http://jp.test/dxp/kiro/update.php");
}

TEST(TarvoDocTest, HostsWrittenWithATrailingSlashGiveTheSameAddresses)
{
    const test::CScopedEnv jp("KIRO_WEB_JP", "http://jp.test/");
    const test::CScopedEnv kr("KIRO_WEB_KR", "http://kr.test//");
    const test::CScopedEnv intl("KIRO_WEB_INTL", "http://intl.test/");
    const CSettings slashed = CSettings::FromEnvironment();
    EXPECT_EQ(CTarvoDoc::GetWebSiteUrl(2, slashed), u"http://kr.test/");
    EXPECT_EQ(CTarvoDoc::GetWebSiteUrl(4, slashed), u"http://intl.test/");
    EXPECT_EQ(CTarvoDoc::GetLogPageUrl(0, slashed), u"http://jp.test/mypage/PlayData/kiro/");
    EXPECT_EQ(CTarvoDoc::GetToolDownloadUrl(slashed), u"http://jp.test/dxp/kiro/update.php");
}

}  // namespace
}  // namespace kiro
