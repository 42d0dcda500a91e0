#include "doctor/proxy_in_use.h"

#include <algorithm>
#include <cstdlib>

#include "common/ascii_lower.h"
#include "service/url_parts.h"

namespace kiro {

namespace {

constexpr const char* PROXY_VARIABLES[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                           "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// libcurl reads a variable set to nothing as one not set at all, and goes on to the next.
const std::string* Find(const EnvironmentVariables& variables, const std::string& name)
{
    for (const auto& [key, value] : variables) {
        if (key == name && !value.empty()) {
            return &value;
        }
    }
    return nullptr;
}

// "scheme://user@host:port/path" -> scheme and host, in lower case.
std::pair<std::string, std::string> SchemeAndHost(const std::string& url)
{
    const CUrlParts parts = SplitUrl(url);
    if (parts.scheme.empty()) {
        return {"http", ""};
    }
    std::string host = parts.authority;
    if (!host.empty() && host.front() == '[') {
        host = host.substr(1, host.find(']') - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return {AsciiLower(parts.scheme), AsciiLower(host)};
}

// no_proxy: "*", or host names and domains separated by commas, each matching the host itself
// and every name below it.
bool Bypassed(const std::string& host, const std::string& noProxy)
{
    std::size_t start = 0;
    while (start <= noProxy.size()) {
        const std::size_t end = std::min(noProxy.find(',', start), noProxy.size());
        std::string entry = noProxy.substr(start, end - start);
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        if (!entry.empty() && entry.front() == '.') {
            entry.erase(0, 1);
        }
        entry = AsciiLower(entry);
        if (entry == "*") {
            return true;
        }
        if (!entry.empty() &&
            (host == entry || (host.size() > entry.size() && host.ends_with(entry) &&
                               host[host.size() - entry.size() - 1] == '.'))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

CProxyChoice ProxyFor(const std::string& url, const EnvironmentVariables& variables)
{
    const auto [scheme, host] = SchemeAndHost(url);
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const std::string* value = Find(variables, name)) {
            if (Bypassed(host, *value)) {
                return {"", name};
            }
            break;
        }
    }
    std::vector<std::string> names;
    if (scheme == "https") {
        names = {"https_proxy", "HTTPS_PROXY"};
    } else {
        names = {scheme + "_proxy"};
    }
    names.insert(names.end(), {"all_proxy", "ALL_PROXY"});
    for (const std::string& name : names) {
        if (const std::string* value = Find(variables, name)) {
            return {*value, name};
        }
    }
    return {};
}

EnvironmentVariables ProxyEnvironment()
{
    EnvironmentVariables variables;
    for (const char* name : PROXY_VARIABLES) {
        if (const char* value = std::getenv(name)) {
            variables.emplace_back(name, value);
        }
    }
    return variables;
}

}  // namespace kiro
