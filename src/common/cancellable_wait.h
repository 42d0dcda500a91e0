#pragma once

#include <algorithm>
#include <chrono>

#include "common/clock.h"
#include "common/progress_sink.h"

namespace kiro {

// A fixed wait that a cancel cuts short: the flag is read every few milliseconds, so a
// cancel pressed during a wait is seen long before the wait would have ended. False when it
// was cut short (or the flag was already set).
inline bool SleepUnlessCancelled(IClock& clock, std::chrono::milliseconds duration,
                                 const CancelFlag& cancel)
{
    constexpr std::chrono::milliseconds SLICE{10};
    for (std::chrono::milliseconds left = duration; left.count() > 0; left -= SLICE) {
        if (IsCancelled(cancel)) {
            return false;
        }
        clock.Sleep(std::min(left, SLICE));
    }
    return !IsCancelled(cancel);
}

}  // namespace kiro
