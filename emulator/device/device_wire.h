#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The device's side of the wire, written down apart from the tool's so that a mistake on
// one side shows up against the other.
namespace kiro::emu {

inline constexpr std::uint16_t DEVICE_VENDOR_ID = 1155;
inline constexpr std::uint16_t DEVICE_PRODUCT_ID = 22352;

inline constexpr std::size_t WIRE_REPORT_SIZE = 65;  // report id 0, then the payload
inline constexpr std::size_t WIRE_PAYLOAD_SIZE = 64;
inline constexpr std::size_t DATA_REPORTS_PER_BLOCK = 64;
using WirePayload = std::array<std::uint8_t, WIRE_PAYLOAD_SIZE>;

inline constexpr std::uint32_t WIRE_UPDATE_END = 0x55AA5500;
inline constexpr std::uint32_t WIRE_WRITE_BLOCK = 0x55AA5501;
inline constexpr std::uint32_t WIRE_READ_BLOCK = 0x55AA5502;
inline constexpr std::uint32_t WIRE_READ_FAVORITES = 0x55AA5505;
inline constexpr std::uint32_t WIRE_ACK = 0xAAAAAAAA;
// What the device answers a write whose data does not match its checksum.
inline constexpr std::uint32_t WIRE_REFUSED = 0x55555555;

inline std::uint32_t WireLe32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The payload of one datagram from the host: byte 0 is the report id; a short datagram reads
// as zeros past its end and a long one is cut.
inline WirePayload WireReportPayload(std::span<const std::uint8_t> datagram)
{
    WirePayload payload{};
    if (datagram.size() > 1) {
        const std::size_t length = std::min(datagram.size(), WIRE_REPORT_SIZE) - 1;
        std::copy_n(datagram.begin() + 1, length, payload.begin());
    }
    return payload;
}

inline WirePayload WireWord(std::uint32_t word)
{
    WirePayload payload{};
    for (std::size_t i = 0; i < 4; ++i) {
        payload[i] = static_cast<std::uint8_t>((word >> (8 * i)) & 0xFF);
    }
    return payload;
}

}  // namespace kiro::emu
