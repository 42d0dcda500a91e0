#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_device_list.h"
#include "device/probe_status.h"
#include "doctor/doctor_text.h"

namespace kiro {

// Where udev reads rules, in its order of precedence.
std::vector<std::filesystem::path> UdevRuleFolders();

// The first rules file in folders that grants access to the device (its vendor and product
// id on a hidraw rule); nullopt when none does.
std::optional<std::filesystem::path> FindDeviceRule(
    const std::vector<std::filesystem::path>& folders);

// What a user reads while the device counts as not connected although it is attached: that it
// may not be opened, at which node, and where the fix is; in language 0 to 4 of the text
// table, as UTF-8. Empty when nothing was refused.
std::string AccessHintSummary(const std::vector<CRefusedInterface>& refused, int language);

// The fix for a device node that the user may not open, a line each.
DoctorLines PermissionFix(const std::optional<std::filesystem::path>& installedRule);
// The fix for these refused interfaces: the permission's when one was refused for it.
// installedRule is the rule that FindDeviceRule found.
DoctorLines RefusedFix(const std::vector<CRefusedInterface>& refused,
                       const std::optional<std::filesystem::path>& installedRule);

// What the doctor says of a refused interface: its node and why.
CDoctorText RefusedText(const CRefusedInterface& refused);

}  // namespace kiro
