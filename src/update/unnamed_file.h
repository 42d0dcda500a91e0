#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace kiro {

// A file with no name in a folder: nothing is left on the disk however the process ends,
// since the kernel frees it with its last descriptor. Grows only by what is appended.
class CUnnamedFile {
public:
    // None when the folder cannot hold such a file; error then says why (an errno value).
    static std::optional<CUnnamedFile> Create(const std::filesystem::path& folder, int& error);

    ~CUnnamedFile();
    CUnnamedFile(CUnnamedFile&& other) noexcept;
    CUnnamedFile& operator=(CUnnamedFile&& other) noexcept;
    CUnnamedFile(const CUnnamedFile&) = delete;
    CUnnamedFile& operator=(const CUnnamedFile&) = delete;

    // 0, or the errno value of the write that failed (ENOSPC when the disk is full).
    int Append(const std::uint8_t* data, std::size_t size);
    std::uint64_t Size() const { return m_nSize; }
    // For reading with pread or a stream of its own; stays owned by this object.
    int Descriptor() const { return m_nFd; }

private:
    explicit CUnnamedFile(int fd) : m_nFd(fd) {}

    int m_nFd = -1;
    std::uint64_t m_nSize = 0;
};

}  // namespace kiro
