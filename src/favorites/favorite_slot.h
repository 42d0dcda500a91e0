#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/wide_text.h"

namespace kiro {

// A data stamp: 10 ASCII bytes, compared for equality only, plus a NUL.
inline constexpr std::size_t DATA_STAMP_SIZE = 10;
using DataStamp = std::array<char, DATA_STAMP_SIZE + 1>;

// A service stamp with exactly these ten characters never marks a slot for update.
inline constexpr char RESERVED_STAMP[] = "0001010000";

// One favourite slot as the tool holds it: the course's GCID (n, s, g; all 0 = empty), the
// stamp of the data on the device, the stamp the service offers, and the course's name.
class CFavoriteSlot {
public:
    std::uint16_t m_nN = 0;
    std::uint8_t m_nS = 0;
    std::uint16_t m_nG = 0;
    DataStamp m_szDeviceStamp{};
    DataStamp m_szServiceStamp{};
    WideText m_strName;

    void Reset();

    bool NeedsUpdate() const;
    // "%04d-%03d-%04d" over (n, s, g); widths are minimums.
    WideText GetGcidText() const;
    // "%04x%02x%04x" when the slot needs an update, else "0000000000".
    WideText GetUpdateCode() const;
};

}  // namespace kiro
