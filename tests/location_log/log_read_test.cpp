/*
 * Runs the log read against an emulated device on a socket and checks what each side saw: the
 * commands the device received, the progress positions, the buffer, the alert texts and the
 * message returned. The fixture starts the server and then searches for devices, because the read
 * works from the device list. LogReadThread is called directly on the test's own thread, so a
 * cancel during the read is raised from inside the progress sink. Further tests make the device
 * fail part way or remove it before the read.
 */
#include "location_log/log_read.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "location_log/log_file.h"
#include "support/recording_sinks.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

using namespace std::chrono_literals;

// A last block of -1 gives an empty list, which is what tests expect when no block was read.
std::vector<int> PositionsUpTo(int lastBlock)
{
    std::vector<int> positions;
    for (int block = 0; block <= lastBlock; ++block) {
        positions.push_back(LogProgressPosition(block));
    }
    return positions;
}

// Sets the cancel flag, as the Cancel button does, once a given position has been shown:
// the UI thread handles the button while the worker waits for the bar.
class CancellingProgressSink : public test::RecordingProgressSink {
public:
    CancellingProgressSink(CancelFlag& cancel, std::optional<int> at) : m_cancel(cancel), m_at(at)
    {
    }
    void SetProgress(int position) override
    {
        // Recording comes first, so the position that triggers the cancel is itself in the list.
        RecordingProgressSink::SetProgress(position);
        // An empty optional equals no position, so such a sink only records.
        if (m_at == position) {
            m_cancel.store(1, std::memory_order_release);
        }
    }

private:
    CancelFlag& m_cancel;
    std::optional<int> m_at;
};

// One emulated device on its socket, found through the device list as the program finds it.
class LogReadTest : public ::testing::Test {
protected:
    LogReadTest()
    {
        // A fill that is not zero makes the clearing at the start of a read visible; without it,
        // an untouched buffer could pass for a cleared one.
        m_buffer->fill(0xCC);  // what an earlier read might have left
        EXPECT_TRUE(m_server->IsListening()) << m_server->Error();
        EXPECT_EQ(m_devices.FindDevices(), 1);
    }

    EPostedMessage Read(IProgressSink& progress)
    {
        return LogReadThread(CLogReadJob{m_devices, *m_buffer}, m_cancel, progress, m_alerts);
    }
    std::vector<std::uint8_t> Buffer() const { return {m_buffer->begin(), m_buffer->end()}; }
    std::vector<std::uint8_t> DeviceLog() const
    {
        return m_device.ReadMemory(emu::LOG_ADDRESS, LOG_SIZE);
    }
    // Counts read commands only, and since the last ResetCounters, so a test looping over cases
    // must reset before each one.
    int ReadCommands() const
    {
        int count = 0;
        for (const emu::DeviceCommand& command : m_device.Commands()) {
            count += command.word == emu::WIRE_READ_BLOCK ? 1 : 0;
        }
        return count;
    }

    // Members are built in this order and destroyed in reverse. The server uses the device and the
    // folder, so it must come after both, and the transport and device list must exist before the
    // constructor body searches for devices.
    test::TempDir m_dir;
    emu::EmulatedDevice m_device;
    // Held by pointer so that a test can shut the server down while the rest of the fixture lives
    // on.
    std::unique_ptr<emu::DeviceSocketServer> m_server =
        std::make_unique<emu::DeviceSocketServer>(m_device, m_dir.Path() / "kiro.sock");
    CEmulatedTransport m_transport{m_dir.Path(), 200ms};
    CHidDeviceList m_devices{m_transport};
    std::unique_ptr<LogBuffer> m_buffer = std::make_unique<LogBuffer>();
    CancelFlag m_cancel{0};
    test::RecordingAlertSink m_alerts;
};

TEST_F(LogReadTest, FullReadSavesTheDeviceLogAreaByteForByte)
{
    test::RecordingProgressSink progress;
    ASSERT_EQ(Read(progress), WM_LOG_READ_DONE);

    // One position for each of the 16 blocks, then a final 1000 for the finished read.
    std::vector<int> expected = PositionsUpTo(15);
    expected.push_back(1000);
    EXPECT_EQ(progress.Positions(), expected);
    // A fixed number beside the computed list: 15 * 1000 / 16 is 937.5, cut to 937.
    EXPECT_EQ(expected[15], 937);
    EXPECT_TRUE(m_alerts.Texts().empty());

    std::vector<std::uint32_t> addresses;
    for (const emu::DeviceCommand& command : m_device.Commands()) {
        EXPECT_EQ(command.word, emu::WIRE_READ_BLOCK);
        addresses.push_back(command.address);
    }
    ASSERT_EQ(addresses.size(), 16u);
    // The blocks are asked for once each and in rising order, from 0x800000 up to 0x80F000 for k =
    // 15.
    for (std::uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(addresses[k], 0x800000 + 4096 * k);
    }

    const std::filesystem::path file = m_dir.Path() / "kiro20190305.kvt";
    ASSERT_EQ(SaveLogFile(file, *m_buffer, EFileReplace::Allow), EFileWriteResult::Written);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> saved{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(saved.size(), 65536u);
    EXPECT_EQ(saved, DeviceLog());
}

TEST_F(LogReadTest, CancelIsSeenBeforeTheNextBlock)
{
    struct Case {
        const char* what;
        std::optional<int> cancelAt;  // position after which Cancel is pressed
        int blocksRead;
        EPostedMessage outcome;
    };
    // A block's position is shown once it has been read. Cancelling at position 5 thus leaves
    // blocks 0 to 5, six in all, and the flag is seen before block 6. After block 15 no further
    // block is due, so the cancel comes too late and the read counts as done.
    const Case cases[] = {
        {"before the first block", std::nullopt, 0, WM_LOG_READ_CANCELLED},
        {"while block 5 is read", LogProgressPosition(5), 6, WM_LOG_READ_CANCELLED},
        {"after the last block", LogProgressPosition(15), 16, WM_LOG_READ_DONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_device.ResetCounters();
        // Without a position to wait for, the flag is already set when the read starts. The other
        // cases need it put back to 0, because the case before left it at 1.
        m_cancel.store(c.cancelAt ? 0 : 1, std::memory_order_release);
        CancellingProgressSink progress(m_cancel, c.cancelAt);

        EXPECT_EQ(Read(progress), c.outcome);

        EXPECT_EQ(ReadCommands(), c.blocksRead);
        std::vector<int> expected = PositionsUpTo(c.blocksRead - 1);
        if (c.outcome == WM_LOG_READ_DONE) {
            expected.push_back(1000);
        }
        EXPECT_EQ(progress.Positions(), expected);
        // The blocks read are in place; the rest was cleared when the read started.
        std::vector<std::uint8_t> expectedBuffer(LOG_SIZE, 0);
        const std::vector<std::uint8_t> log = DeviceLog();
        // For six blocks, the first 24576 bytes must match the device and the remaining 40960 must
        // be zero.
        std::copy_n(log.begin(), c.blocksRead * 4096, expectedBuffer.begin());
        EXPECT_EQ(Buffer(), expectedBuffer);
    }
    EXPECT_TRUE(m_alerts.Texts().empty());
}

TEST_F(LogReadTest, FailedReadShowsTheProtocolTextAndPostsNothing)
{
    struct Case {
        const char* what;
        emu::DeviceFaults faults;
        int blocksRead;
        const char* text;
    };
    emu::DeviceFaults stopsAnswering;
    stopsAnswering.answerCommands = 3;  // block 3 gets no acknowledgement
    emu::DeviceFaults stopsMidBlock;
    // The fault strikes within the first block, so no block completes and no position is shown.
    stopsMidBlock.stopAfterDataReports = 10;
    emu::DeviceFaults refuses;
    refuses.firstAckWord = 0x12345678;
    const Case cases[] = {
        {"no answer to block 3", stopsAnswering, 3, "read: set ack error"},
        {"stops after 10 data reports", stopsMidBlock, 0, "read data error"},
        {"refuses the command", refuses, 0, "ack error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_device.ResetCounters();
        m_device.SetFaults(c.faults);
        // Sinks of its own for each case, so the check for exactly one text is not upset by
        // earlier cases.
        test::RecordingAlertSink alerts;
        test::RecordingProgressSink progress;

        // A failed read is reported through the alert alone; WM_NONE tells the caller there is no
        // outcome to post.
        EXPECT_EQ(LogReadThread(CLogReadJob{m_devices, *m_buffer}, m_cancel, progress, alerts),
                  WM_NONE);

        EXPECT_EQ(alerts.Texts(), std::vector<std::string>{c.text});
        // The block that failed shows no position: losing block 3 leaves those of blocks 0, 1 and
        // 2.
        EXPECT_EQ(progress.Positions(), PositionsUpTo(c.blocksRead - 1));
    }
}

TEST_F(LogReadTest, DeviceGoneBeforeTheRead)
{
    // The device list was filled while the server was up and still holds the device, so the
    // failure appears when the read tries to open it.
    m_server.reset();
    test::RecordingProgressSink progress;

    EXPECT_EQ(Read(progress), WM_NONE);

    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"USB Open Error"});
    EXPECT_TRUE(progress.Positions().empty());
    // The buffer is cleared even when the device cannot be opened, so no bytes of an earlier read
    // are left to be taken for this one's.
    EXPECT_EQ(Buffer(), std::vector<std::uint8_t>(LOG_SIZE, 0));
}

}  // namespace
}  // namespace kiro
