#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/alert_sink.h"
#include "common/settings.h"
#include "common/update_type.h"
#include "common/wide_text.h"
#include "service/area_list.h"
#include "service/favorite_slot.h"
#include "service/item_list.h"
#include "service/request_forms.h"

namespace kiro {

class CHidDeviceList;
class IHttpClient;

// What the document's operations reach outside itself. All are owned by the program's
// main (or a test) and outlive the document.
struct CDocLinks {
    CHidDeviceList& devices;  // path 0 is the device every operation opens
    IAlertSink& alerts;       // the application-title message boxes
    IHttpClient& http;        // one exchange per request
    const CSettings& settings;
    int language;  // the run's language index, 0 to 4; CTarvoDoc::SetLanguage changes it
};

// The one document: what the device and the service returned, and the user's choices.
// It holds no lock; members are handed between threads by order (see each operation).
class CTarvoDoc {
public:
    static constexpr int SLOT_COUNT = 16;

    explicit CTarvoDoc(const CDocLinks& links);

    CTarvoDoc(const CTarvoDoc&) = delete;
    CTarvoDoc& operator=(const CTarvoDoc&) = delete;

    std::array<CFavoriteSlot, SLOT_COUNT> m_arrFavoriteSlots{};
    std::vector<CItemList> m_arrItemList;
    std::vector<CAreaList> m_arrAreaList;
    WideText m_strToolVersion;
    WideText m_strDeviceVersion;
    WideText m_strLatestToolVersion;
    WideText m_strLatestSystemVersion;
    WideText m_strModel;
    WideText m_strServiceCode;
    // Whether identity block M carries its magic: the device identifies itself as a Kiro.
    bool m_bIdentityMarked = false;
    std::int32_t m_nUpdateType = UPDATE_TYPE_COURSE;  // an EUpdateType
    std::int32_t m_nAreaIndex = 0;
    std::uint8_t m_nSelR = 0;
    std::uint8_t m_nSelIl = 0;
    std::uint16_t m_nSelN = 0;
    std::uint8_t m_nSelS = 0;
    std::uint8_t m_nSelI = 0;
    std::uint16_t m_nSelG = 0;
    WideText m_strSelName;
    WideText m_strCourseDataDate;

    // Device identity (service/device_reads.cpp over device/device_identity.h).
    [[nodiscard]] bool ReadDeviceIdentity();
    [[nodiscard]] bool ReadCourseDataDate();

    // Version check and area list (service/version_check.cpp, service/area_list_request.cpp).
    [[nodiscard]] int CheckToolVersion();
    [[nodiscard]] int LoadAreaList(int language);

    // Favourite slots (favorites/favorite_slots.cpp).
    [[nodiscard]] bool ReadFavoriteSlots();
    void SetSlotCourse(int slot);
    WideText GetFavoriteUpdateCodes() const;

    // Catalogue requests with the document's alert sink (favorites/catalog_requests.h has the
    // forms that take their own sink and list).
    [[nodiscard]] bool LoadSlotCourseInfo(int slot);
    [[nodiscard]] bool LoadItemList(const std::string& querySuffix);

    // The tool's own product version, from the build.
    static WideText GetToolVersion();
    static WideText GetWebSiteUrl(int language, const CSettings& settings);
    static WideText GetLogPageUrl(int language, const CSettings& settings);
    static WideText GetToolDownloadUrl(const CSettings& settings);

    const CDocLinks& Links() const { return m_links; }
    // Once the language is chosen at start, before any worker runs.
    void SetLanguage(int language) { m_links.language = language; }
    const CRequestForms& Requests() const { return m_requests; }

private:
    CDocLinks m_links;
    CRequestForms m_requests;
};

}  // namespace kiro
