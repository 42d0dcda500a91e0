#pragma once

#include <vector>

#include "service/area_list.h"
#include "service/reply_framing.h"

namespace kiro {

// md=14 reply: magic, L (16 bits, the bytes after this field), N (8 bits), then N entries of
// [c][code: c bytes][m][name: m bytes], UTF-8.
//
// Takes the bytes received, magic included (tested by the caller). Appends the entries in
// order. SERVICE_OK, or SERVICE_ENTRY_PAST_END for the first entry that runs past the end
// given by L or past the bytes received; the entries before it stay in `areas`.
int ParseAreaListReply(ReplyBytes reply, std::vector<CAreaList>& areas);

}  // namespace kiro
