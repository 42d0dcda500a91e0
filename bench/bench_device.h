#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/alert_sink.h"
#include "common/clock.h"
#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "device_socket_server.h"
#include "emulated_device.h"

namespace kiro::bench {

// A folder of its own under the temp folder, removed with its contents.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kiro-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// An emulated device with no report delay, in this process, behind its real socket protocol.
class BenchDevice {
public:
    BenchDevice() : m_server(m_device, m_folder.Path() / "kiro.sock")
    {
        if (!m_server.IsListening() || m_devices.FindDevices() != 1) {
            throw std::runtime_error("emulated device not reachable: " + m_server.Error());
        }
    }

    CHidDeviceList& Devices() { return m_devices; }
    IHidTransport& Transport() { return m_transport; }
    emu::EmulatedDevice& Device() { return m_device; }

private:
    BenchFolder m_folder;
    emu::EmulatedDevice m_device{emu::MemoryPages{}};
    emu::DeviceSocketServer m_server;
    CEmulatedTransport m_transport{m_folder.Path()};
    CHidDeviceList m_devices{m_transport};
};

// The write stage's fixed waits (200 ms per entry) are the device's, not the tool's cost;
// a clock that skips them shows what the tool itself spends.
class NoWaitClock final : public IClock {
public:
    std::uint64_t Now() const override { return m_steady.Now(); }
    void Sleep(std::chrono::milliseconds) override {}

private:
    CSteadyClock m_steady;
};

class SilentAlerts final : public IAlertSink {
public:
    void ShowAlert(const WideText&) override {}
};

}  // namespace kiro::bench
