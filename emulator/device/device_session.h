#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emulated_device.h"

namespace kiro::emu {

// One host connection to the device: turns each report from the host into the reports the
// device sends back. A write spans several reports, so the session remembers where it is.
class DeviceSession {
public:
    explicit DeviceSession(EmulatedDevice& device);

    std::vector<WirePayload> OnReport(const WirePayload& payload);

private:
    enum class EState {
        Command,    // the next report is a command
        WriteData,  // the next reports are the data of a write
        Stalled,    // a fault stopped the device mid-command; it ignores the rest
    };

    std::vector<WirePayload> OnCommand(const WirePayload& payload);
    std::vector<WirePayload> OnWriteData(const WirePayload& payload);
    // The first acknowledgement, then, unless it refuses, the data reports of bytes, cut
    // short when a fault says so.
    std::vector<WirePayload> AckThenData(const DeviceFaults& faults,
                                         std::span<const std::uint8_t> bytes);

    EmulatedDevice& m_device;
    EState m_state = EState::Command;
    std::uint32_t m_writeAddress = 0;
    std::uint32_t m_writeChecksum = 0;
    std::size_t m_writeReports = 0;
    Block m_writeBlock{};
};

}  // namespace kiro::emu
