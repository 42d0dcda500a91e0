#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiro::test {

// Sets (or, with nullopt, removes) one environment variable and restores it afterwards.
class CScopedEnv {
public:
    CScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        Apply(value);
    }
    ~CScopedEnv() { Apply(m_old); }

    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

// Loopback requests go straight to the test server whatever proxy the machine names.
class CDirectLoopback {
public:
    CDirectLoopback() = default;

private:
    CScopedEnv m_noProxy{"no_proxy", "127.0.0.1"};
    CScopedEnv m_noProxyUpper{"NO_PROXY", "127.0.0.1"};
};

using ProxyVariables = std::map<std::string, std::string>;

// Every proxy variable libcurl may read: those named set, the others unset.
class CScopedProxyVariables {
public:
    explicit CScopedProxyVariables(const ProxyVariables& variables)
    {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                 "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            const auto found = variables.find(name);
            m_set.push_back(std::make_unique<CScopedEnv>(
                name, found == variables.end() ? std::nullopt
                                               : std::optional<std::string>(found->second)));
        }
    }

private:
    std::vector<std::unique_ptr<CScopedEnv>> m_set;
};

}  // namespace kiro::test
