#include <memory>

#include "service/http_exchange.h"
#include "service/reply_framing.h"
#include "service/service_results.h"
#include "service/tarvo_doc.h"
#include "service/version_reply.h"

namespace kiro {

int CTarvoDoc::CheckToolVersion()
{
    CSingleReadReply reply;
    {
        const std::unique_ptr<IHttpReply> exchange = m_links.http.Open(m_requests.VersionRequest());
        if (!exchange) {
            return SERVICE_CANNOT_OPEN;
        }
        reply = ReadSingleReply(*exchange);
    }
    if (reply.failed) {
        return SERVICE_CANNOT_OPEN;
    }
    if (!HasReplyMagic(reply.Received())) {
        return SERVICE_BAD_MAGIC;
    }
    const CVersionReply versions = ParseVersionReply(reply.Received());
    m_strLatestToolVersion = versions.tool;
    m_strLatestSystemVersion = versions.system;
    return SERVICE_OK;
}

}  // namespace kiro
