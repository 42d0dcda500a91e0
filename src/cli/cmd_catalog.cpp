// catalog [KEY ...]
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "common/wide_text.h"
#include "favorites/catalog_walk.h"
#include "service/gcid.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

// Takes the whole text or nothing: "12" gives 12 and "007" gives 7, while "12a" is refused because
// end stops before the last character. A sign or a leading space is refused too, as from_chars
// skips neither for an unsigned value, and 65536 fails the 0xFFFF limit.
std::optional<unsigned> ParseKey(const std::string& key)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (key.empty() || error != std::errc{} || end != key.data() + key.size() || value > 0xFFFF) {
        return std::nullopt;
    }
    return value;
}

// Returns the position in the list, not the key, because SelectEntry takes an index. If two
// entries share a key, the first one wins.
std::optional<std::size_t> FindEntry(const std::vector<CItemList>& items, unsigned key)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].m_nN == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::string CourseGcid(const CItemList& course)
{
    return WideToUtf8(FormatGcid(CGcid{course.m_nN, course.m_nS, course.m_nG}));
}

// Only the lowest bit counts, so flags of 3 mean yes and flags of 2 mean no.
bool OffersZadidAzer(const CItemList& course)
{
    return (course.m_nFlags & 1u) != 0;
}

// Names go in as plain UTF-8 here, without the PlainText step the table applies. The key stays a
// number, while a GCID is text.
nlohmann::json EntryJson(const CItemList& entry, bool course)
{
    if (course) {
        return {{"gcid", CourseGcid(entry)},
                {"name", WideToUtf8(entry.m_strName)},
                {"zadid_azer", OffersZadidAzer(entry)}};
    }
    return {{"key", entry.m_nN}, {"name", WideToUtf8(entry.m_strName)}};
}

// Courses show their GCID and "GV" when they offer Zadid Azer data; other levels their keys.
void PrintEntries(const CCliSession& session, const std::vector<CItemList>& items, bool course)
{
    // The first row is the heading, and the rows below must have as many cells: three for courses,
    // two otherwise. That is why a course without the flag still gets an empty "GV" cell.
    std::vector<std::vector<std::string>> rows;
    if (course) {
        rows.push_back({"GCID", "GV", session.Message(CLI_HEAD_NAME)});
    } else {
        rows.push_back({session.Message(CLI_HEAD_KEY), session.Message(CLI_HEAD_NAME)});
    }
    for (const CItemList& entry : items) {
        if (course) {
            rows.push_back({CourseGcid(entry), OffersZadidAzer(entry) ? "GV" : "",
                            PlainText(entry.m_strName)});
        } else {
            rows.push_back({std::to_string(entry.m_nN), PlainText(entry.m_strName)});
        }
    }
    PrintColumns(rows);
}

// An entry the walk passes through on its own, being the only choice: said unless --json, and
// noted for the JSON result.
void NotePassedThrough(CCliSession& session, nlohmann::json& passed, int level,
                       const CItemList& entry)
{
    if (!session.Options().json) {
        session.Tell(CLI_PASSED_THROUGH, {std::to_string(level), std::to_string(entry.m_nN),
                                          PlainText(entry.m_strName)});
    }
    // Runs in both modes, though only PrintLevel's JSON branch reads the list afterwards.
    passed.push_back(
        {{"level", level}, {"key", entry.m_nN}, {"name", WideToUtf8(entry.m_strName)}});
}

// Goes down into the entry that keyText names; EXIT_USAGE, said, where there is none.
int ChooseByKey(CCliSession& session, CCatalogWalk& walk, const std::vector<CItemList>& items,
                const std::string& keyText, int level)
{
    // Tested before the key is parsed, so even a number that matches a listed course is refused at
    // this level.
    if (level == CCatalogWalk::COURSE_LEVEL) {
        session.Tell(CLI_COURSES_TAKE_NO_KEY, {std::to_string(level)});
        return EXIT_USAGE;
    }
    const std::optional<unsigned> key = ParseKey(keyText);
    // Text that is no valid key and a valid key that is not listed both end as nullopt, so they
    // share one message, which quotes the text as the user typed it.
    const std::optional<std::size_t> index = key ? FindEntry(items, *key) : std::nullopt;
    if (!index) {
        session.Tell(CLI_NO_SUCH_KEY, {keyText, std::to_string(level)});
        return EXIT_USAGE;
    }
    walk.SelectEntry(*index);
    return EXIT_OK;
}

// The level the walk ends on: its entries, with what it passed through under --json.
void PrintLevel(CCliSession& session, const std::vector<CItemList>& items, int level,
                const nlohmann::json& passed)
{
    const bool courses = level == CCatalogWalk::COURSE_LEVEL;
    if (session.Options().json) {
        nlohmann::json entries = nlohmann::json::array();
        for (const CItemList& entry : items) {
            entries.push_back(EntryJson(entry, courses));
        }
        session.PrintResult({{"level", level}, {"passed_through", passed}, {"entries", entries}});
        return;
    }
    PrintOut(session.Message(courses ? CLI_LEVEL_COURSES : CLI_LEVEL, {std::to_string(level)}));
    PrintEntries(session, items, courses);
}

}  // namespace

// Each round loads one level, then either goes down an entry and loops, or prints the level and
// returns. The keys are used up in order, and the level reached when they run out is the one
// shown.
int RunCatalog(CCliSession& session, const std::vector<std::string>& keys)
{
    if (const int status = session.CheckVersion(); status != EXIT_OK) {
        return status;
    }
    CTarvoDoc& doc = session.Doc();
    CCatalogWalk walk(doc);
    nlohmann::json passed = nlohmann::json::array();
    // Counts the keys used so far. A level passed through uses none: with the single key "5" and
    // only one choice on the first level, "5" is looked up on the second.
    std::size_t next = 0;
    while (true) {
        if (!walk.LoadCurrentLevel()) {
            return session.ServiceFailed(TEXT_DOWNLOAD_FAILED);
        }
        // Refers to the document's own list, so the entry must be noted before SelectEntry and the
        // next load move the walk on.
        const std::vector<CItemList>& items = doc.m_arrItemList;
        const int level = walk.Level();
        const ECatalogStep step = walk.NextStep(items.size());
        if (step == ECatalogStep::ChooseFirst) {
            NotePassedThrough(session, passed, level, items[0]);
            walk.SelectEntry(0);
            continue;
        }
        // Keys come before the empty-level case below, so a key left over for a level without
        // entries ends in a usage error, not in the no-data message.
        if (next < keys.size()) {
            if (const int status = ChooseByKey(session, walk, items, keys[next], level);
                status != EXIT_OK) {
                return status;
            }
            ++next;
            continue;
        }
        PrintLevel(session, items, level, passed);
        // The tool walks down only, so an empty level ends the walk where the dialog climbs.
        if (step == ECatalogStep::NoDataThenBack) {
            session.Tell(session.Text(TEXT_NO_DATA));
        }
        return EXIT_OK;
    }
}

}  // namespace kiro::cli
