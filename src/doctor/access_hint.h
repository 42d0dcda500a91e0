#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_device_list.h"

namespace kiro {

// Where udev reads rules, in its order of precedence.
std::vector<std::filesystem::path> UdevRuleFolders();

// The first rules file in folders that grants access to the device (its vendor and product
// id on a hidraw rule); nullopt when none does.
std::optional<std::filesystem::path> FindDeviceRule(
    const std::vector<std::filesystem::path>& folders);

// What to do about the interfaces that were found but could not be opened: one line for each
// (node, what happened) and then the fix, or empty when nothing was refused. installedRule is
// the rule that FindDeviceRule found.
std::string AccessHint(const std::vector<CRefusedInterface>& refused,
                       const std::optional<std::filesystem::path>& installedRule);

// The fix for a device node that the user may not open.
std::string PermissionFix(const std::optional<std::filesystem::path>& installedRule);

// How a refused interface reads to a user: "permission denied", ...
std::string ProbeStatusText(EProbeStatus status);

}  // namespace kiro
