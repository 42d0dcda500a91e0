#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "common/clock.h"

namespace kiro::test {

// A clock that moves only when waited on or set, so a write stage runs without its 100 ms
// waits and its estimates see chosen elapsed times.
class ManualClock final : public IClock {
public:
    std::uint64_t Now() const override { return m_now; }
    void Sleep(std::chrono::milliseconds duration) override
    {
        m_now += static_cast<std::uint64_t>(duration.count()) * (TICKS_PER_SECOND / 1000);
        m_slept += duration.count();
    }

    void SetSeconds(std::uint64_t seconds) { m_now = seconds * TICKS_PER_SECOND; }
    std::int64_t SleptMilliseconds() const { return m_slept; }

private:
    std::atomic<std::uint64_t> m_now{0};
    std::atomic<std::int64_t> m_slept{0};
};

}  // namespace kiro::test
