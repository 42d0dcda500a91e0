#pragma once

#include <cstddef>
#include <vector>

#include "service/item_list.h"

namespace kiro {

// The selection dialog's list has two columns: "GV", the flag of a course that offers the
// Zadid Azer, and the entry's name.
inline constexpr int FLAG_COLUMN_WIDTH = 20;
// What one character of a name is given, in the list's font at its size of 14 points.
inline constexpr int NAME_CHARACTER_WIDTH = 16;
inline constexpr double NAME_FONT_POINTS = 14.0;

// Bit 0 of an entry's flags: the course offers the Zadid Azer.
bool OffersZadidAzer(const CItemList& entry);

// The flags are seen in the course list (level 7) only; the column is 0 wide elsewhere.
int FlagColumnWidth(int level);

// The name column fills the rest of the list's client area, or is wider when the longest
// name needs (length + 2) characters.
int NameColumnWidth(int clientWidth, int flagColumnWidth, std::size_t longestName,
                    int characterWidth = NAME_CHARACTER_WIDTH);

// Length of the longest name in UTF-16 units, as the width rule counts characters.
std::size_t LongestNameLength(const std::vector<CItemList>& items);

}  // namespace kiro
