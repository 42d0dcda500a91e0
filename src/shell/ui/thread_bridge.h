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

class CUiRelay;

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

// Runs work on the UI thread through relay and returns once it has run, as a worker's
// SendMessageW would.
// On the UI thread itself it runs at once. Needs a running application object.
void CallOnUiThread(CUiRelay& relay, const std::function<void()>& work);

// The UI thread's end of a progress sink: holds the newest position and sets the bar.
// Made on the UI thread; a worker only stores into it and asks, through Qt alone, for an
// Apply, so that nothing the worker wrote is read on the UI thread but atomics.
class CUiProgressFeed final : public QObject {
    Q_OBJECT

public:
    static constexpr int PAINT_INTERVAL_MS = 20;

    explicit CUiProgressFeed(QProgressBar* bar);
    // Any thread.
    void Store(int position);
    Q_INVOKABLE void Apply();

private:
    void ApplyLatest();

    QPointer<QProgressBar> m_pBar;
    const int m_nMaximum;
    std::atomic<int> m_nLatest{0};
    std::atomic<bool> m_bQueued{false};
    // The UI thread's alone.
    QElapsedTimer m_sincePaint;
    bool m_bPaintWaiting = false;
};

// Hands a worker's newest bar position to the UI thread without waiting. Positions that
// come faster than the bar is painted are coalesced: the bar shows the newest one at most
// every PAINT_INTERVAL_MS, and the bar's maximum at once, ahead of any message the worker
// posts after it. A bar that is gone by then is left alone. Made on the UI thread.
class CUiProgressSink final : public IProgressSink {
public:
    CUiProgressSink(CUiRelay& relay, QProgressBar* bar);
    ~CUiProgressSink() override;
    CUiProgressSink(const CUiProgressSink&) = delete;
    CUiProgressSink& operator=(const CUiProgressSink&) = delete;

    void SetProgress(int position) override { m_pFeed->Store(position); }

private:
    CUiRelay& m_relay;
    // Goes once the positions queued before have been applied, on the UI thread: its last
    // owner is the relay's queue.
    std::shared_ptr<CUiProgressFeed> m_pFeed;
};

// Shows a worker's fixed text in the application-title box over the frame and waits until
// it is closed. A box already open is closed first, so the two are never seen together.
class CUiAlertSink final : public IAlertSink {
public:
    CUiAlertSink(CBoxQueue& boxes, CUiRelay& relay);
    void ShowAlert(const WideText& text) override;

private:
    CBoxQueue& m_boxes;
    CUiRelay& m_relay;
};

// Queues a worker's message to its form without waiting. A form destroyed before the
// message comes up in the event loop never sees it.
class CUiPostedMessageSink final : public IPostedMessageSink {
public:
    CUiPostedMessageSink(CUiRelay& relay, QObject* form);
    void Post(EPostedMessage message, int wParam) override;

private:
    CUiRelay& m_relay;
    QPointer<QObject> m_pForm;
};

}  // namespace kiro::ui
