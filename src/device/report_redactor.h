#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "device/hid_transport.h"

namespace kiro {

// Device memory from address, size bytes long.
struct CMemoryRange {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
};

// Follows the block reads of one connection, so that the bytes of the data reports that
// come from the given memory are replaced with zeros. Everything else passes unchanged.
class CReportRedactor {
public:
    explicit CReportRedactor(std::vector<CMemoryRange> hidden);

    void Sent(const HidReport& report);
    // report as it may be kept.
    HidReport Received(const HidReport& report);

private:
    std::vector<CMemoryRange> m_arrHidden;
    // Address of the next data report's first byte while a block read runs.
    std::optional<std::uint32_t> m_nextAddress;
    std::uint32_t m_nRemaining = 0;     // data bytes still to come
    bool m_bAckPending = false;         // the read's acknowledgement comes before its data
    std::uint32_t m_nWriteReports = 0;  // data reports of a write still to go out
};

}  // namespace kiro
