#include "emulated_device.h"

namespace kiro::emu {

std::vector<std::uint8_t> SampleLogArea()
{
    std::vector<std::uint8_t> log(LOG_SIZE);
    for (std::uint32_t i = 0; i < LOG_SIZE; ++i) {
        // The block number is mixed in, so a block read from the wrong address shows.
        const std::uint32_t block = i / BLOCK_SIZE;
        log[i] = static_cast<std::uint8_t>((i * 31u + block * 97u + (i >> 5)) & 0xFF);
    }
    return log;
}

FavoriteRecord SampleFavorite(int slot)
{
    // Slot 0 is the device's own; a few of the user's slots stay empty.
    if (slot == 4 || slot == 9 || slot >= 14) {
        return FavoriteRecord{};
    }
    const auto index = static_cast<std::uint16_t>(slot);
    FavoriteRecord record;
    record.n = static_cast<std::uint16_t>(0x110 + index % 3);
    record.s = static_cast<std::uint8_t>(0x11 + index % 2);
    record.g = static_cast<std::uint16_t>(1000 + index * 3);
    // An old stamp on every other slot, so that some slots want an update.
    record.stamp = (slot % 2 == 0) ? "2301010000" : "2410150000";
    return record;
}

}  // namespace kiro::emu
