#pragma once

#include <nlohmann/json.hpp>

namespace kiro::cli {

// One JSON object per command on standard output.
void PrintJson(const nlohmann::json& result);

}  // namespace kiro::cli
