#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kiro::emu {

inline constexpr int FAVORITE_CODE_SLOTS = 15;  // slots 1 to 15
inline constexpr std::size_t FAVORITE_CODE_SIZE = 10;

struct CourseId {
    std::uint16_t n = 0;
    std::uint8_t s = 0;
    std::uint16_t g = 0;
};

// Slot k (1..15) at index k - 1; nullopt where the code is "0000000000" (leave the slot).
using FavoriteCodes = std::array<std::optional<CourseId>, FAVORITE_CODE_SLOTS>;

// Parses the f value of a favourites request: 15 codes of 10 hexadecimal digits
// ("%04x%02x%04x" over n, s, g). nullopt for any other length or a non-hex character.
std::optional<FavoriteCodes> ParseFavoriteCodes(const std::string& value);

}  // namespace kiro::emu
