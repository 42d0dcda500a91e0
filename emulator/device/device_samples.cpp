#include <iterator>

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
    // Courses that the emulated service's sample catalogue lists, so that their names show.
    struct Gcid {
        std::uint16_t n;
        std::uint8_t s;
        std::uint16_t g;
    };
    static constexpr Gcid COURSES[] = {
        {0x110, 0x11, 1000}, {0x110, 0x12, 1053}, {0x111, 0x21, 1016}, {0x111, 0x22, 1069},
        {0x210, 0x11, 1032}, {0x210, 0x21, 1085}, {0x211, 0x22, 1048}, {0x212, 0x11, 1011},
        {0x212, 0x12, 1064}, {0x310, 0x22, 1027}, {0x310, 0x11, 1080}, {0x311, 0x12, 1043},
        {0x410, 0x21, 1006}, {0x410, 0x22, 1059},
    };
    // Slot 0 is the device's own; a few of the user's slots stay empty.
    if (slot == 4 || slot == 9 || slot < 0 || slot >= static_cast<int>(std::size(COURSES))) {
        return FavoriteRecord{};
    }
    const Gcid& course = COURSES[slot];
    FavoriteRecord record;
    record.n = course.n;
    record.s = course.s;
    record.g = course.g;
    // Stamps of older data than the service offers, so that these slots want an update.
    record.stamp = (slot % 2 == 0) ? "2301010000" : "2410150000";
    return record;
}

}  // namespace kiro::emu
