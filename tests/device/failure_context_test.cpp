/*
 * Checks the context text that goes with the fixed alert when a device operation fails. Two tests
 * run operations against the emulated device, once cut off inside a block and once with its socket
 * gone, and read both texts back from a recording sink. The last test sets a channel's last
 * command and address by hand and formats the context directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/block_protocol.h"
#include "device/device_identity.h"
#include "device/device_operation.h"
#include "device/hid_device_list.h"
#include "device/identity_records.h"
#include "emulated_device_fixture.h"
#include "support/recording_sinks.h"
#include "support/scripted_transport.h"

namespace kiro {
namespace {

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class FailureContext : public test::EmulatedDeviceTest {
protected:
    CHidDeviceList m_devices{m_transport};
    test::RecordingAlertSink m_alerts;
};

TEST_F(FailureContext, AFailedReadNamesTheBlockThePathAndTheTransportsError)
{
    // The search must come first: the operation takes its path from what the search stored.
    ASSERT_EQ(m_devices.FindDevices(), 1);
    emu::DeviceFaults faults;
    // Three data reports arrive and then nothing, so the block is begun but not finished and the
    // next read waits out TIMEOUT, 1000 ms here.
    faults.stopAfterDataReports = 3;
    SetFaults(faults);

    EXPECT_FALSE(ReadIdentityFromDevice(m_devices, m_alerts).has_value());
    // The fixed text stays what it was; the context comes beside it.
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"read data error"});
    ASSERT_EQ(m_alerts.Contexts().size(), 1u);
    const std::string context = m_alerts.Contexts()[0];
    EXPECT_TRUE(Contains(context, "read block 0x000F1000 on " + SocketPath() + ": read data error"))
        << context;
    EXPECT_TRUE(
        Contains(context, "(no datagram within " + std::to_string(TIMEOUT.count()) + " ms)"))
        << context;
}

TEST_F(FailureContext, AFailedOpenSaysWhy)
{
    ASSERT_EQ(m_devices.FindDevices(), 1);
    // The device goes only after the search, so the list still holds its path. The remove just
    // returns false if the socket file has already gone.
    m_server.reset();
    std::filesystem::remove(SocketPath());

    EXPECT_FALSE(ReadCourseDataDateFromDevice(m_devices, m_alerts).has_value());
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"USB Open Error"});
    EXPECT_EQ(m_alerts.Contexts(), std::vector<std::string>{"open " + SocketPath() +
                                                            ": gone while it was being opened"});

    // A list that has found nothing has no path to name, so its context has none either.
    CHidDeviceList none(m_transport);
    test::RecordingAlertSink alerts;
    ASSERT_EQ(none.FindDevices(), 0);
    EXPECT_FALSE(ReadIdentityFromDevice(none, alerts).has_value());
    EXPECT_EQ(alerts.Contexts(), std::vector<std::string>{"open: no device found"});
}

TEST(DeviceFailureContextText, NamesEachCommand)
{
    test::CScriptedTransport transport;
    // This channel is never opened, so its path is empty and the expected texts have nothing
    // between "on" and the colon. Addresses are padded to eight digits: 0x800000 gives 0x00800000.
    CHidChannel channel(transport);
    const struct {
        std::uint32_t command;
        std::uint32_t address;
        int code;
        const char* context;
    } cases[] = {
        {CMD_READ_BLOCK, 0x3D50000, ERR_READ_DATA, "read block 0x03D50000 on : read data error"},
        {CMD_WRITE_BLOCK, 0x800000, ERR_ACK, "write block 0x00800000 on : ack error"},
        {CMD_READ_FAVORITES, 0, ERR_READ_SET_ACK, "read favourites on : read: set ack error"},
    };
    for (const auto& c : cases) {
        channel.m_nLastCommand = c.command;
        channel.m_nLastAddress = c.address;
        EXPECT_EQ(DeviceFailureContext(channel, c.code), c.context);
    }
}

}  // namespace
}  // namespace kiro
