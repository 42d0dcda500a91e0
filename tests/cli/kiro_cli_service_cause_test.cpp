// What the tool says when the service cannot be asked, and what works without it.
#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

// No proxy may stand between the tool and the host a case names.
ChildOptions Direct(const std::string& url)
{
    ChildOptions options;
    options.env["KIRO_UPDATE_URL"] = url;
    for (const char* proxy :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        options.env[proxy] = "";
    }
    return options;
}

// A host name, looked up where no resolver answers: in a network namespace of the child's own,
// so that the lookup fails on this machine and no query leaves it.
ChildOptions Unresolvable(const std::string& url)
{
    ChildOptions options = Direct(url);
    options.isolatedNetwork = true;
    return options;
}

#define SKIP_WITHOUT_OWN_NETWORK()                                                  \
    if (!test::CanIsolateNetwork()) {                                               \
        GTEST_SKIP() << "no network namespace here: a host name would be resolved"; \
    }

// The line under text 16, or empty.
std::string CauseLine(const std::string& err)
{
    const std::size_t text = err.find("Server connection error\n");
    if (text == std::string::npos) {
        return {};
    }
    const std::size_t start = text + std::string("Server connection error\n").size();
    return err.substr(start, err.find('\n', start) - start);
}

// `kiro check` failed on the service, naming the host and, after it, the reason.
void ExpectCause(const ChildResult& result, const std::string& host, const std::string& reason)
{
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string cause = CauseLine(result.err);
    EXPECT_EQ(cause.rfind("update host " + host + ": ", 0), 0u) << result.err;
    EXPECT_TRUE(Contains(cause, reason)) << cause;
    EXPECT_FALSE(Contains(result.err, "secret")) << result.err;
}

class KiroCliServiceDown : public KiroCli {
protected:
    // A port that refuses: the fixture's service, stopped.
    std::string RefusingUrl()
    {
        const std::string url = m_service.BaseUrl();
        m_service.Stop();
        return url;
    }
};

TEST_F(KiroCliServiceDown, ARefusedConnectionIsNamedUnderServerConnectionError)
{
    const std::string port = std::to_string(m_service.Port());
    ExpectCause(Kiro({"check"}, Direct(RefusingUrl())), "127.0.0.1:" + port, "onnect");
}

TEST_F(KiroCli, AnUnknownHostIsNamedUnderServerConnectionError)
{
    SKIP_WITHOUT_OWN_NETWORK();
    struct Case {
        std::string url;
        std::string host;
    };
    for (const Case& c : std::vector<Case>{
             {"http://nosuch.invalid", "nosuch.invalid"},
             {"https://user:secret@nosuch.invalid:8443/", "nosuch.invalid:8443"},
         }) {
        ExpectCause(Kiro({"check"}, Unresolvable(c.url)), c.host, "resolve");  // libcurl's word
    }
    EXPECT_TRUE(m_service.RequestLog().empty());
}

// A proxy that refuses stands between the tool and a service that would answer: the line
// must name the proxy and the variable it came from, never the update host.
TEST_F(KiroCliServiceDown, ARefusedProxyIsNamedAsTheProxy)
{
    emu::ServiceEmulator working(SmallPackages());
    ASSERT_TRUE(working.Start(0));
    const std::string refusing = RefusingUrl();
    const std::string port = refusing.substr(refusing.rfind(':') + 1);
    struct Case {
        std::string variable;
        std::string value;
        std::string noProxy;
        std::string url;  // of the update host
        std::string line;
    };
    const std::vector<Case> cases = {
        {"http_proxy", refusing, "", working.BaseUrl(),
         "proxy " + refusing + " (from http_proxy): connection refused"},
        {"http_proxy", "http://user:secret@127.0.0.1:" + port, "", working.BaseUrl(),
         "proxy http://***@127.0.0.1:" + port + " (from http_proxy): connection refused"},
        {"ALL_PROXY", "127.0.0.1:" + port, "", working.BaseUrl(),
         "proxy 127.0.0.1:" + port + " (from ALL_PROXY): connection refused"},
        // Passed by: the refusing host is the update host itself.
        {"http_proxy", working.BaseUrl(), "127.0.0.1", refusing,
         "update host 127.0.0.1:" + port + ": "},
    };
    for (const Case& c : cases) {
        ChildOptions options = Direct(c.url);
        options.env[c.variable] = c.value;
        options.env["no_proxy"] = c.noProxy;
        options.env["NO_PROXY"] = c.noProxy;
        const ChildResult result = Kiro({"check"}, options);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        EXPECT_EQ(CauseLine(result.err).rfind(c.line, 0), 0u)
            << c.variable << "=" << c.value << "\n"
            << result.err;
        EXPECT_FALSE(Contains(result.err, "secret")) << result.err;
    }
    EXPECT_TRUE(working.RequestLog().empty());
}

TEST_F(KiroCli, AnHtmlPageOrAStrangeReplyIsNamedWithItsStatus)
{
    m_service.SetFault(emu::FaultMode::HtmlErrorPage);
    const ChildResult html = Kiro({"areas"});
    EXPECT_EQ(html.exitCode, 1);
    EXPECT_EQ(CauseLine(html.err), "update host 127.0.0.1:" + std::to_string(m_service.Port()) +
                                       ": HTTP status 500, an HTML page instead of the "
                                       "service's reply")
        << html.err;

    m_service.SetFault(emu::FaultMode::WrongMagic);
    EXPECT_TRUE(Contains(CauseLine(Kiro({"check"}).err),
                         ": HTTP status 200, a reply that is not the service's"));

    // In the chosen language, with the host and libcurl's reason as they are.
    m_service.SetFault(emu::FaultMode::HtmlErrorPage);
    const ChildResult ja = Kiro({"--lang", "ja", "check"});
    EXPECT_TRUE(Contains(ja.err, "サーバー接続エラー\n更新サーバー 127.0.0.1:")) << ja.err;
    EXPECT_TRUE(Contains(ja.err, "HTTP ステータス 500")) << ja.err;
}

TEST_F(KiroCli, TheUpdateUrlSettingIsCheckedBeforeAnyRequest)
{
    // Isolated where it can be, so that a fault here cannot send a lookup off the machine.
    const auto refused = [](const std::string& url) {
        ChildOptions options = Direct(url);
        options.isolatedNetwork = test::CanIsolateNetwork();
        return options;
    };
    for (const std::string& bad : std::vector<std::string>{"ftp://example.org", "FTP://example.org",
                                                           "update.parvela.example", "https://",
                                                           "HTTP://", "file:///etc/passwd"}) {
        const ChildResult result = Kiro({"check"}, refused(bad));
        EXPECT_EQ(result.exitCode, 2) << bad << ": " << result.err;
        EXPECT_TRUE(Contains(result.err, "KIRO_UPDATE_URL")) << result.err;
        EXPECT_TRUE(Contains(result.err, bad)) << result.err;
    }
    const ChildResult masked = Kiro({"check"}, refused("ftp://alice:s3cret@example.org"));
    EXPECT_EQ(masked.exitCode, 2) << masked.err;
    EXPECT_TRUE(Contains(masked.err, "ftp://***@example.org")) << masked.err;
    EXPECT_FALSE(Contains(masked.err, "s3cret")) << masked.err;
    EXPECT_TRUE(m_service.RequestLog().empty());
}

TEST_F(KiroCli, AnEmptyUpdateUrlMeansTheDefaultHost)
{
    SKIP_WITHOUT_OWN_NETWORK();
    const ChildResult empty = Kiro({"check"}, Unresolvable(""));
    EXPECT_EQ(empty.exitCode, 1) << empty.err;
    EXPECT_EQ(CauseLine(empty.err).rfind("update host update.parvela.example: ", 0), 0u)
        << empty.err;
    EXPECT_TRUE(m_service.RequestLog().empty());
}

TEST_F(KiroCli, TheUpdateUrlMayEndInSlashesAndNameItsSchemeInAnyCase)
{
    const std::string hostPort = m_service.BaseUrl().substr(std::string("http://").size());
    for (const std::string& url : std::vector<std::string>{
             "http://" + hostPort, "http://" + hostPort + "/", "http://" + hostPort + "//",
             "HTTP://" + hostPort, "Http://" + hostPort + "/"}) {
        m_service.ClearRequestLog();
        const ChildResult result = Kiro({"check"}, Direct(url));
        EXPECT_EQ(result.exitCode, 0) << url << ": " << result.err;
        EXPECT_EQ(m_service.RequestLog(), std::vector<std::string>{"/kiro/index2.php?md=1"}) << url;
    }
}

TEST_F(KiroCliServiceDown, FailuresUnderJsonPrintOneErrorObject)
{
    const std::string port = std::to_string(m_service.Port());
    const ChildResult result = Kiro({"--json", "areas"}, Direct(RefusingUrl()));
    EXPECT_EQ(result.exitCode, 1);
    const nlohmann::json failed = Json(result);
    ASSERT_TRUE(failed.contains("error")) << result.out;
    EXPECT_EQ(failed["error"]["exit"], 1);
    const nlohmann::json& messages = failed["error"]["messages"];
    ASSERT_EQ(messages.size(), 2u) << failed.dump();
    EXPECT_EQ(messages[0], "Server connection error");
    EXPECT_TRUE(Contains(messages[1], "127.0.0.1:" + port)) << failed.dump();

    DetachAll();
    for (const Args& args : std::vector<Args>{{"--json", "info"}, {"devices", "--json"}}) {
        const ChildResult none = Kiro(args);
        EXPECT_EQ(none.exitCode, 3);
        const nlohmann::json object = Json(none);
        if (args[0] == "devices") {
            EXPECT_EQ(object["count"], 0);  // the listing itself is the answer
            continue;
        }
        EXPECT_EQ(object, nlohmann::json::parse(
                              R"({"error": {"messages": ["No device connected."], "exit": 3}})"));
    }
}

TEST_F(KiroCliServiceDown, DeviceCommandsAndTheFavouritesListDoWithoutTheService)
{
    const ChildOptions down = Direct(RefusingUrl());
    const ChildResult info = Kiro({"info"}, down);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_TRUE(Contains(info.out, "170401")) << info.out;

    const fs::path file = m_dir.Path() / "offline.kvt";
    const ChildResult log = Kiro({"log", "save", file.string()}, down);
    EXPECT_EQ(log.exitCode, 0) << log.err;
    EXPECT_EQ(fs::file_size(file), 65536u);

    EXPECT_EQ(Kiro({"devices"}, down).exitCode, 0);

    // The favourites: GCIDs without names, and why.
    const auto& course = m_service.GetCatalogue()->Courses().at(0);
    Device().SetFavorite(1, {course.n, course.s, course.g, course.stamp});
    const ChildResult listed = Kiro({"favorites"}, down);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_TRUE(Contains(listed.out, GcidText(course.n, course.s, course.g))) << listed.out;
    EXPECT_TRUE(Contains(listed.err, "Server connection error")) << listed.err;
    EXPECT_TRUE(Contains(listed.err, "Course names are left out")) << listed.err;
    const nlohmann::json json = Json(Kiro({"--json", "favorites"}, down));
    EXPECT_EQ(json["names"], false);
    EXPECT_EQ(json["slots"][0]["gcid"], GcidText(course.n, course.s, course.g));
    EXPECT_FALSE(json["slots"][0].contains("name"));

    // What needs the service still fails, and says so.
    for (const Args& args : std::vector<Args>{{"check"},
                                              {"areas"},
                                              {"catalog"},
                                              {"--yes", "favorites", "update"},
                                              {"--yes", "update", "system"}}) {
        EXPECT_EQ(Kiro(args, down).exitCode, 1) << args.back();
    }
}

}  // namespace
}  // namespace kiro::cli_test
