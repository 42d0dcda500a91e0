#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "common/progress_sink.h"

namespace kiro::cli {

// How the first SIGINT or SIGTERM is taken, after what the run is doing at that moment.
enum class ECancelMode {
    // Nothing polls the flag (a device read, the time between stages): the run ends at once
    // through the end callback.
    EndNow,
    // The running operation polls the flag and leaves by its own cancelled path, which says
    // what it left behind; the signal sets the flag and prints the notice.
    Flag,
    // The operation can no longer stop short of its end (the last block is written): the
    // signal is let go, so that an update that completes is not announced as cancelled.
    TooLate,
};

// While alive, SIGINT and SIGTERM do not end the process by their default action: the first
// is taken as the current mode says. A second one ends the process at once with
// EXIT_CANCELLED, for an operation stuck in a wait that it only leaves at its time-out (a
// stalled download waits up to a minute).
// The signals are blocked in every thread started afterwards and taken by one waiting thread,
// which the destructor wakes, so that a command ends as soon as its work is done.
class CSignalCancel {
public:
    // notice: what the first signal prints in Flag mode, in the run's language.
    CSignalCancel(CancelFlag& flag, std::string notice);
    ~CSignalCancel();
    CSignalCancel(const CSignalCancel&) = delete;
    CSignalCancel& operator=(const CSignalCancel&) = delete;

    // Called on the signal's thread in EndNow mode to print the cancelled texts; the process
    // then exits with EXIT_CANCELLED. Set once, before anything can be signalled.
    void SetEndNow(std::function<void()> end);

    // Takes no more signals: those that come from now on wait for the destructor, which
    // drops them. A signal being taken is finished first (which may end the process), so the
    // end callback never runs on what its owner has begun to destroy.
    void Stop();

    // Puts the signals in a mode for as long as it lives, then back in the one before.
    class CScope {
    public:
        CScope(CSignalCancel& signals, ECancelMode mode);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CSignalCancel& m_signals;
        ECancelMode m_before;
    };

    // From now on the signals are taken in mode; returns the mode before. TooLate stays once
    // entered: what was done by then stands, and a scope that ends must not hand back a mode
    // whose cancelled texts would say that nothing was changed.
    ECancelMode Enter(ECancelMode mode);

private:
    void Wait();
    void Take();

    CancelFlag& m_flag;
    int m_nSignalFd = -1;
    int m_nWakeFd = -1;
    std::string m_strNotice;
    std::mutex m_endMutex;  // the signal's thread is already running when the end is set
    std::function<void()> m_endNow;
    std::atomic<ECancelMode> m_mode{ECancelMode::EndNow};
    std::atomic<bool> m_bSignalled{false};
    std::thread m_thread;
};

}  // namespace kiro::cli
