#include "support/logind_stand_in.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>

namespace kiro::test {

namespace {

// True once something accepts connections on the socket at path.
bool Accepts(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

const sd_bus_vtable* ManagerVtable()
{
    // Static because sd-bus keeps a pointer to the table for as long as the object is registered.
    static const sd_bus_vtable vtable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ssss", "h", &CLogindStandIn::OnInhibitEntry,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END};
    return vtable;
}

}  // namespace

CPrivateBus::CPrivateBus(const std::filesystem::path& folder)
{
    const std::string socket = (folder / "system_bus_socket").string();
    m_address = "unix:path=" + socket;
    m_pid = ::fork();
    if (m_pid == 0) {
        // Its complaints (it may not raise its file limit in a container) go to a file.
        const int log = ::open((folder / "dbus-daemon.log").c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The copy made by dup2 lacks the close-on-exec flag, so it stays open in the daemon while
        // the original is closed.
        if (log >= 0) {
            ::dup2(log, STDERR_FILENO);
        }
        const std::string listen = "--address=" + m_address;
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                 listen.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up to 500 tries 10 ms apart, about five seconds. After a failed fork the pid is -1 and the
    // loop does not run.
    for (int i = 0; m_pid > 0 && i < 500; ++i) {
        if (Accepts(socket)) {
            return;
        }
        int status = 0;
        // Notices a daemon that has already ended, for instance with 127 when it could not be
        // executed, and reaps it. The pid is then cleared so that the destructor signals nothing.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;  // it did not start
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

CPrivateBus::~CPrivateBus()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

CLogindStandIn::CLogindStandIn(const std::string& busAddress, bool answers)
{
    if (sd_bus_new(&m_bus) < 0 || sd_bus_set_address(m_bus, busAddress.c_str()) < 0 ||
        sd_bus_set_bus_client(m_bus, 1) < 0 || sd_bus_start(m_bus) < 0 ||
        sd_bus_request_name(m_bus, "org.freedesktop.login1", 0) < 0 ||
        sd_bus_add_object_vtable(m_bus, &m_slot, "/org/freedesktop/login1",
                                 "org.freedesktop.login1.Manager", ManagerVtable(), this) < 0) {
        // Any failed step ends here with the name flag still false and no thread started; the
        // destructor copes with a bus or slot that is still null.
        return;
    }
    m_ownsName = true;
    if (answers) {
        m_thread = std::thread([this] { Serve(); });
    }
}

CLogindStandIn::~CLogindStandIn()
{
    // The thread must have ended before the slot and the bus are released, because it uses the bus
    // without a lock.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    sd_bus_slot_unref(m_slot);
    sd_bus_flush_close_unref(m_bus);
    for (const int fd : m_readEnds) {
        ::close(fd);
    }
}

void CLogindStandIn::Serve()
{
    while (!m_stop) {
        const int processed = sd_bus_process(m_bus, nullptr);
        if (processed < 0) {
            return;
        }
        if (processed == 0) {
            // Waits at most 20,000 microseconds, so a stop request is noticed within about 20 ms
            // even when no message arrives.
            sd_bus_wait(m_bus, 20'000);
        }
    }
}

int CLogindStandIn::OnInhibitEntry(sd_bus_message* message, void* self, sd_bus_error* error)
{
    return static_cast<CLogindStandIn*>(self)->OnInhibit(message, error);
}

int CLogindStandIn::OnInhibit(sd_bus_message* message, sd_bus_error*)
{
    const char* what = nullptr;
    const char* who = nullptr;
    const char* why = nullptr;
    const char* mode = nullptr;
    // The strings belong to the message; storing them in a Call copies them. A negative return
    // makes sd-bus answer with an error.
    if (const int r = sd_bus_message_read(message, "ssss", &what, &who, &why, &mode); r < 0) {
        return r;
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return -errno;
    }
    {
        // Both lists grow under one lock, which keeps their indexes in step. The hook runs with
        // the lock held, so it must not call Calls, Released or OnEachInhibit, which would wait
        // for the same mutex.
        const std::lock_guard lock(m_mutex);
        m_calls.push_back({what, who, why, mode});
        m_readEnds.push_back(ends[0]);
        if (m_onInhibit) {
            m_onInhibit();
        }
    }
    // The reply carries its own copy; ours goes at once, so the caller's is the last one.
    const int r = sd_bus_reply_method_return(message, "h", ends[1]);
    ::close(ends[1]);
    return r;
}

void CLogindStandIn::OnEachInhibit(std::function<void()> hook)
{
    const std::lock_guard lock(m_mutex);
    m_onInhibit = std::move(hook);
}

std::vector<CLogindStandIn::Call> CLogindStandIn::Calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

bool CLogindStandIn::Released(std::size_t index, std::chrono::milliseconds timeout) const
{
    int fd = -1;
    {
        const std::lock_guard lock(m_mutex);
        if (index >= m_readEnds.size()) {
            return false;
        }
        fd = m_readEnds[index];
    }
    // Polling happens outside the lock, so further calls can be served meanwhile. The descriptor
    // stays valid because read ends are closed only in the destructor.
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char byte = 0;
    // A read of zero bytes is end of file: no write end is open any more. Asking again gives the
    // same answer.
    return ::read(fd, &byte, 1) == 0;
}

}  // namespace kiro::test
