#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "doctor/proxy_in_use.h"
#include "service/http_exchange.h"

namespace kiro {

// Remembers how the last exchange with the service went, to name the cause under a failure.
// Exchanges run on workers and the cause is read on the thread that reports the failure.
class CServiceCause : public IHttpObserver {
public:
    void Observe(const CHttpOutcome& outcome) override;

    // The line that names the host (or the proxy that could not be reached) and what went
    // wrong, in the language given; empty when nothing went wrong on the way (no exchange
    // yet, or a plain reply when evenWhenAnswered is false).
    std::string Describe(int language, bool evenWhenAnswered) const;

private:
    struct CObserved {
        CHttpOutcome outcome;
        CProxyChoice proxy;  // the proxy in the way of a connection that failed; none otherwise
    };

    mutable std::mutex m_mutex;
    std::optional<CObserved> m_last;
};

// "host[:port]" of an http or https URL; empty for anything else.
std::string HostOfUrl(const std::string& url);

// The advice under a service failure: the doctor command looks at the way to the host.
std::string ServiceDoctorHint(int language);

}  // namespace kiro
