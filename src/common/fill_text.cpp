/*
 * Copies a pattern from left to right and swaps numbered placeholders for values; both public
 * overloads hand their list to one template. Inserted text is not scanned again, so a value that
 * itself contains "{0}" comes out as written.
 */
#include "common/fill_text.h"

#include <cstddef>

namespace kiro {

namespace {

template <typename Values>
std::string Fill(std::string_view pattern, const Values& values)
{
    std::string text;
    text.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        // One digit is the limit: "{9}" can match, while "{10}" is copied character by character.
        const bool placeholder = pattern[at] == '{' && at + 2 < pattern.size() &&
                                 pattern[at + 1] >= '0' && pattern[at + 1] <= '9' &&
                                 pattern[at + 2] == '}';
        const auto index = placeholder ? static_cast<std::size_t>(pattern[at + 1] - '0') : 0;
        if (placeholder && index < values.size()) {
            text += *(values.begin() + static_cast<std::ptrdiff_t>(index));
            at += 3;
        } else {
            text += pattern[at++];
        }
    }
    return text;
}

}  // namespace

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return Fill(pattern, values);
}

std::string FillText(std::string_view pattern, const std::vector<std::string>& values)
{
    return Fill(pattern, values);
}

}  // namespace kiro
