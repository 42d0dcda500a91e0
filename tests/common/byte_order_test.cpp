/*
 * Checks reading and writing of little-endian words at offsets that may run past the end of the
 * buffer: missing bytes read as zero and are dropped on writing.
 */
#include "common/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace kiro {
namespace {

TEST(ByteOrder, ReadsLittleEndianAndZeroPastTheEnd)
{
    const std::vector<std::uint8_t> bytes{0x34, 0x12, 0xAA, 0x55, 0xFF};
    const struct {
        std::size_t offset;
        std::uint16_t le16;
        std::uint32_t le32;
    } cases[] = {
        {0, 0x1234, 0x55AA1234},
        {1, 0xAA12, 0xFF55AA12},
        {2, 0x55AA, 0x00FF55AA},  // the last byte is missing
        {4, 0x00FF, 0x000000FF},
        {5, 0, 0},
        {1000, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadLe16(bytes, c.offset), c.le16) << c.offset;
        EXPECT_EQ(ReadLe32(bytes, c.offset), c.le32) << c.offset;
    }
    // An empty span has no byte at any offset, so the default one reads as zero too.
    EXPECT_EQ(ReadLe16(std::span<const std::uint8_t>{}), 0);
}

TEST(ByteOrder, WritesOnlyWithinTheBytes)
{
    std::array<std::uint8_t, 6> bytes{};
    PutLe32(bytes, 0, 0x55AA5501);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0x01, 0x55, 0xAA, 0x55, 0, 0}));
    // The low byte goes first: AA and BB land at 4 and 5, while CC and DD would fall past the end.
    PutLe32(bytes, 4, 0xDDCCBBAA);  // two bytes fit
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 6>{0x01, 0x55, 0xAA, 0x55, 0xAA, 0xBB}));
    EXPECT_EQ(ReadLe32(bytes, 0), 0x55AA5501u);
}

}  // namespace
}  // namespace kiro
