#include "doctor/doctor_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "doctor/access_hint.h"
#include "doctor/proxy_in_use.h"
#include "service/curl_http_client.h"
#include "service_emulator.h"
#include "support/doctor_text_printer.h"
#include "support/scoped_env.h"
#include "support/scripted_transport.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

namespace fs = std::filesystem;
using T = EDoctorText;

bool HasLine(const DoctorLines& lines, const CDoctorText& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every value the check names, for a search across them.
std::string AllValues(const CDoctorCheck& check)
{
    std::string all;
    for (const DoctorLines* lines : {&check.detail, &check.fix}) {
        for (const CDoctorText& text : *lines) {
            for (const std::string& value : text.values) {
                all += value + "\n";
            }
        }
    }
    return all;
}

// A machine of folders in a temp dir: /dev, the rule folders and udev's control socket, with
// interfaces through the transport seam and the update host served over real HTTP.
class DoctorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start(0));
        m_system.deviceFolder = m_dir.Path() / "dev";
        m_system.ruleFolders = {m_dir.Path() / "etc/udev/rules.d",
                                m_dir.Path() / "usr/lib/udev/rules.d"};
        m_system.udevControl = m_dir.Path() / "run/udev/control";
        m_system.session = {ESessionKind::Local, "2", "seat0"};
        for (const auto& folder : {m_system.deviceFolder, m_system.ruleFolders[0],
                                   m_system.ruleFolders[1], m_system.udevControl.parent_path()}) {
            fs::create_directories(folder);
        }
        std::ofstream(m_system.udevControl) << "";
        m_settings.updateUrl = m_service.BaseUrl();
    }

    void AddNode(const std::string& name, CHidProbe probe)
    {
        std::ofstream(m_system.deviceFolder / name) << "";
        m_transport.Add((m_system.deviceFolder / name).string(), probe);
    }
    void InstallRule()
    {
        std::ofstream(m_system.ruleFolders[1] / "70-io.parvela.kiro.rules")
            << "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"0483\", ATTRS{idProduct}==\"5750\", "
               "TAG+=\"uaccess\"\n";
    }

    std::map<std::string, CDoctorCheck> Run()
    {
        CHidDeviceList devices(m_transport);
        std::map<std::string, CDoctorCheck> byId;
        for (CDoctorCheck& check : RunDoctorChecks(devices, m_http, m_settings, m_system)) {
            EXPECT_EQ(check.fix.empty(), check.result != ECheckResult::Fail) << check.id;
            m_order.push_back(check.id);
            byId[check.id] = std::move(check);
        }
        return byId;
    }

    // Whatever proxy the machine names, a case starts with none.
    test::CScopedProxyVariables m_noProxies{test::ProxyVariables{}};
    test::TempDir m_dir;
    emu::ServiceEmulator m_service;
    CCurlHttpClient m_http;
    test::CScriptedTransport m_transport;
    CDoctorSystem m_system;
    CSettings m_settings = CSettings::Defaults();
    std::vector<std::string> m_order;
};

TEST_F(DoctorTest, AMatchingInterfaceThatRefusesToOpen)
{
    AddNode("hidraw0", {EProbeStatus::Opened, CHidIds{0x046d, 0xc52b}});
    AddNode("hidraw1", {EProbeStatus::PermissionDenied, test::KIRO_IDS});
    const std::string node = (m_system.deviceFolder / "hidraw1").string();
    const std::string other = (m_system.deviceFolder / "hidraw0").string();

    auto checks = Run();
    EXPECT_EQ(m_order,
              (std::vector<std::string>{"hidraw_nodes", "device_ids", "permission", "udev_rule",
                                        "udev_running", "login_session", "update_host", "proxy"}));
    EXPECT_EQ(checks["hidraw_nodes"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["hidraw_nodes"].detail, (DoctorLines{{T::FOUND, {other + ", " + node}}}));
    EXPECT_EQ(checks["device_ids"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["device_ids"].detail, (DoctorLines{{T::FOUND, {node}}}));
    EXPECT_EQ(checks["permission"].title, T::TITLE_PERMISSION);
    EXPECT_EQ(checks["permission"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["permission"].detail, (DoctorLines{{T::REFUSED_PERMISSION, {node}}}));
    EXPECT_EQ(checks["permission"].fix, PermissionFix(std::nullopt));
    EXPECT_EQ(checks["udev_rule"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["udev_running"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["update_host"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["proxy"].detail, (DoctorLines{{T::NO_PROXY, {}}}));

    // With the rule installed the remaining fix is to let it apply.
    InstallRule();
    checks = Run();
    EXPECT_EQ(checks["udev_rule"].result, ECheckResult::Pass);
    const std::string rule = (m_system.ruleFolders[1] / "70-io.parvela.kiro.rules").string();
    EXPECT_EQ(checks["udev_rule"].detail, (DoctorLines{{T::FOUND, {rule}}}));
    EXPECT_EQ(checks["permission"].result, ECheckResult::Fail);
    EXPECT_TRUE(HasLine(checks["permission"].fix, {T::FIX_RULE_INSTALLED, {rule}}));
}

TEST_F(DoctorTest, NoInterfaceOfTheDevice)
{
    InstallRule();
    auto checks = Run();
    EXPECT_EQ(checks["hidraw_nodes"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["device_ids"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["hidraw_nodes"].detail,
              (DoctorLines{{T::MISSING, {(m_system.deviceFolder / "hidraw*").string()}}}));
    EXPECT_EQ(checks["device_ids"].fix, (DoctorLines{{T::FIX_PLUG_IN, {}}}));
    EXPECT_EQ(checks["permission"].result, ECheckResult::Skip);
    EXPECT_EQ(checks["udev_rule"].result, ECheckResult::Pass);

    // Another device's node is present, but not this one.
    AddNode("hidraw0", {EProbeStatus::Opened, CHidIds{0x046d, 0xc52b}});
    checks = Run();
    EXPECT_EQ(checks["hidraw_nodes"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["device_ids"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["permission"].result, ECheckResult::Skip);
}

TEST_F(DoctorTest, EverythingInPlace)
{
    InstallRule();
    AddNode("hidraw2", {EProbeStatus::Opened, test::KIRO_IDS});
    for (const auto& [id, check] : Run()) {
        EXPECT_EQ(check.result, ECheckResult::Pass) << id << ": " << AllValues(check);
    }
}

TEST_F(DoctorTest, WhatTheMachineLacks)
{
    fs::remove(m_system.udevControl);
    m_system.session = {ESessionKind::Remote, "c7", ""};
    const test::CScopedProxyVariables proxy(
        test::ProxyVariables{{"http_proxy", "http://user:secret@127.0.0.1:1"}});
    m_system.proxyVariables = ProxyEnvironment();
    auto checks = Run();
    EXPECT_EQ(checks["udev_running"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["login_session"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["udev_running"].fix, (DoctorLines{{T::FIX_START_UDEV, {}}}));
    EXPECT_EQ(checks["login_session"].fix, (DoctorLines{{T::FIX_LOG_IN_LOCALLY, {}}}));
    EXPECT_EQ(checks["proxy"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["proxy"].detail,
              (DoctorLines{{T::PROXY_FROM, {"http://***@127.0.0.1:1", "http_proxy"}}}));
    for (const auto& [id, check] : checks) {
        EXPECT_EQ(AllValues(check).find("secret"), std::string::npos) << id;
    }
}

// What logind said of the session, as a stand-in gives it: only the active session at a seat
// gets the device through uaccess.
TEST_F(DoctorTest, TheSessionCheckFollowsLogind)
{
    struct Case {
        CLoginSession session;
        ECheckResult result;
        CDoctorText detail;
    };
    const std::vector<Case> cases = {
        {{ESessionKind::Local, "2", "seat0"},
         ECheckResult::Pass,
         {T::SESSION_LOCAL, {"2", "seat0"}}},
        {{ESessionKind::Inactive, "5", "seat0"},
         ECheckResult::Fail,
         {T::SESSION_INACTIVE, {"5", "seat0"}}},
        {{ESessionKind::Remote, "c7", ""}, ECheckResult::Fail, {T::SESSION_REMOTE, {"c7"}}},
        // su, a container, a service: no session with a seat at all
        {{ESessionKind::None, "", ""}, ECheckResult::Fail, {T::SESSION_NONE, {}}},
    };
    for (const Case& c : cases) {
        m_system.session = c.session;
        auto checks = Run();
        const CDoctorCheck& check = checks["login_session"];
        EXPECT_EQ(check.result, c.result) << c.session.id;
        EXPECT_EQ(check.detail, (DoctorLines{c.detail})) << c.session.id;
        const DoctorLines fix = c.result == ECheckResult::Pass
                                    ? DoctorLines{}
                                    : DoctorLines{{T::FIX_LOG_IN_LOCALLY, {}}};
        EXPECT_EQ(check.fix, fix) << c.session.id;
    }
}

TEST_F(DoctorTest, UpdateHostThatDoesNotAnswer)
{
    const std::string url = m_service.BaseUrl();
    m_service.Stop();
    auto checks = Run();
    EXPECT_EQ(checks["update_host"].result, ECheckResult::Fail);
    EXPECT_EQ(checks["update_host"].detail,
              (DoctorLines{{T::NO_ANSWER, {url + "/kiro/index2.php"}}}));
    EXPECT_EQ(checks["update_host"].fix, (DoctorLines{{T::FIX_CHECK_NETWORK, {url}}}));

    // Through a proxy, the proxy is among what to check.
    const test::CScopedProxyVariables proxy(
        test::ProxyVariables{{"http_proxy", "http://127.0.0.1:1"}});
    m_system.proxyVariables = ProxyEnvironment();
    checks = Run();
    EXPECT_EQ(checks["update_host"].fix,
              (DoctorLines{{T::FIX_CHECK_NETWORK_AND_PROXY, {url, "http_proxy"}}}));
}

// The proxy check names what the update-host request just did: where libcurl lets the host
// off, the request past a refusing proxy answers and the check names no_proxy.
TEST_F(DoctorTest, TheProxyCheckAgreesWithTheRequest)
{
    const std::string refusing = "http://127.0.0.1:1";
    struct Case {
        std::map<std::string, std::string> variables;
        ECheckResult updateHost;
        CDoctorText proxy;
    };
    const std::vector<Case> cases = {
        {{{"http_proxy", refusing}, {"no_proxy", "127.0.0.0/8"}},
         ECheckResult::Pass,
         {T::PROXY_DIRECT, {"no_proxy"}}},
        {{{"http_proxy", refusing}, {"NO_PROXY", "127.0.0.1"}},
         ECheckResult::Pass,
         {T::PROXY_DIRECT, {"NO_PROXY"}}},
        {{{"all_proxy", refusing}}, ECheckResult::Fail, {T::PROXY_FROM, {refusing, "all_proxy"}}},
        {{{"https_proxy", refusing}}, ECheckResult::Pass, {T::NO_PROXY, {}}},
    };
    for (const Case& c : cases) {
        const test::CScopedProxyVariables proxy(c.variables);
        m_system.proxyVariables = ProxyEnvironment();
        auto checks = Run();
        const std::string named = c.variables.begin()->first;
        EXPECT_EQ(checks["update_host"].result, c.updateHost) << named;
        EXPECT_EQ(checks["proxy"].detail, (DoctorLines{c.proxy})) << named;
    }
}

TEST_F(DoctorTest, UpdateHostIsShownWithoutItsPassword)
{
    const std::string hostPort = m_service.BaseUrl().substr(std::string("http://").size());
    m_settings.updateUrl = "http://alice:s3cret@" + hostPort;
    const std::string shown = "http://***@" + hostPort;
    auto checks = Run();
    EXPECT_EQ(checks["update_host"].result, ECheckResult::Pass);
    EXPECT_EQ(checks["update_host"].detail,
              (DoctorLines{{T::HOST_ANSWERED, {shown + "/kiro/index2.php"}}}));

    m_service.Stop();
    for (const std::map<std::string, std::string>& proxies :
         {std::map<std::string, std::string>{},
          std::map<std::string, std::string>{{"http_proxy", "http://127.0.0.1:1"}}}) {
        const test::CScopedProxyVariables proxy(proxies);
        m_system.proxyVariables = ProxyEnvironment();
        checks = Run();
        const CDoctorCheck& check = checks["update_host"];
        EXPECT_EQ(check.result, ECheckResult::Fail);
        EXPECT_EQ(check.detail, (DoctorLines{{T::NO_ANSWER, {shown + "/kiro/index2.php"}}}));
        ASSERT_EQ(check.fix.size(), 1u);
        EXPECT_EQ(check.fix[0].values.at(0), shown);
        EXPECT_EQ(AllValues(check).find("s3cret"), std::string::npos);
    }
}

}  // namespace
}  // namespace kiro
