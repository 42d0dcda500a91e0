#pragma once

#include <chrono>

#include "device/hid_channel.h"
#include "device/hid_transport.h"

namespace kiro {

// Real devices through hidapi's hidraw backend. Listing needs no permission; an interface
// that the user may not open is simply not counted.
class CHidapiTransport final : public IHidTransport {
public:
    explicit CHidapiTransport(
        std::chrono::milliseconds reportTimeout = std::chrono::milliseconds(IO_TIMEOUT_MS));

    std::vector<std::string> EnumeratePaths() override;
    std::optional<CHidIds> Probe(const std::string& path) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path) override;

private:
    std::chrono::milliseconds m_timeout;
};

}  // namespace kiro
