#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <vector>

namespace kiro::bench {

// One connection to the X server that watches top-level windows come up, types into them
// and counts what they draw. No window manager runs under the bench's X server, so a
// program's windows are children of the root window.
class CXSession {
public:
    CXSession();
    ~CXSession();
    CXSession(const CXSession&) = delete;
    CXSession& operator=(const CXSession&) = delete;

    bool Ready() const { return m_display != nullptr && m_hasDamage && m_hasTest; }

    // The next top-level window mapped within the time-out; nullopt when none came.
    std::optional<Window> WaitForMap(std::chrono::milliseconds timeout);
    // Gives window the keyboard and types one key (press and release).
    void Type(Window window, unsigned long keysym);

    // Counts window's drawing bursts (damage reports with distinct server times) until the
    // time-out, or until a top-level window is mapped when stopAtMap; the mapped window is
    // stored in mapped, and when each burst came (seconds from the start) in at.
    int CountDamage(Window window, std::chrono::milliseconds timeout, bool stopAtMap,
                    std::optional<Window>* mapped = nullptr, std::vector<double>* at = nullptr);

private:
    // The next event within the deadline, or false.
    bool NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline);

    Display* m_display = nullptr;
    bool m_hasDamage = false;
    bool m_hasTest = false;
    int m_damageEvent = 0;
};

}  // namespace kiro::bench
