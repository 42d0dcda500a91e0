/*
 * Checks the request target a document produces for each update type, as the emulated service
 * receives it. The fixture starts the service, puts its base URL in the settings and fills the
 * document by hand, so no device is read. SendRequest builds the URL from the document and runs
 * the download with it; the tests then compare the whole request log with one expected target,
 * which makes an extra request fail too. The parameterized cases stop at the URL builder and
 * expect no URL.
 */
#include "update/package_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "service/curl_http_client.h"
#include "service/tarvo_doc.h"
#include "service_emulator.h"
#include "support/recording_sinks.h"
#include "support/temp_dir.h"
#include "update/package_buffer.h"
#include "update/package_download.h"

namespace kiro {
namespace {

class PackageRequestTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start(0));
        m_settings.updateUrl = m_service.BaseUrl();
        m_doc = std::make_unique<CTarvoDoc>(
            CDocLinks{m_devices, m_alerts, m_http, m_settings, m_language});
        m_doc->m_strModel = u"STD";
        m_doc->m_strServiceCode = u"NML";
        m_doc->m_strCourseDataDate = u"170401";
        // Keeps the service's order, so an index into the document's list and the same index into
        // Areas() pick the same area. The course data test relies on this.
        for (const emu::Area& area : m_service.Areas()) {
            m_doc->m_arrAreaList.push_back({Utf8ToWide(area.code), Utf8ToWide(area.name[1])});
        }
    }

    // Sends the document's request the way the download does; the request the service saw.
    std::vector<std::string> SendRequest()
    {
        // A missing URL is recorded as a failure and gives an empty log, so the empty optional is
        // not dereferenced and the caller's comparison fails as well.
        const std::optional<std::string> url = PackageRequestUrl(*m_doc);
        if (!url) {
            ADD_FAILURE() << "no request built";
            return {};
        }
        CPackageBuffer package;
        const CancelFlag cancel{0};
        test::RecordingProgressSink progress;
        // The download's outcome is not looked at: only the target that reached the service counts
        // here.
        PackageDownloadThread(CPackageDownloadJob{m_http, *url, package}, cancel, progress,
                              m_alerts);
        return m_service.RequestLog();
    }

    // Members are built in this order and destroyed in reverse: the transport needs the folder,
    // the device list needs the transport, and the document goes before everything it is linked
    // to.
    emu::ServiceEmulator m_service;
    test::TempDir m_folder;
    CEmulatedTransport m_transport{m_folder.Path()};
    CHidDeviceList m_devices{m_transport};
    test::RecordingAlertSink m_alerts;
    CCurlHttpClient m_http;
    CSettings m_settings = CSettings::Defaults();
    int m_language = 1;
    std::unique_ptr<CTarvoDoc> m_doc;
};

TEST_F(PackageRequestTest, CourseDataAsksForTheChosenAreaSinceTheDevicesDate)
{
    m_doc->m_nUpdateType = UPDATE_TYPE_COURSE;
    // An index other than 0 shows that the choice is used; the expected date is the 170401 put in
    // the document by SetUp.
    m_doc->m_nAreaIndex = 2;
    const std::string area = m_service.Areas()[2].code;

    EXPECT_EQ(SendRequest(), std::vector<std::string>{"/kiro/index2.php?md=4&mdl=STD&ga=" + area +
                                                      "&udate=170401"});
}

TEST_F(PackageRequestTest, SystemDataAsksByModelAndServiceCode)
{
    m_doc->m_nUpdateType = UPDATE_TYPE_SYSTEM;
    // Both values differ from the STD and NML of SetUp, so the target must follow the document's
    // current fields.
    m_doc->m_strModel = u"EX0";
    m_doc->m_strServiceCode = u"LCQ";

    EXPECT_EQ(SendRequest(), std::vector<std::string>{"/kiro/index2.php?md=3&mdl=EX0&scode=LCQ"});
}

TEST_F(PackageRequestTest, FavouritesAskForTheSlotsThatNeedAnUpdate)
{
    m_doc->m_nUpdateType = UPDATE_TYPE_FAVORITES;
    CFavoriteSlot& slot = m_doc->m_arrFavoriteSlots[3];
    slot.m_nN = 81;
    slot.m_nS = 13;
    slot.m_nG = 123;
    slot.m_szDeviceStamp = {'1', '7', '0', '4', '0', '1', '0', '0', '0', '0', '\0'};
    slot.m_szServiceStamp = {'2', '5', '0', '4', '0', '1', '0', '0', '0', '0', '\0'};
    // Ten hex digits per slot, 150 in all: 81 gives 0051, 13 gives 0d and 123 gives 007b. Only two
    // groups of zeros stand ahead of index 3, so it fills the third group.
    const std::string codes = std::string(20, '0') + "00510d007b" + std::string(120, '0');

    EXPECT_EQ(SendRequest(), std::vector<std::string>{"/kiro/index2.php?md=13&mdl=STD&f=" + codes});
}

struct NoRequestCase {
    const char* name;
    std::int32_t updateType;
    std::int32_t areaIndex;
    bool emptyAreaList;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const NoRequestCase& c, std::ostream* out)
{
    *out << c.name;
}

class NoPackageRequestTest : public PackageRequestTest,
                             public testing::WithParamInterface<NoRequestCase> {};

TEST_P(NoPackageRequestTest, BuildsNothing)
{
    const NoRequestCase& c = GetParam();
    m_doc->m_nUpdateType = c.updateType;
    m_doc->m_nAreaIndex = c.areaIndex;
    // With the list emptied even index 0 is out of range, which the two bad-index cases do not
    // cover.
    if (c.emptyAreaList) {
        m_doc->m_arrAreaList.clear();
    }
    EXPECT_EQ(PackageRequestUrl(*m_doc), std::nullopt);
}

// The index 7 is past the end only while the service lists at most seven areas. The last case
// keeps a valid index and a full list, so the update type alone has to stop the request.
INSTANTIATE_TEST_SUITE_P(Cases, NoPackageRequestTest,
                         testing::Values(NoRequestCase{"AreaBelowTheList", 0, -1, false},
                                         NoRequestCase{"AreaPastTheList", 0, 7, false},
                                         NoRequestCase{"EmptyAreaList", 0, 0, true},
                                         NoRequestCase{"UnknownUpdateType", 3, 0, false}),
                         [](const testing::TestParamInfo<NoRequestCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace kiro
