#pragma once

#include <string>

#include "service/reply_framing.h"

namespace kiro {

// The exchange of the start-up requests (md 1 and 14): one read of at most 1024 bytes into
// reply, then the magic test. SERVICE_OK, SERVICE_CANNOT_OPEN or SERVICE_BAD_MAGIC.
int ExchangeStartupReply(IHttpClient& http, const std::string& url, CSingleReadReply& reply);

}  // namespace kiro
