#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "device/hid_transport.h"

namespace kiro {

// The unit of every device read and write, and of the log and the package images.
inline constexpr std::uint32_t BLOCK_SIZE = 4096;

// The product's wait for every report exchange with the device.
inline constexpr int IO_TIMEOUT_MS = 5000;

// The report channel of one device operation: opened on the device's path, used for the
// operation's commands and closed before the operation reports. Never reopened.
class CHidChannel {
public:
    explicit CHidChannel(IHidTransport& transport);
    ~CHidChannel();
    CHidChannel(const CHidChannel&) = delete;
    CHidChannel& operator=(const CHidChannel&) = delete;

    [[nodiscard]] bool Open(const std::string& path);
    bool IsOpen() const { return m_pConnection != nullptr; }
    // Sends one report (report id 0) carrying the 64 payload bytes.
    [[nodiscard]] bool SendReport(const std::uint8_t* payload64);
    // Copies the 64 payload bytes of the next report to dest64; false, copying nothing,
    // when no report arrived within the time-out.
    [[nodiscard]] bool ReadReport(std::uint8_t* dest64);
    // Drops the connection, abandoning whatever is still pending on it.
    void Close();

    // For the context of a failure: the path opened last, and the transport's words for the
    // last failed exchange (empty when it has none or the channel never opened).
    const std::string& Path() const { return m_strPath; }
    std::string LastError() const;

    // The block commands' request/reply area and block buffer, filled only through the
    // three calls below and read by the commands' callers.
    using CPayload = std::array<std::uint8_t, PAYLOAD_SIZE>;
    using CBlock = std::array<std::uint8_t, BLOCK_SIZE>;
    const CPayload& Reply() const { return m_arrReply; }  // last request sent, last reply read
    const CBlock& Block() const { return m_arrBlock; }    // one device block
    // Keeps request in the reply area and sends it from there, as the device expects.
    [[nodiscard]] bool SendRequest(const CPayload& request);
    // The next report into the reply area.
    [[nodiscard]] bool ReadReply() { return ReadReport(m_arrReply.data()); }
    // The next report into the block buffer at offset, a multiple of 64 below 4096.
    [[nodiscard]] bool ReadBlockPart(std::size_t offset);

    // The request sent last, set by the block commands.
    std::uint32_t m_nLastCommand = 0;
    std::uint32_t m_nLastAddress = 0;

private:
    IHidTransport& m_transport;
    std::unique_ptr<IHidConnection> m_pConnection;
    std::string m_strPath;
    std::string m_strLastError;  // kept across Close, which comes before the failure is told
    HidReport m_arrReport{};
    CPayload m_arrReply{};
    CBlock m_arrBlock{};
};

}  // namespace kiro
