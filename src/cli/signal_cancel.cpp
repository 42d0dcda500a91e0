#include "cli/signal_cancel.h"

#include <pthread.h>

#include <csignal>
#include <ctime>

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
    const sigset_t set = CancelSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void CSignalCancel::Wait()
{
    const sigset_t set = CancelSignals();
    const timespec tick{0, 100'000'000};
    while (!m_bStop.load(std::memory_order_acquire)) {
        if (sigtimedwait(&set, nullptr, &tick) > 0) {
            m_bSignalled.store(true, std::memory_order_release);
            m_flag.store(1, std::memory_order_release);
        }
    }
}

}  // namespace kiro::cli
