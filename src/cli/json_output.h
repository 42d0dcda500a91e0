#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kiro::cli {

// One JSON object per command on standard output.
void PrintJson(const nlohmann::json& result);

// What a failure prints under --json: {"error": {"messages": [...], "exit": N}}.
nlohmann::json ErrorObject(const std::vector<std::string>& messages, int exitCode);

}  // namespace kiro::cli
