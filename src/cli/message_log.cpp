#include "cli/message_log.h"

#include "cli/terminal.h"

namespace kiro::cli {

void CMessageLog::Tell(const std::string& line)
{
    PrintErr(line);
    m_arrShown.push_back(line);
    PrintNotes();
}

void CMessageLog::PrintNotes()
{
    for (const std::string& note : m_arrNotes) {
        PrintErr(note);
    }
    m_arrNotes.clear();
}

}  // namespace kiro::cli
