/*
 * Serialises a result onto one line and builds the object that reports a failure.
 */
#include "cli/json_output.h"

#include "cli/plain_text.h"
#include "cli/terminal.h"

namespace kiro::cli {

void PrintJson(const nlohmann::json& result)
{
    // The replace handler substitutes U+FFFD for invalid UTF-8, where the default one would throw.
    PrintUtf8(InertJson(result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

nlohmann::json ErrorObject(const std::vector<std::string>& messages, int exitCode)
{
    return {{"error", {{"messages", messages}, {"exit", exitCode}}}};
}

}  // namespace kiro::cli
