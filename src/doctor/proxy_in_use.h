#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kiro {

using EnvironmentVariables = std::vector<std::pair<std::string, std::string>>;

// The proxy that libcurl takes for url from these variables: http_proxy for http (lower case
// only), https_proxy or HTTPS_PROXY for https, else all_proxy or ALL_PROXY, unless no_proxy or
// NO_PROXY names the host. A variable set to nothing counts as not set.
struct CProxyChoice {
    std::string proxy;     // empty: a direct connection
    std::string variable;  // the variable that decided, empty when none did
};
CProxyChoice ProxyFor(const std::string& url, const EnvironmentVariables& variables);

// The proxy variables of this process's environment.
EnvironmentVariables ProxyEnvironment();

}  // namespace kiro
