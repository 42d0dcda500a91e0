#include "cli/console_alert_sink.h"

#include "cli/plain_text.h"
#include "cli/terminal.h"

namespace kiro::cli {

void CConsoleAlertSink::ShowAlert(const WideText& text)
{
    m_log.Tell(WideToUtf8(text));
}

void CConsoleAlertSink::NoteContext(const std::string& context)
{
    if (m_bVerbose) {
        PrintErr("kiro: " + PlainText(context));
    }
}

}  // namespace kiro::cli
