/*
 * Turns the last recorded HTTP outcome into one sentence that gives the host and the reason, in
 * the caller's language. A transport error outranks an HTML page, and that outranks the bare
 * status.
 */
#include "cli/service_cause.h"

#include "cli/cli_texts.h"
#include "common/ascii_lower.h"
#include "service/url_parts.h"

namespace kiro::cli {

namespace {

bool IsHtml(const std::string& contentType)
{
    return contentType.find("text/html") != std::string::npos;
}

}  // namespace

std::string HostOfUrl(const std::string& url)
{
    const CUrlParts parts = SplitUrl(url);
    const std::string scheme = AsciiLower(parts.scheme);
    if (scheme != "http" && scheme != "https") {
        return {};
    }
    // A user name and password before the host are no business of a message.
    return parts.authority;
}

std::string CServiceCause::Describe(int language, bool evenWhenAnswered) const
{
    // With no outcome recorded there is no cause to tell, and the caller gets an empty string.
    if (!m_last) {
        return {};
    }
    const CHttpOutcome& outcome = *m_last;
    std::string reason;
    if (!outcome.error.empty()) {
        reason = outcome.error;
    } else if (IsHtml(outcome.contentType)) {
        // Checked before the status, so a page answered with 200 still counts as a cause.
        reason = FillText(CliText(CLI_HTML_PAGE, language), {std::to_string(outcome.status)});
    } else if (outcome.status != 200 || evenWhenAnswered) {
        reason = FillText(CliText(CLI_NOT_THE_SERVICE, language), {std::to_string(outcome.status)});
    } else {
        return {};
    }
    return FillText(CliText(CLI_SERVICE_CAUSE, language), {HostOfUrl(outcome.url), reason});
}

}  // namespace kiro::cli
