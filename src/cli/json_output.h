#pragma once

#include <nlohmann/json.hpp>

#include "common/wide_text.h"

namespace kiro::cli {

// One JSON object per command on standard output.
void PrintJson(const nlohmann::json& result);

inline std::string Utf8(const WideText& text)
{
    return WideToUtf8(text);
}

}  // namespace kiro::cli
