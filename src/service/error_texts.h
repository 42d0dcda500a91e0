#pragma once

namespace kiro {

// The fixed English texts that the service exchanges and the package download show with the
// application title. Each names the step that failed; they are never translated.
inline constexpr char16_t ERROR_CONNECT_SERVER[] = u"Error: Connect server";
inline constexpr char16_t ERROR_DOWNLOAD_DATA[] = u"Error: Download data";
// The catalogue lists.
inline constexpr char16_t ERROR_DOWNLOAD_DATA_PREF[] = u"Error: Download data pref";
inline constexpr char16_t ERROR_MALLOC_PREF[] = u"Error: malloc pref";
inline constexpr char16_t ERROR_READ_SIZE_PREF[] = u"Error: Read size pref";
inline constexpr char16_t ERROR_READ_DATA_PREF[] = u"Error: Read data pref";
// The update package.
inline constexpr char16_t ERROR_MALLOC_ZIP[] = u"Error: malloc zip";
inline constexpr char16_t ERROR_READ_SIZE_ZIP[] = u"Error: Read size zip";

}  // namespace kiro
