#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "device/block_protocol.h"
#include "device/emulated_transport.h"
#include "device/hid_channel.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "support/temp_dir.h"

namespace kiro::test {

// One emulated device served on its socket in a fresh folder, and the tool's emulated
// transport over that folder with a report time-out shorter than the real 5 s.
class EmulatedDeviceTest : public ::testing::Test {
protected:
    // Long enough that a healthy answer never misses it on a loaded machine; tests that wait it
    // out pay it once each.
    static constexpr std::chrono::milliseconds TIMEOUT{1000};

    explicit EmulatedDeviceTest(const emu::DeviceProfile& profile = {})
        : m_device(std::make_unique<emu::EmulatedDevice>(profile))
    {
        Serve();
    }

    // (Re)starts the server on the same socket path.
    void Serve()
    {
        m_server.reset();
        m_server = std::make_unique<emu::DeviceSocketServer>(*m_device, SocketPath());
        ASSERT_TRUE(m_server->IsListening()) << m_server->Error();
    }

    std::string SocketPath() const { return (m_dir.Path() / "kiro.sock").string(); }

    // A channel opened on the device, as a device operation opens it.
    std::unique_ptr<CHidChannel> OpenChannel()
    {
        auto channel = std::make_unique<CHidChannel>(m_transport);
        EXPECT_TRUE(channel->Open(SocketPath()));
        return channel;
    }

    void SetFaults(const emu::DeviceFaults& faults) { m_device->SetFaults(faults); }

    // Leaves 0x5A in every byte of the channel's block buffer, read from a block of the
    // device that holds nothing else, so a later read that fills too little shows. Counts
    // one block sent.
    void SoilBlockBuffer(CHidChannel& channel)
    {
        const std::vector<std::uint8_t> filler(BLOCK_SIZE, 0x5A);
        m_device->WriteMemory(FILLER_ADDRESS, filler.data(), filler.size());
        ASSERT_EQ(ReadBlock(channel, FILLER_ADDRESS), 0);
        ASSERT_TRUE(std::all_of(channel.Block().begin(), channel.Block().end(),
                                [](std::uint8_t byte) { return byte == 0x5A; }));
    }

    static constexpr std::uint32_t FILLER_ADDRESS = 0x3E00000;

    TempDir m_dir;
    std::unique_ptr<emu::EmulatedDevice> m_device;
    std::unique_ptr<emu::DeviceSocketServer> m_server;
    CEmulatedTransport m_transport{m_dir.Path(), TIMEOUT};
};

}  // namespace kiro::test
