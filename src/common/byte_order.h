#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kiro {

// Every number in device payloads, service replies and package heads is little-endian.
// A field that runs past the end of its bytes reads those missing bytes as zero, so a short
// head is never read beyond what arrived.

inline std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t offset,
                            std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        if (offset + i < bytes.size()) {
            value |= std::uint32_t{bytes[offset + i]} << (8 * i);
        }
    }
    return value;
}

inline std::uint16_t ReadLe16(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
{
    return static_cast<std::uint16_t>(ReadLe(bytes, offset, 2));
}

inline std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
{
    return ReadLe(bytes, offset, 4);
}

inline std::uint64_t ReadLe64(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
{
    return ReadLe32(bytes, offset) | (std::uint64_t{ReadLe32(bytes, offset + 4)} << 32);
}

// Writes only the bytes that lie within `bytes`.
inline void PutLe32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

}  // namespace kiro
