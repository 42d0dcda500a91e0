#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "update/package_archive.h"
#include "update/package_entry_header.h"
#include "update/write_plan.h"

namespace kiro {

// One package entry read as the device image it carries, one 4096-byte block at a time, so
// that memory does not grow with the entry.
class CEntryImage {
public:
    enum class EOpen { Ready, NoStats, Unreadable };

    // Reads the entry's statistics and its head. An entry shorter than its head reads as
    // zeros past its end. Unreadable: the entry cannot be extracted, or is too long for a
    // 32-bit device.
    EOpen Open(const CPackageArchive& archive, std::uint64_t index);

    const PackageEntryHeader& Head() const { return m_head; }
    std::uint32_t Length() const { return m_nLength; }
    const CWritePlan& Plan() const { return *m_plan; }

    // The next block of the image, zeros past its end; false when the entry proves damaged.
    bool NextBlock(WriteBlockData& block);
    // Reads the rest of the entry and checks its length and CRC-32.
    bool Verify() { return m_stream.Verify(); }

private:
    CPackageEntryStream m_stream;
    std::array<std::uint8_t, PackageEntryHeader::SIZE> m_arrHeadBytes{};
    PackageEntryHeader m_head;
    std::uint32_t m_nLength = 0;
    std::optional<CWritePlan> m_plan;
    std::uint32_t m_nPending = 0;  // head bytes that still belong to the first block
};

// The blocks the write stage sends for package, every entry's plan together; none when an
// entry cannot be read, as the write would then stop before its first block.
std::optional<std::uint64_t> PackageBlockCount(const CPackageBuffer& package);

}  // namespace kiro
