#include "doctor/login_session.h"

#include <systemd/sd-login.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace kiro {

namespace {

struct CFree {
    void operator()(char* text) const { std::free(text); }
};
using CSdText = std::unique_ptr<char, CFree>;

// The session of this process; else, for a program that a user service started (a terminal
// of a desktop whose programs run under the user's service manager belongs to no session),
// the user's graphical session, which is the one uaccess follows.
CSdText SessionOfThisProcess()
{
    char* raw = nullptr;
    if (sd_pid_get_session(0, &raw) >= 0 && raw != nullptr) {
        return CSdText(raw);
    }
    raw = nullptr;
    if (sd_uid_get_display(getuid(), &raw) >= 0 && raw != nullptr) {
        return CSdText(raw);
    }
    return nullptr;
}

}  // namespace

CLoginSession CurrentLoginSession()
{
    const CSdText session = SessionOfThisProcess();
    if (!session) {
        return {};
    }
    CLoginSession found{ESessionKind::None, session.get(), {}};
    if (sd_session_is_remote(session.get()) > 0) {
        found.kind = ESessionKind::Remote;
        return found;
    }
    char* seat = nullptr;
    if (sd_session_get_seat(session.get(), &seat) < 0 || seat == nullptr) {
        return found;
    }
    const CSdText seatName(seat);
    found.seat = seatName.get();
    found.kind =
        sd_session_is_active(session.get()) > 0 ? ESessionKind::Local : ESessionKind::Inactive;
    return found;
}

}  // namespace kiro
