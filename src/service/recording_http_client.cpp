/*
 * Records GET exchanges by standing between the caller and an inner client. The inner client
 * reports outcomes to Observe, which files them under the calling thread; Wrap then takes the
 * outcome as the head of a reply that copies body bytes as they pass through. That reply's
 * destructor hands the finished exchange to the sink, so it must be destroyed before its client,
 * and on the thread that opened it if a late outcome is to be found. An open that fails is told to
 * the sink at once, without a body.
 */
#include "service/recording_http_client.h"

#include <utility>

#include "service/url_parts.h"

namespace kiro {

namespace {

class CRecordingReply final : public IHttpReply, private IHttpBodySink {
public:
    CRecordingReply(CRecordingHttpClient& client, CHttpOutcome head,
                    std::unique_ptr<IHttpReply> inner)
        : m_client(client), m_head(std::move(head)), m_pInner(std::move(inner))
    {
    }
    ~CRecordingReply() override
    {
        // A transfer that broke off after its head tells its outcome again.
        if (CHttpOutcome later = m_client.TakeOutcome(); later.url == m_head.url) {
            // With nothing new told on this thread the URL comes back empty, the comparison fails
            // and the head from opening stays.
            m_head = std::move(later);
        }
        CRecordedExchange exchange = Exchange(m_head);
        exchange.body = std::move(m_strBody);
        // Must be asked before the reset below destroys the inner reply. It tells whether the
        // transfer failed, not whether the caller read to the end.
        exchange.complete = !m_pInner->Failed();
        m_pInner.reset();
        m_client.Sink().Exchanged(exchange);
    }
    CRecordingReply(const CRecordingReply&) = delete;
    CRecordingReply& operator=(const CRecordingReply&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override
    {
        const std::size_t n = m_pInner->Read(buffer, count);
        m_strBody.append(static_cast<const char*>(buffer), n);
        return n;
    }

    bool Failed() const override { return m_pInner->Failed(); }

    EHttpBodyEnd Stream(IHttpBodySink& sink) override
    {
        // Take forwards to this pointer, which is set only while the inner Stream call runs.
        m_pOuter = &sink;
        const EHttpBodyEnd end = m_pInner->Stream(*this);
        m_pOuter = nullptr;
        return end;
    }

    static CRecordedExchange Exchange(const CHttpOutcome& outcome)
    {
        CRecordedExchange exchange;
        exchange.url = ShownUrl(outcome.url);
        exchange.status = outcome.status;
        exchange.contentType = outcome.contentType;
        exchange.error = outcome.error;
        return exchange;
    }

private:
    bool Take(const std::uint8_t* data, std::size_t size) override
    {
        // The outer sink goes first: a piece it refuses counts as not taken and so stays out of
        // the record.
        if (!m_pOuter->Take(data, size)) {
            return false;
        }
        m_strBody.append(reinterpret_cast<const char*>(data), size);
        return true;
    }

    CRecordingHttpClient& m_client;
    CHttpOutcome m_head;
    std::unique_ptr<IHttpReply> m_pInner;
    std::string m_strBody;
    IHttpBodySink* m_pOuter = nullptr;
};

}  // namespace

// makeInner gets this object while it is still being built. The mutex and the map are declared
// after m_pInner and do not exist yet, so the factory may keep the pointer but must not report
// through it.
CRecordingHttpClient::CRecordingHttpClient(CRecordingSink& sink, IHttpObserver* next,
                                           const InnerFactory& makeInner)
    : m_sink(sink), m_pNext(next), m_pInner(makeInner(this))
{
}

void CRecordingHttpClient::Observe(const CHttpOutcome& outcome)
{
    {
        // Held for the map alone; the next observer runs after its release.
        const std::lock_guard lock(m_mutex);
        m_outcomes[std::this_thread::get_id()] = outcome;
    }
    if (m_pNext != nullptr) {
        m_pNext->Observe(outcome);
    }
}

CHttpOutcome CRecordingHttpClient::TakeOutcome()
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_outcomes.find(std::this_thread::get_id());
    if (found == m_outcomes.end()) {
        return {};
    }
    CHttpOutcome outcome = std::move(found->second);
    m_outcomes.erase(found);
    return outcome;
}

std::unique_ptr<IHttpReply> CRecordingHttpClient::Wrap(const std::string& url,
                                                       std::unique_ptr<IHttpReply> reply)
{
    // Taken even when the open failed, so that no old outcome is left for this thread's next
    // exchange.
    CHttpOutcome head = TakeOutcome();
    // The client tells nothing of an address it refuses before trying.
    head.url = url;
    if (!reply) {
        m_sink.Exchanged(CRecordingReply::Exchange(head));
        return nullptr;
    }
    return std::make_unique<CRecordingReply>(*this, std::move(head), std::move(reply));
}

std::unique_ptr<IHttpReply> CRecordingHttpClient::Open(const std::string& url)
{
    return Wrap(url, m_pInner->Open(url));
}

std::unique_ptr<IHttpReply> CRecordingHttpClient::OpenCancellable(const std::string& url,
                                                                  const CancelFlag& cancel)
{
    return Wrap(url, m_pInner->OpenCancellable(url, cancel));
}

}  // namespace kiro
