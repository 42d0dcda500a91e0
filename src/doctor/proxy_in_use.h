#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kiro {

using EnvironmentVariables = std::vector<std::pair<std::string, std::string>>;

// The proxy that libcurl takes for url, as it decides from this process's environment, and the
// variable it came from among variables (this environment's proxy variables). No rule of
// libcurl's is repeated here: the proxy is the variable whose proxy is where libcurl would
// connect first.
struct CProxyChoice {
    std::string proxy;     // empty: a direct connection
    std::string variable;  // the variable that decided (no_proxy when it let the host off),
                           // empty when none did
};
CProxyChoice ProxyFor(const std::string& url, const EnvironmentVariables& variables);

// The proxy variables of this process's environment.
EnvironmentVariables ProxyEnvironment();

}  // namespace kiro
