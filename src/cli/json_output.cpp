#include "cli/json_output.h"

#include "cli/plain_text.h"
#include "cli/terminal.h"

namespace kiro::cli {

void PrintJson(const nlohmann::json& result)
{
    PrintOut(InertJson(result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

}  // namespace kiro::cli
