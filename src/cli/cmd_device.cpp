// Commands that need the device only: devices, info.
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "common/wide_text.h"
#include "doctor/access_hint.h"

namespace kiro::cli {

int RunDevices(CCliSession& session)
{
    CHidDeviceList& devices = session.Devices();
    // The count also bounds the indexes that GetPath is given below, 0 to count - 1.
    const int count = devices.FindDevices();
    const std::string hint = session.AccessHint();
    if (session.Options().json) {
        nlohmann::json paths = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            paths.push_back(devices.GetPath(i));
        }
        nlohmann::json refused = nlohmann::json::array();
        // Refused interfaces are listed one by one only under --json; the text output gives the
        // hint alone.
        for (const CRefusedInterface& item : devices.Refused()) {
            refused.push_back({{"path", item.path}, {"reason", ProbeStatusText(item.status)}});
        }
        // All four fields are present whatever was found, so a script sees empty arrays or an
        // empty hint instead of missing keys.
        session.PrintResult(
            {{"count", count}, {"paths", paths}, {"refused", refused}, {"hint", hint}});
    } else {
        // Only a count of 1 has its own wording; 0 takes the general message, just as 2 does.
        PrintOut(count == 1 ? session.Message(CLI_DEVICE_COUNT_ONE)
                            : session.Message(CLI_DEVICE_COUNT, {std::to_string(count)}));
        for (int i = 0; i < count; ++i) {
            PrintOut("  " + PlainText(devices.GetPath(i)));
        }
        if (!hint.empty()) {
            session.Tell(hint);
        }
    }
    // As for every command that needs a device: none is a device problem for a script.
    return count == 0 ? EXIT_DEVICE : EXIT_OK;
}

// Both steps must succeed before anything is printed, and a failing step's status becomes the exit
// code unchanged, so there is no partial output.
int RunInfo(CCliSession& session)
{
    if (const int status = session.RequireOneDevice(); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.ReadDevice(); status != EXIT_OK) {
        return status;
    }
    const CTarvoDoc& doc = session.Doc();
    // Index 0 relies on RequireOneDevice having succeeded above.
    const std::string path = session.Devices().GetPath(0);
    if (session.Options().json) {
        // The field names are fixed, unlike the labels below, which come from the session's
        // messages. The values skip PlainText, which is applied only to the text output.
        session.PrintResult({{"path", path},
                             {"model", WideToUtf8(doc.m_strModel)},
                             {"service_code", WideToUtf8(doc.m_strServiceCode)},
                             {"system_version", WideToUtf8(doc.m_strDeviceVersion)},
                             {"course_data_date", WideToUtf8(doc.m_strCourseDataDate)}});
        return EXIT_OK;
    }
    // The colon is added here, so the label messages themselves must not end in one.
    const std::vector<std::vector<std::string>> rows = {
        {session.Message(CLI_LABEL_PATH) + ":", PlainText(path)},
        {session.Message(CLI_LABEL_MODEL) + ":", PlainText(doc.m_strModel)},
        {session.Message(CLI_LABEL_SERVICE_CODE) + ":", PlainText(doc.m_strServiceCode)},
        {session.Message(CLI_LABEL_SYSTEM_VERSION) + ":", PlainText(doc.m_strDeviceVersion)},
        {session.Message(CLI_LABEL_COURSE_DATE) + ":", PlainText(doc.m_strCourseDataDate)},
    };
    PrintColumns(rows);
    return EXIT_OK;
}

}  // namespace kiro::cli
