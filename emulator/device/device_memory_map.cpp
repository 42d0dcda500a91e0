/*
 * Builds the 4096-byte blocks that the emulated device's memory is filled with: identity, serial,
 * course header and favourites. Each builder starts from a zeroed block and places its fields at
 * fixed offsets, so a short text leaves zeros behind it. EmulatedDevice stores the blocks and
 * decodes the model and the favourites from the same offsets, so both sides must change together.
 */
#include "device_memory_map.h"

#include <algorithm>

namespace kiro::emu {

namespace {

// Text beyond max is cut and no terminator is written; the zeros come from the caller's zeroed
// block.
void PutText(Block& block, std::size_t offset, const std::string& text, std::size_t max)
{
    const std::size_t count = std::min(text.size(), max);
    std::copy_n(text.begin(), count, block.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PutLe16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

int FavoriteRecordCount(const std::string& model)
{
    return model == "EX0" ? 8 : MAX_FAVORITE_RECORDS;
}

void PutEntryHead(std::uint8_t* block, std::uint32_t address)
{
    block[0] = 'Q';
    block[1] = 'Z';
    for (int i = 0; i < 4; ++i) {
        block[2 + i] = static_cast<std::uint8_t>((address >> (8 * i)) & 0xFF);
    }
}

Block BuildIdentityBlockM(const std::string& model, const std::string& serviceCode,
                          const std::string& systemVersion)
{
    Block block{};
    PutText(block, 0, IDENTITY_MARK, IDENTITY_MARK_SIZE);
    block[5] = 0x01;
    PutText(block, 6, model, 3);
    PutText(block, 9, serviceCode, 3);
    PutText(block, 20, systemVersion, 5);
    return block;
}

Block BuildIdentityBlockS(const std::string& serial)
{
    Block block{};
    // 16 two-byte units, the character in the first byte of each.
    for (std::size_t i = 0; i < serial.size() && i < 16; ++i) {
        block[8 + 2 * i] = static_cast<std::uint8_t>(serial[i]);
    }
    return block;
}

Block BuildCourseHeader(const std::string& courseDataDate)
{
    Block block{};
    PutEntryHead(block.data(), COURSE_HEADER_ADDRESS);
    PutText(block, 13, courseDataDate, 6);
    return block;
}

Block BuildFavoriteBlock(int slot, const FavoriteRecord& record)
{
    Block block{};
    const std::uint32_t address = FavoriteBlockAddress(slot);
    PutEntryHead(block.data(), address);
    // For slot 2 the head holds 0xF4000 as 00 40 0F 00. The record then has n at offset 6, s at 8,
    // g at 9 and the stamp at 11 to 20.
    std::uint8_t* at = block.data() + FAVORITE_RECORD_OFFSET;
    PutLe16(at, record.n);
    at[2] = record.s;
    PutLe16(at + 3, record.g);
    std::copy_n(record.stamp.begin(), std::min<std::size_t>(record.stamp.size(), 10), at + 5);
    return block;
}

}  // namespace kiro::emu
