#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "service/http_exchange.h"

namespace kiro {

// How long an exchange may wait before it counts as an address that cannot be opened.
struct CHttpTimeouts {
    // Name lookup, TCP connect and TLS handshake together.
    std::chrono::milliseconds connect{30'000};
    // Once connected, a transfer that brings no byte for this long while the reader waits
    // for one is broken off; waiting for the reply head counts too.
    std::chrono::milliseconds stall{60'000};
};

// HTTP GET on libcurl. Each Open creates its own transfer (easy handle) and ends it when the
// reply is destroyed, so exchanges on different threads share nothing. The body is pulled:
// the transfer runs only while Read wants bytes, and pauses once a small buffer is full;
// Stream instead hands each piece libcurl brings straight to its sink.
// Proxies come from http_proxy, https_proxy and no_proxy as libcurl reads them; https
// checks the certificate against the system's CA store. Redirects are not followed. Replies
// must not outlive the client that opened them. An observer, when given, hears how each
// exchange went; it must outlive the client.
class CCurlHttpClient final : public IHttpClient {
public:
    explicit CCurlHttpClient(CHttpTimeouts timeouts = {}, IHttpObserver* observer = nullptr);
    ~CCurlHttpClient() override;

    CCurlHttpClient(const CCurlHttpClient&) = delete;
    CCurlHttpClient& operator=(const CCurlHttpClient&) = delete;

    std::unique_ptr<IHttpReply> Open(const std::string& url) override;
    std::unique_ptr<IHttpReply> OpenCancellable(const std::string& url,
                                                const CancelFlag& cancel) override;

private:
    std::unique_ptr<IHttpReply> OpenWatching(const std::string& url, const CancelFlag* cancel);
    bool GlobalReady();

    CHttpTimeouts m_timeouts;
    IHttpObserver* m_pObserver;
    std::once_flag m_globalOnce;
    bool m_bGlobalReady = false;  // set once, inside m_globalOnce
};

}  // namespace kiro
