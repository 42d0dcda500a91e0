#include "service/tarvo_doc.h"

namespace kiro {

CTarvoDoc::CTarvoDoc(const CDocLinks& links)
    : m_strToolVersion(GetToolVersion()), m_links(links), m_requests(links.settings)
{
}

WideText CTarvoDoc::GetToolVersion()
{
    return AsciiToWide(KIRO_TOOL_VERSION);
}

WideText CTarvoDoc::GetWebSiteUrl(int language, const CSettings& settings)
{
    switch (language) {
    case 1:
    case 3:
    case 4:
        return Utf8ToWide(settings.webIntl + "/");
    case 2:
        return Utf8ToWide(settings.webKr + "/");
    default:
        return Utf8ToWide(settings.webJp + "/");
    }
}

WideText CTarvoDoc::GetLogPageUrl(int language, const CSettings& settings)
{
    if (language >= 1 && language <= 4) {
        return GetWebSiteUrl(language, settings);
    }
    // Only the Japanese site has the log page itself.
    return Utf8ToWide(settings.webJp + "/mypage/PlayData/kiro/");
}

WideText CTarvoDoc::GetToolDownloadUrl(const CSettings& settings)
{
    return Utf8ToWide(settings.webJp + "/dxp/kiro/update.php");
}

}  // namespace kiro
