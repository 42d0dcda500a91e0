#include "update/package_archive.h"

#include <zip.h>

namespace kiro {

namespace {

// Closes an entry opened for reading, on every path.
struct CloseEntry {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryHandle = std::unique_ptr<zip_file_t, CloseEntry>;

bool IsExtractable(const zip_stat_t& stat)
{
    const bool plainMethod =
        (stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
        (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
    const bool notEncrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method == ZIP_EM_NONE;
    return plainMethod && notEncrypted;
}

// Reads until count bytes have arrived; false on an error or an early end.
bool ReadFully(zip_file_t* entry, std::uint8_t* buffer, std::uint64_t count)
{
    std::uint64_t done = 0;
    while (done < count) {
        const zip_int64_t n = zip_fread(entry, buffer + done, count - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

void CPackageArchive::CloseArchive::operator()(zip* archive) const
{
    zip_discard(archive);
}

CPackageArchive::CPackageArchive() = default;
CPackageArchive::~CPackageArchive() = default;

bool CPackageArchive::Open(const std::uint8_t* data, std::uint32_t size)
{
    Close();
    // libzip reads zero bytes as a new, empty archive; a package of zero bytes is no archive.
    if (data == nullptr || size == 0) {
        return false;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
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

bool CPackageArchive::Extract(std::uint64_t index, std::uint8_t* buffer, std::uint64_t size) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!m_archive || zip_stat_index(m_archive.get(), index, 0, &stat) != 0 ||
        !IsExtractable(stat)) {
        return false;
    }
    const EntryHandle entry(zip_fopen_index(m_archive.get(), index, 0));
    if (!entry || !ReadFully(entry.get(), buffer, size)) {
        return false;
    }
    // The CRC-32 and the true length are checked only when the end of the data is read, so
    // one more read must find the end, with nothing left over.
    std::uint8_t beyond = 0;
    return zip_fread(entry.get(), &beyond, 1) == 0;
}

}  // namespace kiro
