#pragma once

#include <string>

#include "common/unique_fd.h"

namespace kiro {

// Keeps the PC from sleeping or idling into suspend while it lives: the lock that the session
// manager handed out, given back when the object goes, however the work it guarded ended.
class CSleepInhibit {
public:
    CSleepInhibit() = default;  // holds nothing
    explicit CSleepInhibit(int fd) : m_fd(fd) {}

    bool Held() const { return m_fd.IsValid(); }

private:
    CUniqueFd m_fd;
};

// The reason a write to the device gives, as the session manager shows it.
inline constexpr const char* DEVICE_WRITE_REASON = "Writing data to the Kiro device";

// What a write to the device asks of the PC while it runs.
class ISleepInhibitor {
public:
    virtual ~ISleepInhibitor() = default;
    // Asks that the PC not sleep, naming why. Where nobody hands out such locks the result
    // holds nothing, and the caller goes on all the same.
    virtual CSleepInhibit Hold(const std::string& why) = 0;
};

}  // namespace kiro
