/*
 * Reads replies either with one Read into a fixed buffer or piece by piece into the caller's span,
 * and tests their leading bytes.
 */
#include "service/reply_framing.h"

#include <algorithm>
#include <cstring>

namespace kiro {

bool HasReplyMagic(ReplyBytes reply)
{
    return reply.size() >= REPLY_MAGIC_SIZE && reply[0] == 'Q' && reply[1] == 'Z' && reply[2] == 0;
}

CSingleReadReply ReadSingleReply(IHttpReply& reply)
{
    CSingleReadReply out;
    out.received = reply.Read(out.bytes.data(), out.bytes.size());
    out.failed = reply.Failed();
    return out;
}

CChunkedRead ReadChunksUntilShort(IHttpReply& reply, std::span<std::uint8_t> dest)
{
    CChunkedRead out;
    std::array<std::uint8_t, REPLY_CHUNK_SIZE> spill{};
    for (;;) {
        const std::size_t room = dest.size() - std::min(out.total, dest.size());
        // With a 1500-byte dest the first piece goes straight in; the 476 bytes left are too few
        // for a whole piece, so the second lands in spill and at most 476 bytes are copied.
        const bool direct = room >= REPLY_CHUNK_SIZE;
        std::uint8_t* const target = direct ? dest.data() + out.total : spill.data();
        const std::size_t n = reply.Read(target, REPLY_CHUNK_SIZE);
        if (!direct && room > 0) {
            std::memcpy(dest.data() + out.total, spill.data(), std::min(n, room));
        }
        out.total += n;
        if (reply.Failed()) {
            out.failed = true;
            return out;
        }
        // A dest filled exactly is read once more, which tells a body that just fits from a longer
        // one.
        if (n < REPLY_CHUNK_SIZE || out.total > dest.size()) {
            return out;
        }
    }
}

}  // namespace kiro
