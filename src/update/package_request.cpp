/*
 * Picks the package request matching the document's update type and fills it from the document's
 * fields, giving none when no request can be formed.
 */
#include "update/package_request.h"

#include "common/update_type.h"
#include "service/tarvo_doc.h"

namespace kiro {

std::optional<std::string> PackageRequestUrl(const CTarvoDoc& doc)
{
    const CRequestForms& forms = doc.Requests();
    switch (doc.m_nUpdateType) {
        case UPDATE_TYPE_COURSE: {
            const auto index = doc.m_nAreaIndex;
            // The sign is tested before the cast, which would turn -1 into a huge index; an empty
            // area list fails the second test.
            if (index < 0 || static_cast<std::size_t>(index) >= doc.m_arrAreaList.size()) {
                return std::nullopt;
            }
            return forms.CoursePackageRequest(doc.m_strModel, doc.m_arrAreaList[index].m_strCode,
                                              doc.m_strCourseDataDate);
        }
        case UPDATE_TYPE_SYSTEM:
            return forms.SystemPackageRequest(doc.m_strModel, doc.m_strServiceCode);
        case UPDATE_TYPE_FAVORITES:
            return forms.FavoritesPackageRequest(doc.m_strModel, doc.GetFavoriteUpdateCodes());
        default:
            return std::nullopt;
    }
}

}  // namespace kiro
