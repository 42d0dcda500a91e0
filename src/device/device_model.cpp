/*
 * Derives the size of the favourites table from the model name. Any name other than the exact
 * "EX0", an empty one included, gets 16 slots.
 */
#include "device/device_model.h"

#include "device/hid_transport.h"

namespace kiro {

bool IsCompactModel(const WideText& model)
{
    return model == u"EX0";
}

int FavoriteSlotCount(const WideText& model)
{
    return IsCompactModel(model) ? 8 : 16;
}

std::size_t FavoriteTableBytes(const WideText& model)
{
    return static_cast<std::size_t>(FavoriteSlotCount(model)) * FAVORITE_RECORD_BYTES;
}

int FavoriteReportCount(const WideText& model)
{
    const std::size_t bytes = FavoriteTableBytes(model);
    // Rounds up, so a partly filled last report still counts.
    return static_cast<int>((bytes + PAYLOAD_SIZE - 1) / PAYLOAD_SIZE);
}

}  // namespace kiro
