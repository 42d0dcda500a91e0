#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "device_wire.h"
#include "emulated_device.h"

namespace kiro::emu {

struct DeviceIds {
    std::uint16_t vendorId = DEVICE_VENDOR_ID;
    std::uint16_t productId = DEVICE_PRODUCT_ID;
};

// Serves one device on a SOCK_SEQPACKET Unix socket, on a thread of its own, to any number
// of connections at once (they share the device). Listening has begun when the constructor
// returns; the destructor closes every connection and removes the socket file. The device
// must outlive the server. A device that leaves the bus after an update-end command has its
// connections closed and its socket file removed until it comes back.
class DeviceSocketServer {
public:
    DeviceSocketServer(EmulatedDevice& device, std::filesystem::path socketPath,
                       DeviceIds ids = {});
    ~DeviceSocketServer();
    DeviceSocketServer(const DeviceSocketServer&) = delete;
    DeviceSocketServer& operator=(const DeviceSocketServer&) = delete;

    // False when the socket could not be made; Error() then says why.
    bool IsListening() const { return m_listenFd.load() >= 0; }
    const std::string& Error() const { return m_error; }
    const std::filesystem::path& SocketPath() const { return m_path; }
    // Connections accepted so far (probes included).
    int AcceptedCount() const { return m_accepted.load(); }

private:
    // Binds and listens on the path; the socket, or -1 with m_error set.
    int Listen();
    // Off the bus for the absence, then listening again; false when the server stops meanwhile
    // or the socket cannot be made again.
    bool LeaveAndComeBack(std::chrono::milliseconds away);
    void Run();

    EmulatedDevice& m_device;
    std::filesystem::path m_path;
    DeviceIds m_ids;
    std::string m_error;
    std::atomic<int> m_listenFd{-1};
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

}  // namespace kiro::emu
