/*
 * Explains why an attached device could not be opened and what the user can do about it.
 * FindDeviceRule searches folders such as those of UdevRuleFolders for a rules file that names the
 * device, and PermissionFix uses its result to choose between installing a rule and pointing at
 * the installed one. RefusedFix joins that with the advice for sockets and for other refusals.
 * RefusedText gives a refusal as a text id with its path, while AccessHintSummary gives finished
 * sentences in one of five languages.
 */
#include "doctor/access_hint.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/ascii_lower.h"

namespace kiro {

namespace {

// PermissionFix puts this name into both the source and the target of its install command, so it
// must stay equal to the name of the file under packaging/.
constexpr const char* RULE_NAME = "70-io.parvela.kiro.rules";

// A rule file grants access when one of its rules names the device's ids; comments and other
// devices' rules do not count.
bool GrantsDeviceAccess(const std::filesystem::path& file)
{
    // A file that cannot be opened makes the first getline fail, so it counts as granting nothing.
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find returns npos and substr keeps the whole line. Lowercasing turns
        // ATTRS{idVendor}=="0483" into attrs{idvendor}=="0483", which the second pattern matches.
        // All three patterns must be found on the same line.
        const std::string rule = AsciiLower(line.substr(0, line.find('#')));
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

// Folders are searched in the order given and the search ends at the first match, so that order
// decides which file is reported.
std::optional<std::filesystem::path> FindDeviceRule(
    const std::vector<std::filesystem::path>& folders)
{
    for (const auto& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        // With the error_code, a folder that is missing or cannot be opened gives an empty range
        // instead of an exception, and the search goes on with the next folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".rules" && entry.is_regular_file(error)) {
                files.push_back(entry.path());
            }
        }
        // A directory iterator promises no order; sorting makes the first match the same on every
        // run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (GrantsDeviceAccess(file)) {
                return file;
            }
        }
    }
    return std::nullopt;
}

DoctorLines PermissionFix(const std::optional<std::filesystem::path>& installedRule)
{
    DoctorLines fix;
    if (installedRule) {
        // With a rule in place no command is offered, only the file's path.
        fix.push_back({EDoctorText::FIX_RULE_INSTALLED, {installedRule->string()}});
    } else {
        const std::string rule = RULE_NAME;
        fix.push_back({EDoctorText::FIX_INSTALL_RULE, {}});
        fix.push_back({EDoctorText::COMMAND,
                       {"sudo install -m 0644 packaging/" + rule + " /etc/udev/rules.d/" + rule}});
        // Reloading alone affects only later events; the trigger replays a change event so that
        // the new rule also reaches hidraw nodes that already exist.
        fix.push_back({EDoctorText::COMMAND,
                       {"sudo udevadm control --reload-rules && sudo udevadm trigger "
                        "--subsystem-match=hidraw --action=change"}});
    }
    fix.push_back({EDoctorText::FIX_UACCESS_NOTE, {}});
    return fix;
}

std::string AccessHintSummary(const std::vector<CRefusedInterface>& refused, int language)
{
    // Per language: a node refused for permission, a node refused for another reason, then
    // the same for an emulated device's socket. "%s" is the node or the socket.
    static constexpr std::array<std::array<const char*, 4>, 5> TEXTS = {{
        {"%s に Kiro が接続されていますが、このユーザーには開く権限がありません。端末で「kiro "
         "doctor」を実行すると直し方が表示されます。",
         "%s に Kiro が接続されていますが、開けません。ほかのプログラムが使用していないか確認"
         "してください。",
         "%s でエミュレートされた Kiro が待ち受けていますが、このユーザーにはそのソケットを開く"
         "権限がありません。端末で「kiro doctor」を実行すると直し方が表示されます。",
         "%s でエミュレートされた Kiro が待ち受けていますが、そのソケットを開けません。ほかの"
         "プログラムが使用していないか確認してください。"},
        {"A Kiro is connected at %s, but this user may not open it. Run \"kiro doctor\" in a "
         "terminal for the fix.",
         "A Kiro is connected at %s, but it cannot be opened. Check that no other program is "
         "using it.",
         "An emulated Kiro listens at %s, but this user may not open its socket. Run \"kiro "
         "doctor\" in a terminal for the fix.",
         "An emulated Kiro listens at %s, but its socket cannot be opened. Check that no other "
         "program is using it."},
        {"%s에 Kiro가 연결되어 있지만 이 사용자에게는 열 권한이 없습니다. 터미널에서 \"kiro "
         "doctor\"를 실행하면 해결 방법이 표시됩니다.",
         "%s에 Kiro가 연결되어 있지만 열 수 없습니다. 다른 프로그램이 사용 중인지 "
         "확인하십시오.",
         "%s에서 에뮬레이트된 Kiro가 대기 중이지만 이 사용자에게는 그 소켓을 열 권한이 "
         "없습니다. 터미널에서 \"kiro doctor\"를 실행하면 해결 방법이 표시됩니다.",
         "%s에서 에뮬레이트된 Kiro가 대기 중이지만 그 소켓을 열 수 없습니다. 다른 프로그램이 "
         "사용 중인지 확인하십시오."},
        {"Kiro 已连接到 %s，但当前用户无权打开。请在终端中运行“kiro doctor”查看解决方法。",
         "Kiro 已连接到 %s，但无法打开。请确认没有其他程序正在使用它。",
         "模拟的 Kiro 正在 %s 上监听，但当前用户无权打开其套接字。请在终端中运行“kiro "
         "doctor”查看解决方法。",
         "模拟的 Kiro 正在 %s 上监听，但无法打开其套接字。请确认没有其他程序正在使用它。"},
        {"Kiro 已連接到 %s，但目前的使用者無權開啟。請在終端機中執行「kiro doctor」查看解決方法。",
         "Kiro 已連接到 %s，但無法開啟。請確認沒有其他程式正在使用它。",
         "模擬的 Kiro 正在 %s 上監聽，但目前的使用者無權開啟其通訊端。請在終端機中執行「kiro "
         "doctor」查看解決方法。",
         "模擬的 Kiro 正在 %s 上監聽，但無法開啟其通訊端。請確認沒有其他程式正在使用它。"},
    }};
    // Out-of-range languages take the nearest row: -1 reads row 0 and 7 reads row 4.
    const auto& texts = TEXTS[static_cast<std::size_t>(std::clamp(language, 0, 4))];
    std::string summary;
    for (const CRefusedInterface& item : refused) {
        // Builds the column from two choices: a node refused for permission gives 0 + 0 = 0, an
        // emulated device that is busy gives 2 + 1 = 3. The order of the texts in each row must
        // match.
        const std::size_t which =
            (item.emulated ? 2 : 0) + (item.status == EProbeStatus::PermissionDenied ? 0 : 1);
        const std::string text = texts[which];
        // Each text in the table needs its "%s", since the result of find is used unchecked: the
        // path replaces those two characters, and at + 2 skips them.
        const std::size_t at = text.find("%s");
        summary +=
            (summary.empty() ? "" : "\n") + text.substr(0, at) + item.path + text.substr(at + 2);
    }
    return summary;
}

DoctorLines RefusedFix(const std::vector<CRefusedInterface>& refused,
                       const std::optional<std::filesystem::path>& installedRule)
{
    DoctorLines fix;
    bool nodePermission = false;
    for (const CRefusedInterface& item : refused) {
        // Other reasons add no line of their own; they matter only if the list is still empty at
        // the end.
        if (item.status != EProbeStatus::PermissionDenied) {
            continue;
        }
        // A socket's access is its file's own; no udev rule reaches it.
        if (item.emulated) {
            fix.push_back({EDoctorText::FIX_SOCKET_ACCESS, {item.path}});
        } else {
            nodePermission = true;
        }
    }
    // However many nodes were refused, the permission fix appears once, ahead of the socket lines.
    // Two refused nodes and one refused socket without an installed rule give four lines from
    // PermissionFix and then one FIX_SOCKET_ACCESS.
    if (nodePermission) {
        const DoctorLines permission = PermissionFix(installedRule);
        fix.insert(fix.begin(), permission.begin(), permission.end());
    }
    // Reached when no refusal was for permission, and also when refused is empty, so the result
    // has at least one line.
    if (fix.empty()) {
        fix.push_back({EDoctorText::FIX_CLOSE_OTHER, {}});
    }
    return fix;
}

CDoctorText RefusedText(const CRefusedInterface& refused)
{
    switch (refused.status) {
        case EProbeStatus::PermissionDenied:
            return {EDoctorText::REFUSED_PERMISSION, {refused.path}};
        case EProbeStatus::Busy:
            return {EDoctorText::REFUSED_BUSY, {refused.path}};
        case EProbeStatus::Gone:
            return {EDoctorText::REFUSED_GONE, {refused.path}};
        // These two share the general text after the switch. Leaving out a default lets a compiler
        // warn when a new status is not handled here.
        case EProbeStatus::Opened:
        case EProbeStatus::Failed:
            break;
    }
    return {EDoctorText::REFUSED_FAILED, {refused.path}};
}

}  // namespace kiro
