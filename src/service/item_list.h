#pragma once

#include <cstdint>

#include "common/wide_text.h"

namespace kiro {

// One entry of a catalogue level (md 6 to 12).
struct CItemList {
    std::uint16_t m_nN = 0;      // the entry's key; for a course, GCID part n
    std::uint8_t m_nS = 0;       // for a course, GCID part s
    std::uint16_t m_nG = 0;      // for a course, GCID part g
    std::uint32_t m_nFlags = 0;  // bit 0: the course offers the Zadid Azer
    WideText m_strName;
};

}  // namespace kiro
