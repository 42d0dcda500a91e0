#include "cli/signal_cancel.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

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

CSignalCancel::CSignalCancel(CancelFlag& flag) : m_flag(flag)
{
    const sigset_t set = CancelSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_thread = std::thread([this] { Wait(); });
}

CSignalCancel::~CSignalCancel()
{
    m_bStop.store(true, std::memory_order_release);
    m_thread.join();
    // A signal that came after the operation had ended would kill the process as soon as it
    // is unblocked, after its outcome was printed but with another exit code.
    const sigset_t set = CancelSignals();
    const timespec now{0, 0};
    while (sigtimedwait(&set, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void CSignalCancel::Wait()
{
    const sigset_t set = CancelSignals();
    const timespec tick{0, 100'000'000};
    while (!m_bStop.load(std::memory_order_acquire)) {
        if (sigtimedwait(&set, nullptr, &tick) > 0) {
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
    m_flag.store(1, std::memory_order_release);
    // The operation sees the flag only when its current wait ends; say that something happens.
    std::fputs("\nCancelling; Ctrl-C again ends the tool at once.\n", stderr);
    std::fflush(stderr);
}

}  // namespace kiro::cli
