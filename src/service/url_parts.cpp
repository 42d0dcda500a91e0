#include "service/url_parts.h"

#include <algorithm>

namespace kiro {

CUrlParts SplitUrl(const std::string& url)
{
    CUrlParts parts;
    std::size_t start = 0;
    if (const std::size_t schemeEnd = url.find("://"); schemeEnd != std::string::npos) {
        parts.scheme = url.substr(0, schemeEnd);
        start = schemeEnd + 3;
    }
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    parts.authority = url.substr(start, end - start);
    parts.rest = url.substr(end);
    // The last '@' ends the user part: a password may hold one, a host never does.
    if (const std::size_t at = parts.authority.rfind('@'); at != std::string::npos) {
        parts.userInfo = parts.authority.substr(0, at);
        parts.authority.erase(0, at + 1);
    }
    return parts;
}

std::string ShownUrl(const std::string& url)
{
    const CUrlParts parts = SplitUrl(url);
    if (parts.userInfo.empty()) {
        return url;
    }
    const std::size_t schemeEnd = url.find("://");
    const std::size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    return url.substr(0, hostStart) + "***@" + parts.authority + parts.rest;
}

}  // namespace kiro
