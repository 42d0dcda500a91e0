/*
 * Watches an X server for top-level windows, sends them key strokes and counts how often they
 * draw. All of it uses one Xlib connection, on which the constructor asks the root window for news
 * of its children. WaitForMap and CountDamage both take events from that connection's queue
 * through NextEvent, so an event that one of them passes over is gone for the other. Ready has to
 * be true before the other calls, as they use the display without testing it.
 */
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

CXSession::CXSession() : m_display(XOpenDisplay(nullptr))
{
    if (m_display == nullptr) {
        return;
    }
    // The handler holds for the whole process, not just this connection.
    XSetErrorHandler(IgnoreError);
    int error = 0;
    // The server assigns the extension's first event number at run time, so damage events are
    // recognised as this base plus XDamageNotify.
    m_hasDamage = XDamageQueryExtension(m_display, &m_damageEvent, &error) != 0;
    int event = 0;
    int major = 0;
    int minor = 0;
    m_hasTest = XTestQueryExtension(m_display, &event, &error, &major, &minor) != 0;
    XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    // Waits until the server has taken the request, so a program started after this cannot map a
    // window unseen.
    XSync(m_display, False);
}

CXSession::~CXSession()
{
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

bool CXSession::NextEvent(XEvent& event, std::chrono::steady_clock::time_point deadline)
{
    // The queue is checked before each poll: events Xlib has already read no longer make the
    // socket readable. Less than 1 ms left counts as none.
    while (XPending(m_display) == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    XNextEvent(m_display, &event);
    return true;
}

std::optional<Window> CXSession::WaitForMap(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    XEvent event;
    while (NextEvent(event, deadline)) {
        // Windows with override_redirect, such as menus and tooltips, are skipped.
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            return event.xmap.window;
        }
    }
    return std::nullopt;
}

void CXSession::Type(Window window, unsigned long keysym)
{
    XRaiseWindow(m_display, window);
    XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    // Sends the buffered requests and waits until the server has handled them.
    XSync(m_display, False);
}

int CXSession::CountDamage(Window window, std::chrono::milliseconds timeout, bool stopAtMap,
                           std::optional<Window>* mapped, std::vector<double>* at)
{
    const auto start = std::chrono::steady_clock::now();
    const Damage damage = XDamageCreate(m_display, window, XDamageReportRawRectangles);
    XSync(m_display, False);
    // A new damage object reports the whole window once: that is no drawing.
    while (XPending(m_display) > 0) {
        XEvent initial;
        XPeekEvent(m_display, &initial);
        // Only peeked at, so a map event stays queued for the loop below.
        if (initial.type != m_damageEvent + XDamageNotify) {
            break;
        }
        XNextEvent(m_display, &initial);
    }
    const auto deadline = start + timeout;
    int bursts = 0;
    Time last = 0;
    XEvent event;
    while (NextEvent(event, deadline)) {
        if (event.type == m_damageEvent + XDamageNotify) {
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            // One drawing can bring several rectangles with the same server time. Times 100, 100,
            // 130 count as two bursts; the test for 0 lets the first report count whatever its
            // time.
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
    XDamageDestroy(m_display, damage);
    XSync(m_display, False);
    return bursts;
}

}  // namespace kiro::bench
