// kiro doctor: every check between the user and a working device or update host.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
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

void PrintChecks(const std::vector<CDoctorCheck>& checks)
{
    for (const CDoctorCheck& check : checks) {
        const std::string mark =
            check.result == ECheckResult::Fail ? "FAIL" : CheckResultName(check.result);
        // Details hold file names, which may hold anything.
        PrintOut(mark + std::string(6 - mark.size(), ' ') + check.title + ": " +
                 PlainText(check.detail));
        if (!check.fix.empty()) {
            PrintOut(Indented("fix: " + check.fix, "      "));
        }
    }
}

nlohmann::json ChecksJson(const std::vector<CDoctorCheck>& checks)
{
    nlohmann::json list = nlohmann::json::array();
    for (const CDoctorCheck& check : checks) {
        list.push_back({{"id", check.id},
                        {"check", check.title},
                        {"result", CheckResultName(check.result)},
                        {"detail", check.detail},
                        {"fix", check.fix}});
    }
    return list;
}

}  // namespace

int RunDoctor(CCliSession& session)
{
    const std::vector<CDoctorCheck> checks = RunDoctorChecks(
        session.Devices(), session.Http(), session.Settings(), CDoctorSystem::Local());
    const bool allPassed = std::none_of(checks.begin(), checks.end(), [](const CDoctorCheck& c) {
        return c.result == ECheckResult::Fail;
    });
    if (session.Options().json) {
        session.PrintResult({{"passed", allPassed}, {"checks", ChecksJson(checks)}});
    } else {
        PrintChecks(checks);
    }
    return allPassed ? EXIT_OK : EXIT_FAILED;
}

}  // namespace kiro::cli
