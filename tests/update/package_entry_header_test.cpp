/*
 * Checks how the head of a package entry is parsed: two magic letters, then a 32-bit address with
 * its lowest byte first. A table of raw heads goes through PackageEntryHeader::Parse.
 */
#include "update/package_entry_header.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace kiro {
namespace {

// The bytes 00 00 D5 03 give 0x03D50000. A wrong magic only clears hasMagic: the address is still
// read, as 0x1000 in the swapped-letters row.
TEST(PackageEntryHeader, ParsesMagicAndLittleEndianAddress)
{
    struct Case {
        const char* what;
        std::array<std::uint8_t, PackageEntryHeader::SIZE> bytes;
        bool hasMagic;
        std::uint32_t address;
    };
    const Case cases[] = {
        {"course-data header", {'Q', 'Z', 0x00, 0x00, 0xD5, 0x03}, true, 0x3D50000},
        {"byte order", {'Q', 'Z', 0x12, 0x34, 0x56, 0x78}, true, 0x78563412},
        {"address 0", {'Q', 'Z', 0, 0, 0, 0}, true, 0},
        {"highest address", {'Q', 'Z', 0xFF, 0xFF, 0xFF, 0xFF}, true, 0xFFFFFFFF},
        {"lowercase q", {'q', 'Z', 0, 0x10, 0, 0}, false, 0x1000},
        {"letters swapped", {'Z', 'Q', 0, 0x10, 0, 0}, false, 0x1000},
        {"the reply magic's NUL is no part of it", {'Q', 0, 0, 0, 0, 0}, false, 0},
        {"zero-filled", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackageEntryHeader header = PackageEntryHeader::Parse(c.bytes.data());
        EXPECT_EQ(header.hasMagic, c.hasMagic);
        EXPECT_EQ(header.address, c.address);
    }
}

}  // namespace
}  // namespace kiro
