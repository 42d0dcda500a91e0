/*
 * Turns the decoded query of an update request into the bytes of its reply. Answer picks a handler
 * by md; the handlers parse the keys they need and give nullopt when one is missing or out of
 * range, then hand the values to the reply and package builders. Packages go through a cache under
 * a key that spells out what shapes their content, while the other replies are built anew for each
 * request. The newest versions, the course date and the catalogue may be replaced while requests
 * run, so one mutex guards them and the handlers work on copies or on a shared snapshot.
 */
#include "update_script.h"

#include <charconv>
#include <limits>

#include "device_memory_map.h"
#include "favorite_codes.h"
#include "package_builder.h"
#include "reply_frames.h"

namespace kiro::emu {

namespace {

// An empty value is still a value: "mdl=" gives an empty string, not nullopt. When a key is
// repeated, std::multimap::find may return any of its values.
std::optional<std::string> Text(const QueryParams& query, const std::string& key)
{
    const auto it = query.find(key);
    if (it == query.end()) {
        return std::nullopt;
    }
    return it->second;
}

// A decimal key within 0..max.
std::optional<unsigned> Number(const QueryParams& query, const std::string& key, unsigned max)
{
    const auto text = Text(query, key);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    unsigned value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, error] = std::from_chars(text->data(), end, value);
    // from_chars takes no sign, space or "0x" and stops at the first character that is no digit,
    // so "12x" leaves ptr short of end and is refused. A value too large for unsigned sets error.
    // Leading zeros pass: "007" is 7.
    if (error != std::errc() || ptr != end || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> Language(const QueryParams& query)
{
    // The limit keeps the cast to int below lossless.
    const auto value = Number(query, "l", std::numeric_limits<int>::max());
    if (!value) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

ScriptReply Reply(std::string bytes, bool lengthFramed)
{
    return ScriptReply{std::make_shared<const std::string>(std::move(bytes)), lengthFramed};
}

// Checks the form alone, not the calendar: "259999" passes.
bool IsSixDigits(const std::string& text)
{
    return text.size() == 6 && text.find_first_not_of("0123456789") == std::string::npos;
}

// A key that a list request names, its largest value and where it goes.
struct ListKeyField {
    const char* name;
    unsigned max;
    // Narrows to the member's type without a check, so max must not exceed what that type holds.
    void (*store)(ListKeys&, unsigned);
};

// nullptr means md is no list; an empty vector means a list without keys of its own, as for md 6,
// which needs just the language. The table is static, so the pointer stays valid after the call.
const std::vector<ListKeyField>* ListKeyFields(int md)
{
    static const ListKeyField a{
        "a", 0xFF, [](ListKeys& k, unsigned v) { k.a = static_cast<std::uint8_t>(v); }};
    static const ListKeyField n{
        "n", 0xFFFF, [](ListKeys& k, unsigned v) { k.n = static_cast<std::uint16_t>(v); }};
    static const ListKeyField r{
        "r", 0xFF, [](ListKeys& k, unsigned v) { k.r = static_cast<std::uint8_t>(v); }};
    static const ListKeyField s{
        "s", 0xFF, [](ListKeys& k, unsigned v) { k.s = static_cast<std::uint8_t>(v); }};
    static const ListKeyField il{
        "il", 0xFF, [](ListKeys& k, unsigned v) { k.il = static_cast<std::uint8_t>(v); }};
    static const ListKeyField i{
        "i", 0xFF, [](ListKeys& k, unsigned v) { k.i = static_cast<std::uint8_t>(v); }};
    static const std::map<int, std::vector<ListKeyField>> fields = {
        {6, {}}, {7, {a}}, {8, {n}}, {9, {n, r}}, {10, {n}}, {11, {n, il}}, {12, {n, s, i}},
    };
    const auto it = fields.find(md);
    return it == fields.end() ? nullptr : &it->second;
}

}  // namespace

UpdateScript::UpdateScript(ServiceOptions options)
    : m_packageBytes(options.packageBytes),
      m_newestTool(std::move(options.newestTool)),
      m_newestSystem(std::move(options.newestSystem)),
      m_newestCourseDate(std::move(options.newestCourseDate)),
      m_namePrefix(std::move(options.namePrefix)),
      m_areas(SampleAreas()),
      m_catalogue(std::make_shared<const Catalogue>(Catalogue::Sample()))
{
    // Leaves the areas alone; list entries and course names still get the prefix, as they take it
    // when a reply is built.
    if (!options.namePrefixOnAreas) {
        return;
    }
    for (Area& area : m_areas) {
        area.code = m_namePrefix + area.code;
        area.name = Prefixed(area.name);
    }
}

LocalizedText UpdateScript::Prefixed(LocalizedText text) const
{
    for (std::string& inLanguage : text) {
        inLanguage = m_namePrefix + inLanguage;
    }
    return text;
}

std::optional<ScriptReply> UpdateScript::Answer(const QueryParams& query) const
{
    const auto md = Number(query, "md", 99);
    if (!md) {
        return std::nullopt;
    }
    switch (*md) {
        case 1:
            return Versions();
        case 3:
            return SystemPackage(query);
        case 4:
            return CoursePackage(query);
        case 5:
            return CourseName(query);
        case 13:
            return FavoritesPackage(query);
        case 14:
            return AreaList(query);
        default:
            break;
    }
    // The list numbers share one handler, and ListKeyFields decides which keys each of them needs.
    if (*md >= FIRST_LIST_MD && *md <= LAST_LIST_MD) {
        return ItemList(static_cast<int>(*md), query);
    }
    return std::nullopt;
}

std::optional<ScriptReply> UpdateScript::Versions() const
{
    return Reply(VersionReply(NewestToolVersion(), NewestSystemVersion()), false);
}

std::optional<ScriptReply> UpdateScript::AreaList(const QueryParams& query) const
{
    const auto language = Language(query);
    if (!language) {
        return std::nullopt;
    }
    return Reply(AreaListReply(Areas(), *language), false);
}

std::optional<ScriptReply> UpdateScript::CourseName(const QueryParams& query) const
{
    const auto language = Language(query);
    const auto n = Number(query, "n", 0xFFFF);
    const auto s = Number(query, "s", 0xFF);
    const auto g = Number(query, "g", 0xFFFF);
    if (!language || !n || !s || !g) {
        return std::nullopt;
    }
    const auto course =
        GetCatalogue()->FindCourse(static_cast<std::uint16_t>(*n), static_cast<std::uint8_t>(*s),
                                   static_cast<std::uint16_t>(*g));
    // An unknown course is a valid request: it gets the unknown stamp and an empty name, without
    // the prefix, rather than nullopt.
    if (!course) {
        return Reply(CourseNameReply(UNKNOWN_COURSE_STAMP, ""), false);
    }
    return Reply(CourseNameReply(course->stamp, m_namePrefix + InLanguage(course->name, *language)),
                 false);
}

std::optional<ScriptReply> UpdateScript::ItemList(int md, const QueryParams& query) const
{
    const auto language = Language(query);
    if (!language) {
        return std::nullopt;
    }
    const std::vector<ListKeyField>* fields = ListKeyFields(md);
    if (fields == nullptr) {
        return std::nullopt;
    }
    // Keys that this md does not use keep the values ListKeys starts with. For md 11, n and il
    // must both be present and in range; a stray r is ignored.
    ListKeys keys;
    for (const ListKeyField& field : *fields) {
        const auto value = Number(query, field.name, field.max);
        if (!value) {
            return std::nullopt;
        }
        field.store(keys, *value);
    }
    std::vector<ListEntry> entries = GetCatalogue()->List(md, keys);
    for (ListEntry& entry : entries) {
        entry.name = Prefixed(std::move(entry.name));
    }
    return Reply(ListReply(entries, *language), true);
}

std::optional<ScriptReply> UpdateScript::SystemPackage(const QueryParams& query) const
{
    const auto model = Text(query, "mdl");
    const auto serviceCode = Text(query, "scode");
    if (!model || !serviceCode) {
        return std::nullopt;
    }
    // Read once, so that the cache key and the package name the same version even if the setter
    // runs in between.
    const std::string version = NewestSystemVersion();
    return Package("3|" + *model + "|" + *serviceCode + "|" + version,
                   [&] { return BuildSystemPackage(*model, *serviceCode, version); });
}

std::optional<ScriptReply> UpdateScript::CoursePackage(const QueryParams& query) const
{
    const auto model = Text(query, "mdl");
    const auto area = Text(query, "ga");
    const auto date = Text(query, "udate");
    if (!model || !area || !date) {
        return std::nullopt;
    }
    const std::string newest = NewestCourseDate();
    // Dates are yymmdd, so they order as text; anything else is taken as out of date.
    if (IsSixDigits(*date) && IsSixDigits(newest) && *date >= newest) {
        // With "250401" as the newest date, a device at "250401" gets the empty package and one at
        // "250331" the full one. The empty package depends on nothing in the request, so one cache
        // key serves them all.
        return Package("empty", [] { return BuildEmptyPackage(); });
    }
    // The model must be present but does not shape this package, so it is not in the key; nor is
    // the package size, which is fixed at construction.
    return Package("4|" + *area + "|" + newest,
                   [&] { return BuildCoursePackage(*area, newest, m_packageBytes); });
}

std::optional<ScriptReply> UpdateScript::FavoritesPackage(const QueryParams& query) const
{
    const auto model = Text(query, "mdl");
    const auto value = Text(query, "f");
    if (!model || !value) {
        return std::nullopt;
    }
    const auto codes = ParseFavoriteCodes(*value);
    if (!codes) {
        return std::nullopt;
    }
    // Slots past the device's table do not exist there (slots 8 to 15 on "EX0").
    const int slotCount = FavoriteRecordCount(*model);
    std::vector<FavoriteUpdate> updates;
    std::string key = "13";
    // Slot 0 is never updated, and codes start at slot 1, hence the index slot - 1. The count
    // includes slot 0: a table of 8 records takes slots 1 to 7.
    for (int slot = 1; slot <= FAVORITE_CODE_SLOTS && slot < slotCount; ++slot) {
        const auto& course = (*codes)[static_cast<std::size_t>(slot - 1)];
        if (course) {
            updates.push_back(
                FavoriteUpdate{slot, *course, CourseStamp(course->n, course->s, course->g)});
            // The stamp is part of the key, so a catalogue with a new stamp leads to a new
            // package. Slot 2 with n 300, s 4, g 17 and no catalogue entry gives
            // "13|2:300-4-17:0001010000"; without any course the key stays "13".
            key += "|" + std::to_string(slot) + ":" + std::to_string(course->n) + "-" +
                   std::to_string(course->s) + "-" + std::to_string(course->g) + ":" +
                   updates.back().stamp;
        }
    }
    return Package(key, [&] { return BuildFavoritesPackage(updates); });
}

// The key must hold everything that varies the content, or one request could get the bytes of
// another. The build callbacks refer to locals of the calling handler, so they must run before
// this returns.
std::optional<ScriptReply> UpdateScript::Package(
    const std::string& key, const std::function<std::optional<std::string>()>& build) const
{
    auto bytes = m_packages.Get(key, [&]() -> std::optional<std::string> {
        std::optional<std::string> archive = build();
        if (!archive) {
            return std::nullopt;
        }
        // Framed inside the callback, so that the cache receives the finished reply and not the
        // bare archive.
        return PackageReply(*archive);
    });
    if (!bytes) {
        return std::nullopt;
    }
    return ScriptReply{std::move(bytes), true};
}

void UpdateScript::SetNewestToolVersion(std::string version)
{
    const std::lock_guard lock(m_mutex);
    m_newestTool = std::move(version);
}

void UpdateScript::SetNewestSystemVersion(std::string version)
{
    const std::lock_guard lock(m_mutex);
    m_newestSystem = std::move(version);
}

void UpdateScript::SetNewestCourseDate(std::string date)
{
    const std::lock_guard lock(m_mutex);
    m_newestCourseDate = std::move(date);
}

void UpdateScript::SetCatalogue(Catalogue catalogue)
{
    // Allocated before the lock is taken, to keep the locked part short. Requests that hold the
    // old catalogue go on with it unchanged.
    auto shared = std::make_shared<const Catalogue>(std::move(catalogue));
    const std::lock_guard lock(m_mutex);
    m_catalogue = std::move(shared);
}

std::string UpdateScript::NewestToolVersion() const
{
    const std::lock_guard lock(m_mutex);
    // The copy is made before the lock is released, so a setter cannot change it under the caller.
    return m_newestTool;
}

std::string UpdateScript::NewestSystemVersion() const
{
    const std::lock_guard lock(m_mutex);
    return m_newestSystem;
}

std::string UpdateScript::NewestCourseDate() const
{
    const std::lock_guard lock(m_mutex);
    return m_newestCourseDate;
}

std::shared_ptr<const Catalogue> UpdateScript::GetCatalogue() const
{
    const std::lock_guard lock(m_mutex);
    return m_catalogue;
}

std::string UpdateScript::CourseStamp(std::uint16_t n, std::uint8_t s, std::uint16_t g) const
{
    const auto course = GetCatalogue()->FindCourse(n, s, g);
    return course ? course->stamp : UNKNOWN_COURSE_STAMP;
}

}  // namespace kiro::emu
