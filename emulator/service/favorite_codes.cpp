/*
 * Turns the fixed-width text of a favourites request into one optional course per slot. The total
 * length is checked first, so ParseHex can index the text without a bounds check of its own. One
 * bad digit rejects the whole text, so a caller gets either a full array or nothing.
 */
#include "favorite_codes.h"

namespace kiro::emu {

namespace {

std::optional<std::uint32_t> ParseHex(const std::string& text, std::size_t from, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t k = from; k < from + count; ++k) {
        const char c = text[k];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // At most 4 digits are asked for, so the value stays within 16 bits; "01ab" gives 427.
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

std::optional<FavoriteCodes> ParseFavoriteCodes(const std::string& value)
{
    if (value.size() != FAVORITE_CODE_SLOTS * FAVORITE_CODE_SIZE) {
        return std::nullopt;
    }
    FavoriteCodes codes;
    for (std::size_t slot = 0; slot < codes.size(); ++slot) {
        // Slot index 2 starts at character 20: n is 20 to 23, s is 24 and 25, g is 26 to 29.
        const std::size_t at = slot * FAVORITE_CODE_SIZE;
        const auto n = ParseHex(value, at, 4);
        const auto s = ParseHex(value, at + 4, 2);
        const auto g = ParseHex(value, at + 6, 4);
        if (!n || !s || !g) {
            return std::nullopt;
        }
        if (*n == 0 && *s == 0 && *g == 0) {
            continue;
        }
        codes[slot] = CourseId{static_cast<std::uint16_t>(*n), static_cast<std::uint8_t>(*s),
                               static_cast<std::uint16_t>(*g)};
    }
    return codes;
}

}  // namespace kiro::emu
