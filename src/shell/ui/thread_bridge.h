#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QProgressBar>
#include <atomic>
#include <functional>
#include <memory>

#include "common/alert_sink.h"
#include "common/posted_message_sink.h"
#include "common/posted_messages.h"
#include "common/progress_sink.h"
#include "shell/ui/box_queue.h"
#include "shell/ui/prompt_service.h"

namespace kiro::ui {

// A worker's message (WM_DOWNLOAD_DONE = 2026, ...) as its form receives it.
class CWorkerMessageEvent final : public QEvent {
public:
    CWorkerMessageEvent(EPostedMessage message, int wParam)
        : QEvent(EventType()), m_nMessage(message), m_nWParam(wParam)
    {
    }

    static QEvent::Type EventType();
    EPostedMessage Message() const { return m_nMessage; }
    int WParam() const { return m_nWParam; }

private:
    EPostedMessage m_nMessage;
    int m_nWParam;
};

// Runs work on the UI thread and returns once it has run, as a worker's SendMessageW would.
// On the UI thread itself it runs at once. Needs a running application object.
void CallOnUiThread(const std::function<void()>& work);

// Hands a worker's newest bar position to the UI thread without waiting. Positions that
// come faster than the bar is painted are coalesced: the bar shows the newest one at most
// every PAINT_INTERVAL_MS, and the bar's maximum at once, ahead of any message the worker
// posts after it. A bar that is gone by then is left alone. Made on the UI thread.
class CUiProgressSink final : public IProgressSink {
public:
    static constexpr int PAINT_INTERVAL_MS = 20;

    explicit CUiProgressSink(QProgressBar* bar);
    void SetProgress(int position) override;

private:
    // Shared with the queued calls, which may run after the worker let the sink go.
    struct CState {
        QPointer<QProgressBar> bar;
        int maximum = 0;
        std::atomic<int> latest{0};
        std::atomic<bool> queued{false};
        // The UI thread's alone.
        QElapsedTimer sincePaint;
        bool paintWaiting = false;
    };
    static void Apply(const std::shared_ptr<CState>& state);
    static void ApplyLatest(CState& state);

    std::shared_ptr<CState> m_pState;
};

// Shows a worker's fixed text in the application-title box over the frame and waits until
// it is closed. A box already open is closed first, so the two are never seen together.
class CUiAlertSink final : public IAlertSink {
public:
    explicit CUiAlertSink(CBoxQueue& boxes) : m_boxes(boxes) {}
    void ShowAlert(const WideText& text) override;

private:
    CBoxQueue& m_boxes;
};

// Queues a worker's message to its form without waiting. A form destroyed before the
// message comes up in the event loop never sees it.
class CUiPostedMessageSink final : public IPostedMessageSink {
public:
    explicit CUiPostedMessageSink(QObject* form) : m_pForm(form) {}
    void Post(EPostedMessage message, int wParam) override;

private:
    QPointer<QObject> m_pForm;
};

}  // namespace kiro::ui
