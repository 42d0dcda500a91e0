// kiro doctor: every check between the user and a working device or update host.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/display_width.h"
#include "cli/doctor_wording.h"
#include "cli/exit_codes.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "doctor/doctor_checks.h"

namespace kiro::cli {

namespace {

std::string Indented(const std::string& text, const std::string& indent)
{
    std::string out = indent;
    for (const char c : text) {
        out += c;
        if (c == '\n') {
            out += indent;
        }
    }
    return out;
}

ECliText MarkOf(ECheckResult result)
{
    switch (result) {
        case ECheckResult::Pass:
            return CLI_DOCTOR_PASS;
        case ECheckResult::Fail:
            return CLI_DOCTOR_FAIL;
        case ECheckResult::Skip:
            break;
    }
    return CLI_DOCTOR_SKIP;
}

// A check a line, behind its result's mark in a column as wide as the language's widest mark;
// a failed one's fix under it, indented to the same column.
void PrintChecks(const std::vector<CDoctorCheck>& checks, int language)
{
    std::size_t column = 0;
    for (const ECliText mark : {CLI_DOCTOR_PASS, CLI_DOCTOR_FAIL, CLI_DOCTOR_SKIP}) {
        column = std::max(column, DisplayWidth(CliText(mark, language)) + 2);
    }
    const std::string indent(column, ' ');
    for (const CDoctorCheck& check : checks) {
        // Details hold file names, which may hold anything.
        PrintOut(PadToWidth(CliText(MarkOf(check.result), language), column) +
                 DoctorSentence({check.title, {}}, language) + ": " +
                 PlainText(DoctorSentences(check.detail, language, ", ")));
        if (!check.fix.empty()) {
            const std::string fix = DoctorSentences(check.fix, language, "\n");
            PrintOut(Indented(FillText(CliText(CLI_DOCTOR_FIX, language), {fix}), indent));
        }
    }
}

nlohmann::json ChecksJson(const std::vector<CDoctorCheck>& checks, int language)
{
    nlohmann::json list = nlohmann::json::array();
    for (const CDoctorCheck& check : checks) {
        list.push_back({{"id", check.id},
                        {"check", DoctorSentence({check.title, {}}, language)},
                        {"result", CheckResultName(check.result)},
                        {"detail", DoctorSentences(check.detail, language, ", ")},
                        {"fix", DoctorSentences(check.fix, language, "\n")}});
    }
    return list;
}

}  // namespace

int RunDoctor(CCliSession& session)
{
    std::vector<CDoctorCheck> checks = RunDoctorChecks(session.Devices(), session.Http(),
                                                       session.Settings(), CDoctorSystem::Local());
    // The update host's check names why it failed, as 'kiro check' does.
    for (CDoctorCheck& check : checks) {
        if (check.id == "update_host" && check.result == ECheckResult::Fail) {
            if (const std::string cause = session.ServiceCause(); !cause.empty()) {
                check.detail.push_back({EDoctorText::REASON, {cause}});
            }
        }
    }
    const bool allPassed = std::none_of(checks.begin(), checks.end(), [](const CDoctorCheck& c) {
        return c.result == ECheckResult::Fail;
    });
    if (session.Options().json) {
        session.PrintResult(
            {{"passed", allPassed}, {"checks", ChecksJson(checks, session.Options().language)}});
    } else {
        PrintChecks(checks, session.Options().language);
    }
    return allPassed ? EXIT_OK : EXIT_FAILED;
}

}  // namespace kiro::cli
