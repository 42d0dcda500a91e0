#pragma once

#include "common/posted_messages.h"

namespace kiro {

class CTarvoDoc;

// Worker of the favourites screen: reads the device's slots into the document
// (CTarvoDoc::ReadFavoriteSlots, which shows its own failure text). Returns
// WM_FAVORITES_READ or WM_FAVORITES_READ_FAILED.
EPostedMessage FavoriteReadThread(CTarvoDoc& doc);

}  // namespace kiro
