// favorites, favorites update [K=GCID ...]
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "cli/update_runner.h"
#include "common/wide_text.h"
#include "favorites/catalog_threads.h"
#include "favorites/slot_list_rules.h"
#include "service/gcid.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

std::string SlotNumber(int slot)
{
    return WideToUtf8(SlotNumberText(slot));
}

// Whether the service's names must be had: listing the slots does without them.
enum class ENames { Required, Optional };

// What the favourites form does when it is shown: the table from the device, then the name
// and stamp of every slot from the service. names is false afterwards when they were
// optional and the service could not be asked.
int LoadFavorites(CCliSession& session, ENames need, bool& names)
{
    // Stays false on every path but the last, so PrintSlots shows names and marks only after
    // CourseNameThread has finished.
    names = false;
    if (const int status = session.RequireOneDevice(); status != EXIT_OK) {
        return status;
    }
    const int check = session.CheckVersion();
    // EXIT_FAILED is passed over only for a caller that takes the names as optional. Any other bad
    // status, such as EXIT_OUTDATED, ends the load for both kinds of caller.
    const bool serviceDown = check == EXIT_FAILED && need == ENames::Optional;
    if (check != EXIT_OK && !serviceDown) {
        return check;
    }
    if (const int status = session.ReadDevice(); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    // The slot table has to be in the document before CourseNameThread runs, as that call gets
    // nothing but the document to work on.
    if (!doc.ReadFavoriteSlots()) {
        session.Tell(session.Text(TEXT_COMMUNICATION_FAILURE));
        return EXIT_FAILED;
    }
    // Asked only now, after the device has been read, so that a listing without the service still
    // has its slots. It counts as success, with names left false.
    if (serviceDown) {
        session.Tell(CLI_NAMES_UNAVAILABLE);
        return EXIT_OK;
    }
    if (CourseNameThread(doc, session.Alerts()) != WM_CATALOG_DONE) {
        return session.ServiceFailed(TEXT_COMMUNICATION_FAILURE);
    }
    names = true;
    return EXIT_OK;
}

// Slot numbers index m_arrFavoriteSlots directly, with no one subtracted, and the loops run up to
// and including the count ShownSlotCount gives for the model.
void PrintSlots(CCliSession& session, bool names)
{
    const CTarvoDoc& doc = session.Doc();
    const int shown = ShownSlotCount(doc.m_strModel);
    if (session.Options().json) {
        nlohmann::json slots = nlohmann::json::array();
        for (int k = FIRST_FAVORITE_SLOT; k <= shown; ++k) {
            const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
            nlohmann::json row = {{"slot", k}, {"filled", IsSlotFilled(slot)}};
            // An empty slot gives only slot and filled. Without names the keys name and
            // needs_update are left out, not written as empty or false, so a reader can tell "not
            // known" from "not needed".
            if (IsSlotFilled(slot)) {
                row["gcid"] = WideToUtf8(slot.GetGcidText());
                if (names) {
                    row["name"] = WideToUtf8(slot.m_strName);
                    row["needs_update"] = slot.NeedsUpdate();
                }
            }
            slots.push_back(row);
        }
        session.PrintResult(
            {{"model", WideToUtf8(doc.m_strModel)}, {"names", names}, {"slots", slots}});
        return;
    }
    std::vector<std::vector<std::string>> rows = {{session.Text(TEXT_SLOT),
                                                   session.Text(TEXT_UPDATE), "GCID",
                                                   session.Text(TEXT_GOLF_COURSE)}};
    for (int k = FIRST_FAVORITE_SLOT; k <= shown; ++k) {
        const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        if (IsSlotFilled(slot)) {
            // The star needs names as well: without the service's answer the column stays blank,
            // whatever NeedsUpdate says.
            rows.push_back({SlotNumber(k), names && slot.NeedsUpdate() ? "*" : "",
                            WideToUtf8(slot.GetGcidText()), PlainText(slot.m_strName)});
        } else {
            // A row with the number alone, so PrintColumns must take rows of unequal length.
            rows.push_back({SlotNumber(k)});
        }
    }
    PrintColumns(rows);
    if (names) {
        session.Tell("* " + session.Text(TEXT_NEEDS_UPDATE));
    }
}

// What is shown before the question: the model, then one row per slot to be updated.
CUpdatePlan UpdatePlan(CCliSession& session, const std::vector<int>& stale)
{
    const CTarvoDoc& doc = session.Doc();
    CUpdatePlan plan{session.Text(TEXT_FAVORITES) + " (" + PlainText(doc.m_strModel) +
                         "): " + session.Text(TEXT_NEEDS_UPDATE),
                     {}};
    // The entries of stale are slot numbers and serve as array indices here too.
    for (const int k : stale) {
        const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        plan.rows.push_back(
            {SlotNumber(k), WideToUtf8(slot.GetGcidText()), PlainText(slot.m_strName)});
    }
    return plan;
}

// One K=GCID argument. When ParseAssignment returns one, its slot lies between FIRST_FAVORITE_SLOT
// and LAST_FAVORITE_SLOT and its gcid.n is not 0.
struct CAssignment {
    int slot = 0;
    CGcid gcid;
};

// Slot 1 to 15; EX0's limit is known only after the device is read.
std::optional<CAssignment> ParseAssignment(const std::string& text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    int slot = 0;
    const char* begin = text.data();
    // The number must fill all the text before the '='. "3x=" stops early at the x, "=" and "+3="
    // give an error, and "-1=" parses but fails the range test; "03=" is taken as 3.
    const auto [end, error] = std::from_chars(begin, begin + equals, slot);
    if (error != std::errc{} || end != begin + equals || slot < FIRST_FAVORITE_SLOT ||
        slot > LAST_FAVORITE_SLOT) {
        return std::nullopt;
    }
    // Everything after the first '=' goes to ParseGcid, so a second '=' is left for it to judge.
    const std::optional<CGcid> gcid = ParseGcid(std::string_view(text).substr(equals + 1));
    if (!gcid || gcid->n == 0) {
        return std::nullopt;
    }
    return CAssignment{slot, *gcid};
}

// Puts a course into a slot as the selection dialog would, with its name from the service.
// A GCID that the service names no course for is refused: the dialog offers only courses
// of the catalogue, and a slot must not be filled with one the service cannot supply.
int PutCourse(CCliSession& session, const CAssignment& assignment)
{
    CTarvoDoc& doc = session.Doc();
    CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(assignment.slot)];
    // The slot is reset before the new GCID goes in, because the empty-name test below must see
    // only what this lookup brought, not the name of the course that was there.
    slot.Reset();
    slot.m_nN = assignment.gcid.n;
    slot.m_nS = assignment.gcid.s;
    slot.m_nG = assignment.gcid.g;
    // On this and the next failure the slot in the document stays changed. RunFavoritesUpdate then
    // returns before RunPackageUpdate, so the change goes no further.
    if (!doc.LoadSlotCourseInfo(assignment.slot)) {
        return session.ServiceFailed(TEXT_COMMUNICATION_FAILURE);
    }
    if (slot.m_strName.empty()) {
        session.Tell(CLI_UNKNOWN_COURSE, {WideToUtf8(FormatGcid(assignment.gcid))});
        return EXIT_USAGE;
    }
    // SetSlotCourse is given only the slot number; the course itself travels in the document's
    // selection fields, which must therefore be filled first.
    doc.m_nSelN = assignment.gcid.n;
    doc.m_nSelS = assignment.gcid.s;
    doc.m_nSelG = assignment.gcid.g;
    doc.m_strSelName = slot.m_strName;
    doc.SetSlotCourse(assignment.slot);
    return EXIT_OK;
}

}  // namespace

int RunFavorites(CCliSession& session)
{
    bool names = false;
    if (const int status = LoadFavorites(session, ENames::Optional, names); status != EXIT_OK) {
        return status;
    }
    PrintSlots(session, names);
    return EXIT_OK;
}

// Works from cheap checks to costly ones: arguments, then whether a question can be asked, then
// device and service, then the identity mark. Only after these are the slots changed in the
// document, and RunPackageUpdate comes last.
int RunFavoritesUpdate(CCliSession& session, const std::vector<std::string>& assignments,
                       bool force)
{
    // All arguments are parsed before anything else happens, so one bad K=GCID ends the command
    // with no slot touched.
    std::vector<CAssignment> parsed;
    for (const std::string& text : assignments) {
        const std::optional<CAssignment> assignment = ParseAssignment(text);
        if (!assignment) {
            session.Tell(CLI_BAD_ASSIGNMENT, {text});
            return EXIT_USAGE;
        }
        parsed.push_back(*assignment);
    }
    if (const int status = CanConfirm(session); status != EXIT_OK) {
        return status;
    }
    bool names = false;
    if (const int status = LoadFavorites(session, ENames::Required, names); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.RequireIdentityMark(force); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    // Taken in the order given, so a slot named twice ends with the later course.
    for (const CAssignment& assignment : parsed) {
        // ParseAssignment could test only against the general limit. On EX0, which has slots 1 to
        // 7, "9=..." passes there and is refused here.
        if (assignment.slot > ShownSlotCount(doc.m_strModel)) {
            session.Tell(CLI_SLOT_LIMIT, {PlainText(doc.m_strModel),
                                          std::to_string(ShownSlotCount(doc.m_strModel))});
            return EXIT_USAGE;
        }
        if (const int status = PutCourse(session, assignment); status != EXIT_OK) {
            return status;
        }
    }
    // Worked out after the assignments, so newly placed courses are weighed too. Slots not named
    // on the command line are included if they need data.
    const std::vector<int> stale = SlotsNeedingUpdate(doc);
    // If no slot is stale this default result is used to the end: its exitCode is returned, and
    // JSON output then has an empty slots list.
    CUpdateResult result;
    if (stale.empty()) {
        session.Tell(CLI_NO_FAVORITE_STALE);
    } else {
        // The kind of update is not an argument of RunPackageUpdate; it is set in the document
        // before the call.
        doc.m_nUpdateType = UPDATE_TYPE_FAVORITES;
        result = RunPackageUpdate(session, UpdatePlan(session, stale), force);
    }
    // An empty package means two things. Without assignments the slots are simply current; with
    // them the user's request was not carried out, so the exit code becomes a failure, which also
    // holds back the JSON result below.
    if (result.emptyPackage && !parsed.empty()) {
        // The slots named reach the device only with the package.
        session.Tell(CLI_NO_FAVORITES_DATA);
        result.exitCode = EXIT_FAILED;
    } else if (result.emptyPackage) {
        session.Tell(CLI_ALREADY_CURRENT);
    }
    if (result.exitCode == EXIT_OK && session.Options().json) {
        nlohmann::json updated = nlohmann::json::array();
        // Lists the slots that were stale before the update; NeedsUpdate is not asked again.
        for (const int k : stale) {
            const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
            updated.push_back({{"slot", k}, {"gcid", WideToUtf8(slot.GetGcidText())}});
        }
        session.PrintResult(
            {{"update", "favorites"}, {"slots", updated}, {"written", result.written}});
    }
    return result.exitCode;
}

}  // namespace kiro::cli
