#pragma once

#include <array>
#include <cstdint>

#include "device/hid_transport.h"

namespace kiro {

using Payload = std::array<std::uint8_t, PAYLOAD_SIZE>;

// Command request: bytes 0..3 command word, 4..7 address, 8..11 checksum, the rest 0;
// all little-endian.
Payload BuildRequest(std::uint32_t command, std::uint32_t address = 0, std::uint32_t checksum = 0);

// An acknowledgement is a reply whose first word is ACK_WORD; the rest is not looked at.
bool IsAck(const Payload& reply);

}  // namespace kiro
