#include "cli/message_log.h"

#include "cli/terminal.h"

namespace kiro::cli {

void CMessageLog::Tell(const std::string& line)
{
    PrintErr(line);
    m_shown.push_back(line);
    PrintNotes();
}

void CMessageLog::PrintNotes()
{
    for (const std::string& note : m_notes) {
        PrintErr(note);
    }
    m_notes.clear();
}

}  // namespace kiro::cli
