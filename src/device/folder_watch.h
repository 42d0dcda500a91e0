#pragma once

#include <cstddef>
#include <string>

#include "common/unique_fd.h"

namespace kiro {

// Tells whether entries came into or left one folder since the last look, so that a listing
// made from the folder can be kept until then. Asking costs one read of a descriptor, where
// looking at the folder's change time walks its path, and it is exact where file times are
// coarse. Where the folder cannot be watched (it does not exist yet, the system has no such
// watch, or its limit is reached) every look says "changed", so the folder is listed each time.
class CFolderWatch {
public:
    explicit CFolderWatch(std::string folder);

    // True on the first two calls (the watch is made on the second), after any entry was
    // added, removed or renamed in the folder, and whenever the folder is not being watched.
    // Not safe to call from two threads at once.
    bool Changed();

private:
    // Watches the folder if it is not watched yet; false when it cannot be.
    bool EnsureWatch();
    // Takes every queued event; true when there was at least one.
    bool DrainEvents();
    // Forgets the watch when the records say the folder itself went.
    void NoteFolderGone(const char* records, std::size_t size);

    std::string m_strFolder;
    CUniqueFd m_fd;
    int m_nWatch = -1;
    bool m_bLooked = false;
};

}  // namespace kiro
