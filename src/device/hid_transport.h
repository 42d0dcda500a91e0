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
};

// The HID interfaces of one kind (real devices, emulated devices). Paths are opaque texts
// that only the transport that listed them understands.
class IHidTransport {
public:
    virtual ~IHidTransport() = default;
    // The interfaces present now, in enumeration order; empty when there are none or they
    // cannot be listed.
    virtual std::vector<std::string> EnumeratePaths() = 0;
    // Opens the interface just long enough to read its ids. nullopt when it cannot be
    // opened or its ids cannot be read.
    virtual std::optional<CHidIds> Probe(const std::string& path) = 0;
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
