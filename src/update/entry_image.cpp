/*
 * Turns a package entry into the device image inside it, block by block. Open takes the head bytes
 * off the stream and builds the write plan from them; as the stream only moves forward, NextBlock
 * hands out again those head bytes that belong to the image. Plan() and NextBlock need an Open
 * that returned Ready.
 */
#include "update/entry_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace kiro {

CEntryImage::EOpen CEntryImage::Open(const CPackageArchive& archive, std::uint64_t index)
{
    m_plan.reset();
    m_arrHeadBytes.fill(0);
    const std::optional<std::uint64_t> length = archive.EntrySize(index);
    if (!length) {
        return EOpen::NoStats;
    }
    // The package format has 32-bit sizes and addresses; anything longer cannot be written.
    if (*length > std::numeric_limits<std::uint32_t>::max() || !m_stream.Open(archive, index)) {
        return EOpen::Unreadable;
    }
    m_nLength = static_cast<std::uint32_t>(*length);
    const std::size_t headLength = std::min<std::size_t>(m_nLength, m_arrHeadBytes.size());
    if (m_stream.Read(m_arrHeadBytes.data(), headLength) != headLength) {
        return EOpen::Unreadable;
    }
    m_head = PackageEntryHeader::Parse(m_arrHeadBytes.data());
    m_plan.emplace(m_head, m_nLength);
    // An image with a head starts with it; a headless one starts right after it.
    m_nPending = m_plan->ImageOffset() == 0 ? static_cast<std::uint32_t>(headLength) : 0;
    return EOpen::Ready;
}

bool CEntryImage::NextBlock(WriteBlockData& block)
{
    block.fill(0);
    // With 6 head bytes pending, the first block takes them at its start and 4090 more from the
    // stream; later blocks have none pending and ask for all 4096.
    std::memcpy(block.data(), m_arrHeadBytes.data(), m_nPending);
    const std::uint32_t pending = std::exchange(m_nPending, 0);
    return m_stream.Read(block.data() + pending, block.size() - pending).has_value();
}

std::optional<std::uint64_t> PackageBlockCount(const CPackageBuffer& package)
{
    CPackageArchive archive;
    if (!archive.Open(package)) {
        return std::nullopt;
    }
    std::uint64_t blocks = 0;
    for (std::uint64_t i = 0; i < archive.EntryCount(); ++i) {
        CEntryImage entry;
        if (entry.Open(archive, i) != CEntryImage::EOpen::Ready) {
            return std::nullopt;
        }
        // An entry without the magic adds no blocks but must still open; an archive with no
        // entries counts 0, not none.
        blocks += entry.Head().hasMagic ? entry.Plan().BlockCount() : 0;
    }
    return blocks;
}

}  // namespace kiro
