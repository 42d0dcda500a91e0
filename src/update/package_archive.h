#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "update/package_directory.h"

namespace kiro {

class CPackageBuffer;

// An update package opened as a ZIP archive, read from the package's file. Entries are taken
// by index, in central-directory order; the directory is read as it is walked, never held
// whole, so memory does not grow with the number of entries.
class CPackageArchive {
public:
    CPackageArchive();
    ~CPackageArchive();
    CPackageArchive(const CPackageArchive&) = delete;
    CPackageArchive& operator=(const CPackageArchive&) = delete;

    // The first Size() bytes of the package; false when they are no readable ZIP archive.
    // No bytes at all count as none.
    bool Open(const CPackageBuffer& package);
    void Close();

    std::uint64_t EntryCount() const;
    // The entry's uncompressed size; none when its statistics cannot be read. Cheapest in
    // index order.
    std::optional<std::uint64_t> EntrySize(std::uint64_t index) const;

private:
    friend class CPackageEntryStream;

    bool m_bOpen = false;
    int m_nDescriptor = -1;
    // Its place in the walk changes as entries are looked up, not what it reads.
    mutable CPackageDirectory m_directory;
};

// One entry inflated in order, a few kilobytes at a time. Only stored and Deflate entries
// without encryption can be read, and only when they hold exactly the size the directory
// gives and their CRC-32 matches; a stream that has gone wrong stays wrong.
class CPackageEntryStream {
public:
    CPackageEntryStream();
    ~CPackageEntryStream();
    CPackageEntryStream(const CPackageEntryStream&) = delete;
    CPackageEntryStream& operator=(const CPackageEntryStream&) = delete;

    // False when the entry is encrypted, compressed another way, or cannot be opened.
    bool Open(const CPackageArchive& archive, std::uint64_t index);
    // The size the directory gives.
    std::uint64_t Length() const { return m_nLength; }
    // Up to count bytes, fewer only at the end of the entry; none once the entry has proved
    // damaged (unreadable data, more or fewer bytes than its size, CRC-32 mismatch).
    std::optional<std::size_t> Read(std::uint8_t* buffer, std::size_t count);
    // Reads what is left and checks it; false when the entry is damaged.
    bool Verify();

private:
    class CInflater;

    // Like read(2): bytes produced, 0 at the end once the CRC-32 matched, -1 on damage.
    std::int64_t ReadData(std::uint8_t* buffer, std::size_t count);
    bool Fetch();  // more compressed bytes into the input buffer
    bool Ended();  // the data is all out: does it match its CRC-32?

    bool m_bOpen = false;
    int m_nDescriptor = -1;
    CEntryRecord m_record;
    std::uint64_t m_nDataOffset = 0;  // of the next compressed byte in the file
    std::uint64_t m_nDataLeft = 0;    // compressed bytes not yet fetched
    std::vector<std::uint8_t> m_arrInput;
    std::size_t m_nInputAt = 0;
    std::size_t m_nInputLength = 0;
    std::unique_ptr<CInflater> m_pInflater;  // Deflate entries only
    std::uint32_t m_nCrc = 0;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nRead = 0;
    bool m_bEnded = false;
    bool m_bDamaged = false;
};

// The sum of the entries' uncompressed sizes: the bytes the write stage puts on the device and
// counts its progress in. None when an entry's size cannot be read.
std::optional<std::uint64_t> TotalEntrySize(const CPackageArchive& archive);

// TotalEntrySize of a downloaded package; 0 when it is no readable archive (the write stage
// then says why).
std::uint64_t PackageImageBytes(const CPackageBuffer& package);

}  // namespace kiro
