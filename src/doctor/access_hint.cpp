#include "doctor/access_hint.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kiro {

namespace {

constexpr const char* RULE_NAME = "70-io.parvela.kiro.rules";

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A rule file grants access when one of its rules names the device's ids; comments and other
// devices' rules do not count.
bool GrantsDeviceAccess(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string rule = LowerCase(line.substr(0, line.find('#')));
        if (rule.find("hidraw") != std::string::npos &&
            rule.find("idvendor}==\"0483\"") != std::string::npos &&
            rule.find("idproduct}==\"5750\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::filesystem::path> UdevRuleFolders()
{
    return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
            "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

std::optional<std::filesystem::path> FindDeviceRule(
    const std::vector<std::filesystem::path>& folders)
{
    for (const auto& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".rules" && entry.is_regular_file(error)) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (GrantsDeviceAccess(file)) {
                return file;
            }
        }
    }
    return std::nullopt;
}

std::string ProbeStatusText(EProbeStatus status)
{
    switch (status) {
        case EProbeStatus::Opened:
            return "opened";
        case EProbeStatus::PermissionDenied:
            return "permission denied";
        case EProbeStatus::Busy:
            return "in use by another program";
        case EProbeStatus::Gone:
            return "gone while it was being opened";
        case EProbeStatus::Failed:
            break;
    }
    return "could not be opened";
}

std::string PermissionFix(const std::optional<std::filesystem::path>& installedRule)
{
    std::string fix;
    if (installedRule) {
        fix = "The udev rule " + installedRule->string() +
              " is installed: unplug the device and plug it in again.\n";
    } else {
        fix = std::string("Install the udev rule and make udev read it (from the source tree):\n") +
              "  sudo install -m 0644 packaging/" + RULE_NAME + " /etc/udev/rules.d/" + RULE_NAME +
              "\n"
              "  sudo udevadm control --reload-rules && sudo udevadm trigger "
              "--subsystem-match=hidraw --action=change\n";
    }
    return fix +
           "The rule gives access to the user of a login session at this machine (uaccess). Over "
           "SSH or for a service account, use a group rule instead: MODE=\"0660\", "
           "GROUP=\"plugdev\" in place of TAG+=\"uaccess\", and add the user to plugdev.";
}

std::string AccessHint(const std::vector<CRefusedInterface>& refused,
                       const std::optional<std::filesystem::path>& installedRule)
{
    if (refused.empty()) {
        return {};
    }
    std::string hint;
    bool permission = false;
    for (const CRefusedInterface& item : refused) {
        hint += item.path + ": a Kiro is present but not accessible (" +
                ProbeStatusText(item.status) + ").\n";
        permission = permission || item.status == EProbeStatus::PermissionDenied;
    }
    if (permission) {
        return hint + PermissionFix(installedRule);
    }
    return hint + "Close any other program that uses the device, or plug it in again.";
}

}  // namespace kiro
