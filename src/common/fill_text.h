#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kiro {

// pattern with each "{N}" replaced by values[N], so that each language puts the values where
// its sentence needs them; a placeholder without a value stays as it is.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string FillText(std::string_view pattern, const std::vector<std::string>& values);

}  // namespace kiro
