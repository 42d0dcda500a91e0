#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

namespace kiro::ui {

// Carries work from any thread to the UI thread, in order, without waiting. The work goes
// through a mutex of its own and Qt is only asked to call RunQueued: what a worker wrote
// into the work is then ordered before the UI thread reads it, also for ThreadSanitizer,
// which cannot see the hand-over inside Qt's event queue.
class CUiRelay final : public QObject {
    Q_OBJECT

public:
    // The one relay of the run, on the application's thread. Needs the application object;
    // the first call comes from the UI thread (the sinks that use it are made there), so
    // that the relay's own fields are the UI thread's writes.
    static CUiRelay& Instance();

    void Post(std::function<void()> work);
    Q_INVOKABLE void RunQueued();

private:
    CUiRelay() = default;

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace kiro::ui
