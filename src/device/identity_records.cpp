/*
 * Decodes raw memory blocks into the device's model, service code, version and course-data date,
 * keeping no state. ParseSerialMark runs first, since ParseIdentity takes its two serial
 * characters along with the other block. Codes and date fall back to defaults when their bytes
 * don't fit. No length is checked, so a caller must pass blocks that reach past the highest offset
 * read.
 */
#include "device/identity_records.h"

#include <cstring>

namespace kiro {

namespace {

constexpr std::size_t MODEL_OFFSET = 6;
constexpr std::size_t SERVICE_CODE_OFFSET = 9;
constexpr std::size_t CODE_LENGTH = 3;
constexpr std::size_t VERSION_OFFSET = 20;
constexpr std::size_t VERSION_LENGTH = 5;
constexpr std::size_t DATE_OFFSET = 13;
constexpr std::size_t DATE_LENGTH = 6;

bool InRange(std::uint8_t byte, char low, char high)
{
    return byte >= static_cast<std::uint8_t>(low) && byte <= static_cast<std::uint8_t>(high);
}

// The three characters at offset when each lies in '0'..'z'; otherwise fallback.
WideText CodeAt(const std::uint8_t* block, std::size_t offset, const char16_t* fallback)
{
    WideText code;
    for (std::size_t i = 0; i < CODE_LENGTH; ++i) {
        if (!InRange(block[offset + i], '0', 'z')) {
            return fallback;
        }
        code.push_back(block[offset + i]);
    }
    return code;
}

}  // namespace

CSerialMark ParseSerialMark(const std::uint8_t* blockS)
{
    return CSerialMark{blockS[SERIAL_CHAR7_OFFSET], blockS[SERIAL_CHAR8_OFFSET]};
}

// Reads blockM up to byte 24, the last one the version can take.
CDeviceIdentity ParseIdentity(const CSerialMark& serial, const std::uint8_t* blockM)
{
    CDeviceIdentity identity{DEFAULT_MODEL, DEFAULT_SERVICE_CODE, {}, false};
    identity.marked = std::memcmp(blockM, IDENTITY_MARK, IDENTITY_MARK_SIZE) == 0;
    if (identity.marked) {
        identity.model = CodeAt(blockM, MODEL_OFFSET, DEFAULT_MODEL);
        identity.serviceCode = CodeAt(blockM, SERVICE_CODE_OFFSET, DEFAULT_SERVICE_CODE);
        // This serial pair overrides whatever code the block held, but only in a marked block; an
        // unmarked one keeps the default.
        if (serial.char7 == 'H' && serial.char8 == 'L') {
            identity.serviceCode = u"LCQ";
        }
    }
    // '.', '/' and the digits; the first other byte ends the version.
    for (std::size_t i = 0; i < VERSION_LENGTH && InRange(blockM[VERSION_OFFSET + i], '.', '9');
         ++i) {
        // The bytes "1.02" and a space give "1.02"; a first byte out of range leaves the version
        // empty.
        identity.version.push_back(blockM[VERSION_OFFSET + i]);
    }
    return identity;
}

WideText ParseCourseDataDate(const std::uint8_t* header)
{
    if (header[0] != 'Q' || header[1] != 'Z') {
        return DEFAULT_COURSE_DATA_DATE;
    }
    WideText date;
    for (std::size_t i = 0; i < DATE_LENGTH; ++i) {
        const std::uint8_t byte = header[DATE_OFFSET + i];
        if (!InRange(byte, '0', '9')) {
            // One byte that is no digit discards the whole date, so a partly read one is never
            // returned.
            return DEFAULT_COURSE_DATA_DATE;
        }
        date.push_back(byte);
    }
    return date;
}

}  // namespace kiro
