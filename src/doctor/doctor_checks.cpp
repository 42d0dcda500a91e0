#include "doctor/doctor_checks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "doctor/access_hint.h"
#include "doctor/proxy_in_use.h"
#include "service/request_forms.h"

namespace kiro {

namespace {

constexpr const char* PLUG_IN_FIX =
    "Plug the device in with a data cable (a charging-only cable carries no data) and switch it "
    "on; `lsusb -d 0483:5750` should then list it.";

CDoctorCheck Passed(std::string id, std::string title, std::string detail)
{
    return {std::move(id), std::move(title), ECheckResult::Pass, std::move(detail), {}};
}

CDoctorCheck Failed(std::string id, std::string title, std::string detail, std::string fix)
{
    return {std::move(id), std::move(title), ECheckResult::Fail, std::move(detail), std::move(fix)};
}

CDoctorCheck Skipped(std::string id, std::string title, std::string detail)
{
    return {std::move(id), std::move(title), ECheckResult::Skip, std::move(detail), {}};
}

std::string JoinPaths(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths) {
        text += (text.empty() ? "" : ", ") + path;
    }
    return text;
}

CDoctorCheck CheckHidrawNodes(const std::filesystem::path& folder)
{
    std::vector<std::string> nodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with("hidraw")) {
            nodes.push_back(entry.path().string());
        }
    }
    std::sort(nodes.begin(), nodes.end());
    const char* title = "hidraw nodes present";
    if (nodes.empty()) {
        return Failed("hidraw_nodes", title, "no " + (folder / "hidraw*").string(), PLUG_IN_FIX);
    }
    return Passed("hidraw_nodes", title, JoinPaths(nodes));
}

CDoctorCheck CheckDeviceIds(const CHidDeviceList& devices)
{
    const char* title = "an interface with the device's ids (vendor 0483, product 5750)";
    std::vector<std::string> found;
    for (int i = 0; i < devices.GetCount(); ++i) {
        found.push_back(devices.GetPath(i));
    }
    for (const CRefusedInterface& item : devices.Refused()) {
        found.push_back(item.path);
    }
    if (found.empty()) {
        return Failed("device_ids", title, "none among the interfaces present", PLUG_IN_FIX);
    }
    return Passed("device_ids", title, JoinPaths(found));
}

CDoctorCheck CheckPermission(const CHidDeviceList& devices,
                             const std::optional<std::filesystem::path>& rule)
{
    const char* title = "permission to open the device";
    if (devices.Refused().empty()) {
        if (devices.GetCount() == 0) {
            return Skipped("permission", title, "no interface of the device to open");
        }
        return Passed("permission", title, "opened " + devices.GetPath(0));
    }
    std::string detail;
    for (const CRefusedInterface& item : devices.Refused()) {
        detail += (detail.empty() ? "" : ", ") + item.path + ": " + ProbeStatusText(item.status);
    }
    return Failed("permission", title, detail, RefusedFix(devices.Refused(), rule));
}

CDoctorCheck CheckRule(const std::optional<std::filesystem::path>& rule)
{
    const char* title = "udev rule for the device installed";
    if (!rule) {
        return Failed("udev_rule", title, "no rule for vendor 0483, product 5750",
                      PermissionFix(std::nullopt));
    }
    return Passed("udev_rule", title, rule->string());
}

CDoctorCheck CheckUdevRunning(const std::filesystem::path& control)
{
    const char* title = "udev running";
    std::error_code error;
    if (!std::filesystem::exists(control, error)) {
        return Failed("udev_running", title, "no " + control.string(),
                      "Start udev (`sudo systemctl start systemd-udevd`); in a container without "
                      "udev, give access to the node by hand: `sudo setfacl -m u:$USER:rw "
                      "/dev/hidrawN`.");
    }
    return Passed("udev_running", title, control.string());
}

CDoctorCheck CheckSession(bool remote)
{
    const char* title = "a login session at this machine (for uaccess)";
    if (remote) {
        return Failed("login_session", title, "logged in over SSH",
                      "uaccess gives the device to the user at the machine only. Log in there, "
                      "or use a group rule: MODE=\"0660\", GROUP=\"plugdev\" in place of "
                      "TAG+=\"uaccess\", and add the user to plugdev.");
    }
    return Passed("login_session", title, "not logged in over SSH");
}

CDoctorCheck CheckUpdateHost(IHttpClient& http, const CSettings& settings,
                             const CProxyChoice& proxy)
{
    const char* title = "update host reachable";
    const std::string url = CRequestForms(settings).VersionRequest();
    const std::string shown = settings.updateUrl + "/kiro/index2.php";
    if (!http.Open(url)) {
        std::string fix =
            "Check the network connection and KIRO_UPDATE_URL (now " + settings.updateUrl + ")";
        fix += proxy.proxy.empty() ? "." : ", and the proxy in " + proxy.variable + ".";
        return Failed("update_host", title, "no answer from " + shown, fix);
    }
    return Passed("update_host", title, shown + " answered");
}

CDoctorCheck CheckProxy(const CProxyChoice& proxy)
{
    const char* title = "proxy in use";
    if (!proxy.proxy.empty()) {
        return Passed("proxy", title, ShownProxy(proxy.proxy) + " (from " + proxy.variable + ")");
    }
    if (!proxy.variable.empty()) {
        return Passed("proxy", title, "none: " + proxy.variable + " says to connect directly");
    }
    return Passed("proxy", title, "none");
}

}  // namespace

CDoctorSystem CDoctorSystem::Local()
{
    CDoctorSystem system;
    system.ruleFolders = UdevRuleFolders();
    system.remoteSession =
        std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
    system.proxyVariables = ProxyEnvironment();
    return system;
}

std::vector<CDoctorCheck> RunDoctorChecks(CHidDeviceList& devices, IHttpClient& http,
                                          const CSettings& settings, const CDoctorSystem& system)
{
    devices.FindDevices();
    const std::optional<std::filesystem::path> rule = FindDeviceRule(system.ruleFolders);
    const CProxyChoice proxy = ProxyFor(settings.updateUrl, system.proxyVariables);
    return {CheckHidrawNodes(system.deviceFolder),  CheckDeviceIds(devices),
            CheckPermission(devices, rule),         CheckRule(rule),
            CheckUdevRunning(system.udevControl),   CheckSession(system.remoteSession),
            CheckUpdateHost(http, settings, proxy), CheckProxy(proxy)};
}

const char* CheckResultName(ECheckResult result)
{
    switch (result) {
        case ECheckResult::Pass:
            return "pass";
        case ECheckResult::Fail:
            return "fail";
        case ECheckResult::Skip:
            break;
    }
    return "skip";
}

}  // namespace kiro
