#include "doctor/proxy_in_use.h"

#include <algorithm>
#include <cstdlib>

#include "doctor/ascii_lower.h"

namespace kiro {

namespace {

constexpr const char* PROXY_VARIABLES[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                           "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

const std::string* Find(const EnvironmentVariables& variables, const std::string& name)
{
    for (const auto& [key, value] : variables) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

// "scheme://user@host:port/path" -> scheme and host.
std::pair<std::string, std::string> SchemeAndHost(const std::string& url)
{
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return {"http", ""};
    }
    std::string rest = url.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string::npos) {
        rest = rest.substr(at + 1);
    }
    if (!rest.empty() && rest.front() == '[') {
        rest = rest.substr(1, rest.find(']') - 1);
    } else {
        rest = rest.substr(0, rest.find(':'));
    }
    return {AsciiLower(url.substr(0, schemeEnd)), AsciiLower(rest)};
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

std::string ShownProxy(const std::string& proxy)
{
    const std::size_t schemeEnd = proxy.find("://");
    const std::size_t hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const std::size_t at = proxy.find('@', hostStart);
    const std::size_t slash = proxy.find('/', hostStart);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) {
        return proxy;
    }
    return proxy.substr(0, hostStart) + "***" + proxy.substr(at);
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
