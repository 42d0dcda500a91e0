#pragma once

namespace kiro {

// What a worker posts to its form as its last action (WM_USER + 1000 + n). A core operation
// returns the one it would post; the desktop program posts it, the command-line tool acts on it.
enum EPostedMessage : int {
    WM_NONE = 0,  // a failed log read returns it: the core posts nothing for it
    WM_LOG_READ_DONE = 2024,
    WM_LOG_READ_CANCELLED = 2025,
    WM_DOWNLOAD_DONE = 2026,
    WM_DOWNLOAD_CANCELLED = 2027,
    WM_DOWNLOAD_FAILED = 2028,
    WM_WRITE_DONE = 2029,
    WM_WRITE_CANCELLED = 2030,
    WM_WRITE_FAILED = 2031,
    WM_REMAINING_TIME = 2032,
    WM_FAVORITES_READ = 2033,
    WM_FAVORITES_READ_FAILED = 2034,
    WM_CATALOG_DONE = 2035,
    WM_CATALOG_FAILED = 2036,
    // The desktop's own: a log read that failed after its box, so the form can give the
    // golfer the main form back instead of a Cancel that nothing reads any more.
    WM_LOG_READ_FAILED = 2037,
};

}  // namespace kiro
