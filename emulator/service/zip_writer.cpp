#include "zip_writer.h"

#include <zip.h>

#include <ctime>
#include <memory>

namespace kiro::emu {

namespace {

// Random-looking device images gain nothing from harder work.
constexpr zip_uint32_t COMPRESSION_LEVEL = 1;
// A fixed modification time keeps equal packages byte for byte equal.
constexpr std::time_t ENTRY_TIME = 1743465600;

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;

// End-of-central-directory record of an archive without entries. libzip writes nothing at
// all for such an archive, but the tool must get a readable one.
std::string EmptyArchive()
{
    std::string record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 0x05;
    record[3] = 0x06;
    return record;
}

std::optional<std::string> ReadAll(zip_source_t* source)
{
    if (zip_source_open(source) != 0) {
        return std::nullopt;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::optional<std::string> bytes;
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
        std::string buffer(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t got = zip_source_read(source, buffer.data(), stat.size);
        if (got == static_cast<zip_int64_t>(stat.size)) {
            bytes = std::move(buffer);
        }
    }
    zip_source_close(source);
    return bytes;
}

}  // namespace

void ZipWriter::Add(std::string name, std::vector<std::uint8_t> data)
{
    m_entries.push_back(Entry{std::move(name), std::move(data)});
}

std::optional<std::string> ZipWriter::Finish() const
{
    if (m_entries.empty()) {
        return EmptyArchive();
    }
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    ArchivePtr archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!archive) {
        return std::nullopt;
    }
    // The archive now holds a reference of its own; keep ours to read the result back.
    zip_source_keep(target.get());

    for (const Entry& entry : m_entries) {
        zip_source_t* data =
            zip_source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
        if (data == nullptr) {
            return std::nullopt;
        }
        const zip_int64_t index =
            zip_file_add(archive.get(), entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return std::nullopt;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, COMPRESSION_LEVEL) != 0 ||
            zip_file_set_mtime(archive.get(), at, ENTRY_TIME, 0) != 0) {
            return std::nullopt;
        }
    }
    if (zip_close(archive.get()) != 0) {
        return std::nullopt;
    }
    archive.release();  // zip_close freed it
    return ReadAll(target.get());
}

}  // namespace kiro::emu
