#pragma once

#include <memory>
#include <string>

#include "service/http_exchange.h"

namespace kiro {

// Makes every exchange of a client end soon after one cancel flag is set, also those whose
// callers know of no flag (the version check, the area list), so that a cancel for the
// whole run lands in whatever request is waiting.
class CCancelWatchingClient final : public IHttpClient {
public:
    // Both must outlive this client.
    CCancelWatchingClient(IHttpClient& inner, const CancelFlag& cancel)
        : m_inner(inner), m_cancel(cancel)
    {
    }

    std::unique_ptr<IHttpReply> Open(const std::string& url) override
    {
        return m_inner.OpenCancellable(url, m_cancel);
    }
    // A caller's own flag wins; it is the run's flag wherever the run passes one.
    std::unique_ptr<IHttpReply> OpenCancellable(const std::string& url,
                                                const CancelFlag& cancel) override
    {
        return m_inner.OpenCancellable(url, cancel);
    }

private:
    IHttpClient& m_inner;
    const CancelFlag& m_cancel;
};

}  // namespace kiro
