#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"

namespace kiro {

// One HID report as it travels in either direction: byte 0 is the report id, always 0 for
// this device, and bytes 1 to 64 are the payload.
inline constexpr std::size_t REPORT_SIZE = 65;
inline constexpr std::size_t PAYLOAD_SIZE = 64;
using HidReport = std::array<std::uint8_t, REPORT_SIZE>;

struct CHidIds {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;

    bool operator==(const CHidIds&) const = default;
};

// What opening an interface for its ids came to.
enum class EProbeStatus {
    Opened,            // opened; its ids were read from it
    PermissionDenied,  // the user may not open it (EACCES, EPERM)
    Busy,              // another program holds it exclusively
    Gone,              // it went away since it was listed
    Failed,            // it opened but gave no ids, or failed for another reason
};

struct CHidProbe {
    EProbeStatus status = EProbeStatus::Failed;
    // Read from the interface when it opened; otherwise what the listing said without
    // opening it (hidraw's sysfs entry), or nullopt where the listing cannot know.
    std::optional<CHidIds> ids;

    bool Opened() const { return status == EProbeStatus::Opened; }
};

// An open interface. Every call waits at most the transport's report time-out.
class IHidConnection {
public:
    virtual ~IHidConnection() = default;
    // Sends one whole report (report id included). False when it could not be handed over
    // within the time-out or the interface is gone.
    virtual bool Write(const HidReport& report) = 0;
    // Waits for one report and stores it with its report id in front. A report shorter than
    // REPORT_SIZE leaves zeros past its end, a longer one is cut. False, with report all
    // zero, when nothing arrived within the time-out or the interface is gone.
    virtual bool Read(HidReport& report) = 0;
    // The transport's own words for the last failed Write or Read; empty when it has none.
    virtual std::string LastError() const { return {}; }
};

// The HID interfaces of one kind (real devices, emulated devices). Paths are opaque texts
// that only the transport that listed them understands.
class IHidTransport {
public:
    virtual ~IHidTransport() = default;
    // The interfaces present now, in enumeration order; empty when there are none or they
    // cannot be listed.
    virtual std::vector<std::string> EnumeratePaths() = 0;
    // The ids that the last listing reported for path without opening anything; none where
    // the listing cannot tell, and the interface must be probed for them.
    virtual std::optional<CHidIds> ListedIds(const std::string& /*path*/) const
    {
        return std::nullopt;
    }
    // Opens the interface just long enough to read its ids, and says why when it cannot.
    virtual CHidProbe Probe(const std::string& path) = 0;
    // nullptr when the interface cannot be opened.
    virtual std::unique_ptr<IHidConnection> Open(const std::string& path) = 0;
};

// Real devices first, then, when settings.emulatorDir is set, the emulated devices in that
// folder. Every report exchange waits at most IO_TIMEOUT_MS (hid_channel.h), or
// reportTimeout.
std::unique_ptr<IHidTransport> MakeHidTransport(const CSettings& settings);
std::unique_ptr<IHidTransport> MakeHidTransport(const CSettings& settings,
                                                std::chrono::milliseconds reportTimeout);

}  // namespace kiro
