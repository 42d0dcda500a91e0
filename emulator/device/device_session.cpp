#include "device_session.h"

#include <algorithm>

namespace kiro::emu {

DeviceSession::DeviceSession(EmulatedDevice& device) : m_device(device) {}

std::vector<WirePayload> DeviceSession::OnReport(const WirePayload& payload)
{
    switch (m_state) {
        case EState::Command:
            return OnCommand(payload);
        case EState::WriteData:
            return OnWriteData(payload);
        case EState::Stalled:
            break;
    }
    return {};
}

WirePayload DeviceSession::FirstAck(const DeviceFaults& faults) const
{
    return WireWord(faults.firstAckWord.value_or(WIRE_ACK));
}

std::vector<WirePayload> DeviceSession::DataReports(const std::uint8_t* bytes,
                                                    std::size_t reportCount, std::size_t byteCount)
{
    const DeviceFaults faults = m_device.Faults();
    std::size_t sent = reportCount;
    if (faults.stopAfterDataReports >= 0 &&
        static_cast<std::size_t>(faults.stopAfterDataReports) < reportCount) {
        sent = static_cast<std::size_t>(faults.stopAfterDataReports);
        m_state = EState::Stalled;
    }
    std::vector<WirePayload> reports(sent);
    for (std::size_t k = 0; k < sent; ++k) {
        const std::size_t begin = k * WIRE_PAYLOAD_SIZE;
        const std::size_t end = std::min(byteCount, begin + WIRE_PAYLOAD_SIZE);
        if (begin < end) {
            std::copy(bytes + begin, bytes + end, reports[k].begin());
        }
        m_device.NoteDataReportSent();
    }
    return reports;
}

std::vector<WirePayload> DeviceSession::OnCommand(const WirePayload& payload)
{
    const DeviceCommand command{WireLe32(payload.data()), WireLe32(payload.data() + 4)};
    const int seen = m_device.NoteCommand(command);
    const DeviceFaults faults = m_device.Faults();

    // Taken even by a silent device: it needs no answer.
    if (command.word == WIRE_UPDATE_END) {
        m_device.NoteUpdateEnd();
        return {};
    }
    if (faults.silent || (faults.answerCommands >= 0 && seen > faults.answerCommands)) {
        return {};
    }
    const bool refused = faults.firstAckWord.has_value() && *faults.firstAckWord != WIRE_ACK;

    switch (command.word) {
        case WIRE_READ_BLOCK: {
            std::vector<WirePayload> replies{FirstAck(faults)};
            if (!refused) {
                const Block block = m_device.ReadBlock(command.address);
                const std::vector<WirePayload> data =
                    DataReports(block.data(), DATA_REPORTS_PER_BLOCK, block.size());
                replies.insert(replies.end(), data.begin(), data.end());
            }
            return replies;
        }
        case WIRE_READ_FAVORITES: {
            std::vector<WirePayload> replies{FirstAck(faults)};
            if (!refused) {
                // 2 reports for the 120-byte table of "EX0", 4 for the 240-byte one.
                const std::vector<std::uint8_t> table = m_device.FavoriteTable();
                const std::size_t reportCount =
                    (table.size() + WIRE_PAYLOAD_SIZE - 1) / WIRE_PAYLOAD_SIZE;
                const std::vector<WirePayload> data =
                    DataReports(table.data(), reportCount, table.size());
                replies.insert(replies.end(), data.begin(), data.end());
            }
            return replies;
        }
        case WIRE_WRITE_BLOCK:
            if (!refused) {
                m_state = EState::WriteData;
                m_writeAddress = command.address;
                m_writeChecksum = WireLe32(payload.data() + 8);
                m_writeReports = 0;
                m_writeBlock.fill(0);
            }
            return {FirstAck(faults)};
        default:
            // No such command: a device ignores it.
            return {};
    }
}

std::vector<WirePayload> DeviceSession::OnWriteData(const WirePayload& payload)
{
    const DeviceFaults faults = m_device.Faults();
    if (faults.stopAfterDataReports >= 0 &&
        m_writeReports >= static_cast<std::size_t>(faults.stopAfterDataReports)) {
        m_state = EState::Stalled;
        return {};
    }
    m_device.NoteDataReportReceived();
    std::copy(
        payload.begin(), payload.end(),
        m_writeBlock.begin() + static_cast<std::ptrdiff_t>(m_writeReports * WIRE_PAYLOAD_SIZE));
    if (++m_writeReports < DATA_REPORTS_PER_BLOCK) {
        return {};
    }
    m_state = EState::Command;
    const bool accepted = m_device.AcceptWrite(m_writeAddress, m_writeBlock, m_writeChecksum);
    return {WireWord(accepted ? WIRE_ACK : WIRE_REFUSED)};
}

}  // namespace kiro::emu
