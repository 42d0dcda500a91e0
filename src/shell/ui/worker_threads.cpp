/*
 * Runs each job on a detached thread and keeps a shared count of those unfinished; StartPosting
 * wraps a job so that its outcome goes to a form through the relay.
 */
#include "shell/ui/worker_threads.h"

#include <thread>

#include "shell/ui/thread_bridge.h"

namespace kiro::ui {

void CWorkerThreads::Start(std::function<void()> work)
{
    // Counted before the thread exists, so AnyRunning cannot miss a worker already started.
    m_pRunning->fetch_add(1, std::memory_order_acq_rel);
    std::thread([running = m_pRunning, job = std::move(work)]() mutable {
        job();
        job = nullptr;  // what the work held goes before the thread counts itself out
        running->fetch_sub(1, std::memory_order_acq_rel);
    }).detach();
}

void CWorkerThreads::StartPosting(QObject* form, std::function<EPostedMessage()> work)
{
    Start([sink = std::make_shared<CUiPostedMessageSink>(m_relay, form), job = std::move(work)] {
        const EPostedMessage outcome = job();
        if (outcome != WM_NONE) {
            sink->Post(outcome, 0);
        }
    });
}

}  // namespace kiro::ui
