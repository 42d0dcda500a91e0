#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/wide_text.h"

namespace kiro {

// A course identifier: n (0 = no course), s, g.
struct CGcid {
    std::uint16_t n = 0;
    std::uint8_t s = 0;
    std::uint16_t g = 0;
};

// The display form "%04d-%03d-%04d"; widths are minimums, nothing is cut.
WideText FormatGcid(const CGcid& gcid);

// Reads the display form back: three decimal parts joined by '-', each within its width in
// bits. nullopt for anything else.
std::optional<CGcid> ParseGcid(std::string_view text);

}  // namespace kiro
