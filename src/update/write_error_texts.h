#pragma once

namespace kiro {

// The fixed English texts of the package write, shown with the application title.
inline constexpr char16_t ERROR_ZIP_INIT[] = u"Error: zip init";
inline constexpr char16_t ERROR_ZIP_STAT_READ[] = u"Error: zip stat read";
inline constexpr char16_t ERROR_ZIP_EXTRACT[] = u"Error: zip extract";
inline constexpr char16_t ERROR_HID_WRITE[] = u"Error: HID write";
// An entry without the head that names where its blocks go.
inline constexpr char16_t ERROR_DATA_FORMAT[] = u"Data format error";

}  // namespace kiro
