#include "cli/service_cause.h"

#include <cerrno>

#include "cli/cli_texts.h"
#include "common/ascii_lower.h"
#include "doctor/proxy_in_use.h"
#include "service/url_parts.h"

namespace kiro::cli {

namespace {

bool IsHtml(const std::string& contentType)
{
    return contentType.find("text/html") != std::string::npos;
}

// A connection that could not be made went to the proxy, when one stands in between: naming
// the update host there would send the user looking at the wrong machine.
std::string ProxyCause(const CHttpOutcome& outcome, int language)
{
    if (!outcome.connectFailed) {
        return {};
    }
    const CProxyChoice choice = ProxyFor(outcome.url, ProxyEnvironment());
    if (choice.proxy.empty()) {
        return {};
    }
    const std::string reason = outcome.connectErrno == ECONNREFUSED
                                   ? std::string(CliText(CLI_CONNECTION_REFUSED, language))
                                   : outcome.error;
    return FillText(CliText(CLI_PROXY_CAUSE, language),
                    {ShownUrl(choice.proxy), choice.variable, reason});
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
    if (!m_last) {
        return {};
    }
    const CHttpOutcome& outcome = *m_last;
    if (std::string proxy = ProxyCause(outcome, language); !proxy.empty()) {
        return proxy;
    }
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
