#include "cli/service_cause.h"

#include "cli/cli_texts.h"

namespace kiro::cli {

namespace {

bool IsHtml(const std::string& contentType)
{
    return contentType.find("text/html") != std::string::npos;
}

}  // namespace

std::string HostOfUrl(const std::string& url)
{
    std::size_t start = 0;
    for (const char* scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) == 0) {
            start = std::string(scheme).size();
        }
    }
    if (start == 0) {
        return {};
    }
    std::string host = url.substr(start, url.find_first_of("/?#", start) - start);
    // A user name and password before the host are no business of a message.
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) {
        host.erase(0, at + 1);
    }
    return host;
}

std::string CServiceCause::Describe(int language, bool evenWhenAnswered) const
{
    if (!m_last) {
        return {};
    }
    const CHttpOutcome& outcome = *m_last;
    std::string reason;
    if (!outcome.error.empty()) {
        reason = outcome.error;
    } else if (IsHtml(outcome.contentType)) {
        reason = FillText(CliText(CLI_HTML_PAGE, language), {std::to_string(outcome.status)});
    } else if (outcome.status != 200 || evenWhenAnswered) {
        reason = FillText(CliText(CLI_NOT_THE_SERVICE, language), {std::to_string(outcome.status)});
    } else {
        return {};
    }
    return FillText(CliText(CLI_SERVICE_CAUSE, language), {HostOfUrl(outcome.url), reason});
}

}  // namespace kiro::cli
