#pragma once

#include <optional>
#include <vector>

#include "common/wide_text.h"
#include "service/favorite_slot.h"

namespace kiro {

class CTarvoDoc;

// Slot 0 is not one of the user's favourites; these are.
inline constexpr int FIRST_FAVORITE_SLOT = 1;
inline constexpr int LAST_FAVORITE_SLOT = 15;

// The slots the favourites list shows as rows 1 to R - 1: 7 on the compact model, 15
// otherwise. The list never shows more, whatever the table holds.
int ShownSlotCount(const WideText& model);

// A slot shows its update mark, name and GCID when any of its three GCID parts is non-zero.
bool IsSlotFilled(const CFavoriteSlot& slot);

// "%02d" of the slot number, as the list's first visible column shows it.
WideText SlotNumberText(int slot);

// The update button is enabled at the first of slots 1 to 15 that needs an update; also on
// the compact model, whose slots 8 to 15 are empty. None when no slot does.
std::optional<int> FirstSlotNeedingUpdate(const CTarvoDoc& doc);

// Every slot 1 to 15 that needs an update, in slot order: what the favourites package brings.
std::vector<int> SlotsNeedingUpdate(const CTarvoDoc& doc);

}  // namespace kiro
