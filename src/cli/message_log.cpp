#include "cli/message_log.h"

#include "cli/terminal.h"

namespace kiro::cli {

void CMessageLog::Tell(const std::string& line)
{
    PrintErr(line);
    m_arrShown.push_back(line);
}

}  // namespace kiro::cli
