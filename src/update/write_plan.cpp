/*
 * Turns an entry's head and length into the image to send and the addresses of its blocks.
 */
#include "update/write_plan.h"

namespace kiro {

CWritePlan::CWritePlan(const PackageEntryHeader& head, std::uint32_t entryLength)
    : m_nFirstAddress(head.address), m_nImageOffset(0), m_nImageLength(entryLength)
{
    if (m_nFirstAddress == 0) {
        m_nImageOffset = PackageEntryHeader::SIZE;
        m_nImageLength =
            entryLength > PackageEntryHeader::SIZE ? entryLength - PackageEntryHeader::SIZE : 0;
    }
}

std::uint32_t CWritePlan::BlockCount() const
{
    // Rounds up without adding to the length first, which could overflow 32 bits: 4097 bytes give
    // 2 blocks, 0 give none.
    return m_nImageLength / BLOCK_SIZE + (m_nImageLength % BLOCK_SIZE != 0 ? 1 : 0);
}

std::uint32_t CWritePlan::BlockAddress(std::uint32_t index) const
{
    return m_nFirstAddress + index * BLOCK_SIZE;
}

bool CWritePlan::FitsAddressSpace() const
{
    // The sum needs 64 bits; one block at 0xFFFFF000 ends exactly at the limit and fits.
    constexpr std::uint64_t ADDRESS_SPACE = std::uint64_t{1} << 32;
    return m_nFirstAddress + std::uint64_t{BlockCount()} * BLOCK_SIZE <= ADDRESS_SPACE;
}

}  // namespace kiro
