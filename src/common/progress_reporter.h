#pragma once

#include "common/progress_sink.h"

namespace kiro {

// Passes a position on only when it differs from the last one passed, so that a large
// package does not pay a round trip to the UI thread for every chunk or block.
class CProgressReporter {
public:
    explicit CProgressReporter(IProgressSink& sink) : m_sink(sink) {}

    void Report(int position)
    {
        if (position != m_nLast) {
            m_nLast = position;
            m_sink.SetProgress(position);
        }
    }

private:
    IProgressSink& m_sink;
    int m_nLast = -1;  // nothing passed yet
};

// trunc(done / total × 1000), in double precision; 0 for an empty total.
inline int ProgressPosition(double done, double total)
{
    return total > 0.0 ? static_cast<int>(done / total * 1000.0) : 0;
}

}  // namespace kiro
