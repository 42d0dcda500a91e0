#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "localized_text.h"

namespace kiro::emu {

// An area for which course data can be ordered. Its position in the list is also its key at
// the catalogue's first level.
struct Area {
    std::string code;
    LocalizedText name;
};

const std::vector<Area>& SampleAreas();

// Keys of two areas with a particular catalogue shape.
inline constexpr std::uint8_t SINGLE_PATH_AREA = 4;  // one entry at each of levels 2 to 5
inline constexpr std::uint8_t EMPTY_AREA = 5;        // no entries at level 2

}  // namespace kiro::emu
