// Commands that need the device only: devices, info.
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "cli/plain_text.h"
#include "cli/terminal.h"
#include "common/wide_text.h"

namespace kiro::cli {

int RunDevices(CCliSession& session)
{
    CHidDeviceList& devices = session.Devices();
    const int count = devices.FindDevices();
    if (session.Options().json) {
        nlohmann::json paths = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            paths.push_back(devices.GetPath(i));
        }
        PrintJson({{"count", count}, {"paths", paths}});
        return EXIT_OK;
    }
    PrintOut(std::to_string(count) + (count == 1 ? " device" : " devices"));
    for (int i = 0; i < count; ++i) {
        PrintOut("  " + PlainText(devices.GetPath(i)));
    }
    return EXIT_OK;
}

int RunInfo(CCliSession& session)
{
    if (const int status = session.RequireOneDevice(); status != EXIT_OK) {
        return status;
    }
    if (const int status = session.ReadDevice(); status != EXIT_OK) {
        return status;
    }
    const CTarvoDoc& doc = session.Doc();
    if (session.Options().json) {
        PrintJson({{"path", session.Devices().GetPath(0)},
                   {"model", WideToUtf8(doc.m_strModel)},
                   {"service_code", WideToUtf8(doc.m_strServiceCode)},
                   {"system_version", WideToUtf8(doc.m_strDeviceVersion)},
                   {"course_data_date", WideToUtf8(doc.m_strCourseDataDate)}});
        return EXIT_OK;
    }
    PrintOut("device:            " + PlainText(session.Devices().GetPath(0)));
    PrintOut("model:             " + PlainText(doc.m_strModel));
    PrintOut("service code:      " + PlainText(doc.m_strServiceCode));
    PrintOut("system version:    " + PlainText(doc.m_strDeviceVersion));
    PrintOut("course-data date:  " + PlainText(doc.m_strCourseDataDate));
    return EXIT_OK;
}

}  // namespace kiro::cli
