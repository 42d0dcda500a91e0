/*
 * Stores what the device reports about itself in the document. The identity fields change together
 * and only after a successful read, while the course data date is first set to its default and
 * then replaced.
 */
#include "device/device_identity.h"
#include "service/tarvo_doc.h"

namespace kiro {

bool CTarvoDoc::ReadDeviceIdentity()
{
    std::optional<CDeviceIdentity> identity =
        ReadIdentityFromDevice(m_links.devices, m_links.alerts);
    if (!identity) {
        return false;
    }
    // The strings are moved out, so identity no longer holds them afterwards.
    m_strModel = std::move(identity->model);
    m_strServiceCode = std::move(identity->serviceCode);
    m_strDeviceVersion = std::move(identity->version);
    m_bIdentityMarked = identity->marked;
    return true;
}

bool CTarvoDoc::ReadCourseDataDate()
{
    // A failed read leaves the date that a device without course data has.
    m_strCourseDataDate = DEFAULT_COURSE_DATA_DATE;
    std::optional<WideText> date = ReadCourseDataDateFromDevice(m_links.devices, m_links.alerts);
    if (!date) {
        return false;
    }
    m_strCourseDataDate = std::move(*date);
    return true;
}

}  // namespace kiro
