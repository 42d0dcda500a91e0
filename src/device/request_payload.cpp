#include "device/request_payload.h"

#include "device/block_protocol.h"

namespace kiro {

std::uint32_t ReadLe32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

void PutLe32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

Payload BuildRequest(std::uint32_t command, std::uint32_t address, std::uint32_t checksum)
{
    Payload request{};
    PutLe32(request.data(), command);
    PutLe32(request.data() + 4, address);
    PutLe32(request.data() + 8, checksum);
    return request;
}

bool IsAck(const Payload& reply)
{
    return ReadLe32(reply.data()) == ACK_WORD;
}

}  // namespace kiro
