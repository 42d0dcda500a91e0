#pragma once

#include <cstdint>

#include "common/wide_text.h"
#include "device/hid_channel.h"

namespace kiro {

// The device's command words; the only place they appear on the tool's side.
inline constexpr std::uint32_t CMD_UPDATE_END = 0x55AA5500;
inline constexpr std::uint32_t CMD_WRITE_BLOCK = 0x55AA5501;
inline constexpr std::uint32_t CMD_READ_BLOCK = 0x55AA5502;
inline constexpr std::uint32_t CMD_READ_FAVORITES = 0x55AA5505;
inline constexpr std::uint32_t ACK_WORD = 0xAAAAAAAA;

// Result codes of the block commands; 0 is success.
inline constexpr int ERR_WRITE_SET_ADDR = -1;
inline constexpr int ERR_READ_SET_ACK = -2;
inline constexpr int ERR_ACK = -3;
inline constexpr int ERR_WRITE_DATA = -4;
inline constexpr int ERR_READ_SET_ADDR = -5;
inline constexpr int ERR_READ_DATA = -6;

// On 0 the channel's Block() holds the block at address.
[[nodiscard]] int ReadBlock(CHidChannel& channel, std::uint32_t address);
[[nodiscard]] int WriteBlock(CHidChannel& channel, std::uint32_t address,
                             const std::uint8_t* source4096);
// On 0 the first FavoriteTableBytes(model) bytes of the channel's Block() hold the table.
[[nodiscard]] int ReadFavorites(CHidChannel& channel, const WideText& model);
// Fire and forget: the device sends nothing back.
void SendUpdateEnd(CHidChannel& channel);

std::uint32_t BlockChecksum(const std::uint8_t* block4096);
// The fixed English text of a result code.
WideText ProtocolErrorText(int code);

}  // namespace kiro
