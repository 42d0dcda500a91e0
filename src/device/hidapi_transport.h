#pragma once

#include <chrono>
#include <map>
#include <mutex>

#include "device/folder_watch.h"
#include "device/hid_channel.h"
#include "device/hid_transport.h"

namespace kiro {

// Real devices through hidapi's hidraw backend. Listing needs no permission, gives only the
// interfaces with the device's ids, and gives each interface's ids, which a probe of an
// interface that the user may not open reports. A listing is kept until /dev changes.
class CHidapiTransport final : public IHidTransport {
public:
    explicit CHidapiTransport(
        std::chrono::milliseconds reportTimeout = std::chrono::milliseconds(IO_TIMEOUT_MS));

    std::vector<std::string> EnumeratePaths() override;
    std::optional<CHidIds> ListedIds(const std::string& path) const override;
    CHidProbe Probe(const std::string& path) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path) override;

private:
    std::chrono::milliseconds m_timeout;
    // The poll lists interfaces while a worker may be probing one.
    mutable std::mutex m_mutex;
    std::map<std::string, CHidIds> m_listedIds;
    std::vector<std::string> m_arrListedPaths;
    CFolderWatch m_devWatch{"/dev"};
    bool m_bListed = false;
};

}  // namespace kiro
