#pragma once

namespace kiro {

// Results of the start-up requests (md 1 and 14).
inline constexpr int SERVICE_OK = 0;
inline constexpr int SERVICE_CANNOT_OPEN = -1;     // host unreachable, or the transfer broke off
inline constexpr int SERVICE_BAD_MAGIC = -2;       // not a reply of the update script
inline constexpr int SERVICE_ENTRY_PAST_END = -3;  // an area entry runs past the reply

}  // namespace kiro
