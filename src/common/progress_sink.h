#pragma once

#include <atomic>

namespace kiro {

// Progress of a long operation, positions 0 to 1000. The desktop program makes this a
// blocking call into the UI thread, so callers report a position only when it changes.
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
