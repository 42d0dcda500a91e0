// update course AREA, update system.
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "cli/update_runner.h"
#include "common/wide_text.h"
#include "main_screen/main_screen_rules.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

// AREA is "#INDEX" or an area code exactly as listed.
std::optional<int> FindArea(const std::vector<CAreaList>& areas, const std::string& area)
{
    if (area.size() > 1 && area[0] == '#') {
        const std::string digits = area.substr(1);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) {
            return std::nullopt;
        }
        const int index = std::stoi(digits);
        return index < static_cast<int>(areas.size()) ? std::optional<int>(index) : std::nullopt;
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (WideToUtf8(areas[i].m_strCode) == area) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Device, then the version check, then the device's identity: what the desktop program has
// done before its update buttons are enabled; then the identity mark.
int Prepare(CCliSession& session, bool force)
{
    if (const int status = session.RequireOneDevice(); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.CheckVersion(); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.ReadDevice(); status != EXIT_OK) {
        return status;
    }
    return session.RequireIdentityMark(force);
}

}  // namespace

int RunUpdateCourse(CCliSession& session, const std::string& area, bool force)
{
    if (const int status = Prepare(session, force); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.LoadAreas(); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    std::optional<int> index = FindArea(doc.m_arrAreaList, area);
    if (!index) {
        PrintErr("Unknown area '" + area + "': 'kiro areas' lists the codes and indexes.");
        return EXIT_USAGE;
    }
    if (const int taken = CourseAreaIndex(doc.m_strModel, *index); taken != *index) {
        PrintErr("Model " + PlainText(doc.m_strModel) +
                 " takes the course data of the first area only.");
        index = taken;
    }
    const CAreaList& chosen = doc.m_arrAreaList[static_cast<std::size_t>(*index)];
    const std::string plan = session.Text(TEXT_COURSE_UPDATE) + " (" + PlainText(doc.m_strModel) +
                             ")\n  " + session.Text(TEXT_AREA) + ": " +
                             PlainText(chosen.m_strCode) + " " + PlainText(chosen.m_strName) +
                             "\n  " + session.Text(TEXT_CURRENT) + " " +
                             PlainText(doc.m_strCourseDataDate);
    if (const int status = ConfirmUpdate(session, plan); status != EXIT_OK) {
        return status;
    }
    doc.m_nUpdateType = UPDATE_TYPE_COURSE;
    doc.m_nAreaIndex = *index;
    const int status = RunPackageUpdate(session);
    if (session.Options().json) {
        PrintJson({{"update", "course"}, {"area", WideToUtf8(chosen.m_strCode)}, {"exit", status}});
    }
    return status;
}

int RunUpdateSystem(CCliSession& session, bool force)
{
    if (const int status = Prepare(session, force); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    const std::string plan = session.Text(TEXT_SYSTEM_UPDATE) + " (" + PlainText(doc.m_strModel) +
                             " " + PlainText(doc.m_strServiceCode) + ")\n  " +
                             session.Text(TEXT_CURRENT) + " " + PlainText(doc.m_strDeviceVersion) +
                             "\n  " + session.Text(TEXT_LATEST) + " " +
                             PlainText(doc.m_strLatestSystemVersion);
    if (const int status = ConfirmUpdate(session, plan); status != EXIT_OK) {
        return status;
    }
    doc.m_nUpdateType = UPDATE_TYPE_SYSTEM;
    const int status = RunPackageUpdate(session);
    if (session.Options().json) {
        PrintJson({{"update", "system"}, {"exit", status}});
    }
    return status;
}

}  // namespace kiro::cli
