#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device_memory_map.h"

namespace kiro::bench {

// Course-data-like images: a head for address, then digits that Deflate about halves; seed
// makes each image differ.
inline std::vector<std::uint8_t> CourseLikeImage(std::uint32_t address, std::size_t length,
                                                 std::uint32_t seed)
{
    std::vector<std::uint8_t> image(length);
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < length; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        image[i] = static_cast<std::uint8_t>('0' + (state & 0x0F));
    }
    emu::PutEntryHead(image.data(), address);
    return image;
}

}  // namespace kiro::bench
