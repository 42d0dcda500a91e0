#pragma once

#include <cstddef>
#include <string>

namespace kiro {

class CTarvoDoc;

// What the walk does with a level's list once it has arrived.
enum class ECatalogStep {
    ShowList,        // show the entries and wait for the user's choice
    ChooseFirst,     // a single entry on the way down: SelectEntry(0), then ask the next level
    GoBack,          // a single entry on the way up: Back() again
    NoDataThenBack,  // an empty level: show text 48 "NO Data", then Back()
    WalkEnded,       // going back from level 1: the selection ends without a course
};

// The course selection's walk through the catalogue, level 1 to 7, without any window: which
// list each level asks for, what choosing an entry stores in the document's course selection,
// and how Back climbs. The selection dialog and the command-line tool both walk with it.
class CCatalogWalk {
public:
    static constexpr int FIRST_LEVEL = 1;
    static constexpr int COURSE_LEVEL = 7;
    // Levels up to this one are passed through when they hold a single entry.
    static constexpr int LAST_PASS_THROUGH_LEVEL = 5;

    explicit CCatalogWalk(CTarvoDoc& doc) : m_doc(doc) {}

    // 1 to 7 while walking; 0 once a course was chosen.
    int Level() const { return m_nLevel; }
    // The last move was backwards.
    bool IsBack() const { return m_bBack; }

    // The query suffix of the current level from the document's selection; empty once a
    // course was chosen.
    std::string CurrentSuffix() const;
    // The list request of the current level into the document's item list (on the caller's
    // thread). False after the request's failure text was shown; true with nothing asked once a
    // course was chosen.
    [[nodiscard]] bool LoadCurrentLevel();

    // The one decision on a list of `count` entries that arrived for the current level.
    ECatalogStep NextStep(std::size_t count) const;

    // Applies the choice of entry `index` of the document's item list at the current level and
    // moves to the next one (to 0 after a course); clears the back flag. False, with nothing
    // changed, for an index outside the list or after a course was chosen.
    bool SelectEntry(std::size_t index);

    // One level up with the back flag set; true when that level is to be asked for. At level 1
    // (or after a course) the walk ends instead: the flag is cleared and the result is false.
    bool Back();

private:
    CTarvoDoc& m_doc;
    int m_nLevel = FIRST_LEVEL;
    bool m_bBack = false;
};

}  // namespace kiro
