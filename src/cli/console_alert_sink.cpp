/*
 * Turns an operation's alerts into told lines and its failure contexts into notes, through one
 * shared message log.
 */
#include "cli/console_alert_sink.h"

#include "cli/plain_text.h"

namespace kiro::cli {

void CConsoleAlertSink::ShowAlert(const WideText& text)
{
    m_log.Tell(WideToUtf8(text));
}

void CConsoleAlertSink::NoteContext(const std::string& context)
{
    if (m_bVerbose) {
        m_log.Note("kiro: " + PlainText(context));
    }
}

}  // namespace kiro::cli
