#pragma once

#include <cstdint>
#include <memory>
#include <optional>

struct zip;

namespace kiro {

// An update package opened as a ZIP archive over bytes that the caller keeps alive and
// unchanged while it is open. Entries are taken by index, in central-directory order.
// Only stored and Deflate entries without encryption can be extracted, and only in full,
// with the size the directory gives and a matching CRC-32.
class CPackageArchive {
public:
    CPackageArchive();
    ~CPackageArchive();
    CPackageArchive(const CPackageArchive&) = delete;
    CPackageArchive& operator=(const CPackageArchive&) = delete;

    // False when the bytes are no readable ZIP archive; no bytes at all count as none.
    bool Open(const std::uint8_t* data, std::uint32_t size);
    void Close();

    std::uint64_t EntryCount() const;
    // The entry's uncompressed size; none when its statistics cannot be read.
    std::optional<std::uint64_t> EntrySize(std::uint64_t index) const;
    // Extracts the entry into buffer, which holds at least size bytes. False when the entry
    // is encrypted, compressed another way, damaged, not exactly size bytes long, or its
    // CRC-32 does not match.
    bool Extract(std::uint64_t index, std::uint8_t* buffer, std::uint64_t size) const;

private:
    struct CloseArchive {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, CloseArchive> m_archive;
};

}  // namespace kiro
