/*
 * Works out from the outgoing reports which memory the incoming ones carry, and zeros the hidden
 * bytes in a copy. Sent notes the address of a block read; Received passes the acknowledgement,
 * then advances through the data until the block is complete. Both need the connection's reports
 * in order.
 */
#include "device/report_redactor.h"

#include <utility>

#include "common/byte_order.h"
#include "device/block_protocol.h"
#include "device/hid_channel.h"

namespace kiro {

CReportRedactor::CReportRedactor(std::vector<CMemoryRange> hidden) : m_arrHidden(std::move(hidden))
{
}

void CReportRedactor::Sent(const HidReport& report)
{
    // The data of a write is no command, whatever its first bytes say.
    if (m_nWriteReports > 0) {
        --m_nWriteReports;
        return;
    }
    // Byte 0 is the report id; the command word and the address follow.
    const std::uint32_t command = ReadLe32(report, 1);
    if (command == CMD_WRITE_BLOCK) {
        m_nWriteReports = BLOCK_SIZE / static_cast<std::uint32_t>(PAYLOAD_SIZE);
    }
    if (command == CMD_READ_BLOCK) {
        m_nextAddress = ReadLe32(report, 5);
        m_nRemaining = BLOCK_SIZE;
        m_bAckPending = true;
    } else {
        // Replies to another command carry no block data and pass unchanged.
        m_nextAddress.reset();
    }
}

HidReport CReportRedactor::Received(const HidReport& report)
{
    if (!m_nextAddress || m_bAckPending) {
        m_bAckPending = false;
        return report;
    }
    HidReport kept = report;
    const std::uint32_t first = *m_nextAddress;
    for (std::uint32_t k = 0; k < PAYLOAD_SIZE && k < m_nRemaining; ++k) {
        const std::uint32_t address = first + k;
        for (const CMemoryRange& range : m_arrHidden) {
            // Unsigned subtraction tests both ends at once. For address 0x100 and size 0x10, 0x10F
            // gives 0xF and is hidden, while 0xFF wraps to 0xFFFFFFFF and is kept.
            if (address - range.address < range.size) {
                kept[1 + k] = 0;
            }
        }
    }
    m_nRemaining =
        m_nRemaining > PAYLOAD_SIZE ? m_nRemaining - static_cast<std::uint32_t>(PAYLOAD_SIZE) : 0;
    *m_nextAddress += static_cast<std::uint32_t>(PAYLOAD_SIZE);
    if (m_nRemaining == 0) {
        m_nextAddress.reset();
    }
    return kept;
}

}  // namespace kiro
