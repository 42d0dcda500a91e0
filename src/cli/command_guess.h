#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiro::cli {

// The known command nearest to a mistyped one (a slip of up to two letters, or the start of
// a command); empty when none is near enough to suggest.
std::string NearestCommand(std::string_view typed, const std::vector<std::string>& commands);

}  // namespace kiro::cli
