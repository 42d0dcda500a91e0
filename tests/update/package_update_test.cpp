// The update sequence both programs run, against the emulated device over its socket and the
// emulated service over HTTP on 127.0.0.1.
#include "update/package_update.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <ostream>
#include <string>

#include "common/settings.h"
#include "common/update_type.h"
#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "manual_clock.h"
#include "recording_message_sink.h"
#include "service/curl_http_client.h"
#include "service/tarvo_doc.h"
#include "service_emulator.h"
#include "support/recording_sinks.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

// Hands out one end of a pipe as the lock, so a test sees when it is given back, and notes how
// many data reports the device had received when it was taken.
class CPipeInhibitor final : public ISleepInhibitor {
public:
    // Keeps a reference, so the device must outlive the inhibitor; the fixture declares the device
    // first for that reason.
    explicit CPipeInhibitor(const emu::EmulatedDevice& device) : m_device(device) {}
    ~CPipeInhibitor() override
    {
        // Only the read end is closed here, since the write end went to the CSleepInhibit that
        // Hold returned. A value of -1 means no pipe was made.
        if (m_readEnd >= 0) {
            ::close(m_readEnd);
        }
    }

    // Count, reason and report total are noted before the pipe is made, so they are there even
    // when pipe() fails and an empty hold is returned.
    CSleepInhibit Hold(const std::string& why) override
    {
        ++m_holds;
        m_why = why;
        m_reportsWhenHeld = m_device.DataReportsReceived();
        std::array<int, 2> ends{};
        if (::pipe(ends.data()) != 0) {
            return {};
        }
        m_readEnd = ends[0];
        return CSleepInhibit(ends[1]);
    }

    // The write end has been closed: a read sees the end of the pipe at once.
    bool Released() const
    {
        // The zero timeout makes poll return at once. While the write end is open and nothing was
        // written, poll gives 0 and the && skips a read that would block. Once it is closed, poll
        // reports the hang-up and read returns 0. Before any Hold the descriptor is -1, which poll
        // ignores, so the answer is false.
        pollfd ready{m_readEnd, POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, 0) == 1 && ::read(m_readEnd, &byte, 1) == 0;
    }

    int m_holds = 0;
    std::string m_why;
    // Starts at -1 so that "never held" differs from 0, the value a hold taken before the first
    // block leaves.
    int m_reportsWhenHeld = -1;

private:
    const emu::EmulatedDevice& m_device;
    int m_readEnd = -1;
};

emu::DeviceProfile Profile(bool marked)
{
    emu::DeviceProfile profile;
    profile.identityMark = marked;
    return profile;
}

class PackageUpdateTest : public testing::Test {
protected:
    // The order matters. The socket server must listen in the transport's folder before
    // FindDevices can find the device, and the service must run before its URL is taken and the
    // area list loaded. The document reads identity, date and areas before the update is made from
    // it. The mark is a parameter, so each test calls this itself instead of relying on SetUp.
    void Attach(bool marked)
    {
        m_device = std::make_unique<emu::EmulatedDevice>(Profile(marked));
        m_server = std::make_unique<emu::DeviceSocketServer>(*m_device, m_dir.Path() / "kiro.sock");
        ASSERT_TRUE(m_server->IsListening()) << m_server->Error();
        ASSERT_TRUE(m_service.Start(0));
        m_settings.updateUrl = m_service.BaseUrl();
        ASSERT_EQ(m_devices.FindDevices(), 1);
        m_doc = std::make_unique<CTarvoDoc>(CDocLinks{m_devices, m_alerts, m_http, m_settings, 1});
        ASSERT_TRUE(m_doc->ReadDeviceIdentity());
        ASSERT_TRUE(m_doc->ReadCourseDataDate());
        ASSERT_EQ(m_doc->LoadAreaList(1), 0);
        m_inhibitor = std::make_unique<CPipeInhibitor>(*m_device);
        m_update =
            std::make_unique<CPackageUpdate>(CPackageUpdateLinks{*m_doc, m_clock, *m_inhibitor});
    }

    int PackageRequests() const
    {
        // Counts only system (md=3) and course (md=4) package requests, leaving out whatever else
        // the log holds. The trailing & and the full "md=" keep a favourites request, md=13, from
        // matching.
        int count = 0;
        for (const std::string& target : m_service.RequestLog()) {
            count += target.find("md=3&") != std::string::npos ||
                             target.find("md=4&") != std::string::npos
                         ? 1
                         : 0;
        }
        return count;
    }

    test::TempDir m_dir;
    emu::ServiceEmulator m_service;
    CSettings m_settings = CSettings::Defaults();
    CEmulatedTransport m_transport{m_dir.Path(), std::chrono::milliseconds(1000)};
    CHidDeviceList m_devices{m_transport};
    // Generous: a loaded machine or a sanitizer may take seconds to build or send a package.
    CCurlHttpClient m_http{CHttpTimeouts{std::chrono::seconds(30), std::chrono::seconds(30)}};
    test::RecordingAlertSink m_alerts;
    test::ManualClock m_clock;
    CancelFlag m_cancel{0};
    test::RecordingProgressSink m_progress;
    test::RecordingMessageSink m_messages;
    // Destroyed in reverse order: the update goes before the inhibitor and document it links to,
    // and the server before the device it serves.
    std::unique_ptr<emu::EmulatedDevice> m_device;
    std::unique_ptr<emu::DeviceSocketServer> m_server;
    std::unique_ptr<CTarvoDoc> m_doc;
    std::unique_ptr<CPipeInhibitor> m_inhibitor;
    std::unique_ptr<CPackageUpdate> m_update;
};

// One run of the sequence with the start result it should give. The readAgain of a NotMarked case
// is not compared, because the test returns before the write.
struct SequenceCase {
    const char* name;
    std::int32_t updateType;
    bool marked;
    bool force;
    EUpdateStart start;
    bool readAgain;  // after the write
};

void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackageSequenceTest : public PackageUpdateTest,
                            public testing::WithParamInterface<SequenceCase> {};

// A device without the identity mark is written to only when forced; the sequence then runs
// whole, the PC held awake from before the first block to the end.
TEST_P(PackageSequenceTest, RunsOnlyWhereTheIdentityMarkAllows)
{
    const SequenceCase& c = GetParam();
    Attach(c.marked);
    m_doc->m_nUpdateType = c.updateType;
    // Attach has already talked to the device; clearing the counters leaves only the update's own
    // reports in the checks below.
    m_device->ResetCounters();

    ASSERT_EQ(m_update->Start(c.force), c.start);
    // The refusal has to come from Start itself: nothing is requested from the service, nothing
    // sent to the device and no hold taken.
    if (c.start == EUpdateStart::NotMarked) {
        EXPECT_EQ(PackageRequests(), 0);
        EXPECT_EQ(m_device->DataReportsReceived(), 0);
        EXPECT_EQ(m_inhibitor->m_holds, 0);
        return;
    }
    ASSERT_EQ(m_update->Download(m_cancel, m_progress), WM_DOWNLOAD_DONE);
    EXPECT_EQ(PackageRequests(), 1);
    ASSERT_TRUE(m_update->NeedsWrite());
    // The download runs without the hold, so the one hold expected below must come from Write.
    EXPECT_EQ(m_inhibitor->m_holds, 0);

    ASSERT_EQ(m_update->Write(m_clock.Now(), m_cancel, m_progress, m_messages), WM_WRITE_DONE);
    EXPECT_EQ(m_inhibitor->m_holds, 1);
    EXPECT_EQ(m_inhibitor->m_why, DEVICE_WRITE_REASON);
    EXPECT_EQ(m_inhibitor->m_reportsWhenHeld, 0);
    // The update object still exists here, so the hold must end with Write and not with the
    // object's destruction.
    EXPECT_TRUE(m_inhibitor->Released());
    // Each block reaches the device as 64 data reports, so three blocks would give 192. The check
    // for more than 0 keeps the equality from passing as 0 == 0.
    EXPECT_GT(m_update->BlocksSent(), 0u);
    EXPECT_EQ(static_cast<int>(m_update->BlocksSent()) * 64, m_device->DataReportsReceived());
    EXPECT_EQ(m_update->DeviceNeedsReading(), c.readAgain);
    EXPECT_TRUE(m_alerts.Texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PackageSequenceTest,
                         testing::Values(SequenceCase{"CourseMarked", UPDATE_TYPE_COURSE, true,
                                                      false, EUpdateStart::Ready, true},
                                         SequenceCase{"SystemMarked", UPDATE_TYPE_SYSTEM, true,
                                                      false, EUpdateStart::Ready, true},
                                         SequenceCase{"CourseUnmarked", UPDATE_TYPE_COURSE, false,
                                                      false, EUpdateStart::NotMarked, false},
                                         SequenceCase{"SystemUnmarked", UPDATE_TYPE_SYSTEM, false,
                                                      false, EUpdateStart::NotMarked, false},
                                         SequenceCase{"CourseUnmarkedForced", UPDATE_TYPE_COURSE,
                                                      false, true, EUpdateStart::Forced, true}),
                         [](const testing::TestParamInfo<SequenceCase>& param) {
                             return param.param.name;
                         });

TEST_F(PackageUpdateTest, NoAreaToAskForRequestsNothing)
{
    Attach(true);
    m_doc->m_nUpdateType = UPDATE_TYPE_COURSE;
    // An index equal to the list's size is the first one out of range. The device is marked, so
    // the identity check cannot be what stops the start.
    m_doc->m_nAreaIndex = static_cast<std::int32_t>(m_doc->m_arrAreaList.size());
    EXPECT_EQ(m_update->Start(false), EUpdateStart::NothingToAsk);
    EXPECT_EQ(PackageRequests(), 0);
}

// Before any write the device is as it was, and a failed write counts no block.
TEST_F(PackageUpdateTest, AWriteThatCannotOpenTheDeviceSendsNoBlock)
{
    Attach(true);
    m_doc->m_nUpdateType = UPDATE_TYPE_COURSE;
    ASSERT_EQ(m_update->Start(false), EUpdateStart::Ready);
    ASSERT_EQ(m_update->Download(m_cancel, m_progress), WM_DOWNLOAD_DONE);
    // The server goes only after the download has succeeded, which leaves opening the device as
    // the step that fails.
    m_server.reset();
    EXPECT_EQ(m_update->Write(m_clock.Now(), m_cancel, m_progress, m_messages), WM_WRITE_FAILED);
    EXPECT_EQ(m_update->BlocksSent(), 0u);
    EXPECT_FALSE(m_update->DeviceNeedsReading());
    // Released() is false when no hold was ever taken, so this shows both that Write took one and
    // that the failure path gave it back.
    EXPECT_TRUE(m_inhibitor->Released());
}

}  // namespace
}  // namespace kiro
