/*
 * Turns the outcome of a GET into one line of text for the alert sink, once the next observer has
 * seen the same outcome.
 */
#include "service/http_context.h"

#include "service/url_parts.h"

namespace kiro {

std::string HttpFailureContext(const CHttpOutcome& outcome)
{
    // Tested before the status, so a 200 reply that breaks off later still yields a context.
    if (!outcome.error.empty()) {
        return "GET " + ShownUrl(outcome.url) + ": " + outcome.error;
    }
    if (outcome.status != 0 && outcome.status != 200) {
        return "GET " + ShownUrl(outcome.url) + ": HTTP " + std::to_string(outcome.status);
    }
    return {};
}

void CHttpContextObserver::Observe(const CHttpOutcome& outcome)
{
    if (m_pNext != nullptr) {
        m_pNext->Observe(outcome);
    }
    if (const std::string context = HttpFailureContext(outcome); !context.empty()) {
        m_alerts.NoteContext(context);
    }
}

}  // namespace kiro
