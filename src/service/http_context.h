#pragma once

#include <string>

#include "common/alert_sink.h"
#include "service/http_exchange.h"

namespace kiro {

// "GET URL: libcurl's words" for an exchange that broke off, "GET URL: HTTP 500" for one
// answered with an error status; empty for one that went well. A password in the URL is
// masked.
std::string HttpFailureContext(const CHttpOutcome& outcome);

// Passes every outcome on to `next` (when given) and notes the context of a failed exchange
// with the alert sink, so that the URL asked and the library's error stand beside the fixed
// "Error: ..." text.
class CHttpContextObserver final : public IHttpObserver {
public:
    CHttpContextObserver(IAlertSink& alerts, IHttpObserver* next) : m_alerts(alerts), m_pNext(next)
    {
    }

    void Observe(const CHttpOutcome& outcome) override;

private:
    IAlertSink& m_alerts;
    IHttpObserver* m_pNext;
};

}  // namespace kiro
