// The doctor's and the access hint's sentences as a terminal shows them, in each language.
#include "cli/doctor_wording.h"

#include <gtest/gtest.h>

namespace kiro::cli {
namespace {

namespace fs = std::filesystem;

// The search compares bytes, so the UTF-8 sentences need no decoding. An empty part would be found
// in any text and prove nothing.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The third field is left out here. The socket case below sets it to true to mark an emulated
// device.
const std::vector<CRefusedInterface> DENIED = {{"/dev/hidraw3", EProbeStatus::PermissionDenied}};
// The newlines at both ends are part of the match: the command must stand on a line of its own,
// with nothing translated before or after it, so that it can be copied whole.
const std::string INSTALL_COMMAND =
    "\n  sudo install -m 0644 packaging/70-io.parvela.kiro.rules "
    "/etc/udev/rules.d/70-io.parvela.kiro.rules\n";

// Passing no rule path selects the instructions for installing one. Language 1 is English, 0
// Japanese and 3 Simplified Chinese.
TEST(AccessHint, NamesTheNodeAndTheFixInTheRunsLanguage)
{
    struct Case {
        int language;
        std::vector<std::string> shows;
    };
    const std::vector<Case> cases = {
        {1,
         {"A Kiro is connected at /dev/hidraw3, but this user may not open it. Run \"kiro doctor\"",
          "\nInstall the udev rule and make udev read it (from the source tree):\n",
          "login session", "GROUP=\"plugdev\""}},
        {0,
         {"/dev/hidraw3 に Kiro が接続されていますが、このユーザーには開く権限がありません。",
          "\nudev ルールをインストールし、udev に読み込ませてください (ソースツリーで実行):\n",
          "ログインしているユーザー", "GROUP=\"plugdev\""}},
        {3,
         {"Kiro 已连接到 /dev/hidraw3，但当前用户无权打开。",
          "\n请安装 udev 规则并让 udev 读取它（在源代码目录中执行）：\n", "在本机登录的用户",
          "GROUP=\"plugdev\""}},
    };
    for (const Case& c : cases) {
        const std::string hint = AccessHint(DENIED, std::nullopt, c.language);
        for (const std::string& part : c.shows) {
            EXPECT_TRUE(Contains(hint, part)) << c.language << ": " << part << "\n" << hint;
        }
        // The commands read the same in every language, a line each.
        EXPECT_TRUE(Contains(hint, INSTALL_COMMAND)) << hint;
        EXPECT_TRUE(Contains(hint,
                             "\n  sudo udevadm control --reload-rules && sudo udevadm "
                             "trigger --subsystem-match=hidraw --action=change\n"))
            << hint;
        // A "{0}" left in the hint would mean that the node's path was never put into the
        // sentence.
        EXPECT_FALSE(Contains(hint, "{0}")) << hint;
    }
}

// The same refusal yields different advice depending on the rule path: with a path, the hint names
// that file and asks for a replug in place of the install command. A busy node gets advice that
// leaves udev out.
TEST(AccessHint, AnInstalledRuleOrAnotherReasonGetsItsOwnFix)
{
    const fs::path rule = "/usr/lib/udev/rules.d/70-io.parvela.kiro.rules";
    const std::string installed = AccessHint(DENIED, rule, 1);
    EXPECT_TRUE(Contains(installed, "The udev rule " + rule.string() +
                                        " is installed: unplug the device and plug it in again."))
        << installed;
    EXPECT_FALSE(Contains(installed, "sudo install")) << installed;
    const std::string japanese = AccessHint(DENIED, rule, 0);
    EXPECT_TRUE(Contains(japanese, "udev ルール " + rule.string() + " はインストール済みです。"))
        << japanese;

    const std::string busy = AccessHint({{"/dev/hidraw1", EProbeStatus::Busy}}, std::nullopt, 4);
    EXPECT_TRUE(Contains(busy, "Kiro 已連接到 /dev/hidraw1，但無法開啟。")) << busy;
    EXPECT_TRUE(Contains(busy, "\n請關閉正在使用裝置的其他程式，或重新插入裝置。")) << busy;
    EXPECT_FALSE(Contains(busy, "udev")) << busy;

    // With nothing refused there is nothing to explain, so the hint is empty and not a sentence
    // without a node.
    EXPECT_EQ(AccessHint({}, std::nullopt, 0), "");

    // An emulated device's socket is no device connected, and no udev rule opens it.
    const std::string socket = AccessHint(
        {{"/tmp/devices/locked.sock", EProbeStatus::PermissionDenied, true}}, std::nullopt, 1);
    EXPECT_TRUE(Contains(socket,
                         "An emulated Kiro listens at /tmp/devices/locked.sock, but this "
                         "user may not open its socket."))
        << socket;
    EXPECT_TRUE(Contains(socket,
                         "\nGive this user read and write access to "
                         "/tmp/devices/locked.sock, or start the emulator as this user."))
        << socket;
    // These two absences keep the socket's wording apart from that of a real node, although both
    // entries carry the same PermissionDenied status.
    EXPECT_FALSE(Contains(socket, "connected")) << socket;
    EXPECT_FALSE(Contains(socket, "udev")) << socket;
}

TEST(DoctorWording, DetailsJoinAndValuesFillInPerLanguage)
{
    // Each entry pairs a text with the values for its placeholders. The separator comes from the
    // caller, so it stays ", " in Japanese too, and it stands only between entries: two entries,
    // one separator.
    const DoctorLines refused = {{EDoctorText::REFUSED_PERMISSION, {"/dev/hidraw1"}},
                                 {EDoctorText::REFUSED_BUSY, {"/dev/hidraw2"}}};
    EXPECT_EQ(DoctorSentences(refused, 1, ", "),
              "/dev/hidraw1: permission denied, /dev/hidraw2: in use by another program");
    EXPECT_EQ(DoctorSentences(refused, 0, ", "),
              "/dev/hidraw1: 権限がありません, /dev/hidraw2: ほかのプログラムが使用中");
    // This sentence takes two values, the address first and its source second, and the brackets
    // around the source are the full-width ones of the language.
    EXPECT_EQ(DoctorSentence({EDoctorText::PROXY_FROM, {"http://p:3128", "https_proxy"}}, 3),
              "http://p:3128（来自 https_proxy）");
    EXPECT_EQ(DoctorSentences({}, 1, ", "), "");
}

}  // namespace
}  // namespace kiro::cli
