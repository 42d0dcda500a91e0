#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_device_list.h"
#include "device/hid_transport.h"
#include "service/curl_http_client.h"
#include "service/raw_http_server.h"
#include "service/tarvo_doc.h"
#include "service_emulator.h"
#include "support/recording_sinks.h"
#include "support/scoped_env.h"

namespace kiro::test {

// The service requests touch no device: a transport with none.
class CNoDevices final : public IHidTransport {
public:
    std::vector<std::string> EnumeratePaths() override { return {}; }
    CHidProbe Probe(const std::string&) override { return {}; }
    std::unique_ptr<IHidConnection> Open(const std::string&) override { return nullptr; }
};

inline constexpr CHttpTimeouts TEST_TIMEOUTS{std::chrono::milliseconds(2000),
                                             std::chrono::milliseconds(500)};

// A document wired to the real HTTP client and an update host on 127.0.0.1.
class CDocHarness {
public:
    explicit CDocHarness(const std::string& updateUrl, int language = 1)
        : m_settings(WithUpdateUrl(updateUrl)), m_language(language)
    {
    }

    CTarvoDoc& Doc() { return m_doc; }
    std::vector<std::string> Alerts() const { return m_alerts.Texts(); }
    void SetLanguage(int language) { m_doc.SetLanguage(language); }

private:
    static CSettings WithUpdateUrl(const std::string& url)
    {
        CSettings settings = CSettings::Defaults();
        settings.updateUrl = url;
        return settings;
    }

    CDirectLoopback m_direct;
    CNoDevices m_transport;
    CHidDeviceList m_devices{m_transport};
    RecordingAlertSink m_alerts;
    CCurlHttpClient m_http{TEST_TIMEOUTS};
    CSettings m_settings;
    int m_language;
    CTarvoDoc m_doc{CDocLinks{m_devices, m_alerts, m_http, m_settings, m_language}};
};

// A running emulated service and a document wired to it.
class CServiceDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start());
        m_harness = std::make_unique<CDocHarness>(m_service.BaseUrl());
    }

    CTarvoDoc& Doc() { return m_harness->Doc(); }
    std::vector<std::string> Alerts() const { return m_harness->Alerts(); }

    // Packages small enough to be built well within the shortened stall time-out, even
    // under the sanitizers on a busy machine.
    static emu::ServiceOptions SmallPackages()
    {
        emu::ServiceOptions options;
        options.packageBytes = 64 * 1024;
        return options;
    }

    emu::ServiceEmulator m_service{SmallPackages()};
    std::unique_ptr<CDocHarness> m_harness;
};

inline std::string ClosedLoopbackUrl()
{
    return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
}

}  // namespace kiro::test
