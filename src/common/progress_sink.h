#pragma once

#include <atomic>

namespace kiro {

// Progress of a long operation, positions 0 to 1000. Callers report a position only when it
// changes: each one that reaches the desktop program's UI thread wakes it.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    virtual void SetProgress(int position) = 0;
};

// Written by the UI thread (release), polled by a worker before each unit of work (acquire).
using CancelFlag = std::atomic<int>;

inline bool IsCancelled(const CancelFlag& flag)
{
    return flag.load(std::memory_order_acquire) != 0;
}

}  // namespace kiro
