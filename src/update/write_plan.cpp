#include "update/write_plan.h"

#include <cstring>

#include "update/package_entry_header.h"

namespace kiro {

CWritePlan::CWritePlan(const std::uint8_t* entry, std::uint32_t length)
    : m_pImage(entry),
      m_nImageLength(length),
      m_nFirstAddress(PackageEntryHeader::Parse(entry).address)
{
    if (m_nFirstAddress == 0) {
        m_pImage = entry + PackageEntryHeader::SIZE;
        m_nImageLength = length > PackageEntryHeader::SIZE ? length - PackageEntryHeader::SIZE : 0;
    }
}

std::uint32_t CWritePlan::BlockCount() const
{
    return m_nImageLength / WRITE_BLOCK_SIZE + (m_nImageLength % WRITE_BLOCK_SIZE != 0 ? 1 : 0);
}

std::uint32_t CWritePlan::BlockAddress(std::uint32_t index) const
{
    return m_nFirstAddress + index * WRITE_BLOCK_SIZE;
}

const std::uint8_t* CWritePlan::Block(std::uint32_t index, WriteBlockData& spare) const
{
    const std::uint64_t offset = static_cast<std::uint64_t>(index) * WRITE_BLOCK_SIZE;
    if (offset + WRITE_BLOCK_SIZE <= m_nImageLength) {
        return m_pImage + offset;
    }
    // A headless image starts six bytes into its entry buffer, so its last block, read in
    // place, could run up to six bytes past the buffer's end.
    spare.fill(0);
    if (offset < m_nImageLength) {
        std::memcpy(spare.data(), m_pImage + offset,
                    static_cast<std::size_t>(m_nImageLength - offset));
    }
    return spare.data();
}

}  // namespace kiro
