#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace kiro {

// Time as long operations see it: a reading for elapsed-time estimates and the fixed waits
// between device commands. Tests pass a clock of their own that moves when it is asked to.
class IClock {
public:
    // One tick is 100 ns, the unit the update screen keeps its start time in.
    static constexpr std::uint64_t TICKS_PER_SECOND = 10'000'000;

    virtual ~IClock() = default;
    // Only differences between two readings mean anything.
    virtual std::uint64_t Now() const = 0;
    virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

// Readings from the monotonic clock, so that a change of the wall clock (daylight saving,
// a time sync) never bends an estimate; waits are real.
class CSteadyClock final : public IClock {
public:
    std::uint64_t Now() const override
    {
        using Ticks = std::chrono::duration<std::uint64_t, std::ratio<1, TICKS_PER_SECOND>>;
        return std::chrono::duration_cast<Ticks>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Sleep(std::chrono::milliseconds duration) override
    {
        std::this_thread::sleep_for(duration);
    }
};

}  // namespace kiro
