/*
 * Packs a command into a fixed-size payload and recognises the reply that acknowledges one.
 */
#include "device/request_payload.h"

#include "common/byte_order.h"
#include "device/block_protocol.h"

namespace kiro {

Payload BuildRequest(std::uint32_t command, std::uint32_t address, std::uint32_t checksum)
{
    // Zeroing first gives the bytes from 12 on their required value.
    Payload request{};
    PutLe32(request, 0, command);
    PutLe32(request, 4, address);
    PutLe32(request, 8, checksum);
    return request;
}

bool IsAck(const Payload& reply)
{
    return ReadLe32(reply) == ACK_WORD;
}

}  // namespace kiro
