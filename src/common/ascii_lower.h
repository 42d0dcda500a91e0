#pragma once

#include <string>

namespace kiro {

// text with A to Z made a to z, whatever the locale: rule files, URL schemes and host names
// compare in ASCII.
inline std::string AsciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace kiro
