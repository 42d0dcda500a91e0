/*
 * Runs the emulated device behind a Unix socket, with one thread that polls a wake pipe, the
 * listening socket and the open connections. A new connection is first sent the device ids; after
 * that each datagram received goes through its own DeviceSession, and the replies go back as
 * report datagrams. Waits that can last also watch the wake pipe, so the destructor can stop the
 * thread during a pause or while a host is not reading. The thread owns the connections, which
 * close when Run returns.
 */
#include "device_socket_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "device_session.h"
#include "listening_socket.h"

namespace kiro::emu {

namespace {

// Big enough to see that a host's datagram was longer than a report.
constexpr std::size_t RECEIVE_CAPACITY = 256;
// Fills the part of an overlong reply that lies beyond a normal report.
constexpr std::uint8_t PAD_BYTE = 0xEE;

// Owns one descriptor and closes it once; copying is deleted because two owners would close the
// same number twice.
class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Pairs a socket with its own protocol state, so a write half sent on one connection is not mixed
// with another's. The closed flag only marks it; Run removes it after its loop, which keeps the
// indexes steady.
struct Connection {
    Connection(int fd, EmulatedDevice& device) : socket(fd), session(device) {}
    UniqueFd socket;
    DeviceSession session;
    bool closed = false;
};

// Broken ends one connection, Stopping ends the whole server thread.
enum class EOutcome { Done, Broken, Stopping };

// Waits for the pause, or less when the server is asked to stop.
EOutcome Pause(int wakeFd, std::chrono::microseconds pause)
{
    if (pause.count() <= 0) {
        return EOutcome::Done;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pause);
    // Splits the pause because the nanosecond part must stay below one second: 1,500,000
    // microseconds become 1 second and 500,000,000 nanoseconds.
    const timespec timeout{static_cast<time_t>(seconds.count()),
                           static_cast<long>((pause - seconds).count() * 1000)};
    pollfd wake{wakeFd, POLLIN, 0};
    // Readable means stop. The byte is never read from the pipe, so each later wait sees the
    // request too. A timeout or an interrupted wait counts as a finished pause.
    return ::ppoll(&wake, 1, &timeout, nullptr) > 0 ? EOutcome::Stopping : EOutcome::Done;
}

using Datagram = std::vector<std::uint8_t>;

// Sends the datagrams in order, as many in one call as the socket takes.
EOutcome SendDatagrams(int fd, int wakeFd, std::span<const Datagram> datagrams)
{
    // A full block is 65 datagrams, the acknowledgement and 64 data reports, so it takes at least
    // two calls.
    constexpr std::size_t MOST = 64;
    while (!datagrams.empty()) {
        const std::size_t count = std::min(MOST, datagrams.size());
        std::array<iovec, MOST> parts{};
        std::array<mmsghdr, MOST> messages{};
        for (std::size_t i = 0; i < count; ++i) {
            // sendmmsg only reads the bytes.
            parts[i] = iovec{const_cast<std::uint8_t*>(datagrams[i].data()), datagrams[i].size()};
            messages[i].msg_hdr.msg_iov = &parts[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        // MSG_DONTWAIT leaves the waiting to the poll below, which also sees a stop. MSG_NOSIGNAL
        // turns a vanished host into an error instead of a SIGPIPE that would end the process.
        const int sent = ::sendmmsg(fd, messages.data(), static_cast<unsigned>(count),
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            // The socket may take fewer than were offered; the rest are sent on the next pass,
            // still in order.
            datagrams = datagrams.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return EOutcome::Broken;
        }
        // The host is not reading: wait for room, or for the server to stop.
        std::array<pollfd, 2> waits{pollfd{fd, POLLOUT, 0}, pollfd{wakeFd, POLLIN, 0}};
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) {
            return EOutcome::Broken;
        }
        if (waits[1].revents != 0) {
            return EOutcome::Stopping;
        }
    }
    return EOutcome::Done;
}

EOutcome SendDatagram(int fd, int wakeFd, const Datagram& datagram)
{
    return SendDatagrams(fd, wakeFd, std::span(&datagram, 1));
}

std::vector<std::uint8_t> ReportDatagram(const WirePayload& payload, std::size_t length)
{
    // The buffer holds at least 65 bytes so that the whole payload fits before the cut below. A
    // length of 70 ends in five pad bytes, while a length of 10 keeps the report id and 9 payload
    // bytes.
    std::vector<std::uint8_t> datagram(std::max<std::size_t>(length, WIRE_REPORT_SIZE), PAD_BYTE);
    datagram[0] = 0;
    std::copy(payload.begin(), payload.end(), datagram.begin() + 1);
    // A datagram of 0 bytes would read as the end of the connection; 1 is the shortest.
    datagram.resize(std::max<std::size_t>(length, 1));
    return datagram;
}

std::vector<std::uint8_t> IdsDatagram(const DeviceIds& ids)
{
    // Low byte first: the default ids go out as 83 04 50 57.
    return {static_cast<std::uint8_t>(ids.vendorId & 0xFF),
            static_cast<std::uint8_t>(ids.vendorId >> 8),
            static_cast<std::uint8_t>(ids.productId & 0xFF),
            static_cast<std::uint8_t>(ids.productId >> 8)};
}

// Answers the datagram waiting on the connection; Broken when the connection has ended.
EOutcome ServeDatagram(Connection& connection, const EmulatedDevice& device, int wakeFd)
{
    std::array<std::uint8_t, RECEIVE_CAPACITY> datagram{};
    const ssize_t received = ::recv(connection.socket.Get(), datagram.data(), datagram.size(), 0);
    if (received <= 0) {
        // The socket does not block, so EAGAIN and EINTR only mean that there is nothing to read
        // now; the connection stays open.
        const bool ended = received == 0 || (errno != EAGAIN && errno != EINTR);
        return ended ? EOutcome::Broken : EOutcome::Done;
    }
    const WirePayload payload =
        WireReportPayload(std::span(datagram).first(static_cast<std::size_t>(received)));
    const DeviceFaults faults = device.Faults();
    if (Pause(wakeFd, faults.reportDelay) == EOutcome::Stopping) {
        return EOutcome::Stopping;
    }
    std::vector<Datagram> replies;
    for (const WirePayload& reply : connection.session.OnReport(payload)) {
        replies.push_back(ReportDatagram(reply, faults.reportLength));
    }
    if (faults.reportDelay.count() <= 0) {
        // A device without latency answers a whole block at once.
        return SendDatagrams(connection.socket.Get(), wakeFd, replies);
    }
    // Each reply has its own pause, on top of the one before the command was handled. A full block
    // with a delay of 1 ms thus takes at least 66 ms, and other connections wait meanwhile, as
    // they share the thread.
    for (const Datagram& reply : replies) {
        if (Pause(wakeFd, faults.reportDelay) == EOutcome::Stopping) {
            return EOutcome::Stopping;
        }
        if (const EOutcome sent = SendDatagram(connection.socket.Get(), wakeFd, reply);
            sent != EOutcome::Done) {
            return sent;
        }
    }
    return EOutcome::Done;
}

}  // namespace

DeviceSocketServer::DeviceSocketServer(EmulatedDevice& device, std::filesystem::path socketPath,
                                       DeviceIds ids)
    : m_device(device), m_path(std::move(socketPath)), m_ids(ids)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = m_path.string();
    // The size must stay below that of sun_path to leave room for the terminating zero.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        m_error = "socket path too long: " + path;
        return;
    }

    // A socket left behind by an earlier run that was killed would block the bind.
    struct stat existing {};
    // lstat does not follow a symbolic link, and only a socket is removed; a regular file at the
    // path is left alone.
    if (::lstat(path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode)) {
        ::unlink(path.c_str());
    }

    std::array<int, 2> wake{};
    if (::pipe2(wake.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];

    m_listenFd = Listen();
    if (m_listenFd >= 0) {
        // Started last, because Run uses the pipe and the listening socket at once.
        m_thread = std::thread([this] { Run(); });
    }
}

int DeviceSocketServer::Listen()
{
    return ListenSeqpacket(m_path, m_error);
}

// Runs on the server thread. The descriptor is set to -1 before it is closed, so IsListening() is
// false during the absence and the destructor does not close it again.
bool DeviceSocketServer::LeaveAndComeBack(std::chrono::milliseconds away)
{
    ::close(m_listenFd.exchange(-1));
    ::unlink(m_path.c_str());
    if (Pause(m_wakeRead, away) == EOutcome::Stopping) {
        return false;
    }
    m_listenFd = Listen();
    return m_listenFd >= 0;
}

DeviceSocketServer::~DeviceSocketServer()
{
    // The thread must have ended before the descriptors are closed, since it polls them until
    // then.
    if (m_thread.joinable()) {
        const std::uint8_t stop = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wakeWrite, &stop, 1);
        m_thread.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_path.c_str());
    }
    // Also reached when listening failed, where the pipe may exist without a thread.
    for (const int fd : {m_wakeRead, m_wakeWrite}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void DeviceSocketServer::Run()
{
    std::vector<std::unique_ptr<Connection>> connections;
    for (;;) {
        // Rebuilt on each pass: entry 0 is the wake pipe, entry 1 the listening socket, and
        // connection i has entry i + 2.
        std::vector<pollfd> waits{pollfd{m_wakeRead, POLLIN, 0}, pollfd{m_listenFd, POLLIN, 0}};
        for (const auto& connection : connections) {
            waits.push_back(pollfd{connection->socket.Get(), POLLIN, 0});
        }
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (waits[0].revents != 0) {
            return;
        }
        for (std::size_t i = 0; i < connections.size(); ++i) {
            const short events = waits[i + 2].revents;
            Connection& connection = *connections[i];
            // Waiting data is served before a hang-up is acted on; an end of the connection then
            // shows in recv.
            if ((events & POLLIN) == 0) {
                connection.closed = (events & (POLLHUP | POLLERR)) != 0;
                continue;
            }
            const EOutcome outcome = ServeDatagram(connection, m_device, m_wakeRead);
            if (outcome == EOutcome::Stopping) {
                return;
            }
            connection.closed = outcome == EOutcome::Broken;
        }
        std::erase_if(connections, [](const auto& connection) { return connection->closed; });
        // An update end served in the loop above has set this, so the device leaves only after
        // that pass over the connections.
        if (const auto away = m_device.TakeAbsence()) {
            // Restarting: every host loses its connection, and the device is not found.
            connections.clear();
            if (!LeaveAndComeBack(*away)) {
                return;
            }
            // The poll results are about the old listening socket, so they must not be used for
            // the new one.
            continue;
        }
        // After the connections polled above, which index waits from 2 on.
        if ((waits[1].revents & POLLIN) != 0) {
            // One connection is taken per pass; poll reports the others again on the next.
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                ++m_accepted;
                auto connection = std::make_unique<Connection>(fd, m_device);
                // The ids go out before the connection is polled, so they come ahead of any reply.
                // If sending fails, the connection is dropped here and its socket closed.
                if (SendDatagram(fd, m_wakeRead, IdsDatagram(m_ids)) == EOutcome::Done) {
                    connections.push_back(std::move(connection));
                }
            }
        }
    }
}

}  // namespace kiro::emu
