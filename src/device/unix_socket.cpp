#include "device/unix_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kiro {

namespace {

// Runs call, a socket call on a non-blocking socket, until it gives a count (0 or more):
// again after a signal, and after wait while it would block; -1 when it failed or wait gave
// up.
template <typename Call, typename Wait>
long UntilDone(Call call, Wait wait)
{
    for (;;) {
        const long result = static_cast<long>(call());
        if (result >= 0) {
            return result;
        }
        if (errno == EINTR) {
            continue;
        }
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !wait()) {
            return -1;
        }
    }
}

}  // namespace

CUnixSocket CUnixSocket::Connect(const std::string& path, int* error)
{
    const auto failed = [error](int code) {
        if (error != nullptr) {
            *error = code;
        }
        return CUnixSocket();
    };
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty()) {
        return failed(ENOENT);
    }
    if (path.size() >= sizeof(address.sun_path)) {
        return failed(ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    CUnixSocket socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.IsValid()) {
        return failed(errno);
    }
    // A Unix connect never stays in progress: it succeeds, or fails at once (also when the
    // listener's backlog is full, which counts as a device that cannot be opened).
    if (::connect(socket.m_fd.Get(), reinterpret_cast<const sockaddr*>(&address),
                  sizeof(address)) != 0) {
        return failed(errno);
    }
    return socket;
}

bool CUnixSocket::WaitFor(short events, std::chrono::steady_clock::time_point deadline) const
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{m_fd.Get(), events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready > 0) {
            // A hang-up with data still queued is readable: let the receive tell.
            return (entry.revents & events) != 0 || (entry.revents & POLLHUP) != 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool CUnixSocket::IsQuiet() const
{
    // A hang-up, an error and a datagram all make the socket ready.
    return m_fd.IsValid() && !WaitFor(POLLIN, std::chrono::steady_clock::now());
}

bool CUnixSocket::Send(const std::uint8_t* data, std::size_t size,
                       std::chrono::milliseconds timeout)
{
    if (!m_fd.IsValid()) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const long sent = UntilDone([&] { return ::send(m_fd.Get(), data, size, MSG_NOSIGNAL); },
                                [&] { return WaitFor(POLLOUT, deadline); });
    return sent >= 0 && static_cast<std::size_t>(sent) == size;
}

long CUnixSocket::Receive(std::uint8_t* buffer, std::size_t capacity,
                          std::chrono::milliseconds timeout)
{
    if (!m_fd.IsValid()) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The rest of a longer datagram is discarded by the socket.
    const long received = UntilDone([&] { return ::recv(m_fd.Get(), buffer, capacity, 0); },
                                    [&] { return WaitFor(POLLIN, deadline); });
    return received > 0 ? received : -1;  // an empty datagram is the end of the connection
}

long CUnixSocket::ReceiveMany(std::uint8_t* buffers, std::size_t size, std::size_t count,
                              std::chrono::milliseconds timeout)
{
    constexpr std::size_t MOST = 64;
    count = std::min(count, MOST);
    if (!m_fd.IsValid() || count == 0) {
        return -1;
    }
    std::array<iovec, MOST> parts{};
    std::array<mmsghdr, MOST> messages{};
    for (std::size_t i = 0; i < count; ++i) {
        parts[i] = iovec{buffers + i * size, size};
        messages[i].msg_hdr.msg_iov = &parts[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const long received = UntilDone(
        [&] {
            return ::recvmmsg(m_fd.Get(), messages.data(), static_cast<unsigned>(count), 0,
                              nullptr);
        },
        [&] { return WaitFor(POLLIN, deadline); });
    if (received <= 0) {
        return -1;
    }
    // An empty datagram is the end of the connection; those before it count.
    for (long i = 0; i < received; ++i) {
        if (messages[static_cast<std::size_t>(i)].msg_len == 0) {
            return i > 0 ? i : -1;
        }
    }
    return received;
}

}  // namespace kiro
