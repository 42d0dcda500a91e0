/*
 * Unpacks one record of the device's favourites table into a slot.
 */
#include "favorites/favorite_record.h"

#include <cstring>

#include "common/byte_order.h"

namespace kiro {

void DecodeFavoriteRecord(FavoriteRecordBytes record, CFavoriteSlot& slot)
{
    slot.m_nN = ReadLe16(record, 0);
    slot.m_nS = record[2];
    slot.m_nG = ReadLe16(record, 3);
    std::memcpy(slot.m_szDeviceStamp.data(), record.data() + FAVORITE_STAMP_OFFSET,
                DATA_STAMP_SIZE);
    // The record's ten stamp bytes carry no terminator; the array's eleventh element holds it.
    slot.m_szDeviceStamp[DATA_STAMP_SIZE] = '\0';
}

}  // namespace kiro
