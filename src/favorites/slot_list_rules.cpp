/*
 * Decides which favourite slots are listed, how they are numbered and which need an update, from
 * the document's slots and the device model.
 */
#include "favorites/slot_list_rules.h"

#include <cstdio>

#include "device/device_model.h"
#include "service/tarvo_doc.h"

namespace kiro {

int ShownSlotCount(const WideText& model)
{
    // Slot 0 has a record but no row, so 8 records give 7 rows.
    return FavoriteSlotCount(model) - 1;
}

bool IsSlotFilled(const CFavoriteSlot& slot)
{
    return slot.m_nN != 0 || slot.m_nS != 0 || slot.m_nG != 0;
}

WideText SlotNumberText(int slot)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", slot);
    return AsciiToWide(text);
}

std::vector<int> SlotsNeedingUpdate(const CTarvoDoc& doc)
{
    std::vector<int> slots;
    for (int k = FIRST_FAVORITE_SLOT; k <= LAST_FAVORITE_SLOT; ++k) {
        if (doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)].NeedsUpdate()) {
            slots.push_back(k);
        }
    }
    return slots;
}

std::optional<int> FirstSlotNeedingUpdate(const CTarvoDoc& doc)
{
    // The list is in ascending slot order, so its front is the lowest slot number.
    const std::vector<int> slots = SlotsNeedingUpdate(doc);
    return slots.empty() ? std::nullopt : std::optional<int>(slots.front());
}

}  // namespace kiro
