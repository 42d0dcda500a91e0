// kiro-tool: the desktop program, wired as the command-line tool's session is.
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <iostream>

#include "common/clock.h"
#include "common/logind_inhibitor.h"
#include "common/settings.h"
#include "device/hid_transport.h"
#include "recording/session_recording.h"
#include "service/curl_http_client.h"
#include "service/tarvo_doc.h"
#include "shell/ui/qt_prompt_service.h"
#include "shell/ui/tarvo_app.h"

namespace {

// KIRO_RECORD=FILE records the session, as 'kiro --record FILE' does; KIRO_REDACT=1 as
// --redact. nullptr when none is asked for; failed when the file cannot be written.
std::unique_ptr<kiro::CSessionRecording> StartRecording(bool& failed)
{
    failed = false;
    const char* file = std::getenv("KIRO_RECORD");
    if (file == nullptr || *file == '\0') {
        return nullptr;
    }
    const char* redact = std::getenv("KIRO_REDACT");
    const bool redacted = redact != nullptr && std::string_view(redact) == "1";
    std::string error;
    auto recording = kiro::CSessionRecording::Start(
        file,
        {"kiro-tool", kiro::WideToUtf8(kiro::CTarvoDoc::GetToolVersion()), {"kiro-tool"}, redacted},
        error);
    if (!recording) {
        std::cerr << "kiro-tool: cannot write the recording: " << error << "\n";
        failed = true;
        return nullptr;
    }
    std::cerr << "kiro-tool: recording the session to " << file
              << (redacted ? ", with the serial number and the log's positions replaced by zeros.\n"
                           : ". The file holds the device's serial number and, for a log save, "
                             "the golfer's positions (KIRO_REDACT=1 leaves them out).\n");
    return recording;
}

std::unique_ptr<kiro::IHttpClient> MakeHttpClient(kiro::CSessionRecording* recording,
                                                  kiro::IHttpObserver& observer)
{
    if (recording != nullptr) {
        return recording->MakeHttpClient({}, &observer);
    }
    return std::make_unique<kiro::CCurlHttpClient>(kiro::CHttpTimeouts{}, &observer);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kiro-tool"));
    // No display name: the desktop would add it to every window's title, the frame's included.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/kiro.svg")));
    // The installed desktop entry's name, by which the desktop finds the icon and the window.
    QApplication::setDesktopFileName(QStringLiteral("io.parvela.kiro"));

    bool recordingFailed = false;
    const std::unique_ptr<kiro::CSessionRecording> recording = StartRecording(recordingFailed);
    if (recordingFailed) {
        return 1;
    }
    int exitCode = 0;
    {
        // Everything that reaches the device or the service ends before the recording does.
        const kiro::CSettings settings = kiro::CSettings::FromEnvironment();
        std::unique_ptr<kiro::IHidTransport> transport = kiro::MakeHidTransport(settings);
        if (recording) {
            transport = recording->Wrap(std::move(transport));
        }
        kiro::CServiceCause cause;  // how the last exchange went, for the boxes that fail
        const std::unique_ptr<kiro::IHttpClient> http = MakeHttpClient(recording.get(), cause);
        kiro::CSteadyClock clock;
        kiro::CLogindInhibitor sleep;
        kiro::ui::CQtPromptService prompts;
        kiro::ui::CTarvoApp app({*transport, *http, settings, prompts, clock, sleep, cause});
        exitCode = app.Run();
    }
    if (std::string error; recording && !recording->Finish(exitCode, error)) {
        std::cerr << "kiro-tool: the recording could not be written whole: " << error << "\n";
    }
    return exitCode;
}
