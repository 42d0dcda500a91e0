#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

#include "common/posted_messages.h"

namespace kiro::ui {

class CUiRelay;

// Starts the workers of the forms. Nobody waits for a worker: leaving the program while one
// runs ends the process, so the set only tells whether any is still running.
class CWorkerThreads {
public:
    // The relay carries the workers' outcomes to the UI thread.
    explicit CWorkerThreads(CUiRelay& relay) : m_relay(relay) {}
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Runs work on a thread of its own. Whatever work uses must stay valid until it returns.
    void Start(std::function<void()> work);
    // Runs work and posts its outcome to form as the worker's last action; WM_NONE posts
    // nothing.
    void StartPosting(QObject* form, std::function<EPostedMessage()> work);

    bool AnyRunning() const { return m_pRunning->load(std::memory_order_acquire) > 0; }
    CUiRelay& Relay() const { return m_relay; }

private:
    CUiRelay& m_relay;
    // Shared with the threads, so a worker that outlives this set still counts itself out.
    std::shared_ptr<std::atomic<int>> m_pRunning = std::make_shared<std::atomic<int>>(0);
};

}  // namespace kiro::ui
