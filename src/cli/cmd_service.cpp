// Commands that need the service only: check, areas.
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "common/wide_text.h"

namespace kiro::cli {

int RunCheck(CCliSession& session)
{
    const int status = session.CheckVersion();
    const CTarvoDoc& doc = session.Doc();
    if (status == EXIT_FAILED) {
        return status;
    }
    const bool outdated = status == EXIT_OUTDATED;
    if (session.Options().json) {
        PrintJson({{"tool_version", WideToUtf8(doc.m_strToolVersion)},
                   {"latest_tool_version", WideToUtf8(doc.m_strLatestToolVersion)},
                   {"latest_system_version", WideToUtf8(doc.m_strLatestSystemVersion)},
                   {"outdated", outdated}});
    } else {
        PrintOut("tool version:           " + PlainText(doc.m_strToolVersion));
        PrintOut("newest tool version:    " + PlainText(doc.m_strLatestToolVersion));
        PrintOut("newest system version:  " + PlainText(doc.m_strLatestSystemVersion));
    }
    return status;
}

int RunAreas(CCliSession& session)
{
    if (const int status = session.CheckVersion(); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.LoadAreas(); status != EXIT_OK) {
        return status;
    }
    const auto& areas = session.Doc().m_arrAreaList;
    if (session.Options().json) {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            list.push_back({{"index", i},
                            {"code", WideToUtf8(areas[i].m_strCode)},
                            {"name", WideToUtf8(areas[i].m_strName)}});
        }
        PrintJson({{"areas", list}});
        return EXIT_OK;
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        PrintOut("#" + std::to_string(i) + "  " + PlainText(areas[i].m_strCode) + "  " +
                 PlainText(areas[i].m_strName));
    }
    return EXIT_OK;
}

}  // namespace kiro::cli
