#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "shell/ui/prompt_service.h"

namespace kiro::ui {

// Lets one box show at a time, over the frame. Every box of the program passes through here;
// what would put a second box over an open one waits until it is closed instead: a worker's
// alert on its own thread, a worker's outcome in the queue, the poll until its next tick.
// Boxes without an owner of their own are centred on the frame.
class CBoxQueue final : public IPromptService {
public:
    explicit CBoxQueue(IPromptService& boxes) : m_boxes(boxes) {}

    void SetFrame(QWidget* frame) { m_pFrame = frame; }

    void ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                     EBoxIcon icon) override;
    void ShowDetailedMessage(QWidget* owner, const QString& text, const QString& caption,
                             EBoxIcon icon, const QString& details) override;
    void ShowAppMessage(QWidget* owner, const QString& text) override;
    std::optional<QString> AskSaveFileName(QWidget* owner,
                                           const CSaveFileRequest& request) override;
    bool OpenWebPage(const QString& url) override;

    // UI thread: whether a box is open, or work waits for one to close.
    bool IsBusy() const;
    // UI thread: runs work now when nothing is open or waiting, otherwise after what is open
    // has closed and what waited before has run.
    void WhenFree(std::function<void()> work);
    // Worker thread: returns once no box is open. One may open again before the caller acts,
    // so the caller checks IsBusy on the UI thread.
    void WaitUntilClosed() const;

private:
    class CHold;

    QWidget* Owner(QWidget* owner) const { return owner != nullptr ? owner : m_pFrame.data(); }
    void Enter();
    void Leave();
    void RunWaiting();

    IPromptService& m_boxes;
    QPointer<QWidget> m_pFrame;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_closed;
    int m_nOpen = 0;
    std::deque<std::function<void()>> m_waiting;  // UI thread only
    QObject m_context;  // a run of the waiting work queued for later goes with the queue
};

}  // namespace kiro::ui
