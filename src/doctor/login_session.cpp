#include "doctor/login_session.h"

#include <systemd/sd-login.h>

#include <cstdlib>
#include <memory>

namespace kiro {

namespace {

struct CFree {
    void operator()(char* text) const { std::free(text); }
};
using CSdText = std::unique_ptr<char, CFree>;

}  // namespace

CLoginSession CurrentLoginSession()
{
    char* raw = nullptr;
    if (sd_pid_get_session(0, &raw) < 0 || raw == nullptr) {
        return {};
    }
    const CSdText session(raw);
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
