#include "doctor/proxy_in_use.h"

#include <gtest/gtest.h>

namespace kiro {
namespace {

TEST(ProxyInUse, TakesTheVariableThatLibcurlTakes)
{
    struct Case {
        const char* url;
        EnvironmentVariables variables;
        std::string proxy;
        std::string variable;
    };
    const std::vector<Case> cases = {
        {"https://update.example", {}, "", ""},
        {"https://update.example",
         {{"https_proxy", "http://p:3128"}},
         "http://p:3128",
         "https_proxy"},
        {"https://update.example",
         {{"HTTPS_PROXY", "http://q:8080"}},
         "http://q:8080",
         "HTTPS_PROXY"},
        {"https://update.example", {{"http_proxy", "http://p:3128"}}, "", ""},
        {"http://update.example:8080",
         {{"http_proxy", "http://p:3128"}},
         "http://p:3128",
         "http_proxy"},
        // libcurl ignores an upper-case HTTP_PROXY, which a CGI client could set.
        {"http://update.example", {{"HTTP_PROXY", "http://evil:1"}}, "", ""},
        {"http://update.example",
         {{"all_proxy", "socks5://s:1080"}},
         "socks5://s:1080",
         "all_proxy"},
        {"https://update.example",
         {{"https_proxy", "http://p:3128"}, {"no_proxy", "other.example, .example"}},
         "",
         "no_proxy"},
        {"https://UPDATE.example",
         {{"https_proxy", "http://p:3128"}, {"NO_PROXY", "update.example"}},
         "",
         "NO_PROXY"},
        {"https://update.example",
         {{"https_proxy", "http://p:3128"}, {"no_proxy", "*"}},
         "",
         "no_proxy"},
        // A name that merely ends the same way is another host.
        {"https://myupdate.example",
         {{"https_proxy", "http://p:3128"}, {"no_proxy", "update.example"}},
         "http://p:3128",
         "https_proxy"},
        {"http://[::1]:8080/x",
         {{"http_proxy", "http://p:3128"}, {"no_proxy", "::1"}},
         "",
         "no_proxy"},
        // A variable set to nothing is passed over, as if it were not set.
        {"http://update.example",
         {{"http_proxy", ""}, {"all_proxy", ""}, {"ALL_PROXY", "http://a:1"}},
         "http://a:1",
         "ALL_PROXY"},
        {"https://update.example",
         {{"https_proxy", "http://p:3128"}, {"no_proxy", ""}, {"NO_PROXY", "update.example"}},
         "",
         "NO_PROXY"},
        {"http://update.example", {{"http_proxy", ""}}, "", ""},
    };
    for (const Case& c : cases) {
        const CProxyChoice choice = ProxyFor(c.url, c.variables);
        EXPECT_EQ(choice.proxy, c.proxy) << c.url;
        EXPECT_EQ(choice.variable, c.variable) << c.url;
    }
}

}  // namespace
}  // namespace kiro
