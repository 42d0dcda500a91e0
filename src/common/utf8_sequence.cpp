/*
 * Decodes one sequence from the front of a text. utf8proc decides whether it is valid; only when
 * it refuses is the lead byte examined, to tell the caller how many bytes the broken sequence
 * takes up.
 */
#include "common/utf8_sequence.h"

#include <utf8proc.h>

#include <algorithm>

namespace kiro {

namespace {

// The length a lead byte announces, whether or not what follows bears it out.
std::size_t AnnouncedLength(unsigned char lead)
{
    if (lead >= 0xC0 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF7) {
        return 4;
    }
    return 1;
}

}  // namespace

CUtf8Sequence NextUtf8Sequence(std::string_view text)
{
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                         static_cast<utf8proc_ssize_t>(text.size()), &code);
    if (length > 0) {
        const auto taken = static_cast<std::size_t>(length);
        return {true, static_cast<char32_t>(code), taken, taken};
    }
    const std::size_t announced =
        std::min(AnnouncedLength(static_cast<unsigned char>(text.front())), text.size());
    // The lead itself counts, so a caller that advances by this moves on. For E2 82 41 the lead
    // announces 3 bytes, 82 continues it and 41 does not: claimed is 2, and 41 is read next.
    std::size_t claimed = 1;
    while (claimed < announced && (static_cast<unsigned char>(text[claimed]) & 0xC0) == 0x80) {
        ++claimed;
    }
    return {false, 0, 1, claimed};
}

}  // namespace kiro
