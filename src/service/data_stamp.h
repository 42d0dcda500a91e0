#pragma once

#include <array>
#include <cstddef>

namespace kiro {

// A data stamp: 10 ASCII bytes, compared for equality only, plus a NUL. The device keeps one
// per favourite course, the service names the current one.
inline constexpr std::size_t DATA_STAMP_SIZE = 10;
using DataStamp = std::array<char, DATA_STAMP_SIZE + 1>;

// A service stamp with exactly these ten characters never marks a slot for update.
inline constexpr char RESERVED_STAMP[] = "0001010000";

}  // namespace kiro
