#include "service/startup_exchange.h"

#include <memory>

#include "service/service_results.h"

namespace kiro {

int ExchangeStartupReply(IHttpClient& http, const std::string& url, CSingleReadReply& reply)
{
    {
        // The exchange ends here, before the reply is looked at.
        const std::unique_ptr<IHttpReply> exchange = http.Open(url);
        if (!exchange) {
            return SERVICE_CANNOT_OPEN;
        }
        reply = ReadSingleReply(*exchange);
    }
    if (reply.failed) {
        return SERVICE_CANNOT_OPEN;
    }
    return HasReplyMagic(reply.Received()) ? SERVICE_OK : SERVICE_BAD_MAGIC;
}

}  // namespace kiro
