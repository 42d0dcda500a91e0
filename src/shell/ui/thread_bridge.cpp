#include "shell/ui/thread_bridge.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "shell/ui/qt_text.h"
#include "shell/ui/relay_to_ui.h"

namespace kiro::ui {

QEvent::Type CWorkerMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void CallOnUiThread(CUiRelay& relay, const std::function<void()>& work)
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // The application object lives for the whole run, so the call is never dropped while
    // its loop runs; once the loop has ended the process is on its way out. The worker waits
    // on a condition of its own rather than on Qt's blocking connection, whose hand-back
    // ThreadSanitizer cannot see, so that what the work wrote is ordered before the return.
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
    relay.Post([&] {
        work();
        const std::lock_guard lock(mutex);
        done = true;
        ran.notify_one();
    });
    std::unique_lock lock(mutex);
    ran.wait(lock, [&] { return done; });
}

CUiProgressSink::CUiProgressSink(CUiRelay& relay, QProgressBar* bar)
    : m_relay(relay), m_pFeed(std::make_shared<CUiProgressFeed>(bar))
{
}

CUiProgressSink::~CUiProgressSink()
{
    // Through the relay, after the positions queued before: its mutex orders the worker's
    // last use of the feed before the UI thread lets it go, when the work has run or when the
    // relay itself goes with the work still queued.
    m_relay.Post([feed = std::move(m_pFeed)] {});
}

CUiProgressFeed::CUiProgressFeed(QProgressBar* bar)
    : m_pBar(bar), m_nMaximum(bar != nullptr ? bar->maximum() : 0)
{
}

void CUiProgressFeed::Store(int position)
{
    m_nLatest.store(position, std::memory_order_release);
    // One call in the queue carries every position stored until it runs. The last position
    // goes on its own, so that it is on the bar before the worker's outcome arrives.
    const bool last = position >= m_nMaximum;
    if (m_bQueued.exchange(true, std::memory_order_acq_rel) && !last) {
        return;
    }
    QMetaObject::invokeMethod(this, "Apply", Qt::QueuedConnection);
}

void CUiProgressFeed::Apply()
{
    if (!m_pBar) {
        return;
    }
    const bool last = m_nLatest.load(std::memory_order_acquire) >= m_nMaximum;
    const qint64 sincePaint = m_sincePaint.isValid() ? m_sincePaint.elapsed() : PAINT_INTERVAL_MS;
    if (last || (!m_bPaintWaiting && sincePaint >= PAINT_INTERVAL_MS)) {
        ApplyLatest();
        return;
    }
    if (m_bPaintWaiting) {
        return;
    }
    // QProgressBar paints inside setValue: a faster worker waits for the next paint.
    m_bPaintWaiting = true;
    QTimer::singleShot(static_cast<int>(PAINT_INTERVAL_MS - sincePaint), this, [this] {
        m_bPaintWaiting = false;
        if (m_pBar) {
            ApplyLatest();
        }
    });
}

void CUiProgressFeed::ApplyLatest()
{
    // Cleared before the read: a position stored after it queues a call of its own.
    m_bQueued.store(false, std::memory_order_release);
    m_sincePaint.start();
    m_pBar->setValue(m_nLatest.load(std::memory_order_acquire));
}

CUiAlertSink::CUiAlertSink(CBoxQueue& boxes, CUiRelay& relay) : m_boxes(boxes), m_relay(relay) {}

void CUiAlertSink::ShowAlert(const WideText& text)
{
    const QString shown = ToQString(text);
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_boxes.ShowAppMessage(nullptr, shown);
        return;
    }
    // The worker waits, not the UI thread: a box the UI opens in between sends it back to wait.
    for (bool done = false; !done;) {
        m_boxes.WaitUntilClosed();
        CallOnUiThread(m_relay, [this, &shown, &done] {
            if (!m_boxes.IsBusy()) {
                m_boxes.ShowAppMessage(nullptr, shown);
                done = true;
            }
        });
    }
}

CUiPostedMessageSink::CUiPostedMessageSink(CUiRelay& relay, QObject* form)
    : m_relay(relay), m_pForm(form)
{
}

void CUiPostedMessageSink::Post(EPostedMessage message, int wParam)
{
    m_relay.Post([form = m_pForm, message, wParam] {
        if (form) {
            CWorkerMessageEvent event(message, wParam);
            QCoreApplication::sendEvent(form, &event);
        }
    });
}

}  // namespace kiro::ui
