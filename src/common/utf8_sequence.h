#pragma once

#include <cstddef>
#include <string_view>

namespace kiro {

// The UTF-8 sequence at the front of text, as utf8proc reads it: valid only when it is
// well formed (no stray continuation byte, cut, overlong form, surrogate or code point past
// U+10FFFF). The one decoder of the program; callers differ only in what they make of an
// invalid sequence.
struct CUtf8Sequence {
    bool valid = false;
    char32_t code = 0;        // when valid
    std::size_t length = 0;   // bytes of a valid sequence, else 1 (the byte that begins none)
    std::size_t claimed = 0;  // bytes of an invalid one: its lead and the continuation bytes
                              // that follow it, up to the length the lead announces
};
// text must not be empty.
CUtf8Sequence NextUtf8Sequence(std::string_view text);

}  // namespace kiro
