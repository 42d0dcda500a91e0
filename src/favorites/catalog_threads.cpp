/*
 * Runs the catalogue requests as worker bodies and turns their true or false into the message to
 * post.
 */
#include "favorites/catalog_threads.h"

#include "favorites/catalog_requests.h"
#include "service/tarvo_doc.h"

namespace kiro {

EPostedMessage CourseNameThread(CTarvoDoc& doc, IAlertSink& alerts)
{
    // Slot 0 is asked for too, although the favourites list starts at slot 1.
    for (int slot = 0; slot < CTarvoDoc::SLOT_COUNT; ++slot) {
        if (!RequestSlotCourseInfo(doc, slot, alerts)) {
            return WM_CATALOG_FAILED;
        }
    }
    return WM_CATALOG_DONE;
}

CItemListResult ItemListThread(const CTarvoDoc& doc, const std::string& querySuffix,
                               IAlertSink& alerts)
{
    CItemListResult result;
    // The result still holds WM_NONE and no entries here.
    if (querySuffix.empty()) {
        return result;
    }
    result.message = RequestItemList(doc, querySuffix, alerts, result.items) ? WM_CATALOG_DONE
                                                                             : WM_CATALOG_FAILED;
    return result;
}

}  // namespace kiro
