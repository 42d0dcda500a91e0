#pragma once

#include <cstdint>

namespace kiro {

// The head of every package entry, once extracted:
//   0     'Q'
//   1     'Z'
//   2..5  target device address, little-endian
struct PackageEntryHeader {
    static constexpr std::uint32_t SIZE = 6;

    bool hasMagic = false;
    std::uint32_t address = 0;

    // entry must be readable for at least SIZE bytes (an entry buffer is), so an entry
    // shorter than its head reads as zeros past its end.
    static PackageEntryHeader Parse(const std::uint8_t* entry);
};

}  // namespace kiro
