#include "service/service_results.h"
#include "service/startup_exchange.h"
#include "service/tarvo_doc.h"
#include "service/version_reply.h"

namespace kiro {

int CTarvoDoc::CheckToolVersion()
{
    CSingleReadReply reply;
    const int result = ExchangeStartupReply(m_links.http, m_requests.VersionRequest(), reply);
    if (result != SERVICE_OK) {
        return result;
    }
    const CVersionReply versions = ParseVersionReply(reply.Received());
    m_strLatestToolVersion = versions.tool;
    m_strLatestSystemVersion = versions.system;
    return SERVICE_OK;
}

}  // namespace kiro
