#pragma once

#include <cstdint>

#include "common/clock.h"
#include "common/posted_message_sink.h"
#include "common/wide_text.h"

namespace kiro {

// Whole minutes left when done of total bytes took elapsedSeconds: the seconds left, by the
// rate so far, plus one started minute (0 to 59 seconds give 1). done must be above 0.
int RemainingMinutes(std::uint64_t total, std::uint64_t done, std::uint64_t elapsedSeconds);

// Text 15 with the minutes in place of its first "%d" (no singular form); a text without the
// placeholder is shown as it stands.
WideText FormatRemainingTime(const WideText& text15, int minutes);

// Estimates after each written block and posts WM_REMAINING_TIME when the minute count
// differs from the last one posted in this process, by this update or an earlier one.
class CRemainingTimeEstimate {
public:
    // start: the clock reading at which the write stage began.
    CRemainingTimeEstimate(const IClock& clock, std::uint64_t start, IPostedMessageSink& messages)
        : m_clock(clock), m_nStart(start), m_messages(messages)
    {
    }

    // After a block; nothing is estimated while done is 0.
    void AfterBlock(std::uint64_t total, std::uint64_t done);

private:
    const IClock& m_clock;
    std::uint64_t m_nStart;
    IPostedMessageSink& m_messages;
};

}  // namespace kiro
