#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/unique_fd.h"

namespace kiro {

// A connected SOCK_SEQPACKET Unix socket, non-blocking underneath so that every wait has a
// deadline. Closed with the object.
class CUnixSocket {
public:
    // An invalid socket when the path is too long, nothing listens there or it is not a
    // SOCK_SEQPACKET socket; error, when given, then holds the errno of the step that failed.
    static CUnixSocket Connect(const std::string& path, int* error = nullptr);

    CUnixSocket() = default;

    bool IsValid() const { return m_fd.IsValid(); }
    // Sends one datagram whole; false on time-out or a broken connection.
    bool Send(const std::uint8_t* data, std::size_t size, std::chrono::milliseconds timeout);
    // Receives one datagram, cut at capacity: its full length (at most capacity), or -1 on
    // time-out, error or end of connection (an empty datagram counts as the end).
    long Receive(std::uint8_t* buffer, std::size_t capacity, std::chrono::milliseconds timeout);
    // Receives the datagrams already queued, at least one, each cut at size into the next
    // size bytes of buffers (count of them): how many came, or -1 as Receive. What a short
    // datagram leaves of its part is not written.
    long ReceiveMany(std::uint8_t* buffers, std::size_t size, std::size_t count,
                     std::chrono::milliseconds timeout);
    // True while the peer keeps the connection and has sent nothing more; asks without
    // waiting.
    bool IsQuiet() const;

private:
    explicit CUnixSocket(int fd) : m_fd(fd) {}
    // Waits until the socket is ready for events; false on time-out or error.
    bool WaitFor(short events, std::chrono::steady_clock::time_point deadline) const;

    CUniqueFd m_fd;
};

}  // namespace kiro
