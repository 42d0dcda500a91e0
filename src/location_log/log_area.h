#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/hid_channel.h"

namespace kiro {

// The device's location log: 16 consecutive device blocks from 0x800000. The tool never
// looks inside it; it is saved byte for byte.
inline constexpr std::uint32_t LOG_START_ADDRESS = 0x800000;
inline constexpr int LOG_BLOCK_COUNT = 16;
inline constexpr std::size_t LOG_SIZE = std::size_t{BLOCK_SIZE} * LOG_BLOCK_COUNT;  // 65,536

using LogBuffer = std::array<std::uint8_t, LOG_SIZE>;
using LogBytes = std::span<std::uint8_t, LOG_SIZE>;
using ConstLogBytes = std::span<const std::uint8_t, LOG_SIZE>;

constexpr std::uint32_t LogBlockAddress(int block)
{
    return LOG_START_ADDRESS + static_cast<std::uint32_t>(block) * BLOCK_SIZE;
}

// Bar position after block k (0..15) is in: trunc(k × 62.5), so 0, 62, 125, ... 937.
constexpr int LogProgressPosition(int block)
{
    return block * 625 / 10;
}

}  // namespace kiro
