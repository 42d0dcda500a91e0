// kiro-tool: the desktop program, wired as the command-line tool's session is.
#include <QApplication>
#include <QIcon>

#include "common/clock.h"
#include "common/logind_inhibitor.h"
#include "common/settings.h"
#include "device/hid_transport.h"
#include "service/curl_http_client.h"
#include "shell/ui/qt_prompt_service.h"
#include "shell/ui/tarvo_app.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kiro-tool"));
    // No display name: the desktop would add it to every window's title, the frame's included.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/kiro.svg")));
    // The installed desktop entry's name, by which the desktop finds the icon and the window.
    QApplication::setDesktopFileName(QStringLiteral("io.parvela.kiro"));

    const kiro::CSettings settings = kiro::CSettings::FromEnvironment();
    const std::unique_ptr<kiro::IHidTransport> transport = kiro::MakeHidTransport(settings);
    kiro::CCurlHttpClient http;
    kiro::CSteadyClock clock;
    kiro::CLogindInhibitor sleep;
    kiro::ui::CQtPromptService prompts;
    kiro::ui::CTarvoApp app({*transport, http, settings, prompts, clock, sleep});
    return app.Run();
}
