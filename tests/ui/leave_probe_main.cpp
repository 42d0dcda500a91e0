// The desktop program as kiro-tool runs it (CTarvoApp::Run), with recorded boxes, that starts
// one long operation and leaves while it runs:
//   kiro-tool-leave-probe download|write|log exit|close
// KIRO_UPDATE_URL and KIRO_EMULATOR_DIR name the emulators. It prints "leaving" just before
// it leaves, so the caller can time the end of the process from there.
#include <QAbstractButton>
#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>

#include "common/clock.h"
#include "common/settings.h"
#include "device/hid_transport.h"
#include "location_log/ui/marva_log_view.h"
#include "main_screen/ui/tarvo_view.h"
#include "service/curl_http_client.h"
#include "ui/support/desktop_fixture.h"
#include "ui/support/recording_prompt_service.h"
#include "update/ui/update_view.h"

using namespace kiro;
using namespace kiro::ui;

using kiro::ui::test::Child;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kiro-tool-leave-probe download|write|log exit|close\n");
        return 2;
    }
    const QString stage = args[1];
    const bool viaExit = args[2] == QStringLiteral("exit");

    const CSettings settings = CSettings::FromEnvironment();
    const std::unique_ptr<IHidTransport> transport = MakeHidTransport(settings);
    CServiceCause cause;
    CCurlHttpClient http({}, &cause);
    CSteadyClock clock;
    CLogindInhibitor sleep;
    test::CRecordingPromptService prompts;
    CTarvoApp app({*transport, http, settings, prompts, clock, sleep, cause});
    test::AnswerLanguageDialog({1});

    // Watches the forms: starts the operation once a device is in, leaves once it runs.
    QTimer watch;
    bool started = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (app.m_pMainView == nullptr || app.m_pLogView == nullptr) {
            return;
        }
        QWidget* const form = stage == QStringLiteral("log")
                                  ? static_cast<QWidget*>(app.m_pLogView)
                                  : static_cast<QWidget*>(app.m_pUpdateView);
        if (!started) {
            const char* const button =
                stage == QStringLiteral("log") ? "startLogButton" : "startCourseButton";
            auto* start = &Child<QAbstractButton>(app.m_pMainView, button);
            if (start->isEnabled()) {
                started = true;
                start->click();
            }
            return;
        }
        const char* const bar = stage == QStringLiteral("log")        ? "readBar"
                                : stage == QStringLiteral("download") ? "downloadBar"
                                                                      : "writeBar";
        if (Child<QProgressBar>(form, bar).value() > 0 &&
            (stage != QStringLiteral("download") ||
             Child<QProgressBar>(form, "writeBar").value() == 0)) {
            watch.stop();
            std::printf("leaving\n");
            std::fflush(stdout);
            if (viaExit) {
                Child<QAbstractButton>(form, "exitButton").click();
            } else {
                app.Frame()->close();
            }
        }
    });
    watch.start(5);
    return app.Run();
}
