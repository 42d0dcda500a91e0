// kiro doctor as a user runs it: against an emulated device on its socket and the emulated
// service over real HTTP. What this machine lacks (hidraw nodes, udev) may fail; the checks
// that the emulators decide must not.
#include <map>
#include <sstream>

#include "kiro_cli_fixture.h"

namespace kiro::cli_test {
namespace {

const std::vector<std::string> CHECK_IDS = {"hidraw_nodes", "device_ids",   "permission",
                                            "udev_rule",    "udev_running", "login_session",
                                            "update_host",  "proxy"};

std::map<std::string, nlohmann::json> ById(const nlohmann::json& report)
{
    std::map<std::string, nlohmann::json> byId;
    std::vector<std::string> order;
    for (const auto& check : report["checks"]) {
        order.push_back(check["id"]);
        byId[check["id"]] = check;
        const std::string result = check["result"];
        EXPECT_TRUE(result == "pass" || result == "fail" || result == "skip") << check.dump();
        EXPECT_EQ(result == "fail", !check["fix"].get<std::string>().empty()) << check.dump();
    }
    EXPECT_EQ(order, CHECK_IDS);
    return byId;
}

TEST_F(KiroCli, DoctorFindsTheDeviceAndTheUpdateHost)
{
    const ChildResult result = Kiro({"--json", "doctor"});
    const nlohmann::json report = Json(result);
    auto checks = ById(report);
    const std::string socket = (DevicesDir() / "a.sock").string();
    EXPECT_EQ(checks["device_ids"]["result"], "pass");
    EXPECT_EQ(checks["device_ids"]["detail"], socket);
    EXPECT_EQ(checks["permission"]["result"], "pass");
    EXPECT_EQ(checks["permission"]["detail"], "opened " + socket);
    EXPECT_EQ(checks["update_host"]["result"], "pass");
    EXPECT_EQ(CountRequests(m_service.RequestLog(), "md=1"), 1);
    // The exit code says whether anything failed.
    EXPECT_EQ(result.exitCode, report["passed"].get<bool>() ? 0 : 1);
}

TEST_F(KiroCli, DoctorWithoutDeviceOrHost)
{
    DetachAll();
    ChildOptions unreachable;
    unreachable.env["KIRO_UPDATE_URL"] = "http://127.0.0.1:1";
    const ChildResult result = Kiro({"--json", "doctor"}, unreachable);
    EXPECT_EQ(result.exitCode, 1);
    const nlohmann::json report = Json(result);
    EXPECT_FALSE(report["passed"].get<bool>());
    auto checks = ById(report);
    EXPECT_EQ(checks["device_ids"]["result"], "fail");
    EXPECT_EQ(checks["permission"]["result"], "skip");
    EXPECT_EQ(checks["update_host"]["result"], "fail");
    // With the reason that 'kiro check' gives under its failure.
    const std::string detail = checks["update_host"]["detail"];
    EXPECT_TRUE(
        detail.starts_with("no answer from http://127.0.0.1:1/kiro/index2.php, update "
                           "host 127.0.0.1:1: Failed to connect to 127.0.0.1 port 1"))
        << detail;
    const ChildResult check = Kiro({"check"}, unreachable);
    EXPECT_TRUE(
        Contains(check.err, "update host 127.0.0.1:1: Failed to connect to 127.0.0.1 port 1"))
        << check.err;
}

// Behind a proxy the update host's name may be known to the proxy alone; the proxy is still
// the one in use. The name is looked up where no lookup can leave the machine.
TEST_F(KiroCli, DoctorNamesTheProxyForAHostOnlyItKnows)
{
    if (!test::CanIsolateNetwork()) {
        GTEST_SKIP() << "no network namespace here: a host name would be resolved";
    }
    ChildOptions behindProxy;
    behindProxy.isolatedNetwork = true;
    behindProxy.env["KIRO_UPDATE_URL"] = "http://nosuch.invalid";
    behindProxy.env["http_proxy"] = "http://127.0.0.1:9";
    auto checks = ById(Json(Kiro({"--json", "doctor"}, behindProxy)));
    EXPECT_EQ(checks["proxy"]["detail"], "http://127.0.0.1:9 (from http_proxy)")
        << checks["proxy"].dump();
}

TEST_F(KiroCli, DoctorInPlainTextGivesEachCheckAndEachFix)
{
    DetachAll();
    const ChildResult result = Kiro({"doctor"});
    EXPECT_EQ(result.exitCode, 1);
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // One line a check, each failed one followed by its fix, indented.
    std::size_t checks = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("      ")) {
            continue;
        }
        ++checks;
        const std::string mark = lines[i].substr(0, 6);
        EXPECT_TRUE(mark == "pass  " || mark == "FAIL  " || mark == "skip  ") << lines[i];
        if (mark == "FAIL  ") {
            ASSERT_LT(i + 1, lines.size());
            EXPECT_TRUE(lines[i + 1].starts_with("      fix: ")) << lines[i + 1];
        }
    }
    EXPECT_EQ(checks, CHECK_IDS.size());
    EXPECT_TRUE(Contains(result.out, "FAIL  an interface with the device's ids"));
}

// The checks, what they found and their fixes in the run's language; the ids and results that
// scripts read, the paths and the commands to type stay as they are.
TEST_F(KiroCli, DoctorSpeaksTheRunsLanguage)
{
    DetachAll();
    ChildOptions unreachable;
    unreachable.env["KIRO_UPDATE_URL"] = "http://127.0.0.1:1";
    struct Case {
        std::string lang;
        std::string failedDeviceLine;
        std::string fixLine;
        std::string hostFix;
    };
    const std::vector<Case> cases = {
        {"ja",
         "異常  端末の ID (ベンダー 0483、製品 5750) を持つインターフェース: "
         "接続されているインターフェースの中にありません",
         "      対処: データ通信に対応したケーブルで端末を接続し",
         "ネットワーク接続と KIRO_UPDATE_URL (現在は http://127.0.0.1:1) を確認してください。"},
        {"zh-CN", "失败  带有设备 ID（厂商 0483，产品 5750）的接口: 现有接口中没有",
         "      解决方法：请用数据线连接设备",
         "请检查网络连接和 KIRO_UPDATE_URL（当前为 http://127.0.0.1:1）。"},
    };
    for (const Case& c : cases) {
        const ChildResult plain = Kiro({"--lang", c.lang, "doctor"}, unreachable);
        EXPECT_EQ(plain.exitCode, 1);
        EXPECT_TRUE(Contains(plain.out, "\n" + c.failedDeviceLine + "\n")) << plain.out;
        EXPECT_TRUE(Contains(plain.out, "\n" + c.fixLine)) << plain.out;
        EXPECT_TRUE(Contains(plain.out, "`lsusb -d 0483:5750`")) << plain.out;
        EXPECT_TRUE(Contains(plain.out, c.hostFix)) << plain.out;
        EXPECT_FALSE(Contains(plain.out, "{0}")) << plain.out;

        const nlohmann::json report =
            Json(Kiro({"--json", "--lang", c.lang, "doctor"}, unreachable));
        auto checks = ById(report);
        EXPECT_EQ(checks["update_host"]["result"], "fail");
        EXPECT_EQ(checks["update_host"]["fix"], c.hostFix);
        EXPECT_TRUE(Contains(c.failedDeviceLine, checks["device_ids"]["check"])) << report.dump();
    }
}

}  // namespace
}  // namespace kiro::cli_test
