/*
 * Moves the course selection through the catalogue levels. At each level the document's selection
 * gives the query suffix, the reply fills the item list, NextStep judges its length, and
 * SelectEntry or Back changes the level. The keys chosen on the way live in the document, so the
 * next suffix is built from them.
 */
#include "favorites/catalog_walk.h"

#include "service/catalog_suffix.h"
#include "service/tarvo_doc.h"

namespace kiro {

namespace {

// Keeps the low byte of a 16-bit key: 300 (0x012C) becomes 44 (0x2C).
std::uint8_t Low8(std::uint16_t key)
{
    return static_cast<std::uint8_t>(key & 0xFF);
}

}  // namespace

std::string CCatalogWalk::CurrentSuffix() const
{
    return CatalogSuffix(m_nLevel, CatalogKeysOf(m_doc));
}

bool CCatalogWalk::LoadCurrentLevel()
{
    const std::string suffix = CurrentSuffix();
    return suffix.empty() || m_doc.LoadItemList(suffix);
}

ECatalogStep CCatalogWalk::NextStep(std::size_t count) const
{
    if (count == 0) {
        return ECatalogStep::NoDataThenBack;
    }
    if (count == 1 && m_nLevel >= FIRST_LEVEL && m_nLevel <= LAST_PASS_THROUGH_LEVEL) {
        if (!m_bBack) {
            return ECatalogStep::ChooseFirst;
        }
        // On the way back a single entry must not be chosen again, or the walk would return at
        // once to the level just left.
        return m_nLevel == FIRST_LEVEL ? ECatalogStep::WalkEnded : ECatalogStep::GoBack;
    }
    return ECatalogStep::ShowList;
}

bool CCatalogWalk::Back()
{
    if (m_nLevel <= FIRST_LEVEL) {
        m_bBack = false;
        return false;
    }
    --m_nLevel;
    m_bBack = true;
    return true;
}

bool CCatalogWalk::SelectEntry(std::size_t index)
{
    if (index >= m_doc.m_arrItemList.size() || m_nLevel < FIRST_LEVEL || m_nLevel > COURSE_LEVEL) {
        return false;
    }
    const CItemList& entry = m_doc.m_arrItemList[index];
    // A choice is a move forward, so a single entry on the next level is passed through again.
    m_bBack = false;
    switch (m_nLevel) {
        case 1:
            m_doc.m_nAreaIndex = Low8(entry.m_nN);
            break;
        case 2:
            m_doc.m_nSelN = entry.m_nN;
            break;
        case 3:
            m_doc.m_nSelR = Low8(entry.m_nN);
            break;
        case 4:
            m_doc.m_nSelS = Low8(entry.m_nN);
            break;
        case 5:
            m_doc.m_nSelIl = Low8(entry.m_nN);
            break;
        case 6:
            m_doc.m_nSelI = Low8(entry.m_nN);
            break;
        default:
            // The course's own n and s replace what levels 2 and 4 chose.
            m_doc.m_nSelN = entry.m_nN;
            m_doc.m_nSelS = entry.m_nS;
            m_doc.m_nSelG = entry.m_nG;
            m_doc.m_strSelName = entry.m_strName;
            // Level 0 ends the walk: SelectEntry and Back both refuse from here on.
            m_nLevel = 0;
            return true;
    }
    ++m_nLevel;
    return true;
}

}  // namespace kiro
