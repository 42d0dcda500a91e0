#include "service/tarvo_doc.h"

#include <string_view>

namespace kiro {

namespace {

WideText PageUrl(std::string_view host, std::string_view path)
{
    return Utf8ToWide(std::string(host).append(path));
}

}  // namespace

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
            return PageUrl(settings.webIntl, "/");
        case 2:
            return PageUrl(settings.webKr, "/");
        default:
            return PageUrl(settings.webJp, "/");
    }
}

WideText CTarvoDoc::GetLogPageUrl(int language, const CSettings& settings)
{
    if (language >= 1 && language <= 4) {
        return GetWebSiteUrl(language, settings);
    }
    // Only the Japanese site has the log page itself.
    return PageUrl(settings.webJp, "/mypage/PlayData/kiro/");
}

WideText CTarvoDoc::GetToolDownloadUrl(const CSettings& settings)
{
    return PageUrl(settings.webJp, "/dxp/kiro/update.php");
}

}  // namespace kiro
