#include "x_session.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

namespace kiro::bench {

namespace {

// A window may go between its map and a request about it; Xlib's default handler would end
// the program for that.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

CXSession::CXSession() : m_pDisplay(XOpenDisplay(nullptr))
{
    if (m_pDisplay == nullptr) {
        return;
    }
    XSetErrorHandler(IgnoreError);
    int error = 0;
    m_bDamage = XDamageQueryExtension(m_pDisplay, &m_nDamageEvent, &error) != 0;
    int event = 0;
    int major = 0;
    int minor = 0;
    m_bTest = XTestQueryExtension(m_pDisplay, &event, &error, &major, &minor) != 0;
    XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
    XSync(m_pDisplay, False);
}

CXSession::~CXSession()
{
    if (m_pDisplay != nullptr) {
        XCloseDisplay(m_pDisplay);
    }
}

bool CXSession::NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline)
{
    while (XPending(m_pDisplay) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(m_pDisplay), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XNextEvent(m_pDisplay, &event);
    return true;
}

std::optional<Window> CXSession::WaitForMap(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    XEvent event;
    while (NextEvent(event, deadline)) {
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            return event.xmap.window;
        }
    }
    return std::nullopt;
}

void CXSession::Type(Window window, unsigned long keysym)
{
    XRaiseWindow(m_pDisplay, window);
    XSetInputFocus(m_pDisplay, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(m_pDisplay, keysym);
    XTestFakeKeyEvent(m_pDisplay, code, True, CurrentTime);
    XTestFakeKeyEvent(m_pDisplay, code, False, CurrentTime);
    XSync(m_pDisplay, False);
}

int CXSession::CountDamage(Window window, std::chrono::milliseconds timeout, bool stopAtMap,
                           std::optional<Window>* mapped, std::vector<double>* at)
{
    const auto start = std::chrono::steady_clock::now();
    const Damage damage = XDamageCreate(m_pDisplay, window, XDamageReportRawRectangles);
    XSync(m_pDisplay, False);
    // A new damage object reports the whole window once: that is no drawing.
    while (XPending(m_pDisplay) > 0) {
        XEvent initial;
        XPeekEvent(m_pDisplay, &initial);
        if (initial.type != m_nDamageEvent + XDamageNotify) {
            break;
        }
        XNextEvent(m_pDisplay, &initial);
    }
    const auto deadline = start + timeout;
    int bursts = 0;
    Time last = 0;
    XEvent event;
    while (NextEvent(event, deadline)) {
        if (event.type == m_nDamageEvent + XDamageNotify) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (notify.drawable == window && (bursts == 0 || notify.timestamp != last)) {
                ++bursts;
                last = notify.timestamp;
                if (at != nullptr) {
                    at->push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count());
                }
            }
        } else if (stopAtMap && event.type == MapNotify && !event.xmap.override_redirect) {
            if (mapped != nullptr) {
                *mapped = event.xmap.window;
            }
            break;
        }
    }
    XDamageDestroy(m_pDisplay, damage);
    XSync(m_pDisplay, False);
    return bursts;
}

}  // namespace kiro::bench
