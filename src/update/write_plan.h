#pragma once

#include <array>
#include <cstdint>

namespace kiro {

inline constexpr std::uint32_t WRITE_BLOCK_SIZE = 4096;

using WriteBlockData = std::array<std::uint8_t, WRITE_BLOCK_SIZE>;

// Which bytes of one entry go where. An entry with address 0 is written without its head
// from address 0; any other entry is written whole, head included, from its address. The
// image is cut into 4096-byte blocks at consecutive addresses, the last one zero-padded.
// Addresses are used as they stand (they wrap at 32 bits).
class CWritePlan {
public:
    // entry: readable for at least max(length, 6) bytes, alive while the plan is used.
    CWritePlan(const std::uint8_t* entry, std::uint32_t length);

    std::uint32_t BlockCount() const;
    std::uint32_t BlockAddress(std::uint32_t index) const;
    // The 4096 bytes of block index: straight from the entry when they lie within the
    // image, else copied into spare with zeros past the image's end.
    const std::uint8_t* Block(std::uint32_t index, WriteBlockData& spare) const;

private:
    const std::uint8_t* m_pImage;
    std::uint32_t m_nImageLength;
    std::uint32_t m_nFirstAddress;
};

}  // namespace kiro
