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
    CallOnUiThread([this, &text] { m_prompts.ShowAppMessage(ToQString(text)); });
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
