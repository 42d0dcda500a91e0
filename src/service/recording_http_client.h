#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "device/recording_sink.h"
#include "service/http_exchange.h"

namespace kiro {

// Wraps the client that makeInner builds, and tells the sink each exchange once its reply
// is done with: the URL with its credentials masked, the status, and the body bytes as the
// tool took them. The reply head comes through the observer the wrapped client is given,
// which passes it on to next.
class CRecordingHttpClient final : public IHttpClient, private IHttpObserver {
public:
    using InnerFactory = std::function<std::unique_ptr<IHttpClient>(IHttpObserver*)>;
    CRecordingHttpClient(CRecordingSink& sink, IHttpObserver* next, const InnerFactory& makeInner);

    std::unique_ptr<IHttpReply> Open(const std::string& url) override;
    std::unique_ptr<IHttpReply> OpenCancellable(const std::string& url,
                                                const CancelFlag& cancel) override;

    // The outcome the wrapped client told on this thread last, taken away.
    CHttpOutcome TakeOutcome();
    CRecordingSink& Sink() { return m_sink; }

private:
    void Observe(const CHttpOutcome& outcome) override;
    std::unique_ptr<IHttpReply> Wrap(const std::string& url, std::unique_ptr<IHttpReply> reply);

    CRecordingSink& m_sink;
    IHttpObserver* m_pNext;
    std::unique_ptr<IHttpClient> m_pInner;
    std::mutex m_mutex;
    // An exchange runs on the thread that opened it, so its head is found by that thread.
    std::map<std::thread::id, CHttpOutcome> m_outcomes;
};

}  // namespace kiro
