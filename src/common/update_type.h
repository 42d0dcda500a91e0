#pragma once

#include <cstdint>

namespace kiro {

// What the update screen downloads and writes; the document's m_nUpdateType holds one.
enum EUpdateType : std::int32_t {
    UPDATE_TYPE_COURSE = 0,     // course data of one area
    UPDATE_TYPE_SYSTEM = 1,     // firmware and screen layout; ends with the update-end command
    UPDATE_TYPE_FAVORITES = 2,  // course data of the favourites that need it
};

}  // namespace kiro
