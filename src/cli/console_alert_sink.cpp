#include "cli/console_alert_sink.h"

namespace kiro::cli {

void CConsoleAlertSink::ShowAlert(const WideText& text)
{
    m_log.Tell(WideToUtf8(text));
}

}  // namespace kiro::cli
