#include "shell/ui/relay_to_ui.h"

namespace kiro::ui {

void CUiRelay::Post(std::function<void()> work)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    QMetaObject::invokeMethod(this, "RunQueued", Qt::QueuedConnection);
}

void CUiRelay::RunQueued()
{
    // One call per Post: each runs the oldest work, so that work posted meanwhile by other
    // means keeps its place in the event queue.
    std::function<void()> work;
    {
        const std::lock_guard lock(m_mutex);
        if (m_queue.empty()) {
            return;
        }
        work = std::move(m_queue.front());
        m_queue.pop_front();
    }
    work();
}

}  // namespace kiro::ui
