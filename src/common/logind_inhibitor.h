#pragma once

#include <chrono>

#include "common/sleep_inhibitor.h"

namespace kiro {

// Sleep and idle locks from systemd-logind on the system bus (DBUS_SYSTEM_BUS_ADDRESS, when
// set, names another bus). Each Hold is one call that waits at most the time-out, so a bus
// that does not answer delays a write by that much and no more.
class CLogindInhibitor final : public ISleepInhibitor {
public:
    explicit CLogindInhibitor(std::chrono::milliseconds timeout = std::chrono::seconds(2));

    CSleepInhibit Hold(const std::string& why) override;

private:
    std::chrono::milliseconds m_timeout;
};

}  // namespace kiro
