// Which proxy the doctor names is libcurl's own choice from the environment: every case sets
// the process's variables and asks through libcurl; the update host is a loopback address,
// and nothing is connected to.
#include "doctor/proxy_in_use.h"

#include <gtest/gtest.h>

#include <map>

#include "support/scoped_env.h"

namespace kiro {
namespace {

using Variables = std::map<std::string, std::string>;
using CProxyVariables = test::CScopedProxyVariables;

TEST(ProxyInUse, NamesTheProxyAndTheVariableThatLibcurlTakes)
{
    const std::string http = "http://127.0.0.2:8080/kiro/index2.php";
    const std::string https = "https://127.0.0.2:8443/kiro/index2.php";
    const std::string proxy = "http://127.0.0.1:3128";
    const std::string other = "http://127.0.0.1:8081";
    struct Case {
        std::string url;
        Variables variables;
        std::string proxy;
        std::string variable;
    };
    const std::vector<Case> cases = {
        {https, {}, "", ""},
        {https, {{"https_proxy", proxy}}, proxy, "https_proxy"},
        {https, {{"HTTPS_PROXY", other}}, other, "HTTPS_PROXY"},
        {https, {{"http_proxy", proxy}}, "", ""},
        {http, {{"http_proxy", proxy}}, proxy, "http_proxy"},
        // libcurl passes over an upper-case HTTP_PROXY, which a CGI client could set.
        {http, {{"HTTP_PROXY", proxy}}, "", ""},
        {http, {{"all_proxy", "socks5://127.0.0.1:1080"}}, "socks5://127.0.0.1:1080", "all_proxy"},
        {http, {{"ALL_PROXY", "127.0.0.1:5"}}, "127.0.0.1:5", "ALL_PROXY"},
        {http, {{"http_proxy", proxy}, {"all_proxy", other}}, proxy, "http_proxy"},
        {https, {{"http_proxy", proxy}, {"all_proxy", other}}, other, "all_proxy"},
        // A range, a host, a star: libcurl lets the host off, and no_proxy is what said so.
        {http, {{"http_proxy", proxy}, {"no_proxy", "127.0.0.0/8"}}, "", "no_proxy"},
        {http, {{"all_proxy", proxy}, {"no_proxy", "127.0.0.0/8"}}, "", "no_proxy"},
        {https, {{"https_proxy", proxy}, {"NO_PROXY", "127.0.0.2"}}, "", "NO_PROXY"},
        {http, {{"http_proxy", proxy}, {"no_proxy", "*"}}, "", "no_proxy"},
        {http, {{"http_proxy", proxy}, {"no_proxy", "127.0.0.3, 10.0.0.0/8"}}, proxy, "http_proxy"},
        {"http://[::1]:8080/x", {{"http_proxy", proxy}, {"no_proxy", "::1"}}, "", "no_proxy"},
        // A no_proxy beside a proxy for another scheme let nothing off.
        {http, {{"https_proxy", proxy}, {"no_proxy", "127.0.0.0/8"}}, "", ""},
        // A variable set to nothing is passed over, as if it were not set.
        {http,
         {{"http_proxy", ""}, {"all_proxy", ""}, {"ALL_PROXY", "http://127.0.0.1:7"}},
         "http://127.0.0.1:7",
         "ALL_PROXY"},
        {http,
         {{"http_proxy", proxy}, {"no_proxy", ""}, {"NO_PROXY", "127.0.0.2"}},
         "",
         "NO_PROXY"},
        {http, {{"http_proxy", ""}}, "", ""},
        // The password stays in the value; the front ends mask it when they show it.
        {http,
         {{"http_proxy", "http://user:secret@127.0.0.1:3128"}},
         "http://user:secret@127.0.0.1:3128",
         "http_proxy"},
    };
    for (const Case& c : cases) {
        const CProxyVariables set(c.variables);
        const CProxyChoice choice = ProxyFor(c.url, ProxyEnvironment());
        std::string named;
        for (const auto& [name, value] : c.variables) {
            named += " " + name + "=" + value;
        }
        EXPECT_EQ(choice.proxy, c.proxy) << c.url << named;
        EXPECT_EQ(choice.variable, c.variable) << c.url << named;
    }
}

}  // namespace
}  // namespace kiro
