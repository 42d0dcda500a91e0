#pragma once

#include <ostream>

#include "doctor/doctor_text.h"

namespace kiro {

// Failed expectations name the text's id and values rather than its bytes.
inline void PrintTo(const CDoctorText& text, std::ostream* out)
{
    *out << "text " << static_cast<int>(text.id) << " {";
    for (const std::string& value : text.values) {
        *out << " \"" << value << "\"";
    }
    *out << " }";
}

}  // namespace kiro
