#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/byte_order.h"
#include "service/http_exchange.h"

namespace kiro {

// Every reply of the update script starts with 'Q', 'Z', 0; a length field whose width
// depends on the request follows.
inline constexpr std::size_t REPLY_MAGIC_SIZE = 3;
// Replies are read in pieces of this size; md 1 and 14 are read with a single such piece.
inline constexpr std::size_t REPLY_CHUNK_SIZE = 1024;

using ReplyBytes = std::span<const std::uint8_t>;

// False for anything else, a reply of fewer than three bytes included.
bool HasReplyMagic(ReplyBytes reply);

// A reply read with one Read of at most 1024 bytes into a cleared buffer; anything longer
// is cut off. Parsers look at `bytes`, whose unreceived tail stays zero.
struct CSingleReadReply {
    std::array<std::uint8_t, REPLY_CHUNK_SIZE> bytes{};
    std::size_t received = 0;
    bool failed = false;  // the transfer broke off: the address cannot be opened

    ReplyBytes Received() const { return {bytes.data(), received}; }
};

CSingleReadReply ReadSingleReply(IHttpReply& reply);

struct CChunkedRead {
    std::size_t total = 0;  // bytes received; more than dest.size() means too long
    bool failed = false;    // the transfer broke off: the address cannot be opened
};

// Reads pieces of 1024 bytes until one comes back shorter, storing at most dest.size()
// bytes. Stops early once the body has run past dest, since it can no longer fit.
CChunkedRead ReadChunksUntilShort(IHttpReply& reply, std::span<std::uint8_t> dest);

}  // namespace kiro
