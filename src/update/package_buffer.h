#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "update/unnamed_file.h"

namespace kiro {

// The downloaded update package, owned by whoever runs the update (the update form, the
// command-line tool). It outlives the download that fills it and is released when the next
// download starts, or when a download fails. The bytes live in an unnamed file in a folder
// on the disk, so memory does not grow with the package, and the file grows only by the
// bytes that arrived, never by what a reply head declares.
class CPackageBuffer {
public:
    enum class EStart { Ready, NoFile, NoRoom };

    // No folder: DefaultPackageFolder().
    explicit CPackageBuffer(std::filesystem::path folder = {});

    // An empty package of declared length L in a new file. NoRoom when the folder has not
    // L + 1 bytes free, NoFile when no file can be made there; the buffer is then released.
    EStart Start(std::uint32_t declaredLength);
    // 0, or the errno value of a failed write (ENOSPC: the disk filled up meanwhile).
    int Append(const std::uint8_t* data, std::size_t size);
    void Release();

    bool Holds() const { return m_file.has_value(); }
    // L, the declared package length: the package is the first Size() bytes.
    std::uint32_t Size() const { return m_nPackageSize; }
    std::uint64_t Received() const { return m_file ? m_file->Size() : 0; }
    // The file's descriptor for reading, -1 when nothing is held.
    int Descriptor() const { return m_file ? m_file->Descriptor() : -1; }
    const std::filesystem::path& Folder() const { return m_folder; }
    // Bytes the longest accepted body needs on the disk.
    std::uint64_t SpaceNeeded() const { return std::uint64_t{m_nPackageSize} + 1; }

private:
    std::filesystem::path m_folder;
    std::optional<CUnnamedFile> m_file;
    std::uint32_t m_nPackageSize = 0;
};

}  // namespace kiro
