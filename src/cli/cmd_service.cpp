// Commands that need the service only: check, areas.
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "common/wide_text.h"

namespace kiro::cli {

int RunCheck(CCliSession& session)
{
    const int status = session.CheckVersion();
    const CTarvoDoc& doc = session.Doc();
    // EXIT_OUTDATED is an answer here, not a failure: the versions are still printed. Any other
    // bad status ends the command without output of its own.
    if (status != EXIT_OK && status != EXIT_OUTDATED) {
        return status;
    }
    const bool outdated = status == EXIT_OUTDATED;
    if (session.Options().json) {
        session.PrintResult({{"tool_version", WideToUtf8(doc.m_strToolVersion)},
                             {"latest_tool_version", WideToUtf8(doc.m_strLatestToolVersion)},
                             {"latest_system_version", WideToUtf8(doc.m_strLatestSystemVersion)},
                             {"outdated", outdated}});
        // The status is returned as it came, in both output forms, so a script can learn from the
        // exit code alone that the tool is outdated.
        return status;
    }
    const std::vector<std::vector<std::string>> rows = {
        {session.Message(CLI_LABEL_TOOL_VERSION) + ":", PlainText(doc.m_strToolVersion)},
        {session.Message(CLI_LABEL_LATEST_TOOL) + ":", PlainText(doc.m_strLatestToolVersion)},
        {session.Message(CLI_LABEL_LATEST_SYSTEM) + ":", PlainText(doc.m_strLatestSystemVersion)},
    };
    PrintColumns(rows);
    return status;
}

int RunAreas(CCliSession& session)
{
    // Stricter than RunCheck: an outdated tool stops here too, before the area list is asked for.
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
            // The index counts from 0 and is the number that "update course" takes as '#INDEX'.
            // JSON gives it as a bare number, while the table below puts the # in front, ready to
            // be typed in quotes.
            list.push_back({{"index", i},
                            {"code", WideToUtf8(areas[i].m_strCode)},
                            {"name", WideToUtf8(areas[i].m_strName)}});
        }
        session.PrintResult({{"areas", list}});
        return EXIT_OK;
    }
    std::vector<std::vector<std::string>> rows = {{session.Message(CLI_HEAD_INDEX),
                                                   session.Message(CLI_HEAD_CODE),
                                                   session.Message(CLI_HEAD_NAME)}};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        rows.push_back({"#" + std::to_string(i), PlainText(areas[i].m_strCode),
                        PlainText(areas[i].m_strName)});
    }
    PrintColumns(rows);
    return EXIT_OK;
}

}  // namespace kiro::cli
