#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "device/hid_device_list.h"
#include "doctor/doctor_text.h"
#include "doctor/login_session.h"
#include "service/http_exchange.h"

namespace kiro {

enum class ECheckResult { Pass, Fail, Skip };

// One thing the doctor looked at, in texts for the front end to word. fix is empty unless the
// check failed.
struct CDoctorCheck {
    std::string id;  // stable, for scripts: "hidraw_nodes", "device_ids", ...
    EDoctorText title = EDoctorText::TITLE_HIDRAW_NODES;  // what was checked
    ECheckResult result = ECheckResult::Skip;
    DoctorLines detail;  // what was found: one text, or one for each node
    DoctorLines fix;     // a text a line
};

// Where the doctor looks, and what it cannot see for itself.
struct CDoctorSystem {
    std::filesystem::path deviceFolder = "/dev";
    std::vector<std::filesystem::path> ruleFolders;  // in udev's order
    std::filesystem::path udevControl = "/run/udev/control";
    CLoginSession session;  // as logind has it
    // The proxy variables as the environment has them, read by ProxyEnvironment(), to name
    // the one that libcurl takes from this process's environment.
    std::vector<std::pair<std::string, std::string>> proxyVariables;

    // This machine's own places and environment.
    static CDoctorSystem Local();
};

// Every check in a fixed order: hidraw nodes present, an interface with the device's ids, the
// permission to open it, the rule installed, udev running, a login session, the update host
// reachable, the proxy in use. Searches devices afresh and asks the update host once.
std::vector<CDoctorCheck> RunDoctorChecks(CHidDeviceList& devices, IHttpClient& http,
                                          const CSettings& settings, const CDoctorSystem& system);

// "pass", "fail", "skip".
const char* CheckResultName(ECheckResult result);

}  // namespace kiro
