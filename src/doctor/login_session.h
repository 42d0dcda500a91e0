#pragma once

#include <string>

namespace kiro {

// What logind says of the session this process runs in: uaccess gives the device only to
// the active session of a local seat.
enum class ESessionKind {
    Local,     // active, at a seat of this machine
    Inactive,  // at a seat, but another session is in front
    Remote,    // logged in from elsewhere (SSH)
    None,      // in no login session with a seat: su, a container, a service, or no logind
};

struct CLoginSession {
    ESessionKind kind = ESessionKind::None;
    std::string id;    // logind's session id; empty when there is none
    std::string seat;  // empty unless at a seat
};

// Asks logind about this process, or, where it runs in no session, about its user's graphical
// session.
CLoginSession CurrentLoginSession();

}  // namespace kiro
