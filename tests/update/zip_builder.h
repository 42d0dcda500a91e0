#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kiro::test {

using Bytes = std::vector<std::uint8_t>;

enum class ZipMethod { Store, Deflate, Bzip2 };
enum class ZipCipher { None, Aes256, TraditionalPkware };

struct ZipEntry {
    std::string name;
    Bytes bytes;
    ZipMethod method = ZipMethod::Deflate;
    ZipCipher cipher = ZipCipher::None;
    bool directory = false;  // a folder entry; bytes are ignored
};

// A ZIP archive in memory, written by libzip, entries in the given order.
Bytes BuildZip(const std::vector<ZipEntry>& entries);

// One device image: 'Q', 'Z', the address little-endian, then bytes from a pattern that
// differs per seed; length counts the head. A length below 6 cuts the head short.
Bytes PackageEntryImage(std::uint32_t address, std::size_t length, std::uint8_t seed);

// Damage an archive the way a broken transfer or a broken packer would.
void PatchUncompressedSize(Bytes& zip, std::size_t index, std::uint32_t size);  // both headers
void PatchMethod(Bytes& zip, std::size_t index, std::uint16_t method);          // both headers
void FlipDataByte(Bytes& zip, std::size_t index, std::size_t offsetInData);

}  // namespace kiro::test
