#include "cli/signal_cancel.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "cli/exit_codes.h"

namespace kiro::cli {

namespace {

sigset_t CancelSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

CSignalCancel::CSignalCancel(CancelFlag& flag, std::string notice)
    : m_flag(flag), m_strNotice("\n" + std::move(notice) + "\n")
{
    const sigset_t set = CancelSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_nSignalFd = signalfd(-1, &set, SFD_CLOEXEC);
    m_nWakeFd = eventfd(0, EFD_CLOEXEC);
    if (m_nSignalFd >= 0 && m_nWakeFd >= 0) {
        m_thread = std::thread([this] { Wait(); });
    } else {
        // Nobody could take the signals: they keep their default action.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

CSignalCancel::~CSignalCancel()
{
    Stop();
    // A signal that came after the operation had ended would kill the process as soon as it
    // is unblocked, after its outcome was printed but with another exit code.
    const sigset_t set = CancelSignals();
    const timespec now{0, 0};
    while (sigtimedwait(&set, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    for (const int fd : {m_nSignalFd, m_nWakeFd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void CSignalCancel::Stop()
{
    if (m_thread.joinable()) {
        // Adding to a fresh eventfd counter cannot fail.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_nWakeFd, &one, sizeof one);
        m_thread.join();
    }
}

void CSignalCancel::SetEndNow(std::function<void()> end)
{
    const std::lock_guard lock(m_endMutex);
    m_endNow = std::move(end);
}

void CSignalCancel::Wait()
{
    pollfd fds[2] = {{m_nSignalFd, POLLIN, 0}, {m_nWakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        signalfd_siginfo info{};
        if ((fds[0].revents & POLLIN) != 0 &&
            read(m_nSignalFd, &info, sizeof info) == sizeof info) {
            Take();
        }
    }
}

void CSignalCancel::Take()
{
    if (m_bSignalled.exchange(true, std::memory_order_acq_rel)) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_CANCELLED);
    }
    switch (m_mode.load(std::memory_order_acquire)) {
        case ECancelMode::EndNow: {
            // The run ends here, without the flag: a wait that saw it could print the
            // cancelled texts before the end prints them again.
            const std::lock_guard lock(m_endMutex);
            if (m_endNow) {
                m_endNow();
            }
            std::_Exit(EXIT_CANCELLED);
        }
        case ECancelMode::Flag:
            m_flag.store(1, std::memory_order_release);
            // The operation sees the flag only when its current wait ends; say that something
            // happens.
            std::fputs(m_strNotice.c_str(), stderr);
            std::fflush(stderr);
            return;
        case ECancelMode::TooLate:
            // A second signal still ends the tool at once.
            return;
    }
}

ECancelMode CSignalCancel::Enter(ECancelMode mode)
{
    ECancelMode current = m_mode.load(std::memory_order_acquire);
    while (current != ECancelMode::TooLate &&
           !m_mode.compare_exchange_weak(current, mode, std::memory_order_acq_rel)) {
    }
    return current;
}

CSignalCancel::CScope::CScope(CSignalCancel& signals, ECancelMode mode)
    : m_signals(signals), m_before(signals.Enter(mode))
{
}

CSignalCancel::CScope::~CScope()
{
    m_signals.Enter(m_before);
}

}  // namespace kiro::cli
