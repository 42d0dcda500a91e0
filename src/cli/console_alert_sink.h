#pragma once

#include "cli/message_log.h"
#include "common/alert_sink.h"

namespace kiro::cli {

// The operations' fixed texts go to standard error as they are shown, one per line.
class CConsoleAlertSink : public IAlertSink {
public:
    explicit CConsoleAlertSink(CMessageLog& log) : m_log(log) {}
    void ShowAlert(const WideText& text) override;

private:
    CMessageLog& m_log;
};

}  // namespace kiro::cli
