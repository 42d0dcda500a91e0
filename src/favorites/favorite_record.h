#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/wide_text.h"
#include "device/device_model.h"
#include "service/favorite_slot.h"

namespace kiro {

// The device's favourites table: one 15-byte record per slot, back to back.
//   0..1  GCID part n, little-endian
//   2     GCID part s
//   3..4  GCID part g, little-endian
//   5..14 stamp of the course data on the device
inline constexpr std::size_t FAVORITE_STAMP_OFFSET = 5;

using FavoriteRecordBytes = std::span<const std::uint8_t, FAVORITE_RECORD_BYTES>;

// Fills a slot from one record: GCID and device stamp; the service stamp and name are left
// as they are.
void DecodeFavoriteRecord(FavoriteRecordBytes record, CFavoriteSlot& slot);

}  // namespace kiro
