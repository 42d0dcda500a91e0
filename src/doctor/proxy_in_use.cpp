#include "doctor/proxy_in_use.h"

#include <cstdlib>

#include "service/first_hop.h"

namespace kiro {

namespace {

// The variables a proxy may come from, those of one scheme before all_proxy; the order only
// tells apart variables that name the same proxy.
constexpr const char* PROXY_VARIABLES[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                           "ALL_PROXY"};
constexpr const char* NO_PROXY_VARIABLES[] = {"no_proxy", "NO_PROXY"};

// A variable set to nothing names nothing.
const std::string* Find(const EnvironmentVariables& variables, const std::string& name)
{
    for (const auto& [key, value] : variables) {
        if (key == name && !value.empty()) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace

CProxyChoice ProxyFor(const std::string& url, const EnvironmentVariables& variables)
{
    const std::string hop = FirstHop(url);
    if (hop.empty()) {
        return {};
    }
    // Empty where the update host's name is known to the proxy alone, which is no reason to
    // miss the proxy.
    const std::string direct = FirstHopThrough(url, "");
    if (hop != direct) {
        for (const char* name : PROXY_VARIABLES) {
            const std::string* value = Find(variables, name);
            if (value != nullptr && FirstHopThrough(url, *value) == hop) {
                return {*value, name};
            }
        }
        return {};
    }
    // Straight to the host: because no_proxy let it off, or because no proxy is set for it.
    if (FirstHopPastNoProxy(url) != direct) {
        for (const char* name : NO_PROXY_VARIABLES) {
            if (Find(variables, name) != nullptr) {
                return {"", name};
            }
        }
    }
    return {};
}

EnvironmentVariables ProxyEnvironment()
{
    EnvironmentVariables variables;
    const auto add = [&variables](const char* name) {
        if (const char* value = std::getenv(name)) {
            variables.emplace_back(name, value);
        }
    };
    for (const char* name : PROXY_VARIABLES) {
        add(name);
    }
    for (const char* name : NO_PROXY_VARIABLES) {
        add(name);
    }
    return variables;
}

}  // namespace kiro
