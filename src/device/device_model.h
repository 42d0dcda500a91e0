#pragma once

#include <cstddef>

#include "common/wide_text.h"

namespace kiro {

// The device's favourites table holds one record of this size per slot.
inline constexpr std::size_t FAVORITE_RECORD_BYTES = 15;

// Model "EX0" (exact case) is the compact model: half the favourites table and no choice of
// area. Every rule that depends on the model asks here.
bool IsCompactModel(const WideText& model);

// Slots in the device's favourites table: 8 on the compact model, 16 otherwise.
int FavoriteSlotCount(const WideText& model);
// Bytes the favourites read brings: one record per slot (120 or 240).
std::size_t FavoriteTableBytes(const WideText& model);
// Data reports that carry the table (2 or 4).
int FavoriteReportCount(const WideText& model);

}  // namespace kiro
