#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kiro {

// What the central directory says of one entry.
struct CEntryRecord {
    std::uint64_t size = 0;  // uncompressed
    std::uint64_t compressedSize = 0;
    std::uint64_t localHeaderOffset = 0;
    std::uint32_t crc32 = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
};

// Reads bytes [offset, offset + count) of a file; false unless all of them came.
bool ReadFileAt(int descriptor, std::uint64_t offset, std::uint8_t* buffer, std::size_t count);

// The central directory of a ZIP archive in a file, read record by record through a small
// window, so that memory stays the same however many entries the archive has. Records are
// found in order; asking for the next one (or the same one again) costs no search.
class CPackageDirectory {
public:
    // Finds the end record (ZIP64 included) and walks every record once; false when the file
    // is no readable archive. The descriptor stays the caller's.
    bool Open(int descriptor, std::uint64_t fileSize);

    std::uint64_t Count() const { return m_nCount; }
    // Where the directory starts: every entry's data lies below.
    std::uint64_t DataEnd() const { return m_nStart; }
    // None when the index is past the end.
    std::optional<CEntryRecord> Record(std::uint64_t index);

private:
    bool FindEnd(std::uint64_t fileSize);
    bool ReadZip64End(std::uint64_t endOffset);
    // Parses the record at offset; next is where the following one starts.
    bool ParseRecord(std::uint64_t offset, CEntryRecord& record, std::uint64_t& next);
    // count bytes at offset through the window; nullptr when they lie outside the directory.
    const std::uint8_t* Window(std::uint64_t offset, std::size_t count);
    void Rewind();

    int m_nDescriptor = -1;
    std::uint64_t m_nStart = 0;  // of the directory in the file
    std::uint64_t m_nSize = 0;   // of the directory
    std::uint64_t m_nCount = 0;
    // The last record found, and where the one after it starts.
    std::uint64_t m_nIndex = 0;
    std::uint64_t m_nNext = 0;
    std::optional<CEntryRecord> m_last;
    std::vector<std::uint8_t> m_arrWindow;
    std::uint64_t m_nWindowStart = 0;
    std::size_t m_nWindowLength = 0;
};

}  // namespace kiro
