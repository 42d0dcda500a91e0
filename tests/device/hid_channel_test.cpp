#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "device/block_protocol.h"
#include "device/request_payload.h"
#include "emulated_device_fixture.h"

namespace kiro {
namespace {

using test::EmulatedDeviceTest;

emu::Block Distinct()
{
    emu::Block block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(1 + i % 255);  // never 0
    }
    return block;
}

// A bare listening socket of that type at path: no emulated device behind it. -1 on failure.
int Listen(const std::string& path, int type)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int fd = ::socket(AF_UNIX, type, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                    ::listen(fd, 4) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class HidChannelTest : public EmulatedDeviceTest {
protected:
    static constexpr std::uint32_t ADDRESS = 0x3D60000;
    HidChannelTest() { m_device->WriteMemory(ADDRESS, Distinct().data(), BLOCK_SIZE); }
};

TEST_F(HidChannelTest, ShortReportsReadAsZerosPastTheirEnd)
{
    emu::DeviceFaults shortReports;
    shortReports.reportLength = 1 + 32 + 5;  // report id and 37 payload bytes
    SetFaults(shortReports);
    auto channel = OpenChannel();
    ASSERT_EQ(ReadBlock(*channel, ADDRESS), 0);

    emu::Block expected = Distinct();
    for (std::size_t offset = 0; offset < expected.size(); offset += 64) {
        std::fill(expected.begin() + static_cast<std::ptrdiff_t>(offset + 37),
                  expected.begin() + static_cast<std::ptrdiff_t>(offset + 64), 0);
    }
    EXPECT_EQ(channel->Block(), expected);
}

TEST_F(HidChannelTest, LongReportsAreCutAtTheReportSize)
{
    emu::DeviceFaults longReports;
    longReports.reportLength = 100;
    SetFaults(longReports);
    auto channel = OpenChannel();
    ASSERT_EQ(ReadBlock(*channel, ADDRESS), 0);
    EXPECT_EQ(channel->Block(), Distinct());
}

TEST_F(HidChannelTest, ReadThatTimesOutCopiesNothing)
{
    emu::DeviceFaults silent;
    silent.silent = true;
    SetFaults(silent);
    auto channel = OpenChannel();
    ASSERT_TRUE(channel->SendReport(BuildRequest(CMD_READ_BLOCK, ADDRESS).data()));
    std::array<std::uint8_t, 64> destination{};
    destination.fill(0x5A);
    EXPECT_FALSE(channel->ReadReport(destination.data()));
    EXPECT_TRUE(
        std::all_of(destination.begin(), destination.end(), [](auto b) { return b == 0x5A; }));
}

// A device that goes away is a failed read at once, not a wait for the time-out.
TEST_F(HidChannelTest, ClosedConnectionIsAFailedRead)
{
    CEmulatedTransport patient(m_dir.Path(), std::chrono::seconds(30));
    CHidChannel channel(patient);
    ASSERT_TRUE(channel.Open(SocketPath()));
    m_server.reset();

    const auto start = std::chrono::steady_clock::now();
    std::array<std::uint8_t, 64> destination{};
    EXPECT_FALSE(channel.ReadReport(destination.data()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(channel.SendReport(destination.data()));
}

// A device that takes no more reports: once the socket's buffer is full every send waits for
// room, and must give up at the time-out rather than block the operation for good.
TEST_F(HidChannelTest, SendToADeviceThatStopsTakingReportsFailsAtTheTimeOut)
{
    const std::string path = (m_dir.Path() / "full.sock").string();
    const int listener = Listen(path, SOCK_SEQPACKET);
    ASSERT_GE(listener, 0);
    int peer = -1;
    std::thread device([&] {
        peer = ::accept(listener, nullptr, nullptr);
        const std::uint8_t ids[] = {0x83, 0x04, 0x50, 0x57};
        ::send(peer, ids, sizeof ids, MSG_NOSIGNAL);
    });
    CHidChannel channel(m_transport);
    const bool opened = channel.Open(path);
    if (!opened) {
        ::shutdown(listener, SHUT_RDWR);  // wakes the accept
    }
    device.join();
    ASSERT_TRUE(opened);

    const Payload request = BuildRequest(CMD_UPDATE_END);
    int sent = 0;
    while (sent < 100000 && channel.SendReport(request.data())) {
        ++sent;
    }
    EXPECT_LT(sent, 100000);
    SendUpdateEnd(channel);  // returns all the same
    channel.Close();
    ::close(peer);
    ::close(listener);
}

TEST_F(HidChannelTest, ClosedOrNeverOpenedChannelExchangesNothing)
{
    std::array<std::uint8_t, 64> payload{};
    CHidChannel never(m_transport);
    EXPECT_FALSE(never.SendReport(payload.data()));
    EXPECT_FALSE(never.ReadReport(payload.data()));

    auto channel = OpenChannel();
    channel->Close();
    EXPECT_FALSE(channel->IsOpen());
    EXPECT_FALSE(channel->SendReport(payload.data()));
    EXPECT_EQ(ReadBlock(*channel, ADDRESS), ERR_READ_SET_ADDR);
}

TEST_F(HidChannelTest, OpenFailsWhereNoDeviceListens)
{
    const auto dir = m_dir.Path();
    std::ofstream(dir / "file.sock") << "not a socket";

    // A stream socket is not a device either.
    const std::string streamPath = (dir / "stream.sock").string();
    const int stream = Listen(streamPath, SOCK_STREAM);
    ASSERT_GE(stream, 0);

    // A device that accepts but never says who it is.
    const std::string mutePath = (dir / "mute.sock").string();
    const int mute = Listen(mutePath, SOCK_SEQPACKET);
    ASSERT_GE(mute, 0);

    const std::string tooLong = (dir / std::string(120, 'x')).string() + ".sock";
    // Why each fails: a missing or dead socket is gone, the rest cannot be told apart.
    const std::vector<std::pair<std::string, EProbeStatus>> cases = {
        {(dir / "missing.sock").string(), EProbeStatus::Gone},
        {(dir / "file.sock").string(), EProbeStatus::Gone},
        {streamPath, EProbeStatus::Failed},
        {mutePath, EProbeStatus::Failed},
        {tooLong, EProbeStatus::Failed},
        {std::string(), EProbeStatus::Gone}};
    for (const auto& [path, status] : cases) {
        CHidChannel channel(m_transport);
        EXPECT_FALSE(channel.Open(path)) << path;
        const CHidProbe probe = m_transport.Probe(path);
        EXPECT_EQ(probe.status, status) << path;
        EXPECT_FALSE(probe.ids.has_value()) << path;
    }
    ::close(stream);
    ::close(mute);
}

}  // namespace
}  // namespace kiro
