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
    Close();
    m_strPath = path;
    m_strLastError.clear();
    m_connection = m_transport.Open(path);
    return m_connection != nullptr;
}

bool CHidChannel::SendReport(const std::uint8_t* payload64)
{
    if (m_connection == nullptr) {
        return false;
    }
    m_report[0] = 0;
    std::copy_n(payload64, PAYLOAD_SIZE, m_report.begin() + 1);
    if (!m_connection->Write(m_report)) {
        m_strLastError = m_connection->LastError();
        return false;
    }
    return true;
}

bool CHidChannel::ReadReport(std::uint8_t* dest64)
{
    if (m_connection == nullptr) {
        return false;
    }
    if (!m_connection->Read(m_report)) {
        m_strLastError = m_connection->LastError();
        return false;
    }
    // The report id is not looked at: the device has only report 0.
    std::copy_n(m_report.begin() + 1, PAYLOAD_SIZE, dest64);
    return true;
}

bool CHidChannel::SendRequest(const CPayload& request)
{
    m_reply = request;
    return SendReport(m_reply.data());
}

bool CHidChannel::ReadBlockPart(std::size_t offset)
{
    if (offset > BLOCK_SIZE - PAYLOAD_SIZE) {
        return false;
    }
    return ReadReport(m_block.data() + offset);
}

std::string CHidChannel::LastError() const
{
    return m_strLastError;
}

void CHidChannel::Close()
{
    m_connection.reset();
}

}  // namespace kiro
