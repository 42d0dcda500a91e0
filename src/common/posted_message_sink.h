#pragma once

#include "common/posted_messages.h"

namespace kiro {

// Messages a worker posts to its form while it runs (WM_REMAINING_TIME, WM_WRITE_CANCELLED),
// besides the outcome it returns. The desktop program queues them to the form; posting
// never waits.
class IPostedMessageSink {
public:
    virtual ~IPostedMessageSink() = default;
    virtual void Post(EPostedMessage message, int wParam) = 0;
};

}  // namespace kiro
