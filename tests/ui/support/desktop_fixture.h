#pragma once

// Runs the desktop program's application object in this process, on the offscreen platform,
// against emulated devices on their real sockets and the emulated service over real HTTP on
// 127.0.0.1, with every box recorded instead of shown.
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "common/clock.h"
#include "common/logind_inhibitor.h"
#include "common/settings.h"
#include "device/hid_transport.h"
#include "device_socket_server.h"
#include "doctor/service_cause.h"
#include "emulated_device.h"
#include "service/curl_http_client.h"
#include "service/tarvo_doc.h"
#include "service_emulator.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/tarvo_app.h"
#include "ui/support/recording_prompt_service.h"

namespace kiro::ui::test {

// Packages small enough that an update takes a moment.
emu::ServiceOptions SmallPackages();
// A device slow enough that a test can act while an update or a read works on it.
emu::DeviceFaults SlowDevice();

// Waits in the event loop until done() holds or the time is up; true when it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10'000);

// Delivers the layouts' pending requests until none is left. Qt passes a change of size up
// one widget per posted request, a label's to its group, the group's to its form, the form's
// to the frame.
void SettleLayouts();

// A widget of a form by its object name; a form without it is a broken test, which stops.
template <typename Widget>
Widget& Child(QWidget* form, const char* name)
{
    Widget* widget = form->findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        qFatal("no widget %s", name);
    }
    return *widget;
}

// Runs answer on each modal window that comes up, until it returns true.
void WhenModal(std::function<bool(QWidget&)> answer);

// The language dialog, when it comes up, gets each pick in turn, is handed to beforeClose,
// and is then closed with OK, or with Escape.
void AnswerLanguageDialog(std::vector<int> picks, bool escape = false,
                          std::function<void(QDialog&)> beforeClose = {});

class CDesktopFixture {
public:
    static constexpr char WEB_JP[] = "http://jp.kiro.test";
    static constexpr char WEB_KR[] = "http://kr.kiro.test";
    static constexpr char WEB_INTL[] = "http://intl.kiro.test";

    explicit CDesktopFixture(emu::ServiceOptions options = SmallPackages());
    // Lets running workers finish before the application goes.
    ~CDesktopFixture();

    CDesktopFixture(const CDesktopFixture&) = delete;
    CDesktopFixture& operator=(const CDesktopFixture&) = delete;

    // A device appears as <name>.sock in the emulated-device folder.
    emu::EmulatedDevice& Attach(const emu::DeviceProfile& profile = {},
                                const std::string& name = "a");
    void Detach(const std::string& name);
    // Before start-up: the program sees these interfaces in place of the emulated devices.
    void UseTransport(std::unique_ptr<IHidTransport> transport)
    {
        m_transport = std::move(transport);
    }
    // Before start-up: the program reaches the service through http.
    void UseHttp(IHttpClient& http) { m_client = &http; }
    // Before start-up: the program finds the service and the emulated devices where settings
    // say, in place of the fixture's own.
    void UseSettings(const CSettings& settings);
    emu::EmulatedDevice& Device(const std::string& name = "a");

    emu::ServiceEmulator& Service() { return m_service; }
    // Requests the service received whose target contains part.
    int Requests(const std::string& part) const;
    CRecordingPromptService& Prompts() { return m_prompts; }
    const CSettings& Settings() const { return m_settings; }

    void AnswerLanguageDialog(std::vector<int> picks, bool escape = false,
                              std::function<void(QDialog&)> beforeClose = {})
    {
        test::AnswerLanguageDialog(std::move(picks), escape, std::move(beforeClose));
    }
    // Answers the dialog with the language, then runs start-up.
    bool Start(int language = 1, std::function<void(QDialog&)> beforeClose = {});
    // Runs start-up; the language dialog's answer must have been arranged.
    bool Launch();
    // Start, then waits until the poll has read the attached device and enabled the commands.
    bool StartConnected(int language = 1);
    CTarvoApp& App() { return *m_app; }
    bool FrameClosed() const;

    // Widgets of the forms, found by object name.
    template <typename Widget>
    Widget* Find(QWidget* form, const char* name) const
    {
        return form->findChild<Widget*>(QString::fromLatin1(name));
    }

private:
    QTemporaryDir m_dir;
    emu::ServiceEmulator m_service;
    CSettings m_settings;
    std::map<std::string, std::unique_ptr<emu::EmulatedDevice>> m_devices;
    std::map<std::string, std::unique_ptr<emu::DeviceSocketServer>> m_servers;
    std::unique_ptr<IHidTransport> m_transport;
    CServiceCause m_cause;  // before the client that tells it
    CCurlHttpClient m_http;
    IHttpClient* m_client = &m_http;
    CSteadyClock m_clock;
    CLogindInhibitor m_sleep;
    CRecordingPromptService m_prompts;
    std::unique_ptr<CTarvoApp> m_app;
};

}  // namespace kiro::ui::test
