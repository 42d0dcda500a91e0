/*
 * Moves device memory between a map of pages and an image file. Loading replays the records in
 * file order into a map, and saving writes a compact snapshot of such a map. The journal starts
 * from that snapshot and then adds one record per written page, so both kinds of file share one
 * record layout and load the same way.
 */
#include "memory_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kiro::emu {

namespace {

constexpr char IMAGE_MAGIC[] = "KIROIMG1";
// Leaves out the terminating zero of the literal, which is not stored in the file.
constexpr std::size_t MAGIC_SIZE = 8;
constexpr std::size_t RECORD_SIZE = 4 + BLOCK_SIZE;

bool IsBlank(const Block& page)
{
    return std::all_of(page.begin(), page.end(), [](std::uint8_t byte) { return byte == 0; });
}

// write may take fewer bytes than asked, so the rest is offered again: if 4000 of 4100 bytes go
// out, the next call starts 4000 further on with 100 left. On failure errno is left for the
// caller's message.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A record: the page address, unsigned 32-bit little-endian, then the page.
void PutRecord(std::uint8_t* at, std::uint32_t address, const Block& page)
{
    for (std::size_t i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>((address >> (8 * i)) & 0xFF);
    }
    std::copy(page.begin(), page.end(), at + 4);
}

std::uint32_t RecordAddress(const std::uint8_t* at)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

}  // namespace

std::optional<MemoryPages> LoadMemoryImage(const std::filesystem::path& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    if (bytes.size() < MAGIC_SIZE || std::memcmp(bytes.data(), IMAGE_MAGIC, MAGIC_SIZE) != 0) {
        error = path.string() + ": not a device memory image";
        return std::nullopt;
    }
    MemoryPages pages;
    // A file of 4208 bytes holds the magic, one record of 4100 and 100 stray bytes: the record at
    // 8 ends at 4108 and is read, the next would end at 8208 and is not.
    for (std::size_t at = MAGIC_SIZE; at + RECORD_SIZE <= bytes.size(); at += RECORD_SIZE) {
        const std::uint32_t address = RecordAddress(bytes.data() + at);
        if (address % BLOCK_SIZE != 0) {
            error = path.string() + ": page address not a multiple of 4096";
            return std::nullopt;
        }
        Block& page = pages[address];
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), BLOCK_SIZE, page.begin());
    }
    return pages;
}

bool SaveMemoryImage(const std::filesystem::path& path, const MemoryPages& pages,
                     std::string& error)
{
    std::vector<std::uint8_t> bytes(IMAGE_MAGIC, IMAGE_MAGIC + MAGIC_SIZE);
    for (const auto& [address, page] : pages) {
        if (IsBlank(page)) {
            continue;
        }
        const std::size_t at = bytes.size();
        bytes.resize(at + RECORD_SIZE);
        PutRecord(bytes.data() + at, address, page);
    }

    // The temporary file stands in the same directory because rename cannot cross file systems.
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    // The data reaches the disk before the rename, so that after a crash the name does not lead to
    // contents that were not yet written.
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close may change errno, so the reason for a failed write or fsync is kept; a failed rename
    // reports its own errno instead.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path.string() + ": " + std::strerror(written ? errno : savedErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<CMemoryImageJournal> CMemoryImageJournal::Open(const std::filesystem::path& path,
                                                               const MemoryPages& pages,
                                                               std::string& error)
{
    if (!SaveMemoryImage(path, pages, error)) {
        return nullptr;
    }
    // Opened after the save, since the rename puts a new file at the path: a descriptor opened
    // earlier would append to the replaced one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        error = path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<CMemoryImageJournal>(new CMemoryImageJournal(path, fd));
}

CMemoryImageJournal::~CMemoryImageJournal()
{
    ::close(m_fd);
}

bool CMemoryImageJournal::Append(std::uint32_t pageAddress, const Block& page, std::string& error)
{
    std::array<std::uint8_t, RECORD_SIZE> record{};
    // A page of zeros is recorded too, unlike in a snapshot: it has to override an earlier record
    // of the same address.
    PutRecord(record.data(), pageAddress, page);
    // One write of the whole record: appends never interleave, and a cut-off tail is ignored
    // when the image is loaded.
    if (!WriteAll(m_fd, record.data(), record.size())) {
        error = m_path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace kiro::emu
