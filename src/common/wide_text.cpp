/*
 * Converts between the UTF-8 and ASCII of the outside and the UTF-16 used for shown texts. Towards
 * UTF-16, sequences are decoded one by one and broken ones replaced; towards UTF-8, surrogate
 * pairs are joined first and lone halves replaced. Only the conversion from UTF-8 has a length
 * limit.
 */
#include "common/wide_text.h"

#include <cstdint>
#include <cstring>

#include "common/utf8_sequence.h"

namespace kiro {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr std::size_t MAX_UNITS_WITH_NUL = 1023;

void AppendUtf16(WideText& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Past U+FFFF a pair is needed: U+1F600 leaves 0xF600, whose upper bits give D83D and
        // lower ten bits DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

WideText Utf8ToWide(std::string_view utf8)
{
    const std::size_t nul = utf8.find('\0');
    if (nul != std::string_view::npos) {
        utf8 = utf8.substr(0, nul);
    }
    WideText out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // An invalid sequence gives one U+FFFD for all the bytes that its lead claims.
        const CUtf8Sequence sequence = NextUtf8Sequence(utf8.substr(pos));
        AppendUtf16(out, sequence.valid ? sequence.code : REPLACEMENT);
        // For a valid sequence claimed equals its length, so one step serves both cases.
        pos += sequence.claimed;
        // Checked after each character, so 1022 units still pass and the 1023rd empties the
        // result. A surrogate pair counts as two units.
        if (out.size() + 1 > MAX_UNITS_WITH_NUL) {
            return {};
        }
    }
    return out;
}

WideText Utf8ToWide(const char* utf8)
{
    return utf8 == nullptr ? WideText{} : Utf8ToWide(std::string_view(utf8, std::strlen(utf8)));
}

std::string WideToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The ++i consumes the low half, which the loop would otherwise meet again as a lone
            // surrogate.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = REPLACEMENT;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

WideText AsciiToWide(std::string_view ascii)
{
    WideText out;
    out.reserve(ascii.size());
    for (const char c : ascii) {
        // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into a
        // unit such as 0xFFE9 where char is signed.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace kiro
