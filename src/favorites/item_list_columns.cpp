/*
 * Works out the column widths of the course selection list and reads an entry's flag bit.
 */
#include "favorites/item_list_columns.h"

#include <algorithm>

#include "favorites/catalog_walk.h"

namespace kiro {

bool OffersZadidAzer(const CItemList& entry)
{
    return (entry.m_nFlags & 1u) != 0;
}

int FlagColumnWidth(int level)
{
    return level == CCatalogWalk::COURSE_LEVEL ? FLAG_COLUMN_WIDTH : 0;
}

int NameColumnWidth(int clientWidth, int flagColumnWidth, std::size_t longestName,
                    int characterWidth)
{
    // Names are at most 1022 units long, so the product stays far inside an int.
    const auto needed = static_cast<long long>(longestName + 2) * characterWidth;
    // The larger width wins: with a client width of 300, a flag column of 20 and a longest name of
    // 20, 22 * 16 = 352 beats 280.
    return static_cast<int>(std::max<long long>(clientWidth - flagColumnWidth, needed));
}

std::size_t LongestNameLength(const std::vector<CItemList>& items)
{
    // Stays 0 for an empty list.
    std::size_t longest = 0;
    for (const CItemList& entry : items) {
        longest = std::max(longest, entry.m_strName.size());
    }
    return longest;
}

}  // namespace kiro
