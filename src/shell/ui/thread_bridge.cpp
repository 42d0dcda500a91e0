#include "shell/ui/thread_bridge.h"

#include <QCoreApplication>
#include <QThread>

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
    // its loop runs; once the loop has ended the process is on its way out.
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

void CUiProgressSink::SetProgress(int position)
{
    CallOnUiThread([bar = m_pBar, position] {
        if (bar) {
            bar->setValue(position);
        }
    });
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
