#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "package_cache.h"
#include "sample_areas.h"
#include "service_options.h"

namespace kiro::emu {

// The decoded query of a request, as the HTTP server hands it over.
using QueryParams = std::multimap<std::string, std::string>;

// The stamp of a course the service does not know: it never marks a slot for update.
inline constexpr const char* UNKNOWN_COURSE_STAMP = "0001010000";

struct ScriptReply {
    // Shared: a package is kept and sent to every request that asks for it.
    std::shared_ptr<const std::string> bytes;
    // Packages and lists carry a length that their body must match; the fault modes that
    // miscount a body apply to these alone.
    bool lengthFramed = false;
};

// What the update script answers, from sample data of its own. Safe to call from several
// threads; the setters take effect for the next request.
class UpdateScript {
public:
    explicit UpdateScript(ServiceOptions options);

    // nullopt for a request the script does not know: no md, an md outside the table, or a
    // key missing or out of its range.
    std::optional<ScriptReply> Answer(const QueryParams& query) const;

    void SetNewestToolVersion(std::string version);
    void SetNewestSystemVersion(std::string version);
    void SetNewestCourseDate(std::string date);
    void SetCatalogue(Catalogue catalogue);

    std::string NewestToolVersion() const;
    std::string NewestSystemVersion() const;
    std::string NewestCourseDate() const;
    std::shared_ptr<const Catalogue> GetCatalogue() const;
    const std::vector<Area>& Areas() const { return m_areas; }
    // The stamp md=5 reports for a course (UNKNOWN_COURSE_STAMP when it is not listed).
    std::string CourseStamp(std::uint16_t n, std::uint8_t s, std::uint16_t g) const;

private:
    std::optional<ScriptReply> Versions() const;
    std::optional<ScriptReply> AreaList(const QueryParams& query) const;
    std::optional<ScriptReply> CourseName(const QueryParams& query) const;
    std::optional<ScriptReply> ItemList(int md, const QueryParams& query) const;
    std::optional<ScriptReply> SystemPackage(const QueryParams& query) const;
    std::optional<ScriptReply> CoursePackage(const QueryParams& query) const;
    std::optional<ScriptReply> FavoritesPackage(const QueryParams& query) const;
    LocalizedText Prefixed(LocalizedText text) const;
    std::optional<ScriptReply> Package(
        const std::string& key, const std::function<std::optional<std::string>()>& build) const;

    const std::size_t m_packageBytes;
    mutable std::mutex m_mutex;
    std::string m_newestTool;
    std::string m_newestSystem;
    std::string m_newestCourseDate;
    const std::string m_namePrefix;
    std::vector<Area> m_areas;
    std::shared_ptr<const Catalogue> m_catalogue;
    mutable PackageCache m_packages;
};

}  // namespace kiro::emu
