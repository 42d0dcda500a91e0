/*
 * Runs the doctor's checks and returns one result for each, as text ids and values that a front
 * end words. RunDoctorChecks first searches for devices, finds the udev rule and works out the
 * proxy, because more than one check uses these results. Each check then judges one thing and
 * builds its result through Passed, Failed or Skipped. A failed check is an entry in the returned
 * list and does not stop the ones after it. CDoctorSystem::Local fills in this machine's places
 * and environment, and a caller may pass others instead.
 */
#include "doctor/doctor_checks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "doctor/access_hint.h"
#include "doctor/proxy_in_use.h"
#include "service/request_forms.h"
#include "service/url_parts.h"

namespace kiro {

namespace {

using T = EDoctorText;

CDoctorText Text(EDoctorText id)
{
    return {id, {}};
}

CDoctorText Text(EDoctorText id, std::string value)
{
    return {id, {std::move(value)}};
}

// Passed and Skipped take no fix while Failed asks for one, which keeps fix empty for checks that
// did not fail.
CDoctorCheck Passed(std::string id, EDoctorText title, CDoctorText detail)
{
    return {std::move(id), title, ECheckResult::Pass, {std::move(detail)}, {}};
}

CDoctorCheck Failed(std::string id, EDoctorText title, DoctorLines detail, DoctorLines fix)
{
    return {std::move(id), title, ECheckResult::Fail, std::move(detail), std::move(fix)};
}

CDoctorCheck Skipped(std::string id, EDoctorText title, CDoctorText detail)
{
    return {std::move(id), title, ECheckResult::Skip, {std::move(detail)}, {}};
}

// Separates paths with a comma and a space, as in "/dev/hidraw0, /dev/hidraw1". An empty list
// gives an empty text, so the callers handle that case first.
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
    // A folder that cannot be opened gives an empty range and is then reported like one without
    // nodes.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with("hidraw")) {
            nodes.push_back(entry.path().string());
        }
    }
    // The order is by characters, not by number: hidraw10 comes before hidraw2.
    std::sort(nodes.begin(), nodes.end());
    if (nodes.empty()) {
        return Failed("hidraw_nodes", T::TITLE_HIDRAW_NODES,
                      {Text(T::MISSING, (folder / "hidraw*").string())}, {Text(T::FIX_PLUG_IN)});
    }
    return Passed("hidraw_nodes", T::TITLE_HIDRAW_NODES, Text(T::FOUND, JoinPaths(nodes)));
}

CDoctorCheck CheckDeviceIds(const CHidDeviceList& devices)
{
    std::vector<std::string> found;
    found.reserve(static_cast<std::size_t>(devices.GetCount()) + devices.Refused().size());
    for (int i = 0; i < devices.GetCount(); ++i) {
        found.push_back(devices.GetPath(i));
    }
    // A refused interface counts as found, because the device is attached even though it could not
    // be opened. CheckPermission reports the refusal itself.
    for (const CRefusedInterface& item : devices.Refused()) {
        found.push_back(item.path);
    }
    if (found.empty()) {
        return Failed("device_ids", T::TITLE_DEVICE_IDS, {Text(T::NO_DEVICE_INTERFACE)},
                      {Text(T::FIX_PLUG_IN)});
    }
    return Passed("device_ids", T::TITLE_DEVICE_IDS, Text(T::FOUND, JoinPaths(found)));
}

CDoctorCheck CheckPermission(const CHidDeviceList& devices,
                             const std::optional<std::filesystem::path>& rule)
{
    // One refusal fails the check, even when other interfaces were opened. With neither refused
    // nor opened interfaces there is nothing to judge, so the check is skipped and CheckDeviceIds
    // carries the failure.
    if (devices.Refused().empty()) {
        if (devices.GetCount() == 0) {
            return Skipped("permission", T::TITLE_PERMISSION, Text(T::NOTHING_TO_OPEN));
        }
        // Names just the first opened interface, however many there are.
        return Passed("permission", T::TITLE_PERMISSION, Text(T::OPENED, devices.GetPath(0)));
    }
    DoctorLines detail;
    for (const CRefusedInterface& item : devices.Refused()) {
        detail.push_back(RefusedText(item));
    }
    return Failed("permission", T::TITLE_PERMISSION, std::move(detail),
                  RefusedFix(devices.Refused(), rule));
}

CDoctorCheck CheckRule(const std::optional<std::filesystem::path>& rule)
{
    if (!rule) {
        // Passing nullopt selects the branch of PermissionFix that lists the install commands.
        return Failed("udev_rule", T::TITLE_UDEV_RULE, {Text(T::NO_DEVICE_RULE)},
                      PermissionFix(std::nullopt));
    }
    return Passed("udev_rule", T::TITLE_UDEV_RULE, Text(T::FOUND, rule->string()));
}

CDoctorCheck CheckUdevRunning(const std::filesystem::path& control)
{
    std::error_code error;
    // Looks only at whether the path exists, without contacting udev. With the error_code, a path
    // that cannot be examined returns false and is reported as missing too.
    if (!std::filesystem::exists(control, error)) {
        return Failed("udev_running", T::TITLE_UDEV_RUNNING, {Text(T::MISSING, control.string())},
                      {Text(T::FIX_START_UDEV)});
    }
    return Passed("udev_running", T::TITLE_UDEV_RUNNING, Text(T::FOUND, control.string()));
}

CDoctorCheck CheckSession(const CLoginSession& session)
{
    switch (session.kind) {
        case ESessionKind::Local:
            return Passed("login_session", T::TITLE_LOGIN_SESSION,
                          {T::SESSION_LOCAL, {session.id, session.seat}});
        case ESessionKind::Inactive:
            return Failed("login_session", T::TITLE_LOGIN_SESSION,
                          {{T::SESSION_INACTIVE, {session.id, session.seat}}},
                          {Text(T::FIX_LOG_IN_LOCALLY)});
        case ESessionKind::Remote:
            return Failed("login_session", T::TITLE_LOGIN_SESSION,
                          {Text(T::SESSION_REMOTE, session.id)}, {Text(T::FIX_LOG_IN_LOCALLY)});
        // Reported without an id, although CurrentLoginSession fills one in for a session that has
        // no seat.
        case ESessionKind::None:
            break;
    }
    return Failed("login_session", T::TITLE_LOGIN_SESSION, {Text(T::SESSION_NONE)},
                  {Text(T::FIX_LOG_IN_LOCALLY)});
}

CDoctorCheck CheckUpdateHost(IHttpClient& http, const CSettings& settings,
                             const CProxyChoice& proxy)
{
    const CRequestForms requests(settings);
    const std::string url = requests.VersionRequest();
    const std::string host = ShownUrl(settings.updateUrl);
    const std::string shown = ShownUrl(requests.ScriptAddress());
    // Only the result of Open decides; the reply is not read here. The texts show the script's
    // address, not the url that is requested.
    if (!http.Open(url)) {
        // The advice mentions the proxy only when one is in use. When no_proxy let the host off,
        // proxy.proxy is empty although a variable is named, so the plain network advice is given.
        const CDoctorText fix = proxy.proxy.empty() ? CDoctorText{T::FIX_CHECK_NETWORK, {host}}
                                                    : CDoctorText{T::FIX_CHECK_NETWORK_AND_PROXY,
                                                                  {host, proxy.variable}};
        return Failed("update_host", T::TITLE_UPDATE_HOST, {Text(T::NO_ANSWER, shown)}, {fix});
    }
    return Passed("update_host", T::TITLE_UPDATE_HOST, Text(T::HOST_ANSWERED, shown));
}

// Informs and never fails. A proxy value comes first; an empty one with a variable, such as {"",
// "no_proxy"}, means that the variable led to a direct connection; both empty means that no
// variable decided.
CDoctorCheck CheckProxy(const CProxyChoice& proxy)
{
    if (!proxy.proxy.empty()) {
        return Passed("proxy", T::TITLE_PROXY,
                      {T::PROXY_FROM, {ShownUrl(proxy.proxy), proxy.variable}});
    }
    if (!proxy.variable.empty()) {
        return Passed("proxy", T::TITLE_PROXY, Text(T::PROXY_DIRECT, proxy.variable));
    }
    return Passed("proxy", T::TITLE_PROXY, Text(T::NO_PROXY));
}

}  // namespace

CDoctorSystem CDoctorSystem::Local()
{
    // deviceFolder and udevControl keep their default paths.
    CDoctorSystem system;
    system.ruleFolders = UdevRuleFolders();
    system.session = CurrentLoginSession();
    system.proxyVariables = ProxyEnvironment();
    return system;
}

std::vector<CDoctorCheck> RunDoctorChecks(CHidDeviceList& devices, IHttpClient& http,
                                          const CSettings& settings, const CDoctorSystem& system)
{
    // Must come before the checks, since CheckDeviceIds and CheckPermission read the lists that
    // this search fills.
    devices.FindDevices();
    // Looked up once so that the permission check and the rule check speak of the same file.
    const std::optional<std::filesystem::path> rule = FindDeviceRule(system.ruleFolders);
    const CProxyChoice proxy = ProxyFor(settings.updateUrl, system.proxyVariables);
    // The elements of a braced list are evaluated from left to right, so the checks also run in
    // the order they are returned.
    return {CheckHidrawNodes(system.deviceFolder),  CheckDeviceIds(devices),
            CheckPermission(devices, rule),         CheckRule(rule),
            CheckUdevRunning(system.udevControl),   CheckSession(system.session),
            CheckUpdateHost(http, settings, proxy), CheckProxy(proxy)};
}

const char* CheckResultName(ECheckResult result)
{
    switch (result) {
        case ECheckResult::Pass:
            return "pass";
        case ECheckResult::Fail:
            return "fail";
        // Leaves the switch for the final return, so a value outside the enumerators also yields a
        // string.
        case ECheckResult::Skip:
            break;
    }
    return "skip";
}

}  // namespace kiro
