#include "cli/json_output.h"

#include "cli/terminal.h"

namespace kiro::cli {

void PrintJson(const nlohmann::json& result)
{
    PrintOut(result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace kiro::cli
