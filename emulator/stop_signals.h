#pragma once

#include <pthread.h>

#include <csignal>

namespace kiro::emu {

// The emulator programs run until SIGINT or SIGTERM. The signals are blocked before any
// thread starts, so that every thread inherits the mask and only WaitForStopSignal takes them.
class CStopSignals {
public:
    CStopSignals()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
    }

    void WaitForStopSignal() const
    {
        int signal = 0;
        while (sigwait(&m_set, &signal) != 0) {
        }
    }

private:
    sigset_t m_set{};
};

}  // namespace kiro::emu
