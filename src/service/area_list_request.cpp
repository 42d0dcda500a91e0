/*
 * Refills the document's area list from the service. Clearing comes first, so a failed exchange
 * leaves the list empty rather than holding another language's entries.
 */
#include "service/area_list_reply.h"
#include "service/service_results.h"
#include "service/startup_exchange.h"
#include "service/tarvo_doc.h"

namespace kiro {

int CTarvoDoc::LoadAreaList(int language)
{
    m_arrAreaList.clear();
    CSingleReadReply reply;
    const int result =
        ExchangeStartupReply(m_links.http, m_requests.AreaListRequest(language), reply);
    if (result != SERVICE_OK) {
        return result;
    }
    return ParseAreaListReply(reply.Received(), m_arrAreaList);
}

}  // namespace kiro
