#pragma once

namespace kiro {

// Language indexes. The index also travels to the update script as `l`.
inline constexpr int LANGUAGE_JAPANESE = 0;
inline constexpr int LANGUAGE_ENGLISH = 1;
inline constexpr int LANGUAGE_KOREAN = 2;
inline constexpr int LANGUAGE_CHINESE_SIMPLIFIED = 3;
inline constexpr int LANGUAGE_CHINESE_TRADITIONAL = 4;

}  // namespace kiro
