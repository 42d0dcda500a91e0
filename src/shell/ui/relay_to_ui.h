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
    // Made on the UI thread by what owns the forms (the application object, or a test), so
    // that its fields are the UI thread's writes; it must outlive every sink given it.
    CUiRelay() = default;
    CUiRelay(const CUiRelay&) = delete;
    CUiRelay& operator=(const CUiRelay&) = delete;

    // Any thread.
    void Post(std::function<void()> work);
    Q_INVOKABLE void RunQueued();

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

}  // namespace kiro::ui
