#include "update/remaining_time.h"

#include <atomic>
#include <limits>
#include <string>

namespace kiro {

namespace {

// The last minute count posted, for the whole run: a second update that starts with the
// estimate the first one ended on does not post it again. Written by one write worker at a
// time; atomic only so that workers on different threads need no other ordering.
std::atomic<int> g_nLastPostedMinutes{0};

}  // namespace

int RemainingMinutes(std::uint64_t total, std::uint64_t done, std::uint64_t elapsedSeconds)
{
    constexpr std::int64_t MAX_SECONDS = std::numeric_limits<std::int32_t>::max();
    std::int64_t seconds = MAX_SECONDS;
    std::uint64_t product = 0;
    // A count beyond 32 bits (a stalled clock, a package far beyond the device) saturates
    // instead of wrapping into a negative or undefined value.
    const std::uint64_t left = total > done ? total - done : 0;
    if (done > 0 && !__builtin_mul_overflow(left, elapsedSeconds, &product)) {
        const double quotient = static_cast<double>(product) / static_cast<double>(done);
        if (quotient < static_cast<double>(MAX_SECONDS)) {
            seconds = static_cast<std::int64_t>(quotient);
        }
    }
    return static_cast<int>(seconds / 60 + 1);
}

void CRemainingTimeEstimate::AfterBlock(std::uint64_t total, std::uint64_t done)
{
    if (done == 0) {
        return;
    }
    const std::uint64_t elapsed = (m_clock.Now() - m_nStart) / IClock::TICKS_PER_SECOND;
    const int minutes = RemainingMinutes(total, done, elapsed);
    if (g_nLastPostedMinutes.exchange(minutes, std::memory_order_relaxed) != minutes) {
        m_messages.Post(WM_REMAINING_TIME, minutes);
    }
}

WideText FormatRemainingTime(const WideText& text15, int minutes)
{
    const std::size_t at = text15.find(u"%d");
    if (at == WideText::npos) {
        return text15;
    }
    return text15.substr(0, at) + AsciiToWide(std::to_string(minutes)) + text15.substr(at + 2);
}

}  // namespace kiro
