#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace kiro::cli {

// The messages of a run, printed on standard error as they come and kept, so that a failure
// under --json can repeat them in its error object. A Ctrl-C tells its texts from the signal's
// thread, so the list is guarded; nothing is printed while the guard is held.
class CMessageLog {
public:
    CMessageLog() = default;
    ~CMessageLog() { PrintNotes(); }
    CMessageLog(const CMessageLog&) = delete;
    CMessageLog& operator=(const CMessageLog&) = delete;

    void Tell(const std::string& line);
    // A failure's context, printed under the next message told (its failure text), or at the
    // end when none follows.
    void Note(const std::string& line);
    std::vector<std::string> Shown() const
    {
        const std::lock_guard lock(m_mutex);
        return m_arrShown;
    }

private:
    void PrintNotes();

    mutable std::mutex m_mutex;
    std::vector<std::string> m_arrShown;
    std::vector<std::string> m_arrNotes;
};

}  // namespace kiro::cli
