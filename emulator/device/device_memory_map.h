#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The emulated device's memory map and the blocks the tool reads from it. The emulated
// service builds its packages from the same builders, so an update changes what the tool
// reads next.
namespace kiro::emu {

inline constexpr std::uint32_t BLOCK_SIZE = 4096;
using Block = std::array<std::uint8_t, BLOCK_SIZE>;

inline constexpr std::uint32_t IDENTITY_M_ADDRESS = 0xF0000;  // magic, model, service, version
inline constexpr std::uint32_t IDENTITY_S_ADDRESS = 0xF1000;  // serial
inline constexpr char IDENTITY_MARK[] = "TARVO";              // at 0 of block M
inline constexpr std::size_t IDENTITY_MARK_SIZE = sizeof IDENTITY_MARK - 1;
inline constexpr std::uint32_t FAVORITES_ADDRESS = 0xF2000;  // first of 16 favourite blocks
inline constexpr std::uint32_t LOG_ADDRESS = 0x800000;       // 16 blocks of location log
inline constexpr std::uint32_t LOG_SIZE = 0x10000;
inline constexpr std::uint32_t COURSE_HEADER_ADDRESS = 0x3D50000;  // "QZ", date at 13..18
inline constexpr std::uint32_t COURSE_DATA_ADDRESS = 0x3D51000;    // course blocks follow

// A block that an update package rewrites starts with the package entry's own head
// ('Q', 'Z', 32-bit address), because an entry is written whole from its address.
inline constexpr std::uint32_t ENTRY_HEAD_SIZE = 6;

// Each favourite record has a block of its own, so that a favourites package rewrites the
// slots it updates and leaves the others as they are. The record follows the entry head.
inline constexpr std::uint32_t FAVORITE_RECORD_SIZE = 15;
inline constexpr std::uint32_t FAVORITE_RECORD_OFFSET = ENTRY_HEAD_SIZE;
inline constexpr int MAX_FAVORITE_RECORDS = 16;

constexpr std::uint32_t FavoriteBlockAddress(int slot)
{
    return FAVORITES_ADDRESS + static_cast<std::uint32_t>(slot) * BLOCK_SIZE;
}

// System data is written from address 0 (an entry with address 0) and reaches up to the
// serial block, which an update never touches.
inline constexpr std::uint32_t SYSTEM_DATA_SIZE = IDENTITY_S_ADDRESS;

struct FavoriteRecord {
    std::uint16_t n = 0;
    std::uint8_t s = 0;
    std::uint16_t g = 0;
    std::string stamp;  // up to 10 ASCII characters
};

// Number of favourite records the device holds: 8 for model "EX0", 16 otherwise.
int FavoriteRecordCount(const std::string& model);

Block BuildIdentityBlockM(const std::string& model, const std::string& serviceCode,
                          const std::string& systemVersion);
Block BuildIdentityBlockS(const std::string& serial);
Block BuildCourseHeader(const std::string& courseDataDate);
// The block of one favourite slot: entry head for its address, then the record.
Block BuildFavoriteBlock(int slot, const FavoriteRecord& record);

// Writes the package entry head ('Q', 'Z', address little-endian) into the first six bytes.
void PutEntryHead(std::uint8_t* block, std::uint32_t address);

}  // namespace kiro::emu
