#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "device/folder_watch.h"
#include "device/hid_channel.h"
#include "device/hid_transport.h"
#include "device/unix_socket.h"

namespace kiro {

// Emulated devices: every SOCK_SEQPACKET Unix socket named *.sock in one folder, listed in
// byte order of the names. On connect the device sends a 4-byte datagram (vendor id and
// product id, 16-bit little-endian each); after that every datagram is one report.
class CEmulatedTransport final : public IHidTransport {
public:
    explicit CEmulatedTransport(
        std::filesystem::path folder,
        std::chrono::milliseconds reportTimeout = std::chrono::milliseconds(IO_TIMEOUT_MS));

    std::vector<std::string> EnumeratePaths() override;
    CHidProbe Probe(const std::string& path) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path) override;

private:
    // The connection of a probe that found a device, kept open so that the next probe of
    // the same socket need not connect again while the device stays.
    struct CHeldProbe {
        CUnixSocket socket;
        CHidIds ids;
    };

    std::vector<std::string> ListFolder() const;
    std::optional<CHidIds> HeldIds(const std::string& path);

    std::filesystem::path m_folder;
    std::chrono::milliseconds m_timeout;
    // The last listing, kept while the folder does not change.
    std::mutex m_mutex;
    CFolderWatch m_folderWatch;
    bool m_bListed = false;
    std::vector<std::string> m_arrListedPaths;
    std::map<std::string, CHeldProbe> m_heldProbes;  // dropped whenever the folder is listed
};

}  // namespace kiro
