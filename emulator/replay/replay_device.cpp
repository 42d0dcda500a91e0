/*
 * Plays the device's side of a recording on a Unix socket, from a thread that the constructor
 * starts once it is listening. The thread performs the device's own steps when they are due, and
 * checks each report it receives against the next sent step. m_next is the one position in the
 * script that both share, while m_lastReal and m_lastT tie the clock to recorded time. The first
 * mismatch fails the verdict, which ends the loop and makes the device vanish.
 */
#include "replay_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "listening_socket.h"

namespace kiro::emu {

namespace {

constexpr std::size_t RECEIVE_CAPACITY = 256;

using Clock = std::chrono::steady_clock;

// The index of the first differing byte; size when they agree.
std::size_t FirstDifference(const RecordedReport& expected, const RecordedReport& sent)
{
    // Both arrays have 65 bytes, so a result of 65 means that they are equal.
    return static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), sent.begin()).first - expected.begin());
}

}  // namespace

ReplayDevice::ReplayDevice(const RecordingScript& script, std::filesystem::path socketPath,
                           bool keepTiming, ReplayVerdict& verdict)
    : m_script(script), m_path(std::move(socketPath)), m_keepTiming(keepTiming), m_verdict(verdict)
{
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    m_listening = Listen();
    if (m_listening) {
        m_lastReal = Clock::now();
        m_thread = std::thread([this] { Run(); });
    }
}

// The byte in the pipe wakes a poll that might otherwise wait without end. The join comes before
// Vanish and the closing of the pipe because the thread uses the same descriptors. If Run has
// already ended, the byte goes unread and join returns at once.
ReplayDevice::~ReplayDevice()
{
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &stop, 1);
        m_thread.join();
    }
    Vanish();
    for (const int fd : m_wake) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

bool ReplayDevice::Listen()
{
    // A socket left by an earlier replay of the same recording goes; nothing else is removed.
    struct stat existing {};
    // lstat does not follow a symbolic link, so a link that points to a socket is left alone too.
    if (::lstat(m_path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode)) {
        ::unlink(m_path.c_str());
    }
    m_listenFd = ListenSeqpacket(m_path, m_error);
    return m_listenFd >= 0;
}

// Can be called again at any time: the list is then empty and m_listenFd is -1. Forgetting
// m_current keeps a later answer from going to a closed descriptor, whose number may by then
// belong to something else.
void ReplayDevice::Vanish()
{
    for (const int fd : m_connections) {
        ::close(fd);
    }
    m_connections.clear();
    m_current = -1;
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_path.c_str());
        m_listenFd = -1;
    }
}

// Handles the steps that the device takes by itself; both callers stop at a Sent step, which
// OnReport checks off instead. A return while the socket is still listening changes nothing.
void ReplayDevice::Perform(const DeviceStep& step)
{
    if (step.kind == DeviceStep::EKind::Answered) {
        // A recorded time-out sends nothing: the tool waits as it did.
        if (step.report && m_current >= 0) {
            ::send(m_current, step.report->data(), step.report->size(),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    } else if (step.kind == DeviceStep::EKind::Presence) {
        if (!step.present) {
            Vanish();
        } else if (m_listenFd < 0 && !Listen()) {
            m_verdict.Fail("the device cannot come back: " + m_error);
        }
    }
    // The next step is timed from when this one really happened, so a late step shifts those after
    // it instead of making them bunch up.
    m_lastReal = Clock::now();
    m_lastT = step.t;
    m_next = m_next + 1;
}

// Performs the steps before the next sent report without waiting for their times. A report that
// comes early would otherwise be compared while an answer or a presence change recorded before it
// was still pending.
void ReplayDevice::CatchUp()
{
    const std::vector<DeviceStep>& steps = m_script.device;
    while (m_next < steps.size() && steps[m_next].kind != DeviceStep::EKind::Sent) {
        Perform(steps[m_next]);
    }
}

void ReplayDevice::OnReport(int fd, const RecordedReport& report)
{
    CatchUp();
    const std::vector<DeviceStep>& steps = m_script.device;
    if (m_next >= steps.size()) {
        m_verdict.Fail("the tool sent a report after the end of the recording of '" +
                       m_script.command + "':\n  sent:     " + HexBytes(report));
        return;
    }
    // After CatchUp this is a Sent step, and the loader lets none through without bytes, so
    // expected.report can be dereferenced.
    const DeviceStep& expected = steps[m_next];
    const std::size_t at = FirstDifference(*expected.report, report);
    if (at < report.size()) {
        m_verdict.Fail("report " + std::to_string(expected.index) + " (line " +
                       std::to_string(expected.line) + ") differs from the recording of '" +
                       m_script.command + "' at byte " + std::to_string(at) + ":\n  expected: " +
                       HexBytes(*expected.report) + "\n  sent:     " + HexBytes(report));
        return;
    }
    // Answers go to the connection that sent the last matching report. A mismatch returns above
    // and leaves the position in the script as it was.
    m_current = fd;
    m_lastReal = Clock::now();
    m_lastT = expected.t;
    m_next = m_next + 1;
}

void ReplayDevice::Run()
{
    // The ids go out low byte first: a vendor id of 0x1234 is sent as 34 12.
    const std::vector<DeviceStep>& steps = m_script.device;
    const std::uint8_t ids[4] = {static_cast<std::uint8_t>(m_script.vendorId & 0xFF),
                                 static_cast<std::uint8_t>(m_script.vendorId >> 8),
                                 static_cast<std::uint8_t>(m_script.productId & 0xFF),
                                 static_cast<std::uint8_t>(m_script.productId >> 8)};
    while (!m_verdict.Failed()) {
        // The device's own steps whose time has come.
        int timeoutMs = -1;
        while (m_next < steps.size() && steps[m_next].kind != DeviceStep::EKind::Sent) {
            const DeviceStep& step = steps[m_next];
            // A departure is recorded when the tool next lists the devices, so the device had
            // left by then: it goes as soon as what came before it is done, or the tool could
            // look in between and find it still there. A return keeps its time.
            const bool leaving = step.kind == DeviceStep::EKind::Presence && !step.present;
            const bool timed =
                !leaving && (m_keepTiming || step.kind == DeviceStep::EKind::Presence);
            // If the last step was recorded at 1000 and this one at 251000, it is due 250 ms after
            // the last one really happened. Without m_keepTiming answers ignore this and go out at
            // once.
            const auto due = m_lastReal + std::chrono::microseconds(step.t - m_lastT);
            if (timed && due > Clock::now()) {
                const auto wait =
                    std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now());
                // The cast rounds down, so 1 is added: 2.4 ms becomes 3. Waking before the step is
                // due would send the loop round with nothing to do.
                timeoutMs = static_cast<int>(wait.count()) + 1;
                break;
            }
            Perform(step);
        }

        // poll skips a negative descriptor, so the listener keeps its place at index 1 while the
        // device is away, and the connections start at 2.
        std::vector<pollfd> waits{pollfd{m_wake[0], POLLIN, 0}, pollfd{m_listenFd, POLLIN, 0}};
        for (const int fd : m_connections) {
            waits.push_back(pollfd{fd, POLLIN, 0});
        }
        if (::poll(waits.data(), waits.size(), timeoutMs) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // The destructor is waiting in join and calls Vanish itself afterwards.
        if (waits[0].revents != 0) {
            return;
        }
        std::vector<int> ended;
        for (std::size_t k = 2; k < waits.size() && !m_verdict.Failed(); ++k) {
            if (waits[k].revents == 0) {
                continue;
            }
            std::array<std::uint8_t, RECEIVE_CAPACITY> datagram{};
            // A SOCK_SEQPACKET socket keeps message boundaries, so one recv takes one report and
            // nothing has to be pieced together.
            const ssize_t received = ::recv(waits[k].fd, datagram.data(), datagram.size(), 0);
            if (received <= 0) {
                ended.push_back(waits[k].fd);
                continue;
            }
            RecordedReport report{};
            std::copy_n(datagram.begin(),
                        std::min<std::size_t>(static_cast<std::size_t>(received), report.size()),
                        report.begin());
            OnReport(waits[k].fd, report);
        }
        for (const int fd : ended) {
            // A report handled above may have made the device vanish, which closes the connections
            // and empties the list; a descriptor no longer in it must not be closed a second time.
            if (std::erase(m_connections, fd) > 0) {
                ::close(fd);
            }
            if (m_current == fd) {
                m_current = -1;
            }
        }
        // The listener may have been closed or replaced since the poll, in which case the result
        // at index 1 belongs to the old one.
        if (m_listenFd >= 0 && waits[1].fd == m_listenFd && (waits[1].revents & POLLIN) != 0) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                ::send(fd, ids, sizeof ids, MSG_NOSIGNAL | MSG_DONTWAIT);
                m_connections.push_back(fd);
            }
        }
    }
    // As a device that has gone: the tool's reads fail and it cannot find it again.
    Vanish();
}

// Looks from the current position for a report that the tool still had to send. Answers and
// presence changes left over do not count, and an empty string means that no sent report is
// outstanding.
std::string ReplayDevice::Unfinished() const
{
    const std::vector<DeviceStep>& steps = m_script.device;
    for (std::size_t k = m_next; k < steps.size(); ++k) {
        if (steps[k].kind == DeviceStep::EKind::Sent) {
            return "the tool stopped before report " + std::to_string(steps[k].index) + " (line " +
                   std::to_string(steps[k].line) + ") of the recording of '" + m_script.command +
                   "':\n  expected: " + HexBytes(*steps[k].report);
        }
    }
    return {};
}

}  // namespace kiro::emu
