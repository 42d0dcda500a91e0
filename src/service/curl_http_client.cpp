#include "service/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kiro {

namespace {

// Body bytes held ahead of the reader; past this the transfer pauses until Read catches up.
constexpr std::size_t AHEAD_BYTES = std::size_t{64} * 1024;
// Longest single wait for socket activity; libcurl shortens it to its own next deadline.
constexpr int POLL_MS = 1000;
// While a cancel flag is watched, waits are cut this short so that the transfer callback
// sees a cancel promptly even when no byte arrives.
constexpr int CANCEL_POLL_MS = 50;
constexpr char USER_AGENT[] = "Tarvo";
// libcurl's receive buffer; its largest allowed is 10 MiB.
constexpr long RECEIVE_BUFFER_BYTES = 256L * 1024;

using Clock = std::chrono::steady_clock;

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiCleanup {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};

// One GET in flight. The multi handle lets Read drive the transfer step by step on the
// caller's thread, so no thread is started per request.
class CCurlReply final : public IHttpReply {
public:
    CCurlReply() = default;
    CCurlReply(const CCurlReply&) = delete;
    CCurlReply& operator=(const CCurlReply&) = delete;

    ~CCurlReply() override
    {
        if (m_bAttached) {
            curl_multi_remove_handle(m_pMulti.get(), m_pEasy.get());
        }
    }

    bool Start(const std::string& url, const CHttpTimeouts& timeouts, const CancelFlag* cancel,
               IHttpObserver* observer)
    {
        m_outcome.url = url;
        m_pObserver = observer;
        m_stall = timeouts.stall;
        m_pCancel = cancel;
        m_pMulti.reset(curl_multi_init());
        m_pEasy.reset(curl_easy_init());
        if (!m_pMulti || !m_pEasy || !Configure(url, timeouts)) {
            Fail("the request could not be set up");
            return false;
        }
        m_bAttached = curl_multi_add_handle(m_pMulti.get(), m_pEasy.get()) == CURLM_OK;
        if (!m_bAttached) {
            Fail("the request could not be started");
        }
        return m_bAttached;
    }

    // Runs the transfer until the reply head (or a first body byte) is in. False when the
    // host could not be reached or the exchange broke off before that.
    bool AwaitHead()
    {
        RunUntil([this] { return m_bHeadDone || Buffered() > 0; });
        if (!m_bFailed) {
            Tell();
        }
        return !m_bFailed;
    }

    std::size_t Read(void* buffer, std::size_t count) override
    {
        m_nWanted = count;
        RunUntil([this, count] { return Buffered() >= count; });
        m_nWanted = 0;
        const std::size_t n = std::min(count, Buffered());
        if (n > 0) {
            std::memcpy(buffer, m_arrBuffer.data() + m_nReadPos, n);
            m_nReadPos += n;
            Compact();
        }
        return n;
    }

    bool Failed() const override { return m_bFailed; }

    EHttpBodyEnd Stream(IHttpBodySink& sink) override
    {
        if (Buffered() > 0) {
            const bool taken = sink.Take(
                reinterpret_cast<const std::uint8_t*>(m_arrBuffer.data() + m_nReadPos), Buffered());
            m_arrBuffer.clear();
            m_nReadPos = 0;
            if (!taken) {
                return EHttpBodyEnd::Stopped;
            }
        }
        m_pSink = &sink;
        RunUntil([] { return false; });
        m_pSink = nullptr;
        if (m_bSinkStopped) {
            return EHttpBodyEnd::Stopped;
        }
        return m_bFailed ? EHttpBodyEnd::Broken : EHttpBodyEnd::Complete;
    }

private:
    bool Configure(const std::string& url, const CHttpTimeouts& timeouts)
    {
        CURL* const h = m_pEasy.get();
        const long connectMs = static_cast<long>(timeouts.connect.count());
        return curl_easy_setopt(h, CURLOPT_ERRORBUFFER, m_szError) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_USERAGENT, USER_AGENT) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &CCurlReply::OnConnected) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_PREREQDATA, this) == CURLE_OK &&
               // A proxy tunnel's own "200" must not pass for the reply head.
               curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CCurlReply::OnHeader) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_HEADERDATA, this) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CCurlReply::OnBody) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK &&
               // A package body in fewer, larger reads: at libcurl's default of 16 KiB a
               // megabyte is 64 wake-ups, callbacks and file writes.
               curl_easy_setopt(h, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES) == CURLE_OK &&
               (m_pCancel == nullptr || WatchCancel(h));
    }

    bool WatchCancel(CURL* h)
    {
        return curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CCurlReply::OnTransfer) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_XFERINFODATA, this) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    }

    // Called by libcurl while it connects, waits and transfers; a non-zero return aborts.
    static int OnTransfer(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        const auto* const reply = static_cast<CCurlReply*>(self);
        return IsCancelled(*reply->m_pCancel) ? 1 : 0;
    }

    static int OnConnected(void* self, char*, char*, int, int)
    {
        auto* const reply = static_cast<CCurlReply*>(self);
        reply->m_bConnected = true;
        reply->m_lastByte = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* const reply = static_cast<CCurlReply*>(self);
        const std::size_t bytes = size * count;
        reply->m_lastByte = Clock::now();
        const bool blankLine = bytes <= 2 && bytes > 0 && (data[0] == '\r' || data[0] == '\n');
        if (blankLine) {
            long status = 0;
            curl_easy_getinfo(reply->m_pEasy.get(), CURLINFO_RESPONSE_CODE, &status);
            // An interim 1xx head is followed by the real one.
            if (!reply->m_bHeadDone && status >= 200) {
                reply->m_bHeadDone = true;
                reply->m_outcome.status = status;
                const char* type = nullptr;
                curl_easy_getinfo(reply->m_pEasy.get(), CURLINFO_CONTENT_TYPE, &type);
                reply->m_outcome.contentType = type != nullptr ? type : "";
            }
        }
        return bytes;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* const reply = static_cast<CCurlReply*>(self);
        const std::size_t bytes = size * count;
        if (reply->m_pSink != nullptr) {
            reply->m_lastByte = Clock::now();
            if (!reply->m_pSink->Take(reinterpret_cast<const std::uint8_t*>(data), bytes)) {
                reply->m_bSinkStopped = true;
                return CURL_WRITEFUNC_ERROR;
            }
            return bytes;
        }
        if (reply->Buffered() >= reply->AheadLimit()) {
            // libcurl keeps this chunk and hands it over again after the resume.
            reply->m_bPaused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        reply->m_lastByte = Clock::now();
        reply->m_arrBuffer.insert(reply->m_arrBuffer.end(), data, data + bytes);
        return bytes;
    }

    template <typename Satisfied>
    void RunUntil(Satisfied satisfied)
    {
        // Time the caller spent away from Read does not count as a stall.
        m_lastByte = Clock::now();
        while (!m_bDone && !satisfied()) {
            Resume();
            int running = 0;
            if (curl_multi_perform(m_pMulti.get(), &running) != CURLM_OK) {
                Fail("the transfer could not go on");
                break;
            }
            CollectOutcome();
            if (m_bDone || satisfied()) {
                break;
            }
            if (curl_multi_poll(m_pMulti.get(), nullptr, 0, PollMs(), nullptr) != CURLM_OK) {
                Fail("waiting for the network failed");
            } else if (Stalled()) {
                Fail("timed out: no data for " + std::to_string(m_stall.count()) + " ms");
            }
        }
    }

    bool Stalled() const { return m_bConnected && Clock::now() - m_lastByte >= m_stall; }

    int PollMs() const
    {
        const int longest = m_pCancel != nullptr ? CANCEL_POLL_MS : POLL_MS;
        if (!m_bConnected) {
            return longest;  // the connect time-out is libcurl's own
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_lastByte + m_stall - Clock::now());
        return static_cast<int>(
            std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, longest));
    }

    void Resume()
    {
        if (m_bPaused && Buffered() < AheadLimit()) {
            m_bPaused = false;  // the callback may pause again from inside curl_easy_pause
            if (curl_easy_pause(m_pEasy.get(), CURLPAUSE_CONT) != CURLE_OK) {
                Fail("the transfer could not be resumed");
            }
        }
    }

    void CollectOutcome()
    {
        int queued = 0;
        while (const CURLMsg* const message = curl_multi_info_read(m_pMulti.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            const CURLcode result = message->data.result;
            if (result == CURLE_OK) {
                Finish(true);
            } else if (m_bSinkStopped) {
                Finish(false);  // the sink's own refusal, not a network fault
            } else if (result == CURLE_ABORTED_BY_CALLBACK) {
                Fail("cancelled");
            } else {
                NoteConnectFailure(result);
                Fail(*m_szError != '\0' ? m_szError : curl_easy_strerror(result));
            }
        }
    }

    // libcurl's words for a refused connection are the same for a proxy and for the host;
    // the code and the system's error number tell the cause apart from what lies behind it.
    void NoteConnectFailure(CURLcode result)
    {
        if (result != CURLE_COULDNT_CONNECT && result != CURLE_COULDNT_RESOLVE_PROXY) {
            return;
        }
        m_outcome.connectFailed = true;
        long osError = 0;
        if (curl_easy_getinfo(m_pEasy.get(), CURLINFO_OS_ERRNO, &osError) == CURLE_OK) {
            m_outcome.connectErrno = static_cast<int>(osError);
        }
    }

    void Finish(bool ok)
    {
        m_bDone = true;
        m_bFailed = m_bFailed || !ok;
    }

    void Fail(std::string reason)
    {
        const bool first = !m_bFailed;
        Finish(false);
        if (first) {
            m_outcome.error = std::move(reason);
            Tell();
        }
    }

    void Tell() const
    {
        if (m_pObserver != nullptr) {
            m_pObserver->Observe(m_outcome);
        }
    }

    std::size_t Buffered() const { return m_arrBuffer.size() - m_nReadPos; }
    std::size_t AheadLimit() const { return std::max(AHEAD_BYTES, m_nWanted); }

    void Compact()
    {
        if (m_nReadPos == m_arrBuffer.size()) {
            m_arrBuffer.clear();
            m_nReadPos = 0;
        } else if (m_nReadPos >= AHEAD_BYTES) {
            m_arrBuffer.erase(m_arrBuffer.begin(),
                              m_arrBuffer.begin() + static_cast<std::ptrdiff_t>(m_nReadPos));
            m_nReadPos = 0;
        }
    }

    // Declared before the easy handle so that it is destroyed after it.
    std::unique_ptr<CURLM, MultiCleanup> m_pMulti;
    std::unique_ptr<CURL, EasyCleanup> m_pEasy;
    char m_szError[CURL_ERROR_SIZE] = {};
    CHttpOutcome m_outcome;
    IHttpObserver* m_pObserver = nullptr;
    bool m_bAttached = false;
    const CancelFlag* m_pCancel = nullptr;
    IHttpBodySink* m_pSink = nullptr;
    bool m_bSinkStopped = false;
    std::chrono::milliseconds m_stall{0};
    bool m_bConnected = false;
    Clock::time_point m_lastByte{};
    std::vector<char> m_arrBuffer;
    std::size_t m_nReadPos = 0;
    std::size_t m_nWanted = 0;
    bool m_bHeadDone = false;
    bool m_bPaused = false;
    bool m_bDone = false;
    bool m_bFailed = false;
};

}  // namespace

CCurlHttpClient::CCurlHttpClient(CHttpTimeouts timeouts, IHttpObserver* observer)
    : m_timeouts(timeouts), m_pObserver(observer)
{
}

CCurlHttpClient::~CCurlHttpClient()
{
    if (m_bGlobalReady) {
        curl_global_cleanup();
    }
}

bool CCurlHttpClient::GlobalReady()
{
    // On first use: initialising libcurl sets up its TLS library too, which a command that
    // never goes on line should not pay for.
    std::call_once(m_globalOnce,
                   [this] { m_bGlobalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return m_bGlobalReady;
}

std::unique_ptr<IHttpReply> CCurlHttpClient::Open(const std::string& url)
{
    return OpenWatching(url, nullptr);
}

std::unique_ptr<IHttpReply> CCurlHttpClient::OpenCancellable(const std::string& url,
                                                             const CancelFlag& cancel)
{
    return OpenWatching(url, &cancel);
}

std::unique_ptr<IHttpReply> CCurlHttpClient::OpenWatching(const std::string& url,
                                                          const CancelFlag* cancel)
{
    if (!GlobalReady()) {
        return nullptr;
    }
    auto reply = std::make_unique<CCurlReply>();
    if (!reply->Start(url, m_timeouts, cancel, m_pObserver) || !reply->AwaitHead()) {
        return nullptr;
    }
    return reply;
}

}  // namespace kiro
