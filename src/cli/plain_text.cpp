#include "cli/plain_text.h"

#include <cstdint>
#include <cstdio>

namespace kiro::cli {

namespace {

void AppendEscape(std::string& out, const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

// Length of the valid UTF-8 sequence at `at` and its code point; 0 when it is not valid
// (a stray continuation byte, a cut or overlong sequence, a surrogate, past U+10FFFF).
std::size_t DecodeSequence(std::string_view utf8, std::size_t at, char32_t& code)
{
    const auto lead = static_cast<std::uint8_t>(utf8[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (utf8.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(utf8[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < minimum || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

// The marks and embeddings, overrides and isolates that reorder the text around them: a
// name "\u202Eexe.txt" would read as "txt.exe".
bool IsBidiControl(char32_t code)
{
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x200E || code == 0x200F || code == 0x061C;
}

// C0 and DEL escaped as "\xNN" on a terminal, and every escape as "\u00NN" in JSON. The
// bidirectional controls are escaped on a terminal only: a JSON parser gives them exactly.
std::string EscapeControls(std::string_view utf8, bool json)
{
    const char* const byteFormat = json ? "\\u%04X" : "\\x%02X";
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto byte = static_cast<std::uint8_t>(utf8[at]);
        if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, byteFormat, byte);
            ++at;
            continue;
        }
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = DecodeSequence(utf8, at, code);
        if (length == 0) {
            AppendEscape(out, byteFormat, byte);
            ++at;
        } else if (code <= 0x9F || (!json && IsBidiControl(code))) {
            AppendEscape(out, "\\u%04X", static_cast<unsigned>(code));
            at += length;
        } else {
            out.append(utf8.substr(at, length));
            at += length;
        }
    }
    return out;
}

}  // namespace

std::string PlainText(std::string_view utf8)
{
    return EscapeControls(utf8, false);
}

std::string InertJson(std::string_view json)
{
    return EscapeControls(json, true);
}

std::string PlainText(std::u16string_view text)
{
    return PlainText(WideToUtf8(text));
}

}  // namespace kiro::cli
