#pragma once

#include <initializer_list>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/console_alert_sink.h"
#include "cli/global_options.h"
#include "cli/message_log.h"
#include "cli/signal_cancel.h"
#include "common/logind_inhibitor.h"
#include "common/settings.h"
#include "device/hid_device_list.h"
#include "device/hid_transport.h"
#include "doctor/service_cause.h"
#include "recording/session_recording.h"
#include "service/http_context.h"
#include "service/http_exchange.h"
#include "service/tarvo_doc.h"
#include "shell/text_table.h"

namespace kiro::cli {

// What one run of the tool wires together: settings, the device list over the real and
// emulated transports, the HTTP client, the text table in the chosen language, the document.
class CCliSession {
public:
    // With recording, the device and the service are reached through it.
    CCliSession(const CGlobalOptions& options, CSessionRecording* recording);
    ~CCliSession();
    CCliSession(const CCliSession&) = delete;
    CCliSession& operator=(const CCliSession&) = delete;

    const CGlobalOptions& Options() const { return m_options; }
    const CSettings& Settings() const { return m_settings; }
    CTarvoDoc& Doc() { return m_doc; }
    CHidDeviceList& Devices() { return m_devices; }
    IAlertSink& Alerts() { return m_alerts; }
    IHttpClient& Http() { return *m_pHttp; }
    // Set by the first Ctrl-C or SIGTERM of the run while a stage watches it.
    const CancelFlag& Cancel() const { return m_cancel; }
    ISleepInhibitor& Sleep() { return m_sleep; }
    // How a Ctrl-C is taken: a stage that polls Cancel() says so for as long as it runs.
    CSignalCancel& Signals() { return m_signals; }

    // Text id of the table in the run's language, as UTF-8 with plain line ends.
    std::string Text(int id) const;
    // One of the tool's own messages in the run's language, its values filled in.
    std::string Message(ECliText id, std::initializer_list<std::string_view> values = {}) const;

    // Prints a message on standard error and keeps it for a --json error object.
    void Tell(const std::string& line) { m_log.Tell(line); }
    void Tell(const WideText& line) { m_log.Tell(WideToUtf8(line)); }
    void Tell(ECliText id, std::initializer_list<std::string_view> values = {})
    {
        Tell(Message(id, values));
    }
    // Under a failed service exchange: the host and the reason, when there is one to name.
    // With evenWhenAnswered, a reply that came but was not understood is named too.
    void TellServiceCause(bool evenWhenAnswered = true);
    // That line without telling it; empty when there is none.
    std::string ServiceCause(bool evenWhenAnswered = true) const
    {
        return m_cause.Describe(m_options.language, evenWhenAnswered);
    }

    // Text 6 and that nothing was changed.
    void TellCancelled();

    // After a failed service exchange: the cancelled texts and EXIT_CANCELLED when a Ctrl-C
    // ended it, else failureText, the cause and EXIT_FAILED.
    int ServiceFailed(int failureText, bool evenWhenAnswered = true);

    // The command's one JSON object of results.
    void PrintResult(const nlohmann::json& result);
    // Ends the run: under --json, a failure with no results printed prints its error object.
    int Finish(int exitCode);

    // 0 when exactly one device is attached (the one --device names, when given); otherwise
    // prints why and returns EXIT_DEVICE.
    int RequireOneDevice();
    // After a search: what to do about the device's interfaces that could not be opened,
    // empty when there were none.
    std::string AccessHint() const;
    // Reads identity and course-data date; on failure the device's own text is already
    // shown, then text 8, and the result is EXIT_FAILED.
    int ReadDevice();
    // After ReadDevice, before a write: a device without the identity mark may be any gadget
    // that reuses the ids, so it is refused with EXIT_DEVICE unless force.
    int RequireIdentityMark(bool force);
    // md=1 as the desktop program does at start: text 16 and EXIT_FAILED when the service
    // cannot be asked, text 17 and EXIT_OUTDATED when the tool is outdated, EXIT_USAGE when
    // KIRO_UPDATE_URL is no http or https URL.
    int CheckVersion();
    // md=14 in the run's language; text 16 and EXIT_FAILED on failure.
    int LoadAreas();

private:
    // A Ctrl-C where nothing polls the flag, on the signal's thread: the cancelled texts, and
    // the JSON error object, before the process ends.
    void EndCancelled();
    // Under --json, the error object unless a result is out; m_resultMutex held.
    void PrintErrorObject(int exitCode);

    CGlobalOptions m_options;
    // First, so that every thread started after it (libcurl's too) leaves the signals to it.
    CancelFlag m_cancel{0};
    CSignalCancel m_signals;
    CSettings m_settings;
    CTextTable m_texts;
    CMessageLog m_log;
    CConsoleAlertSink m_alerts;
    CServiceCause m_cause;
    CHttpContextObserver m_httpContext{m_alerts, &m_cause};
    std::unique_ptr<IHidTransport> m_pTransport;
    CHidDeviceList m_devices;
    std::unique_ptr<IHttpClient> m_pHttp;
    CLogindInhibitor m_sleep;
    CTarvoDoc m_doc;
    CSessionRecording* m_pRecording;  // none without --record
    std::mutex m_resultMutex;
    bool m_bResultPrinted = false;  // guarded by m_resultMutex
};

}  // namespace kiro::cli
