#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

namespace kiro::emu {

// The first way the tool strayed from the recording, shared by the device and the service
// sides: whichever finds it first ends the replay for both.
class ReplayVerdict {
public:
    // Keeps the first failure only; later ones follow from it.
    void Fail(const std::string& message)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_failure.empty()) {
            return;
        }
        m_failure = message;
        NotifyLocked();
    }
    // Wakes WaitForEnd without a failure, as a stop signal does.
    void Stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        NotifyLocked();
    }
    bool Failed() const
    {
        const std::lock_guard lock(m_mutex);
        return !m_failure.empty();
    }
    // Blocks until a failure or Stop; the failure, empty when none.
    std::string WaitForEnd()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || !m_failure.empty(); });
        return m_failure;
    }

private:
    // Notified under the lock: the waiter may end the process as soon as it wakes, and must
    // not find the condition still in use by the thread that woke it.
    void NotifyLocked() { m_changed.notify_all(); }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_failure;
    bool m_stopped = false;
};

}  // namespace kiro::emu
