#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/update_type.h"
#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "manual_clock.h"
#include "package_file.h"
#include "recording_message_sink.h"
#include "support/recording_sinks.h"
#include "support/temp_dir.h"
#include "update/package_write.h"
#include "zip_builder.h"

namespace kiro::test {

// What a block of the device held before an update wrote it.
inline constexpr std::uint8_t STALE = 0xEE;

// One emulated device, blank unless a test fills it, served over its socket in a fresh
// folder; the write stage runs against it with a clock that skips the waits.
class PackageWriteFixture : public testing::Test {
protected:
    static constexpr std::int32_t COURSE_DATA = UPDATE_TYPE_COURSE;
    static constexpr std::int32_t SYSTEM_DATA = UPDATE_TYPE_SYSTEM;
    static constexpr std::int32_t FAVORITES = UPDATE_TYPE_FAVORITES;

    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsListening()) << m_server.Error();
        ASSERT_EQ(m_devices.FindDevices(), 1);
        m_connectionsBefore = m_server.AcceptedCount();
    }

    EPostedMessage Write(const Bytes& package, std::int32_t updateType, IProgressSink& progress)
    {
        CPackageBuffer file(m_folder.Path());
        FillPackage(file, package);
        const CPackageWriteJob job{m_devices, m_clock, file, updateType, 0};
        return PackageWriteThread(job, m_cancel, progress, m_alerts, m_messages);
    }
    EPostedMessage Write(const Bytes& package, std::int32_t updateType = COURSE_DATA)
    {
        return Write(package, updateType, m_progress);
    }

    // Addresses of the write commands the device received, in order.
    std::vector<std::uint32_t> WrittenAddresses() const
    {
        std::vector<std::uint32_t> addresses;
        for (const emu::DeviceCommand& command : m_device.Commands()) {
            if (command.word == emu::WIRE_WRITE_BLOCK) {
                addresses.push_back(command.address);
            }
        }
        return addresses;
    }

    // The update-end command gets no answer, so the device may see it a moment after the
    // stage has returned.
    int UpdateEndsSeen(int expected) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_device.UpdateEndCount() < expected &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_device.UpdateEndCount();
    }

    Bytes Memory(std::uint32_t address, std::size_t size) const
    {
        return m_device.ReadMemory(address, size);
    }

    // True when the stage never even opened the device.
    bool DeviceUntouched() const
    {
        return m_device.Commands().empty() && m_device.Pages().empty() &&
               m_server.AcceptedCount() == m_connectionsBefore;
    }

    TempDir m_folder;
    emu::EmulatedDevice m_device{emu::MemoryPages{}};
    emu::DeviceSocketServer m_server{m_device, m_folder.Path() / "kiro.sock"};
    CEmulatedTransport m_transport{m_folder.Path(), std::chrono::milliseconds(500)};
    CHidDeviceList m_devices{m_transport};
    ManualClock m_clock;
    CancelFlag m_cancel{0};
    RecordingProgressSink m_progress;
    RecordingAlertSink m_alerts;
    RecordingMessageSink m_messages;
    int m_connectionsBefore = 0;
};

}  // namespace kiro::test
