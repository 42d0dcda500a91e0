#pragma once

#include "common/wide_text.h"

namespace kiro {

// One area of the md=14 list.
struct CAreaList {
    WideText m_strCode;  // sent back as ga in the course-data request
    WideText m_strName;  // in the chosen language
};

}  // namespace kiro
