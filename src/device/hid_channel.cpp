/*
 * Carries 64-byte payloads over one transport connection, framed as reports in a buffer that sends
 * and reads share. Without a connection both directions fail and leave the error text unchanged.
 * The block calls go through the same two report calls.
 */
#include "device/hid_channel.h"

#include <algorithm>

namespace kiro {

CHidChannel::CHidChannel(IHidTransport& transport) : m_transport(transport) {}

CHidChannel::~CHidChannel()
{
    Close();
}

bool CHidChannel::Open(const std::string& path)
{
    // The old connection is released before the transport opens the next, so the two never
    // overlap.
    Close();
    m_strPath = path;
    m_strLastError.clear();
    m_pConnection = m_transport.Open(path);
    return m_pConnection != nullptr;
}

bool CHidChannel::SendReport(const std::uint8_t* payload64)
{
    if (m_pConnection == nullptr) {
        return false;
    }
    m_arrReport[0] = 0;
    std::copy_n(payload64, PAYLOAD_SIZE, m_arrReport.begin() + 1);
    if (!m_pConnection->Write(m_arrReport)) {
        m_strLastError = m_pConnection->LastError();
        return false;
    }
    return true;
}

bool CHidChannel::ReadReport(std::uint8_t* dest64)
{
    if (m_pConnection == nullptr) {
        return false;
    }
    if (!m_pConnection->Read(m_arrReport)) {
        m_strLastError = m_pConnection->LastError();
        return false;
    }
    // The report id is not looked at: the device has only report 0.
    std::copy_n(m_arrReport.begin() + 1, PAYLOAD_SIZE, dest64);
    return true;
}

bool CHidChannel::SendRequest(const CPayload& request)
{
    // A failed send still leaves the request here, in place of the earlier reply.
    m_arrReply = request;
    return SendReport(m_arrReply.data());
}

bool CHidChannel::ReadBlockPart(std::size_t offset)
{
    // The last offset accepted is 4096 - 64 = 4032, whose payload fills bytes 4032 to 4095.
    if (offset > BLOCK_SIZE - PAYLOAD_SIZE) {
        return false;
    }
    return ReadReport(m_arrBlock.data() + offset);
}

std::string CHidChannel::LastError() const
{
    return m_strLastError;
}

void CHidChannel::Close()
{
    m_pConnection.reset();
}

}  // namespace kiro
