/*
 * Compares a favourite slot's two data stamps to decide whether it needs an update, and formats
 * its GCID in decimal or, for the update code, in hex.
 */
#include "service/favorite_slot.h"

#include <cstdio>
#include <cstring>

#include "service/gcid.h"

namespace kiro {

void CFavoriteSlot::Reset()
{
    *this = CFavoriteSlot{};
}

bool CFavoriteSlot::NeedsUpdate() const
{
    // n alone marks an empty slot; s and g are not looked at.
    if (m_nN == 0) {
        return false;
    }
    if (std::memcmp(m_szServiceStamp.data(), RESERVED_STAMP, DATA_STAMP_SIZE) == 0) {
        return false;
    }
    return std::memcmp(m_szDeviceStamp.data(), m_szServiceStamp.data(), DATA_STAMP_SIZE) != 0;
}

WideText CFavoriteSlot::GetGcidText() const
{
    return FormatGcid(CGcid{m_nN, m_nS, m_nG});
}

WideText CFavoriteSlot::GetUpdateCode() const
{
    if (!NeedsUpdate()) {
        return u"0000000000";
    }
    char text[16];
    // n=18, s=3, g=255 gives "00120300ff", ten characters like the zeros above.
    std::snprintf(text, sizeof text, "%04x%02x%04x", unsigned{m_nN}, unsigned{m_nS},
                  unsigned{m_nG});
    return AsciiToWide(text);
}

}  // namespace kiro
