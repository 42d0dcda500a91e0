#pragma once

#include "common/alert_sink.h"

namespace kiro::cli {

// The operations' fixed texts go to standard error as they are shown, one per line.
class CConsoleAlertSink : public IAlertSink {
public:
    void ShowAlert(const WideText& text) override;
};

}  // namespace kiro::cli
