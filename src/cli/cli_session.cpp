#include "cli/cli_session.h"

#include "cli/exit_codes.h"
#include "cli/terminal.h"
#include "main_screen/main_screen_rules.h"
#include "service/curl_http_client.h"
#include "shell/text_ids.h"

namespace kiro::cli {

CCliSession::CCliSession(const CGlobalOptions& options)
    : m_options(options),
      m_settings(CSettings::FromEnvironment()),
      m_transport(MakeHidTransport(m_settings)),
      m_devices(*m_transport),
      m_http(std::make_unique<CCurlHttpClient>()),
      m_doc(CDocLinks{m_devices, m_alerts, *m_http, m_settings, m_texts.m_nLanguage})
{
    m_texts.m_nLanguage = options.language;
}

std::string CCliSession::Text(int id) const
{
    return m_texts.GetTextUtf8(id);
}

int CCliSession::RequireOneDevice()
{
    switch (DevicePollState(m_devices.FindDevices())) {
        case EDevicePollState::OneDevice:
            return EXIT_OK;
        case EDevicePollState::SeveralDevices:
            PrintErr(Text(TEXT_ONE_DEVICE));
            return EXIT_DEVICE;
        case EDevicePollState::NoDevice:
            break;
    }
    PrintErr("No device connected.");
    return EXIT_DEVICE;
}

int CCliSession::ReadDevice()
{
    if (!m_doc.ReadDeviceIdentity() || !m_doc.ReadCourseDataDate()) {
        PrintErr(Text(TEXT_DEVICE_FAILED));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

int CCliSession::RequireIdentityMark(bool force)
{
    if (m_doc.m_bIdentityMarked) {
        return EXIT_OK;
    }
    if (force) {
        PrintErr("The device does not identify itself as a Kiro; updating it anyway (--force).");
        return EXIT_OK;
    }
    PrintErr(
        "The device does not identify itself as a Kiro (its identity block lacks the mark), "
        "so nothing is written to it. Add --force to update it anyway.");
    return EXIT_DEVICE;
}

int CCliSession::CheckVersion()
{
    if (m_doc.CheckToolVersion() < 0) {
        PrintErr(Text(TEXT_SERVER_ERROR));
        return EXIT_FAILED;
    }
    if (IsToolOutdated(m_doc.m_strLatestToolVersion, m_doc.m_strToolVersion)) {
        PrintErr(Text(TEXT_NEW_VERSION));
        PrintErr(WideToUtf8(CTarvoDoc::GetToolDownloadUrl(m_settings)));
        return EXIT_OUTDATED;
    }
    return EXIT_OK;
}

int CCliSession::LoadAreas()
{
    if (m_doc.LoadAreaList(m_options.language) < 0) {
        PrintErr(Text(TEXT_SERVER_ERROR));
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

}  // namespace kiro::cli
