/*
 * Serves scripted bytes over loopback TCP from one background thread. The constructor binds and
 * listens before it starts the thread, so a client can connect at once; Serve then takes
 * connections one after another and Handle plays the script on each. The mutex guards the noted
 * requests and the body release, and the stop flag is polled between short waits. Stop() wakes a
 * held body, joins the thread and only then closes the listener.
 */
#include "service/raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kiro::test {

namespace {

// Bounds each wait for input, so a silent peer delays the next look at the stop flag by about 20
// ms at most.
constexpr int POLL_MS = 20;

int BoundLoopbackSocket(std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    // The port is left at 0, which lets the system pick a free one; getsockname then tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool WaitReadable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    // Also true when the peer has closed the connection; the recv that follows then gives 0 or an
    // error.
    return ::poll(&entry, 1, POLL_MS) > 0;
}

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error; SIGPIPE would end the test program.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CRawHttpServer::Script CRawHttpServer::Ok(std::string body)
{
    return Script{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n",
                  std::move(body), false, false};
}

CRawHttpServer::CRawHttpServer(Script script) : m_script(std::move(script))
{
    m_listener = BoundLoopbackSocket(m_port);
    // If this fails no thread starts, and Stop() copes with that through joinable().
    if (m_listener >= 0 && ::listen(m_listener, 8) == 0) {
        m_thread = std::thread([this] { Serve(); });
    }
}

CRawHttpServer::~CRawHttpServer()
{
    Stop();
}

void CRawHttpServer::ReleaseBody()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bodyReleased = true;
    }
    m_released.notify_all();
}

bool CRawHttpServer::WaitForBodyRelease()
{
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return m_bodyReleased || Stopping(); });
    return m_bodyReleased;
}

void CRawHttpServer::Stop()
{
    {
        // Under the lock, so that a wait for the body release cannot miss it.
        const std::lock_guard lock(m_mutex);
        m_stop.store(true, std::memory_order_release);
    }
    m_released.notify_all();
    // The join comes before the close because Serve still polls the listener. A second Stop(), as
    // from the destructor, finds nothing to join and the listener at -1.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

std::string CRawHttpServer::Url(const std::string& target) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + target;
}

std::vector<std::string> CRawHttpServer::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

void CRawHttpServer::Serve()
{
    while (!Stopping()) {
        if (!WaitReadable(m_listener)) {
            continue;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            Handle(connection);
            ::close(connection);
        }
    }
}

void CRawHttpServer::Handle(int connection)
{
    std::string head;
    // A TLS hello never ends in a blank line; answer it at once with plain bytes.
    const auto complete = [&head] {
        return head.find("\r\n\r\n") != std::string::npos || (!head.empty() && head[0] == '\x16');
    };
    while (!Stopping() && !complete()) {
        if (!WaitReadable(connection)) {
            continue;
        }
        char chunk[2048];
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return;
        }
        head.append(chunk, static_cast<std::size_t>(n));
    }
    {
        const std::lock_guard lock(m_mutex);
        // Noted before anything is sent, so a client that has its answer finds its request here.
        // For a TLS hello find gives npos, and npos + 4 wraps round to 3, so just the first three
        // bytes are kept.
        m_requests.push_back(head.substr(0, head.find("\r\n\r\n") + 4));
    }
    if (!SendAll(connection, m_script.head)) {
        return;
    }
    if (m_script.holdBody && !WaitForBodyRelease()) {
        return;
    }
    if (!SendAll(connection, m_script.body)) {
        return;
    }
    // Input is read and dropped only to notice when the client hangs up; otherwise the connection
    // stays open until Stop().
    while (m_script.stallAfterSend && !Stopping()) {
        if (WaitReadable(connection)) {
            char sink[256];
            if (::recv(connection, sink, sizeof sink, 0) <= 0) {
                return;
            }
        }
    }
}

std::uint16_t ClosedLoopbackPort()
{
    std::uint16_t port = 0;
    const int fd = BoundLoopbackSocket(port);
    if (fd >= 0) {
        ::close(fd);
    }
    // Stays 0 when no socket could be bound.
    return port;
}

}  // namespace kiro::test
