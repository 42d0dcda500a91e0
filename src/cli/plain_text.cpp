#include "cli/plain_text.h"

#include <cstdint>
#include <cstdio>

#include "common/utf8_sequence.h"

namespace kiro::cli {

namespace {

void AppendEscape(std::string& out, const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    out += text;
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
        // A byte that begins no valid sequence is escaped alone; the next is looked at anew.
        const CUtf8Sequence sequence = NextUtf8Sequence(utf8.substr(at));
        if (!sequence.valid) {
            AppendEscape(out, byteFormat, byte);
        } else if (sequence.code <= 0x9F || (!json && IsBidiControl(sequence.code))) {
            AppendEscape(out, "\\u%04X", static_cast<unsigned>(sequence.code));
        } else {
            out.append(utf8.substr(at, sequence.length));
        }
        at += sequence.length;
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
