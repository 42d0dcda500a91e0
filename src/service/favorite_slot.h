#pragma once

#include <cstdint>

#include "common/wide_text.h"
#include "service/data_stamp.h"

namespace kiro {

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
