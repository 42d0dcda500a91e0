// update course AREA, update system.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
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
    // A lone "#" is too short to be an index and is compared with the codes below instead.
    if (area.size() > 1 && area[0] == '#') {
        const std::string digits = area.substr(1);
        // Letting only digits through, and at most six of them, keeps std::stoi from throwing: the
        // largest value is 999999. "#-1" is refused for its minus sign, while "#007" means 7.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) {
            return std::nullopt;
        }
        const int index = std::stoi(digits);
        // With three areas "#2" is the last one accepted; "#3" gives nothing.
        return index < static_cast<int>(areas.size()) ? std::optional<int>(index) : std::nullopt;
    }
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // The whole code must match, upper and lower case included; if a code occurred twice, the
        // first would be taken.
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
    // The first status that is not EXIT_OK ends the sequence, so an outdated tool never gets as
    // far as reading the device. force has a say only in the identity mark and does not skip the
    // earlier steps.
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
    // Asked first, so that a run which could not put its question ends before the device and the
    // service are troubled.
    if (const int status = CanConfirm(session); status != EXIT_OK) {
        return status;
    }
    if (const int status = Prepare(session, force); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.LoadAreas(); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    const bool choice = HasAreaChoice(doc.m_strModel);
    // Needs the model, so it can be decided only after Prepare has read the device. Where there is
    // a choice of areas, none is assumed for the user.
    if (area.empty() && choice) {
        session.Tell(CLI_AREA_NEEDED);
        return EXIT_USAGE;
    }
    const std::optional<int> index =
        area.empty() ? CourseAreaIndex(doc.m_strModel, 0) : FindArea(doc.m_arrAreaList, area);
    // The test for an empty list matters when AREA is left out: CourseAreaIndex is not shown the
    // list, so its index could point past the end.
    if (!index || doc.m_arrAreaList.empty()) {
        session.Tell(CLI_UNKNOWN_AREA, {area});
        return EXIT_USAGE;
    }
    // CourseAreaIndex turns the index asked for into the one the model takes. On EX0, which takes
    // the first area, "#2" comes back as 0 and is refused, while "#0" goes on.
    if (const int taken = CourseAreaIndex(doc.m_strModel, *index); taken != *index) {
        // Going on with another area than the one named would surprise; say what it takes.
        const CAreaList& first = doc.m_arrAreaList[static_cast<std::size_t>(taken)];
        session.Tell(CLI_FIRST_AREA_ONLY, {PlainText(doc.m_strModel), PlainText(first.m_strCode)});
        return EXIT_USAGE;
    }
    // A reference into the document's area list, used again for the JSON result after the update,
    // so the list must not be reloaded or resized in between.
    const CAreaList& chosen = doc.m_arrAreaList[static_cast<std::size_t>(*index)];
    CUpdatePlan plan{
        session.Text(TEXT_COURSE_UPDATE) + " (" + PlainText(doc.m_strModel) + ")",
        {{session.Message(CLI_LABEL_AREA) + ":",
          PlainText(chosen.m_strCode) + " " + PlainText(chosen.m_strName)},
         {session.Message(CLI_LABEL_COURSE_DATE) + ":", PlainText(doc.m_strCourseDataDate)}}};
    // Both fields must be set before RunPackageUpdate, whose arguments name neither the kind of
    // update nor the area.
    doc.m_nUpdateType = UPDATE_TYPE_COURSE;
    doc.m_nAreaIndex = *index;
    const CUpdateResult result = RunPackageUpdate(session, std::move(plan), force);
    // Only a message: the exit code stays as RunPackageUpdate set it.
    if (result.emptyPackage) {
        session.Tell(CLI_ALREADY_CURRENT);
    }
    if (result.exitCode == EXIT_OK && session.Options().json) {
        session.PrintResult({{"update", "course"},
                             {"area", WideToUtf8(chosen.m_strCode)},
                             {"written", result.written}});
    }
    return result.exitCode;
}

int RunUpdateSystem(CCliSession& session, bool force)
{
    if (const int status = CanConfirm(session); status != EXIT_OK) {
        return status;
    }
    if (const int status = Prepare(session, force); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    std::string latest = PlainText(doc.m_strLatestSystemVersion);
    // The comparison only adds a note to the version shown in the plan; the update goes on either
    // way.
    if (!IsSystemDataOutdated(doc.m_strDeviceVersion, doc.m_strLatestSystemVersion)) {
        // Still asked: the service decides what the package brings.
        latest += " (" + session.Message(CLI_ALREADY_NEWEST) + ")";
    }
    CUpdatePlan plan{
        session.Text(TEXT_SYSTEM_UPDATE) + " (" + PlainText(doc.m_strModel) + " " +
            PlainText(doc.m_strServiceCode) + ")",
        {{session.Message(CLI_LABEL_SYSTEM_VERSION) + ":", PlainText(doc.m_strDeviceVersion)},
         {session.Message(CLI_LABEL_LATEST_SYSTEM) + ":", latest}}};
    doc.m_nUpdateType = UPDATE_TYPE_SYSTEM;
    const CUpdateResult result = RunPackageUpdate(session, std::move(plan), force);
    if (result.exitCode == EXIT_OK && session.Options().json) {
        session.PrintResult({{"update", "system"}, {"written", result.written}});
    }
    return result.exitCode;
}

}  // namespace kiro::cli
