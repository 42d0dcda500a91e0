/*
 * Checks the HTTP client over real loopback connections: what it sends, how body bytes come back,
 * and how failures show. Each test scripts the raw server's exact bytes, opens a URL with the
 * fixture's client and reads the reply to its end. Two kinds of failure are kept apart: without a
 * usable response Open gives null, while a transfer that breaks after the head gives a reply whose
 * Failed() turns true once it is read.
 */
#include "service/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "service/raw_http_server.h"
#include "support/scoped_env.h"

namespace kiro {
namespace {

using namespace std::string_literals;
using test::CRawHttpServer;

constexpr CHttpTimeouts SHORT_TIMEOUTS{std::chrono::milliseconds(2000),
                                       std::chrono::milliseconds(500)};

// Bytes that show a lost, doubled or moved block. The i / 251 term keeps the sequence from
// repeating every 256 bytes: byte 0 is 0, but byte 256 is (33536 + 1) & 0xFF = 1.
std::string Pattern(std::size_t size)
{
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    }
    return out;
}

// Reads the whole body in pieces of `piece` bytes, as the reply readers do.
std::string ReadAll(IHttpReply& reply, std::size_t piece)
{
    std::string body;
    std::vector<char> buffer(piece);
    // A short read ends the loop, whether the body is complete or the transfer failed, so callers
    // check Failed() afterwards. A body of 4096 bytes in pieces of 1024 takes a fifth read that
    // gives 0. The piece must not be 0, or the loop would not end.
    for (;;) {
        const std::size_t n = reply.Read(buffer.data(), piece);
        body.append(buffer.data(), n);
        if (n < piece) {
            return body;
        }
    }
}

std::vector<std::string> HeaderNames(const std::string& head)
{
    std::vector<std::string> names;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);  // request line
    // getline drops only the "\n", so the blank line that ends the head reads as "\r".
    while (std::getline(lines, line) && line != "\r") {
        names.push_back(line.substr(0, line.find(':')));
    }
    return names;
}

// Members are built in order, so the proxy variables are unset before the client exists and stay
// so during a test; a proxy set on the machine would otherwise take the requests. A test that
// needs a proxy sets its own variable in an inner scope.
class CurlHttpClient : public ::testing::Test {
protected:
    test::CDirectLoopback m_direct;
    test::CScopedEnv m_httpProxy{"http_proxy", std::nullopt};
    test::CScopedEnv m_allProxy{"all_proxy", std::nullopt};
    test::CScopedEnv m_allProxyUpper{"ALL_PROXY", std::nullopt};
    CCurlHttpClient m_client{SHORT_TIMEOUTS};
};

TEST_F(CurlHttpClient, SendsAPlainGetWithTheToolsAgentAndNoOtherHeaders)
{
    // The s suffix keeps the NUL, so the body is three bytes; a plain C string would end after
    // "QZ".
    CRawHttpServer server(CRawHttpServer::Ok("QZ\0"s));
    const auto reply = m_client.Open(server.Url("/kiro/index2.php?md=14&l=1"));
    ASSERT_NE(reply, nullptr);
    ReadAll(*reply, 1024);
    // The server notes a request before it answers, so the head is already there once Open has
    // returned.
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET /kiro/index2.php?md=14&l=1 HTTP/1.1");
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Tarvo\r\n"), std::string::npos) << requests[0];
    // Host and Accept are libcurl's own; the tool adds nothing.
    EXPECT_EQ(HeaderNames(requests[0]), (std::vector<std::string>{"Host", "User-Agent", "Accept"}));
}

TEST_F(CurlHttpClient, BodyBytesArriveInOrderWhateverTheFraming)
{
    const std::string body = Pattern(3u << 20);
    const struct {
        const char* what;
        CRawHttpServer::Script script;
        std::size_t piece;
    } cases[] = {
        {"content length, 1024-byte reads", CRawHttpServer::Ok(body), 1024},
        {"content length, reads larger than the look-ahead", CRawHttpServer::Ok(body), 200'000},
        {"ended by close", {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", body, false, {}}, 1024},
        {"chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
          "3\r\nQZ\0\r\n5\r\nabcde\r\n0\r\n\r\n"s,
          false,
          {}},
         1024},
    };
    for (const auto& c : cases) {
        CRawHttpServer server(c.script);
        const auto reply = m_client.Open(server.Url("/kiro/index2.php?md=4"));
        ASSERT_NE(reply, nullptr) << c.what;
        const std::string got = ReadAll(*reply, c.piece);
        EXPECT_FALSE(reply->Failed()) << c.what;
        // Only the chunked script has a body under 100 bytes, and that body includes the framing:
        // the client must strip the sizes 3 and 5 and hand over the 8 bytes between. The length is
        // given because the text holds a NUL.
        const std::string& expected =
            c.script.body.size() > 100 ? body : std::string("QZ\0abcde", 8);
        EXPECT_EQ(got.size(), expected.size()) << c.what;
        EXPECT_TRUE(got == expected) << c.what;
        // Past the end a read gives nothing and stays clean.
        char extra[16];
        EXPECT_EQ(reply->Read(extra, sizeof extra), 0u) << c.what;
        EXPECT_FALSE(reply->Failed()) << c.what;
    }
}

TEST_F(CurlHttpClient, ErrorStatusStillDeliversItsBody)
{
    // An error status is not a failed transfer: the reply exists, its body is readable and
    // Failed() stays false. Content-Length matches the 22 bytes of the body, so nothing else can
    // make the read fail.
    CRawHttpServer server(
        {"HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n"
         "Content-Length: 22\r\n\r\n",
         "<html>not found</html>",
         false,
         {}});
    const auto reply = m_client.Open(server.Url("/kiro/index2.php?md=1"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(ReadAll(*reply, 1024), "<html>not found</html>");
    EXPECT_FALSE(reply->Failed());
}

TEST_F(CurlHttpClient, HostThatCannotBeReachedGivesNoReply)
{
    const std::uint16_t port = test::ClosedLoopbackPort();
    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(port) + "/kiro/index2.php?md=1"},
        {"not a web address", "not a url"},
        {"a scheme the tool does not speak", "file:///etc/hostname"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_client.Open(c.url), nullptr) << c.what;
    }
}

TEST_F(CurlHttpClient, ServerThatAcceptsAndNeverAnswersTimesOut)
{
    CRawHttpServer server(CRawHttpServer::NeverAnswers());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(m_client.Open(server.Url("/kiro/index2.php?md=1")), nullptr);
    // One request shows that the client did connect and send, and that it did not try again after
    // the time-out.
    EXPECT_EQ(server.Requests().size(), 1u);
    // Bounded by the stall time-out, not by the server.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST_F(CurlHttpClient, TransferBrokenOffMidBodyIsAFailedRead)
{
    // Both cases announce 3000000 bytes and send 1048576. The first then closes the connection;
    // the second keeps it open and silent, so only the client's stall time-out can end the read.
    const struct {
        const char* what;
        CRawHttpServer::Script script;
    } cases[] = {
        {"dropped",
         {"HTTP/1.1 200 OK\r\nContent-Length: 3000000\r\n\r\n", Pattern(1u << 20), false, {}}},
        {"stalled",
         {"HTTP/1.1 200 OK\r\nContent-Length: 3000000\r\n\r\n", Pattern(1u << 20), true, {}}},
    };
    for (const auto& c : cases) {
        CRawHttpServer server(c.script);
        const auto reply = m_client.Open(server.Url("/kiro/index2.php?md=4"));
        ASSERT_NE(reply, nullptr) << c.what;
        const std::string got = ReadAll(*reply, 1024);
        EXPECT_TRUE(reply->Failed()) << c.what;
        // The bytes that came before the break must still reach the reader, in order and in full.
        EXPECT_TRUE(got == Pattern(1u << 20)) << c.what << ": " << got.size() << " bytes";
    }
}

TEST_F(CurlHttpClient, ConnectionClosedWithoutAReplyGivesNoReply)
{
    // With an empty head and body the server reads the request and closes the connection without
    // sending a byte.
    CRawHttpServer server({"", "", false, {}});
    EXPECT_EQ(m_client.Open(server.Url("/kiro/index2.php?md=1")), nullptr);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(CurlHttpClient, StallTimeCountsOnlyWhileTheReaderWaits)
{
    // No byte comes while the reader is busy elsewhere for longer than the stall time; the
    // body is sent only as it starts reading.
    CRawHttpServer::Script script = CRawHttpServer::Ok(Pattern(4096));
    script.holdBody = true;
    CRawHttpServer server(script);
    const auto reply = m_client.Open(server.Url("/kiro/index2.php?md=4"));
    ASSERT_NE(reply, nullptr);
    // Open has returned, so the response head is in and only the body is outstanding. The sleep
    // lasts twice the stall time; a client that counted this idle time would fail the read below.
    std::this_thread::sleep_for(SHORT_TIMEOUTS.stall * 2);
    server.ReleaseBody();
    EXPECT_EQ(ReadAll(*reply, 1024), Pattern(4096));
    EXPECT_FALSE(reply->Failed());
}

TEST_F(CurlHttpClient, TlsHandshakeFailureGivesNoReply)
{
    // The server speaks no TLS: it answers the client's hello with plain HTTP bytes, which cannot
    // complete a handshake.
    CRawHttpServer server(CRawHttpServer::Ok("QZ\0"s));
    EXPECT_EQ(m_client.Open("https://127.0.0.1:" + std::to_string(server.Port()) + "/kiro/"),
              nullptr);
}

TEST_F(CurlHttpClient, ProxyFromTheEnvironment)
{
    // The target's port is closed, so a reply to it can only have come through this proxy.
    CRawHttpServer proxy(CRawHttpServer::Ok("QZ\0via proxy"s));
    const std::string target =
        "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/kiro/index2.php?md=1";
    {
        // no_proxy is cleared so that the loopback target goes through the proxy.
        test::CScopedEnv noProxy("no_proxy", std::nullopt);
        test::CScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
        // m_client was built before this variable was set, so the environment has to take effect
        // at Open, not at construction.
        test::CScopedEnv httpProxy("http_proxy", proxy.Url(""));
        const auto reply = m_client.Open(target);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(ReadAll(*reply, 1024), std::string("QZ\0via proxy", 12));
        ASSERT_EQ(proxy.Requests().size(), 1u);
        // A request through a proxy carries the whole URL in its first line, not just the path.
        // rfind from position 0 tests for a prefix.
        EXPECT_EQ(proxy.Requests()[0].rfind("GET " + target + " HTTP/1.1\r\n", 0), 0u)
            << proxy.Requests()[0];
    }
    {
        CRawHttpServer direct(CRawHttpServer::Ok("QZ\0direct"s));
        // An empty proxy variable means no proxy.
        test::CScopedEnv noProxy("no_proxy", std::nullopt);
        test::CScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
        test::CScopedEnv httpProxy("http_proxy", "");
        const auto reply = m_client.Open(direct.Url("/kiro/index2.php?md=1"));
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(ReadAll(*reply, 1024), std::string("QZ\0direct", 9));
    }
    {
        CRawHttpServer direct(CRawHttpServer::Ok("QZ\0bypassed"s));
        // no_proxy names the host: the proxy (here a closed port) is not used.
        test::CScopedEnv httpProxy(
            "http_proxy", "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()));
        const auto reply = m_client.Open(direct.Url("/kiro/index2.php?md=1"));
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(ReadAll(*reply, 1024), std::string("QZ\0bypassed", 11));
    }
    // Still the one request of the first block: neither the empty variable nor the bypassed host
    // led to this proxy.
    EXPECT_EQ(proxy.Requests().size(), 1u);
}

}  // namespace
}  // namespace kiro
