#pragma once

#include "cli/message_log.h"
#include "common/alert_sink.h"

namespace kiro::cli {

// The operations' fixed texts go to standard error as they are shown, one per line; with
// verbose, so does the context of each failure, under its text.
class CConsoleAlertSink : public IAlertSink {
public:
    CConsoleAlertSink(CMessageLog& log, bool verbose) : m_log(log), m_bVerbose(verbose) {}
    void ShowAlert(const WideText& text) override;
    void NoteContext(const std::string& context) override;

private:
    CMessageLog& m_log;
    bool m_bVerbose;
};

}  // namespace kiro::cli
