#include "update/package_request.h"

#include "service/tarvo_doc.h"

namespace kiro {

std::optional<std::string> PackageRequestUrl(const CTarvoDoc& doc)
{
    const CRequestForms& forms = doc.Requests();
    switch (doc.m_nUpdateType) {
        case 0: {
            const auto index = doc.m_nAreaIndex;
            if (index < 0 || static_cast<std::size_t>(index) >= doc.m_arrAreaList.size()) {
                return std::nullopt;
            }
            return forms.CoursePackageRequest(doc.m_strModel, doc.m_arrAreaList[index].m_strCode,
                                              doc.m_strCourseDataDate);
        }
        case 1:
            return forms.SystemPackageRequest(doc.m_strModel, doc.m_strServiceCode);
        case 2:
            return forms.FavoritesPackageRequest(doc.m_strModel, doc.GetFavoriteUpdateCodes());
        default:
            return std::nullopt;
    }
}

}  // namespace kiro
