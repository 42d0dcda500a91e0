#pragma once

#include <array>
#include <cstdint>

#include "device/hid_channel.h"
#include "update/package_entry_header.h"

namespace kiro {

using WriteBlockData = std::array<std::uint8_t, BLOCK_SIZE>;

// Which bytes of one entry go where. An entry with address 0 is written without its head
// from address 0; any other entry is written whole, head included, from its address. The
// image is cut into 4096-byte blocks at consecutive addresses, the last one zero-padded.
class CWritePlan {
public:
    CWritePlan(const PackageEntryHeader& head, std::uint32_t entryLength);

    // Where the image starts within the entry: 0, or past the head.
    std::uint32_t ImageOffset() const { return m_nImageOffset; }
    std::uint32_t ImageLength() const { return m_nImageLength; }
    std::uint32_t BlockCount() const;
    std::uint32_t BlockAddress(std::uint32_t index) const;
    // False when the blocks would run past 0xFFFFFFFF and wrap round to address 0.
    bool FitsAddressSpace() const;

private:
    std::uint32_t m_nFirstAddress;
    std::uint32_t m_nImageOffset;
    std::uint32_t m_nImageLength;
};

}  // namespace kiro
