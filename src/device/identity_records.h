#pragma once

#include <cstddef>
#include <cstdint>

#include "common/wide_text.h"

namespace kiro {

inline constexpr std::uint32_t IDENTITY_S_ADDRESS = 0xF1000;       // serial
inline constexpr std::uint32_t IDENTITY_M_ADDRESS = 0xF0000;       // magic, model, service, version
inline constexpr std::uint32_t COURSE_HEADER_ADDRESS = 0x3D50000;  // "QZ", course-data date

inline constexpr char IDENTITY_MARK[] = "TARVO";  // bytes 0..4 of block M
inline constexpr std::size_t IDENTITY_MARK_SIZE = sizeof IDENTITY_MARK - 1;

inline constexpr char16_t DEFAULT_MODEL[] = u"STD";
inline constexpr char16_t DEFAULT_SERVICE_CODE[] = u"NML";
inline constexpr char16_t DEFAULT_COURSE_DATA_DATE[] = u"161101";

// Serial characters 7 and 8 of block S: the only ones that matter.
inline constexpr std::size_t SERIAL_CHAR7_OFFSET = 20;
inline constexpr std::size_t SERIAL_CHAR8_OFFSET = 22;
struct CSerialMark {
    std::uint8_t char7 = 0;
    std::uint8_t char8 = 0;
};

struct CDeviceIdentity {
    WideText model;
    WideText serviceCode;
    WideText version;
    bool marked = false;  // block M starts with IDENTITY_MARK
};

CSerialMark ParseSerialMark(const std::uint8_t* blockS);
// Model and service code fall back to "STD" and "NML"; the version is taken whether or not
// the block carries its magic.
CDeviceIdentity ParseIdentity(const CSerialMark& serial, const std::uint8_t* blockM);
// "161101" unless the header carries "QZ" and six digits at 13..18.
WideText ParseCourseDataDate(const std::uint8_t* header);

}  // namespace kiro
