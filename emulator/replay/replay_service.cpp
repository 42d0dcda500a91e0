/*
 * Answers HTTP requests with recorded replies from one background thread. Start opens the wake
 * pipe and the listening socket, then launches the Run loop, which accepts a connection, hands it
 * to Serve and closes it before accepting the next. Serve reads the request head, has Take claim a
 * recorded step for its target and sends what Reply builds. The answered marks are also read by
 * Unfinished on the caller's thread, so a mutex guards them. The destructor wakes and joins the
 * thread before it closes the descriptors the thread polls.
 */
#include "replay_service.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kiro::emu {

namespace {

constexpr std::size_t MAX_HEAD = 64 * 1024;
// Limits each wait for more bytes, not the whole head: the count starts again after every piece.
constexpr int READ_TIMEOUT_MS = 10'000;

// The request head, up to its empty line; empty when none came in time.
std::string ReadHead(int fd)
{
    std::string head;
    char piece[4096];
    // The size is checked before a read, so the last piece can take head up to 4095 bytes past
    // MAX_HEAD.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < MAX_HEAD) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, READ_TIMEOUT_MS) <= 0) {
            return {};
        }
        const ssize_t n = ::recv(fd, piece, sizeof piece, 0);
        if (n <= 0) {
            return {};
        }
        head.append(piece, static_cast<std::size_t>(n));
    }
    return head;
}

bool SendAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has
        // gone into an error return; SIGPIPE would by default end the whole process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A body of 5 bytes marked incomplete is announced as 6, so the client sees the connection close
// one byte early.
std::string Reply(const ServiceStep& step)
{
    // A transfer that broke off is played as one: a byte more is promised than comes.
    const std::size_t promised = step.body.size() + (step.complete ? 0 : 1);
    std::string head = "HTTP/1.1 " + std::to_string(step.status) + " Recorded\r\n";
    if (!step.contentType.empty()) {
        head += "Content-Type: " + step.contentType + "\r\n";
    }
    head += "Content-Length: " + std::to_string(promised) + "\r\nConnection: close\r\n\r\n";
    return head + step.body;
}

}  // namespace

ReplayService::ReplayService(const RecordingScript& script, ReplayVerdict& verdict)
    : m_script(script), m_verdict(verdict), m_answered(script.service.size(), false)
{
}

ReplayService::~ReplayService()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        // Run never reads this byte, so the pipe stays readable and the stop is noticed even if
        // the thread is inside Serve when it is written.
        [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    for (const int fd : {m_listenFd, m_wake[0], m_wake[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Meant to be called once. After a failure no thread runs, and whatever was opened stays in the
// members for the destructor to close.
bool ReplayService::Start(int port)
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        return false;
    }
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) {
        return false;
    }
    const int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    // With port 0 the system picks the port at bind, so the real number is read back for BaseUrl.
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

std::string ReplayService::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void ReplayService::Run()
{
    for (;;) {
        std::array<pollfd, 2> waits{pollfd{m_wake[0], POLLIN, 0}, pollfd{m_listenFd, POLLIN, 0}};
        if (::poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (waits[0].revents != 0) {
            return;
        }
        // poll returned without a time-out and the wake pipe is quiet, so it is the listening
        // socket that is ready.
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            Serve(fd);
            ::close(fd);
        }
    }
}

void ReplayService::Serve(int fd)
{
    const std::string head = ReadHead(fd);
    // "GET /kiro/index2.php?md=1 HTTP/1.1"
    const std::size_t space = head.find(' ');
    // With no first space, space + 1 wraps to 0 and this search finds nothing either; both results
    // are tested before substr uses them.
    const std::size_t end = head.find(' ', space + 1);
    if (m_verdict.Failed() || space == std::string::npos || end == std::string::npos) {
        return;
    }
    const ServiceStep* step = Take(head.substr(space + 1, end - space - 1));
    // Status 0: the tool got no reply head at all.
    if (step != nullptr && step->status != 0) {
        SendAll(fd, Reply(*step));
    }
}

const ServiceStep* ReplayService::Take(const std::string& target)
{
    const std::lock_guard lock(m_mutex);
    ++m_requests;
    const std::vector<ServiceStep>& steps = m_script.service;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // Steps are tried in recorded order, so a target recorded twice gets its first reply on
        // the first request and its second on the next.
        if (!m_answered[k] && steps[k].target == target) {
            m_answered[k] = true;
            // Points into the recording, which must outlive this service.
            return &steps[k];
        }
    }
    std::string message = "request " + std::to_string(m_requests) +
                          " is not in the recording of '" + m_script.command +
                          "':\n  sent:     GET " + target;
    // Order is free, so the first unanswered step is only a hint at what was due; when all are
    // answered the message has no such line.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (!m_answered[k]) {
            message += "\n  expected: GET " + steps[k].target + " (exchange " +
                       std::to_string(steps[k].index) + ", line " + std::to_string(steps[k].line) +
                       ")";
            break;
        }
    }
    m_verdict.Fail(message);
    return nullptr;
}

std::string ReplayService::Unfinished() const
{
    const std::lock_guard lock(m_mutex);
    for (std::size_t k = 0; k < m_answered.size(); ++k) {
        if (!m_answered[k]) {
            return "the tool never asked for exchange " +
                   std::to_string(m_script.service[k].index) + " (line " +
                   std::to_string(m_script.service[k].line) + ") of the recording of '" +
                   m_script.command + "': GET " + m_script.service[k].target;
        }
    }
    return {};
}

}  // namespace kiro::emu
