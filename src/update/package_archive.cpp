#include "update/package_archive.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "update/package_buffer.h"

namespace kiro {

namespace {

bool IsExtractable(const zip_stat_t& stat)
{
    const bool plainMethod =
        (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
        (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
    const bool notEncrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method == ZIP_EM_NONE;
    return plainMethod && notEncrypted && (stat.valid & ZIP_STAT_SIZE) != 0;
}

// libzip reads through a stream of its own, which it closes with the archive; the package
// keeps its descriptor.
FILE* OwnStream(int descriptor)
{
    const int copy = dup(descriptor);
    if (copy < 0) {
        return nullptr;
    }
    FILE* const stream = fdopen(copy, "rb");
    if (stream == nullptr) {
        close(copy);
    }
    return stream;
}

}  // namespace

void CPackageArchive::CloseArchive::operator()(zip* archive) const
{
    zip_discard(archive);
}

CPackageArchive::CPackageArchive() = default;
CPackageArchive::~CPackageArchive() = default;

bool CPackageArchive::Open(const CPackageBuffer& package)
{
    Close();
    // libzip reads zero bytes as a new, empty archive; a package of zero bytes is no archive.
    if (!package.Holds() || package.Size() == 0 || package.Received() < package.Size()) {
        return false;
    }
    FILE* const stream = OwnStream(package.Descriptor());
    if (stream == nullptr) {
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* const source = zip_source_filep_create(stream, 0, package.Size(), &error);
    if (source == nullptr) {
        std::fclose(stream);
        zip_error_fini(&error);
        return false;
    }
    zip_t* const archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        return false;
    }
    m_archive.reset(archive);
    return true;
}

void CPackageArchive::Close()
{
    m_archive.reset();
}

std::uint64_t CPackageArchive::EntryCount() const
{
    if (!m_archive) {
        return 0;
    }
    const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
    return count > 0 ? static_cast<std::uint64_t>(count) : 0;
}

std::optional<std::uint64_t> CPackageArchive::EntrySize(std::uint64_t index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!m_archive || zip_stat_index(m_archive.get(), index, 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    return stat.size;
}

void CPackageEntryStream::CloseEntry::operator()(zip_file* entry) const
{
    zip_fclose(entry);
}

CPackageEntryStream::CPackageEntryStream() = default;
CPackageEntryStream::~CPackageEntryStream() = default;

bool CPackageEntryStream::Open(const CPackageArchive& archive, std::uint64_t index)
{
    m_entry.reset();
    m_nLength = 0;
    m_nRead = 0;
    m_bEnded = false;
    m_bDamaged = false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!archive.m_archive || zip_stat_index(archive.m_archive.get(), index, 0, &stat) != 0 ||
        !IsExtractable(stat)) {
        return false;
    }
    m_entry.reset(zip_fopen_index(archive.m_archive.get(), index, 0));
    m_nLength = stat.size;
    return m_entry != nullptr;
}

std::optional<std::size_t> CPackageEntryStream::Read(std::uint8_t* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (!m_bDamaged && !m_bEnded && done < count) {
        // Never more than one byte past the size, so that a lying size is caught after at
        // most that one byte, not after inflating whatever the data really holds.
        const std::uint64_t left = m_nLength - m_nRead + 1;
        const std::uint64_t ask = std::min<std::uint64_t>(count - done, left);
        const zip_int64_t n = m_entry ? zip_fread(m_entry.get(), buffer + done, ask) : -1;
        if (n < 0) {
            m_bDamaged = true;  // libzip checks the CRC-32 when it reaches the end
        } else if (n == 0) {
            m_bEnded = true;
            m_bDamaged = m_nRead != m_nLength;
        } else {
            done += static_cast<std::size_t>(n);
            m_nRead += static_cast<std::uint64_t>(n);
            m_bDamaged = m_nRead > m_nLength;
        }
    }
    if (m_bDamaged) {
        return std::nullopt;
    }
    return done;
}

bool CPackageEntryStream::Verify()
{
    std::array<std::uint8_t, 4096> scratch{};
    for (;;) {
        const std::optional<std::size_t> n = Read(scratch.data(), scratch.size());
        if (!n) {
            return false;
        }
        if (*n < scratch.size()) {
            return true;  // a short read is the end, checked
        }
    }
}

std::optional<std::uint64_t> TotalEntrySize(const CPackageArchive& archive)
{
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < archive.EntryCount(); ++i) {
        const std::optional<std::uint64_t> size = archive.EntrySize(i);
        if (!size) {
            return std::nullopt;
        }
        total += *size;
    }
    return total;
}

std::uint64_t PackageImageBytes(const CPackageBuffer& package)
{
    CPackageArchive archive;
    if (!archive.Open(package)) {
        return 0;
    }
    return TotalEntrySize(archive).value_or(0);
}

}  // namespace kiro
