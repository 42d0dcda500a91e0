#pragma once

#include <cstdint>
#include <string>

#include "common/settings.h"
#include "common/wide_text.h"

namespace kiro {

// Every request to the update script. Inserted texts are percent-encoded (RFC 3986
// unreserved characters pass unchanged), so a value can never change the query's shape.
class CRequestForms {
public:
    // The script address: settings.updateUrl + "/kiro/index2.php".
    explicit CRequestForms(const CSettings& settings);

    const std::string& ScriptAddress() const { return m_strScript; }

    std::string VersionRequest() const;  // md=1
    std::string SystemPackageRequest(const WideText& model,
                                     const WideText& serviceCode) const;  // md=3
    std::string CoursePackageRequest(const WideText& model, const WideText& areaCode,
                                     const WideText& courseDataDate) const;  // md=4
    std::string CourseNameRequest(int language, std::uint16_t n, std::uint8_t s,
                                  std::uint16_t g) const;  // md=5
    // "%s?l=%d" + suffix; the suffix comes from CatalogSuffix.
    std::string CatalogRequest(int language, const std::string& suffix) const;  // md 6-12
    std::string FavoritesPackageRequest(const WideText& model,
                                        const WideText& updateCodes) const;  // md=13
    std::string AreaListRequest(int language) const;                         // md=14

private:
    std::string m_strScript;
};

}  // namespace kiro
