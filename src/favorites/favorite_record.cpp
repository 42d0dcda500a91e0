#include "favorites/favorite_record.h"

#include <cstring>

namespace kiro {

void DecodeFavoriteRecord(FavoriteRecordBytes record, CFavoriteSlot& slot)
{
    slot.m_nN = static_cast<std::uint16_t>(record[0] | record[1] << 8);
    slot.m_nS = record[2];
    slot.m_nG = static_cast<std::uint16_t>(record[3] | record[4] << 8);
    std::memcpy(slot.m_szDeviceStamp.data(), record.data() + FAVORITE_STAMP_OFFSET,
                DATA_STAMP_SIZE);
    slot.m_szDeviceStamp[DATA_STAMP_SIZE] = '\0';
}

}  // namespace kiro
