#include "cli/console_alert_sink.h"

#include "cli/terminal.h"

namespace kiro::cli {

void CConsoleAlertSink::ShowAlert(const WideText& text)
{
    PrintErr(text);
}

}  // namespace kiro::cli
