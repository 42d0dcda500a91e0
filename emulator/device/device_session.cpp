/*
 * Plays the device's side of the protocol as a state machine fed one 64-byte payload at a time. A
 * read command is answered at once with an acknowledgement and data, while an accepted write makes
 * the session collect 64 data reports before the block goes to the device. Faults come from the
 * shared device and can refuse, silence or stall the exchange. A stalled session stays stalled; a
 * host needs a new one to go on.
 */
#include "device_session.h"

#include <algorithm>

namespace kiro::emu {

namespace {

WirePayload FirstAck(const DeviceFaults& faults)
{
    return WireWord(faults.firstAckWord.value_or(WIRE_ACK));
}

// A fault word equal to WIRE_ACK is no refusal, so the data still follows it.
bool Refuses(const DeviceFaults& faults)
{
    return faults.firstAckWord.has_value() && *faults.firstAckWord != WIRE_ACK;
}

}  // namespace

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

std::vector<WirePayload> DeviceSession::AckThenData(const DeviceFaults& faults,
                                                    std::span<const std::uint8_t> bytes)
{
    if (Refuses(faults)) {
        return {FirstAck(faults)};
    }
    // Rounds up: 120 bytes give 2 reports and 4096 give 64. A limit of 0 leaves just the
    // acknowledgement; a limit that is not below the count stalls nothing.
    std::size_t sent = (bytes.size() + WIRE_PAYLOAD_SIZE - 1) / WIRE_PAYLOAD_SIZE;
    if (faults.stopAfterDataReports >= 0 &&
        static_cast<std::size_t>(faults.stopAfterDataReports) < sent) {
        sent = static_cast<std::size_t>(faults.stopAfterDataReports);
        m_state = EState::Stalled;
    }
    std::vector<WirePayload> reports(1 + sent);
    reports[0] = FirstAck(faults);
    for (std::size_t k = 0; k < sent; ++k) {
        const std::size_t begin = k * WIRE_PAYLOAD_SIZE;
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                    std::min(WIRE_PAYLOAD_SIZE, bytes.size() - begin), reports[1 + k].begin());
        m_device.NoteDataReportSent();
    }
    return reports;
}

std::vector<WirePayload> DeviceSession::OnCommand(const WirePayload& payload)
{
    const DeviceCommand command{WireLe32(payload.data()), WireLe32(payload.data() + 4)};
    // The count includes this command and those of other sessions on the same device. With
    // answerCommands at 2, the third command gets no answer.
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
    switch (command.word) {
        case WIRE_READ_BLOCK:
            return AckThenData(faults, m_device.ReadBlock(command.address));
        case WIRE_READ_FAVORITES:
            // 2 reports for the 120-byte table of "EX0", 4 for the 240-byte one.
            return AckThenData(faults, m_device.FavoriteTable());
        case WIRE_WRITE_BLOCK:
            // A refused write stays in the Command state, so the next report is read as a command
            // and not as data.
            if (!Refuses(faults)) {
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
    // With a limit of 3, three reports are stored and the fourth stalls the session, so the block
    // never reaches AcceptWrite.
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
    // The state changes whatever the verdict, so a host can send the write command again after a
    // refusal.
    m_state = EState::Command;
    const bool accepted = m_device.AcceptWrite(m_writeAddress, m_writeBlock, m_writeChecksum);
    return {WireWord(accepted ? WIRE_ACK : WIRE_REFUSED)};
}

}  // namespace kiro::emu
