#include <memory>

#include "service/area_list_reply.h"
#include "service/http_exchange.h"
#include "service/reply_framing.h"
#include "service/service_results.h"
#include "service/tarvo_doc.h"

namespace kiro {

int CTarvoDoc::LoadAreaList(int language)
{
    m_arrAreaList.clear();
    CSingleReadReply reply;
    {
        const std::unique_ptr<IHttpReply> exchange =
            m_links.http.Open(m_requests.AreaListRequest(language));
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
    return ParseAreaListReply(reply.Received(), m_arrAreaList);
}

}  // namespace kiro
