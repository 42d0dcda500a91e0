#pragma once

#include <string>
#include <vector>

#include "common/alert_sink.h"
#include "common/posted_messages.h"
#include "service/item_list.h"

namespace kiro {

class CTarvoDoc;

// Worker of the favourites screen, after the slots were read: the course-name request for
// slots 0 to 15 in order (slots with part n 0 ask nothing), filling each slot's name and
// service stamp in the document. Stops at the first failure, whose text alerts has shown, and
// returns WM_CATALOG_FAILED; later slots keep no name and no stamp. WM_CATALOG_DONE otherwise.
EPostedMessage CourseNameThread(CTarvoDoc& doc, IAlertSink& alerts);

// What a list request of the selection dialog brought: the message to post and the level's
// entries, which the dialog copies into the document's m_arrItemList on its own thread.
struct CItemListResult {
    EPostedMessage message = WM_NONE;
    std::vector<CItemList> items;
};

// Worker of the selection dialog: one level's list request with the suffix the walk built
// on the UI thread (CCatalogWalk::CurrentSuffix). It writes nothing of the document, so a
// request that is still running when the dialog closes can be dropped without harm. An empty
// suffix asks nothing and posts nothing (WM_NONE); otherwise WM_CATALOG_DONE, or
// WM_CATALOG_FAILED after its failure text was shown.
CItemListResult ItemListThread(const CTarvoDoc& doc, const std::string& querySuffix,
                               IAlertSink& alerts);

}  // namespace kiro
