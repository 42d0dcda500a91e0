/*
 * Builds ZIP archives in memory through libzip and then damages them byte by byte for tests. An
 * archive is written into a memory source and copied out as plain bytes. The patching functions
 * first find an entry by walking the central directory, then overwrite header fields or data in
 * place without recomputing anything. A failed check throws std::runtime_error, so a bad fixture
 * stops the test instead of yielding odd bytes.
 */
#include "zip_builder.h"

#include <zip.h>

#include <cstdio>
#include <stdexcept>

#include "device_memory_map.h"

namespace kiro::test {

namespace {

std::uint16_t Method(ZipMethod method)
{
    switch (method) {
        case ZipMethod::Store:
            return ZIP_CM_STORE;
        case ZipMethod::Bzip2:
            return ZIP_CM_BZIP2;
        case ZipMethod::Deflate:
            break;
    }
    return ZIP_CM_DEFLATE;
}

std::uint16_t Cipher(ZipCipher cipher)
{
    switch (cipher) {
        case ZipCipher::Aes256:
            return ZIP_EM_AES_256;
        case ZipCipher::TraditionalPkware:
            return ZIP_EM_TRAD_PKWARE;
        case ZipCipher::None:
            break;
    }
    return ZIP_EM_NONE;
}

void Require(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("zip builder: ") + what);
    }
}

// Little-endian read: 50 4B 05 06 gives 0x06054b50. Each byte is widened to 32 bits before its
// shift, since a byte promoted to int could reach the sign bit at 24.
std::uint32_t Get32(const Bytes& bytes, std::size_t at)
{
    Require(at + 4 <= bytes.size(), "read past the archive");
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Get16(const Bytes& bytes, std::size_t at)
{
    Require(at + 2 <= bytes.size(), "read past the archive");
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Unlike the getters this checks no bounds, so the caller must know that all four bytes exist. The
// patching functions do, because LocateZipEntry has already read beyond the fields they change.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Expects the archive to be closed already, as zip_close is what fills the source. The size comes
// from seeking to the end, and one read must deliver all of it.
Bytes ReadSource(zip_source_t* source)
{
    Require(!zip_source_is_deleted(source), "the written archive was removed");
    Require(zip_source_open(source) == 0, "open of the written archive");
    Require(zip_source_seek(source, 0, SEEK_END) == 0, "seek in the written archive");
    const zip_int64_t size = zip_source_tell(source);
    Require(size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0, "size of the written archive");
    Bytes bytes(static_cast<std::size_t>(size));
    const zip_int64_t n = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    Require(n == size, "read of the written archive");
    return bytes;
}

// Where entry index of an archive lies, from its central directory.
struct ZipEntryOffsets {
    std::size_t central;  // its central-directory record
    std::size_t local;    // its local header
    std::size_t data;     // its (compressed) data
};

ZipEntryOffsets LocateZipEntry(const Bytes& zip, std::size_t index)
{
    Require(zip.size() >= 22, "no end record");
    // The end record is 22 bytes plus an optional comment, so the search starts at the last
    // possible place and moves backwards.
    std::size_t end = zip.size() - 22;
    while (Get32(zip, end) != 0x06054b50) {
        Require(end > 0, "no end record");
        --end;
    }
    std::size_t central = Get32(zip, end + 16);
    Require(index < Get16(zip, end + 10), "no such entry");
    for (std::size_t i = 0; i < index; ++i) {
        // Records vary in length: 46 fixed bytes plus name, extra field and comment. With the name
        // "a" and neither of the others, the next record starts 47 bytes on.
        central +=
            46u + Get16(zip, central + 28) + Get16(zip, central + 30) + Get16(zip, central + 32);
    }
    Require(Get32(zip, central) == 0x02014b50, "central record");
    const std::size_t local = Get32(zip, central + 42);
    Require(Get32(zip, local) == 0x04034b50, "local header");
    // Uses the local header's own name and extra lengths, as its extra field may differ in size
    // from the central one.
    const std::size_t data = local + 30u + Get16(zip, local + 26) + Get16(zip, local + 28);
    return {central, local, data};
}

}  // namespace

Bytes BuildZip(const std::vector<ZipEntry>& entries)
{
    if (entries.empty()) {
        // libzip removes an archive left without entries; write the lone end record.
        Bytes end(22, 0);
        Put32(end, 0, 0x06054b50);
        return end;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    Require(target != nullptr, "target buffer");
    // zip_close drops the archive's reference to the source. This second one keeps the buffer
    // alive for ReadSource and is released by the zip_source_free at the end.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    Require(archive != nullptr, "open for writing");
    for (const ZipEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.directory) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The bytes outlive zip_close, which reads them.
            zip_source_t* data =
                zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
            Require(data != nullptr, "entry source");
            index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
            // A successful add hands the source to the archive; only after a failed one does it
            // still belong to this function.
            if (index < 0) {
                zip_source_free(data);
            }
        }
        Require(index >= 0, "add entry");
        const auto at = static_cast<zip_uint64_t>(index);
        if (!entry.directory) {
            Require(zip_set_file_compression(archive, at, Method(entry.method), 0) == 0, "method");
        }
        if (entry.cipher != ZipCipher::None) {
            Require(zip_file_set_encryption(archive, at, Cipher(entry.cipher), "secret") == 0,
                    "encryption");
        }
    }
    // Compression and encryption happen here, not when entries are added.
    Require(zip_close(archive) == 0, "close");
    Bytes bytes = ReadSource(target);
    zip_source_free(target);
    return bytes;
}

Bytes PackageEntryImage(std::uint32_t address, std::size_t length, std::uint8_t seed)
{
    Bytes image(length);
    for (std::size_t i = 0; i < length; ++i) {
        // The i >> 9 term sets 512-byte blocks apart; i * 7 alone repeats every 256 bytes. With
        // seed 1, byte 0 is 1 and byte 512 is 2.
        image[i] = static_cast<std::uint8_t>(i * 7 + seed + (i >> 9));
    }
    if (length >= 6) {
        emu::PutEntryHead(image.data(), address);
    }
    return image;
}

// Only the stated size changes; the data and the compressed size stay as written.
void PatchUncompressedSize(Bytes& zip, std::size_t index, std::uint32_t size)
{
    const ZipEntryOffsets at = LocateZipEntry(zip, index);
    Put32(zip, at.central + 24, size);
    Put32(zip, at.local + 22, size);
}

void PatchMethod(Bytes& zip, std::size_t index, std::uint16_t method)
{
    const ZipEntryOffsets at = LocateZipEntry(zip, index);
    Put16(zip, at.central + 10, method);
    Put16(zip, at.local + 8, method);
}

void FlipDataByte(Bytes& zip, std::size_t index, std::size_t offsetInData)
{
    const ZipEntryOffsets at = LocateZipEntry(zip, index);
    Require(at.data + offsetInData < zip.size(), "flip past the archive");
    // XOR with a nonzero value always changes the byte, and a second flip restores it.
    zip[at.data + offsetInData] ^= 0x5A;
}

}  // namespace kiro::test
