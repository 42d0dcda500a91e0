/*
 * Re-encodes UTF-8 for the locale's codeset, one character at a time. The codeset is read from the
 * environment on each call; otherwise than for UTF-8 or none, an iconv descriptor is opened for
 * that call, and whatever it cannot convert becomes an escape.
 */
#include "cli/output_codeset.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>

#include "common/ascii_lower.h"
#include "common/utf8_sequence.h"

namespace kiro::cli {

namespace {

// The codeset part of the locale that decides character types; empty when it names none.
std::string LocaleCodeset()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        const std::string_view locale = value;
        const std::size_t dot = locale.find('.');
        // The first variable set decides even without a codeset: LC_ALL=C hides LANG=ja_JP.eucJP,
        // and the result is empty.
        if (dot == std::string_view::npos) {
            return {};
        }
        // In "ja_JP.eucJP@x" the dot is at 5 and the '@' at 11, so 11 - 5 - 1 = 5 characters are
        // taken. Without '@' the count is huge and substr stops at the end.
        return std::string(locale.substr(dot + 1, locale.find('@', dot) - dot - 1));
    }
    return {};
}

bool IsUtf8(const std::string& codeset)
{
    std::string letters;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            letters += c;
        }
    }
    // Spelling does not matter: "UTF-8", "utf8" and "UTF_8" all match.
    return letters.empty() || AsciiLower(letters) == "utf8";
}

class CIconv {
public:
    explicit CIconv(const std::string& codeset) : m_cd(iconv_open(codeset.c_str(), "UTF-8")) {}
    ~CIconv()
    {
        if (IsOpen()) {
            iconv_close(m_cd);
        }
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    // iconv_open's failure value is the all-ones handle, which only a cast can name.
    bool IsOpen() const
    {
        return m_cd != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    }
    // One character's bytes in the codeset; false when it has none for it.
    bool Convert(std::string_view character, std::string& out)
    {
        char buffer[16];
        char* in = const_cast<char*>(character.data());
        std::size_t inLeft = character.size();
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        // On failure `out` is left untouched, so the caller can append an escape instead.
        if (iconv(m_cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
        // toLeft counts down from 16: a two-byte character leaves 14, and 2 bytes are appended.
        out.append(buffer, sizeof buffer - toLeft);
        return true;
    }

private:
    iconv_t m_cd;
};

void AppendEscape(char32_t code, std::string& out)
{
    char escape[16];
    std::snprintf(escape, sizeof escape, code > 0xFFFF ? "\\U%08X" : "\\u%04X",
                  static_cast<unsigned>(code));
    out += escape;
}

}  // namespace

std::string InLocaleCodeset(std::string_view utf8)
{
    const std::string codeset = LocaleCodeset();
    if (IsUtf8(codeset)) {
        return std::string(utf8);
    }
    CIconv converter(codeset);
    std::string out;
    while (!utf8.empty()) {
        const CUtf8Sequence sequence = NextUtf8Sequence(utf8);
        const std::string_view character = utf8.substr(0, sequence.length);
        if (!sequence.valid) {
            out += '?';
        } else if (sequence.code < 0x80) {
            // ASCII bypasses iconv, so it comes through even when the codeset is unknown.
            out += static_cast<char>(sequence.code);
        } else if (!converter.IsOpen() || !converter.Convert(character, out)) {
            AppendEscape(sequence.code, out);
        }
        utf8.remove_prefix(sequence.length);
    }
    return out;
}

}  // namespace kiro::cli
