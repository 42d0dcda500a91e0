#include "device/folder_watch.h"

#include <utility>

#if __has_include(<sys/inotify.h>)
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#define KIRO_HAS_INOTIFY 1
#endif

namespace kiro {

CFolderWatch::CFolderWatch(std::string folder) : m_strFolder(std::move(folder)) {}

#ifdef KIRO_HAS_INOTIFY

namespace {

constexpr std::uint32_t ENTRY_EVENTS = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
// The folder itself going: what is at its path afterwards must be watched anew.
constexpr std::uint32_t FOLDER_GONE = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

}  // namespace

bool CFolderWatch::EnsureWatch()
{
    if (m_nWatch >= 0) {
        return true;
    }
    if (!m_fd.IsValid()) {
        m_fd = CUniqueFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!m_fd.IsValid()) {
            return false;
        }
    }
    m_nWatch = inotify_add_watch(m_fd.Get(), m_strFolder.c_str(),
                                 ENTRY_EVENTS | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
    return m_nWatch >= 0;
}

void CFolderWatch::NoteFolderGone(const char* records, std::size_t size)
{
    for (std::size_t at = 0; at < size;) {
        inotify_event event{};
        std::memcpy(&event, records + at, sizeof event);
        if ((event.mask & FOLDER_GONE) != 0 && event.wd == m_nWatch) {
            // A folder moved away keeps its watch: it is let go, the path watched anew.
            if ((event.mask & IN_IGNORED) == 0) {
                inotify_rm_watch(m_fd.Get(), m_nWatch);
            }
            m_nWatch = -1;
        }
        at += sizeof(inotify_event) + event.len;
    }
}

bool CFolderWatch::DrainEvents()
{
    // Aligned as the kernel's records are, and large enough for many at a time.
    alignas(inotify_event) std::array<char, 4096> buffer{};
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(m_fd.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // EAGAIN: nothing more is queued. Any other failure: list, to be safe.
            return any || (got < 0 && errno != EAGAIN);
        }
        any = true;
        NoteFolderGone(buffer.data(), static_cast<std::size_t>(got));
    }
}

bool CFolderWatch::Changed()
{
    if (m_nWatch < 0) {
        // Nothing was watched before this look, so whatever is there now is news. A program
        // that looks once (a command) makes no watch: closing one can hold its exit for
        // milliseconds while the kernel lets go of it.
        if (m_bLooked) {
            EnsureWatch();
        }
        m_bLooked = true;
        return true;
    }
    const bool changed = DrainEvents();
    if (m_nWatch < 0) {
        EnsureWatch();
    }
    return changed;
}

#else

bool CFolderWatch::Changed()
{
    return true;
}

#endif

}  // namespace kiro
