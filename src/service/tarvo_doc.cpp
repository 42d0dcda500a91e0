/*
 * Sets up the document and picks web addresses by language, joining a host from the settings to a
 * fixed path. The address functions are static and need no document.
 */
#include "service/tarvo_doc.h"

#include <string_view>

#include "common/languages.h"

namespace kiro {

namespace {

WideText PageUrl(std::string_view host, std::string_view path)
{
    return Utf8ToWide(std::string(host).append(path));
}

}  // namespace

// The links are copied, so SetLanguage changes only this document's language, while the references
// inside still lead to the caller's objects.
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
        case LANGUAGE_ENGLISH:
        case LANGUAGE_CHINESE_SIMPLIFIED:
        case LANGUAGE_CHINESE_TRADITIONAL:
            return PageUrl(settings.webIntl, "/");
        case LANGUAGE_KOREAN:
            return PageUrl(settings.webKr, "/");
        // An index outside the known languages also ends here, so there is a page for every value.
        default:
            return PageUrl(settings.webJp, "/");
    }
}

WideText CTarvoDoc::GetLogPageUrl(int language, const CSettings& settings)
{
    // The range test rests on the order of the LANGUAGE_ constants.
    if (language >= LANGUAGE_ENGLISH && language <= LANGUAGE_CHINESE_TRADITIONAL) {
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
