// favorites, favorites update [K=GCID ...]
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "cli/update_runner.h"
#include "common/wide_text.h"
#include "favorites/catalog_threads.h"
#include "favorites/gcid.h"
#include "favorites/slot_list_rules.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

std::string SlotNumber(int slot)
{
    return WideToUtf8(SlotNumberText(slot));
}

// What the favourites form does when it is shown: the table from the device, then the name
// and stamp of every slot from the service.
int LoadFavorites(CCliSession& session)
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
    CTarvoDoc& doc = session.Doc();
    if (!doc.ReadFavoriteSlots()) {
        PrintErr(session.Text(TEXT_COMMUNICATION_FAILURE));
        return EXIT_FAILED;
    }
    if (CourseNameThread(doc, session.Alerts()) != WM_CATALOG_DONE) {
        PrintErr(session.Text(TEXT_COMMUNICATION_FAILURE));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

void PrintSlots(CCliSession& session)
{
    const CTarvoDoc& doc = session.Doc();
    const int shown = ShownSlotCount(doc.m_strModel);
    if (session.Options().json) {
        nlohmann::json slots = nlohmann::json::array();
        for (int k = FIRST_FAVORITE_SLOT; k <= shown; ++k) {
            const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
            nlohmann::json row = {{"slot", k}, {"filled", IsSlotFilled(slot)}};
            if (IsSlotFilled(slot)) {
                row["gcid"] = WideToUtf8(slot.GetGcidText());
                row["name"] = WideToUtf8(slot.m_strName);
                row["needs_update"] = slot.NeedsUpdate();
            }
            slots.push_back(row);
        }
        PrintJson({{"model", WideToUtf8(doc.m_strModel)}, {"slots", slots}});
        return;
    }
    PrintOut(session.Text(TEXT_SLOT) + "  " + session.Text(TEXT_UPDATE) + "  GCID           " +
             session.Text(TEXT_GOLF_COURSE));
    for (int k = FIRST_FAVORITE_SLOT; k <= shown; ++k) {
        const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        std::string line = SlotNumber(k);
        if (IsSlotFilled(slot)) {
            const std::string gcid = WideToUtf8(slot.GetGcidText());
            line += std::string("    ") + (slot.NeedsUpdate() ? "*" : " ") + "       " + gcid +
                    std::string(gcid.size() < 15 ? 15 - gcid.size() : 1, ' ') +
                    PlainText(slot.m_strName);
        }
        PrintOut(line);
    }
    PrintErr("* " + session.Text(TEXT_NEEDS_UPDATE));
}

// The question's text: the model, then one line per slot to be updated.
std::string UpdatePlan(CCliSession& session, const std::vector<int>& stale)
{
    const CTarvoDoc& doc = session.Doc();
    std::string plan = session.Text(TEXT_FAVORITES) + " (" + PlainText(doc.m_strModel) +
                       "): " + session.Text(TEXT_NEEDS_UPDATE);
    for (const int k : stale) {
        const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
        plan += "\n  " + SlotNumber(k) + "  " + WideToUtf8(slot.GetGcidText()) + "  " +
                PlainText(slot.m_strName);
    }
    return plan;
}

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
    const auto [end, error] = std::from_chars(begin, begin + equals, slot);
    if (error != std::errc{} || end != begin + equals || slot < FIRST_FAVORITE_SLOT ||
        slot > LAST_FAVORITE_SLOT) {
        return std::nullopt;
    }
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
    slot.Reset();
    slot.m_nN = assignment.gcid.n;
    slot.m_nS = assignment.gcid.s;
    slot.m_nG = assignment.gcid.g;
    if (!doc.LoadSlotCourseInfo(assignment.slot)) {
        PrintErr(session.Text(TEXT_COMMUNICATION_FAILURE));
        return EXIT_FAILED;
    }
    if (slot.m_strName.empty()) {
        PrintErr("The service names no course " + WideToUtf8(FormatGcid(assignment.gcid)) +
                 ": 'kiro catalog' lists the courses.");
        return EXIT_USAGE;
    }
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
    if (const int status = LoadFavorites(session); status != EXIT_OK) {
        return status;
    }
    PrintSlots(session);
    return EXIT_OK;
}

int RunFavoritesUpdate(CCliSession& session, const std::vector<std::string>& assignments,
                       bool force)
{
    std::vector<CAssignment> parsed;
    for (const std::string& text : assignments) {
        const std::optional<CAssignment> assignment = ParseAssignment(text);
        if (!assignment) {
            PrintErr("Not a slot and course: '" + text +
                     "' (expected K=nnnn-sss-gggg, K 1 to 15).");
            return EXIT_USAGE;
        }
        parsed.push_back(*assignment);
    }
    if (const int status = LoadFavorites(session); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.RequireIdentityMark(force); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    for (const CAssignment& assignment : parsed) {
        if (assignment.slot > ShownSlotCount(doc.m_strModel)) {
            PrintErr("Model " + PlainText(doc.m_strModel) + " has slots 1 to " +
                     std::to_string(ShownSlotCount(doc.m_strModel)) + " only.");
            return EXIT_USAGE;
        }
        if (const int status = PutCourse(session, assignment); status != EXIT_OK) {
            return status;
        }
    }
    const std::vector<int> stale = SlotsNeedingUpdate(doc);
    int status = EXIT_OK;
    if (stale.empty()) {
        PrintErr("No favourite course needs an update.");
    } else {
        if (const int answer = ConfirmUpdate(session, UpdatePlan(session, stale));
            answer != EXIT_OK) {
            return answer;
        }
        doc.m_nUpdateType = UPDATE_TYPE_FAVORITES;
        status = RunPackageUpdate(session);
    }
    if (session.Options().json) {
        nlohmann::json updated = nlohmann::json::array();
        for (const int k : stale) {
            const CFavoriteSlot& slot = doc.m_arrFavoriteSlots[static_cast<std::size_t>(k)];
            updated.push_back({{"slot", k}, {"gcid", WideToUtf8(slot.GetGcidText())}});
        }
        PrintJson({{"update", "favorites"}, {"slots", updated}, {"exit", status}});
    }
    return status;
}

}  // namespace kiro::cli
