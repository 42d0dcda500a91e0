/*
 * Builds what a command works with and gives it the shared steps: finding the device, reading it,
 * asking the service and reporting failures. Messages go through the log, which keeps them for the
 * JSON error object, and results go through PrintResult; a flag under m_resultMutex lets just one
 * of the two objects out. Commands run on one thread while a Ctrl-C may end the process from
 * another, so both print under that mutex. ReadDevice has to come before RequireIdentityMark,
 * which uses what it read.
 */
#include "cli/cli_session.h"

#include <unistd.h>

#include <cstdio>

#include "cli/chosen_device_transport.h"
#include "cli/cli_recording.h"
#include "cli/doctor_wording.h"
#include "cli/exit_codes.h"
#include "cli/json_output.h"
#include "device/write_clearance.h"
#include "doctor/access_hint.h"
#include "main_screen/main_screen_rules.h"
#include "service/curl_http_client.h"
#include "service/url_parts.h"
#include "shell/text_ids.h"

namespace kiro::cli {

namespace {

std::unique_ptr<IHidTransport> MakeTransport(const CSettings& settings, const std::string& device,
                                             CSessionRecording* recording)
{
    // Built from the inside out. With both options the chosen-device filter sits on the recorder,
    // which sits on the real transport, so the recorder sees the calls the filter passes down.
    std::unique_ptr<IHidTransport> transport = MakeHidTransport(settings);
    if (recording != nullptr) {
        transport = recording->Wrap(std::move(transport));
    }
    if (device.empty()) {
        return transport;
    }
    return std::make_unique<CChosenDeviceTransport>(std::move(transport), device);
}

// Line ends as a terminal or a pipe reader expects them; some texts carry CR LF.
std::string PlainLineEnds(std::string text)
{
    std::size_t at = 0;
    // Erasing the CR leaves at on the LF, from where the search goes on: "a\r\nb" is found at 1
    // and becomes "a\nb".
    while ((at = text.find("\r\n", at)) != std::string::npos) {
        text.erase(at, 1);
    }
    return text;
}

std::unique_ptr<IHttpClient> MakeHttpClient(IHttpObserver& observer, CSessionRecording* recording)
{
    if (recording != nullptr) {
        return recording->MakeHttpClient(CHttpTimeouts{}, &observer);
    }
    return std::make_unique<CCurlHttpClient>(CHttpTimeouts{}, &observer);
}

}  // namespace

// Members are built in the order the class declares them, and the later ones refer to the earlier:
// m_devices to the transport, m_doc to the devices, alerts, HTTP client and settings. Moving a
// declaration can hand out a reference to something not yet built.
CCliSession::CCliSession(const CGlobalOptions& options, CSessionRecording* recording)
    : m_options(options),
      m_signals(m_cancel, FillText(CliText(CLI_CANCELLING, options.language), {})),
      m_settings(CSettings::FromEnvironment()),
      m_alerts(m_log, options.verbose),
      m_pTransport(MakeTransport(m_settings, options.device, recording)),
      m_devices(*m_pTransport),
      m_pHttp(MakeHttpClient(m_httpContext, recording)),
      m_doc(CDocLinks{m_devices, m_alerts, *m_pHttp, m_settings, m_texts.m_nLanguage}),
      m_pRecording(recording)
{
    // The table and the document each hold a language of their own, so both are set. The end-now
    // handler comes last, when each member it touches, the mutex included, exists.
    m_texts.m_nLanguage = options.language;
    m_doc.SetLanguage(options.language);
    m_signals.SetEndNow([this] { EndCancelled(); });
}

CCliSession::~CCliSession()
{
    // Stopped before any member is destroyed, since the handler uses the log, the options and the
    // recording.
    m_signals.Stop();
}

void CCliSession::EndCancelled()
{
    // Held until the process ends, so that nothing the command prints meanwhile comes after
    // the cancelled texts, nor a second JSON object. Taken in the order the command's thread
    // takes them: the result, then standard output, then standard error.
    m_resultMutex.lock();
    flockfile(stdout);
    flockfile(stderr);
    if (isatty(STDERR_FILENO) != 0) {
        std::fputc('\n', stderr);  // the terminal's ^C, or a question, ends no line
    }
    TellCancelled();
    // PrintErrorObject expects m_resultMutex to be held, which the lock taken above provides.
    PrintErrorObject(EXIT_CANCELLED);
    // The recording's lines are out as they happen; its last one says how the run ended.
    if (m_pRecording != nullptr) {
        FinishRecording(*m_pRecording, m_options, EXIT_CANCELLED);
    }
    std::fflush(stdout);
    std::fflush(stderr);
}

void CCliSession::TellCancelled()
{
    Tell(Text(TEXT_ABORTED));
    Tell(CLI_NOTHING_CHANGED);
}

std::string CCliSession::AccessHint() const
{
    if (m_devices.Refused().empty()) {
        return {};
    }
    return cli::AccessHint(m_devices.Refused(), FindDeviceRule(UdevRuleFolders()),
                           m_options.language);
}

std::string CCliSession::Text(int id) const
{
    return PlainLineEnds(m_texts.GetTextUtf8(id));
}

std::string CCliSession::Message(ECliText id, std::initializer_list<std::string_view> values) const
{
    return FillText(CliText(id, m_options.language), values);
}

void CCliSession::TellServiceCause(bool evenWhenAnswered)
{
    if (const std::string cause = m_cause.Describe(m_options.language, evenWhenAnswered);
        !cause.empty()) {
        Tell(cause);
    }
}

int CCliSession::ServiceFailed(int failureText, bool evenWhenAnswered)
{
    Tell(Text(failureText));
    TellServiceCause(evenWhenAnswered);
    return EXIT_FAILED;
}

void CCliSession::PrintResult(const nlohmann::json& result)
{
    // Once EndCancelled holds this mutex, the command's thread waits here until the process ends,
    // so no result can follow the cancelled run's error object.
    const std::lock_guard lock(m_resultMutex);
    PrintJson(result);
    m_bResultPrinted = true;
}

int CCliSession::Finish(int exitCode)
{
    const std::lock_guard lock(m_resultMutex);
    PrintErrorObject(exitCode);
    return exitCode;
}

void CCliSession::PrintErrorObject(int exitCode)
{
    // A command that printed its results and then failed gets no error object: standard output
    // carries one JSON object at most.
    if (m_options.json && exitCode != EXIT_OK && !m_bResultPrinted) {
        PrintJson(ErrorObject(m_log.Shown(), exitCode));
        m_bResultPrinted = true;
    }
}

int CCliSession::RequireOneDevice()
{
    switch (DevicePollState(m_devices.FindDevices())) {
        case EDevicePollState::OneDevice:
            return EXIT_OK;
        case EDevicePollState::SeveralDevices:
            Tell(Text(TEXT_ONE_DEVICE));
            Tell(CLI_PICK_DEVICE);
            return EXIT_DEVICE;
        case EDevicePollState::NoDevice:
            break;
    }
    Tell(m_options.device.empty() ? Message(CLI_NO_DEVICE)
                                  : Message(CLI_NO_DEVICE_AT_PATH, {m_options.device}));
    if (const std::string hint = AccessHint(); !hint.empty()) {
        Tell(hint);
    }
    return EXIT_DEVICE;
}

int CCliSession::ReadDevice()
{
    // The date is not read when the identity could not be.
    if (!m_doc.ReadDeviceIdentity() || !m_doc.ReadCourseDataDate()) {
        Tell(Text(TEXT_DEVICE_FAILED));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

int CCliSession::RequireIdentityMark(bool force)
{
    switch (WriteClearance(m_doc.m_bIdentityMarked, force)) {
        case EWriteClearance::Marked:
            return EXIT_OK;
        case EWriteClearance::Forced:
            Tell(CLI_UNMARKED_FORCED);
            return EXIT_OK;
        case EWriteClearance::Refused:
            break;
    }
    Tell(CLI_UNMARKED_REFUSED);
    return EXIT_DEVICE;
}

int CCliSession::CheckVersion()
{
    // Checked before any request goes out. A bad address is a mistake in the settings, hence
    // EXIT_USAGE and not EXIT_FAILED.
    if (HostOfUrl(m_settings.updateUrl).empty()) {
        Tell(CLI_BAD_UPDATE_URL, {ShownUrl(m_settings.updateUrl)});
        return EXIT_USAGE;
    }
    if (m_doc.CheckToolVersion() < 0) {
        return ServiceFailed(TEXT_SERVER_ERROR);
    }
    // The latest version is known only after CheckToolVersion has succeeded, so this comparison
    // cannot move above it.
    if (IsToolOutdated(m_doc.m_strLatestToolVersion, m_doc.m_strToolVersion)) {
        Tell(Text(TEXT_NEW_VERSION));
        Tell(WideToUtf8(CTarvoDoc::GetToolDownloadUrl(m_settings)));
        return EXIT_OUTDATED;
    }
    return EXIT_OK;
}

int CCliSession::LoadAreas()
{
    if (m_doc.LoadAreaList(m_options.language) < 0) {
        return ServiceFailed(TEXT_SERVER_ERROR);
    }
    return EXIT_OK;
}

}  // namespace kiro::cli
