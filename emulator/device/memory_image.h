#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "emulated_device.h"

// The memory image file of kiro-device-emulator:
//
//   bytes 0..7   "KIROIMG1"
//   then, once per stored page, in ascending address order:
//     4 bytes    page address, unsigned 32-bit little-endian, a multiple of 4096
//     4096 bytes the page
//
// Pages that hold only zero bytes are left out; memory not in the file reads as zeros. A page
// may stand more than once: the last record of an address is the one that counts, so a
// running emulator appends each written page instead of rewriting the file. A record cut
// short at the end (the emulator was killed mid-write) is ignored.
namespace kiro::emu {

// nullopt, with error set, when the file cannot be read or is not such an image.
std::optional<MemoryPages> LoadMemoryImage(const std::filesystem::path& path, std::string& error);

// Writes a temporary file beside path and renames it over path, so that a reader never
// sees half an image. False, with error set, when that fails.
bool SaveMemoryImage(const std::filesystem::path& path, const MemoryPages& pages,
                     std::string& error);

// An image file kept open for appending pages as they are written.
class CMemoryImageJournal {
public:
    // Rewrites the image compactly from pages, then opens it for appending. nullptr, with
    // error set, when that fails.
    static std::unique_ptr<CMemoryImageJournal> Open(const std::filesystem::path& path,
                                                     const MemoryPages& pages, std::string& error);
    ~CMemoryImageJournal();
    CMemoryImageJournal(const CMemoryImageJournal&) = delete;
    CMemoryImageJournal& operator=(const CMemoryImageJournal&) = delete;

    // pageAddress is a multiple of 4096.
    bool Append(std::uint32_t pageAddress, const Block& page, std::string& error);

private:
    CMemoryImageJournal(std::filesystem::path path, int fd) : m_path(std::move(path)), m_fd(fd) {}

    std::filesystem::path m_path;
    int m_fd;
};

}  // namespace kiro::emu
