/*
 * Prints messages at once and holds notes back until the next message or the log's end.
 */
#include "cli/message_log.h"

#include <utility>

#include "cli/terminal.h"

namespace kiro::cli {

void CMessageLog::Tell(const std::string& line)
{
    PrintErr(line);
    {
        const std::lock_guard lock(m_mutex);
        m_arrShown.push_back(line);
    }
    PrintNotes();
}

void CMessageLog::Note(const std::string& line)
{
    const std::lock_guard lock(m_mutex);
    m_arrNotes.push_back(line);
}

void CMessageLog::PrintNotes()
{
    std::vector<std::string> notes;
    {
        const std::lock_guard lock(m_mutex);
        // Swapping the list out under the lock gives each note to one caller, so two threads
        // cannot print it twice.
        notes = std::exchange(m_arrNotes, {});
    }
    for (const std::string& note : notes) {
        PrintErr(note);
    }
}

}  // namespace kiro::cli
