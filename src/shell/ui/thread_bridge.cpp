#include "shell/ui/thread_bridge.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "shell/ui/qt_text.h"

namespace kiro::ui {

QEvent::Type CWorkerMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void CallOnUiThread(const std::function<void()>& work)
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
    QMetaObject::invokeMethod(
        app,
        [&] {
            work();
            const std::lock_guard lock(mutex);
            done = true;
            ran.notify_one();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex);
    ran.wait(lock, [&] { return done; });
}

CUiProgressSink::CUiProgressSink(QProgressBar* bar) : m_pState(std::make_shared<CState>())
{
    m_pState->bar = bar;
    m_pState->maximum = bar != nullptr ? bar->maximum() : 0;
}

void CUiProgressSink::SetProgress(int position)
{
    m_pState->latest.store(position, std::memory_order_release);
    // One call in the queue carries every position stored until it runs. The last position
    // goes on its own, so that it is on the bar before the worker's outcome arrives.
    const bool last = position >= m_pState->maximum;
    if (m_pState->queued.exchange(true, std::memory_order_acq_rel) && !last) {
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [state = m_pState] { Apply(state); }, Qt::QueuedConnection);
}

void CUiProgressSink::Apply(const std::shared_ptr<CState>& state)
{
    if (!state->bar) {
        return;
    }
    const bool last = state->latest.load(std::memory_order_acquire) >= state->maximum;
    const qint64 sincePaint =
        state->sincePaint.isValid() ? state->sincePaint.elapsed() : PAINT_INTERVAL_MS;
    if (last || (!state->paintWaiting && sincePaint >= PAINT_INTERVAL_MS)) {
        ApplyLatest(*state);
        return;
    }
    if (state->paintWaiting) {
        return;
    }
    // QProgressBar paints inside setValue: a faster worker waits for the next paint.
    state->paintWaiting = true;
    QTimer::singleShot(static_cast<int>(PAINT_INTERVAL_MS - sincePaint), state->bar.data(),
                       [state] {
                           state->paintWaiting = false;
                           ApplyLatest(*state);
                       });
}

void CUiProgressSink::ApplyLatest(CState& state)
{
    // Cleared before the read: a position stored after it queues a call of its own.
    state.queued.store(false, std::memory_order_release);
    state.sincePaint.start();
    state.bar->setValue(state.latest.load(std::memory_order_acquire));
}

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
        CallOnUiThread([this, &shown, &done] {
            if (!m_boxes.IsBusy()) {
                m_boxes.ShowAppMessage(nullptr, shown);
                done = true;
            }
        });
    }
}

void CUiPostedMessageSink::Post(EPostedMessage message, int wParam)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [form = m_pForm, message, wParam] {
            if (form) {
                CWorkerMessageEvent event(message, wParam);
                QCoreApplication::sendEvent(form, &event);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace kiro::ui
