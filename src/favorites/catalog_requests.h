#pragma once

#include <string>
#include <vector>

#include "common/alert_sink.h"
#include "service/item_list.h"

namespace kiro {

class CTarvoDoc;

// The course-name request (md 5) for slot 0..15 of the document's table: fills the slot's
// service stamp and name. A slot whose part n is 0 is skipped (true, nothing asked). False,
// after the failure text was shown through alerts, when the service cannot be asked or
// answers without the magic; also for a slot number outside the table.
[[nodiscard]] bool RequestSlotCourseInfo(CTarvoDoc& doc, int slot, IAlertSink& alerts);

// One catalogue list request with the document's service address and language: `items` is
// emptied first and then holds the reply's records in order. False after the failure text was
// shown; the records before a broken one stay. Touches nothing of the document, so a request
// that outlives the window that asked for it writes only its own list.
[[nodiscard]] bool RequestItemList(const CTarvoDoc& doc, const std::string& querySuffix,
                                   IAlertSink& alerts, std::vector<CItemList>& items);

}  // namespace kiro
