#include "shell/ui/box_queue.h"

namespace kiro::ui {

// Counts a box as open for as long as the call that shows it runs.
class CBoxQueue::CHold {
public:
    explicit CHold(CBoxQueue& queue) : m_queue(queue) { m_queue.Enter(); }
    ~CHold() { m_queue.Leave(); }
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

private:
    CBoxQueue& m_queue;
};

void CBoxQueue::ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                            EBoxIcon icon)
{
    const CHold hold(*this);
    m_boxes.ShowMessage(Owner(owner), text, caption, icon);
}

void CBoxQueue::ShowDetailedMessage(QWidget* owner, const QString& text, const QString& caption,
                                    EBoxIcon icon, const QString& details)
{
    const CHold hold(*this);
    m_boxes.ShowDetailedMessage(Owner(owner), text, caption, icon, details);
}

void CBoxQueue::ShowAppMessage(QWidget* owner, const QString& text)
{
    const CHold hold(*this);
    m_boxes.ShowAppMessage(Owner(owner), text);
}

std::optional<QString> CBoxQueue::AskSaveFileName(QWidget* owner, const CSaveFileRequest& request)
{
    const CHold hold(*this);
    return m_boxes.AskSaveFileName(Owner(owner), request);
}

bool CBoxQueue::OpenWebPage(const QString& url)
{
    // The browser's own questions may come up meanwhile.
    const CHold hold(*this);
    return m_boxes.OpenWebPage(url);
}

bool CBoxQueue::IsBusy() const
{
    const std::lock_guard lock(m_mutex);
    return m_nOpen > 0 || !m_waiting.empty();
}

void CBoxQueue::WhenFree(std::function<void()> work)
{
    if (!IsBusy()) {
        work();
        return;
    }
    m_waiting.push_back(std::move(work));
}

void CBoxQueue::WaitUntilClosed() const
{
    std::unique_lock lock(m_mutex);
    m_closed.wait(lock, [this] { return m_nOpen == 0; });
}

void CBoxQueue::Enter()
{
    const std::lock_guard lock(m_mutex);
    ++m_nOpen;
}

void CBoxQueue::Leave()
{
    {
        const std::lock_guard lock(m_mutex);
        if (--m_nOpen > 0) {
            return;
        }
    }
    m_closed.notify_all();
    if (!m_waiting.empty()) {
        // From the event loop, not from inside the caller that showed the box.
        QMetaObject::invokeMethod(
            &m_context, [this] { RunWaiting(); }, Qt::QueuedConnection);
    }
}

void CBoxQueue::RunWaiting()
{
    for (;;) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_nOpen > 0 || m_waiting.empty()) {
                return;
            }
        }
        std::function<void()> work = std::move(m_waiting.front());
        m_waiting.pop_front();
        work();
    }
}

}  // namespace kiro::ui
