#pragma once

#include <cstddef>
#include <string>

namespace kiro {

class CTarvoDoc;

// The course selection's walk through the catalogue, level 1 to 7, without any window: which
// list each level asks for, and what choosing an entry stores in the document's course
// selection. The selection dialog and the command-line tool both walk with it.
class CCatalogWalk {
public:
    static constexpr int FIRST_LEVEL = 1;
    static constexpr int COURSE_LEVEL = 7;
    // Levels up to this one are passed through when they hold a single entry.
    static constexpr int LAST_PASS_THROUGH_LEVEL = 5;

    explicit CCatalogWalk(CTarvoDoc& doc) : m_doc(doc) {}

    // 1 to 7 while walking; 0 once a course was chosen.
    int Level() const { return m_nLevel; }
    void SetLevel(int level) { m_nLevel = level; }

    // The query suffix of the current level from the document's selection; empty outside 1..7.
    std::string CurrentSuffix() const;
    // The list request of the current level; replaces the document's item list. False after
    // the request's failure text was shown. Nothing is asked outside 1..7 (and true).
    bool LoadCurrentLevel();

    // Applies the choice of entry `index` of the document's item list at the current level and
    // moves to the next one (to 0 after a course). False, with nothing changed, for an index
    // outside the list.
    bool SelectEntry(std::size_t index);

    // Whether a list of `count` entries at the current level is passed through unasked.
    bool PassesThrough(std::size_t count) const;

private:
    CTarvoDoc& m_doc;
    int m_nLevel = FIRST_LEVEL;
};

}  // namespace kiro
