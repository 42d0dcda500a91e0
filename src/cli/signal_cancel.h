#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "common/progress_sink.h"

namespace kiro::cli {

// While alive, SIGINT and SIGTERM do not end the process: the first sets the cancel flag that
// the running operation polls, so a cancel takes the same path as the desktop's Cancel button.
// A second one ends the process at once with EXIT_CANCELLED, for an operation stuck in a
// wait that it only leaves at its time-out (a stalled download waits up to a minute).
// The signals are blocked in every thread started afterwards and taken by one waiting thread,
// which the destructor wakes, so that a command ends as soon as its work is done.
class CSignalCancel {
public:
    // notice: what the first signal prints, in the run's language.
    CSignalCancel(CancelFlag& flag, std::string notice);
    ~CSignalCancel();
    CSignalCancel(const CSignalCancel&) = delete;
    CSignalCancel& operator=(const CSignalCancel&) = delete;

private:
    void Wait();
    void Take();

    CancelFlag& m_flag;
    int m_nSignalFd = -1;
    int m_nWakeFd = -1;
    std::string m_strNotice;
    std::atomic<bool> m_bSignalled{false};
    std::thread m_thread;
};

}  // namespace kiro::cli
