#pragma once

#include "common/wide_text.h"
#include "service/reply_framing.h"

namespace kiro {

// md=1 body: "tool:system", each at most 20 ASCII characters, the second ended by a zero
// byte, CR or LF.
struct CVersionReply {
    WideText tool;
    WideText system;
};

// Takes the whole reply, magic included (tested by the caller); bytes past its end read as
// zero, as in the cleared receive buffer. A first field of more than 20 characters is cut
// at 20, the 21st is dropped in place of the ':' and the second field starts after it.
CVersionReply ParseVersionReply(ReplyBytes reply);

}  // namespace kiro
