/*
 * Builds a sample golf course catalogue and answers list and lookup queries on it. Sample turns
 * the seed tables into flat lists: one list of nodes per level, each node holding the keys of its
 * parents, and one list of courses. List walks a level by comparing those parent keys with the
 * request's, so the keys Sample stores and the keys List picks for the same md must agree. All
 * numbers come from table positions and counters, so the same tables give the same catalogue on
 * every run.
 */
#include "catalogue.h"

#include <algorithm>
#include <cstdio>

#include "sample_areas.h"

namespace kiro::emu {

namespace {

// area is a position in SampleAreas(), which is also the key of the level-1 entry; the district's
// own key is computed from it.
struct DistrictSeed {
    std::uint8_t area;
    LocalizedText name;
};

// Two districts for most areas; none for the empty one.
const std::vector<DistrictSeed>& DistrictSeeds()
{
    static const std::vector<DistrictSeed> seeds = {
        {0, {"霜野", "Frostfield", "서리들", "霜野", "霜野"}},
        {0, {"樺沢", "Birchmoor", "자작늪", "桦泽", "樺澤"}},
        {1, {"高見湖", "Highmere", "하이미어", "高湖", "高湖"}},
        {1, {"石門", "Stonegate", "석문", "石门", "石門"}},
        {1, {"鹿角", "Elkhorn", "녹각", "鹿角", "鹿角"}},
        {2, {"鴎港", "Gullport", "갈매기항", "鸥港", "鷗港"}},
        {2, {"塩原", "Saltmarsh", "염습지", "盐沼", "鹽沼"}},
        {3, {"葦水", "Reedwater", "갈대물", "苇水", "葦水"}},
        {3, {"鏡湖", "Mirrorlake", "거울호", "镜湖", "鏡湖"}},
        {SINGLE_PATH_AREA, {"松林", "Pinewood", "솔숲", "松林", "松林"}},
        {6, {"中谷", "Midvale", "중곡", "中谷", "中谷"}},
        {6, {"琥珀町", "Amberton", "호박마을", "琥珀镇", "琥珀鎮"}},
    };
    return seeds;
}

const std::array<LocalizedText, 2> ZONES = {{
    {"北地区", "North Zone", "북부 지구", "北区", "北區"},
    {"南地区", "South Zone", "남부 지구", "南区", "南區"},
}};

const std::array<LocalizedText, 2> SECTION_KINDS = {{
    {"丘陵コース", "Hill Courses", "구릉 코스", "丘陵球场", "丘陵球場"},
    {"林間コース", "Forest Courses", "임간 코스", "林间球场", "林間球場"},
}};

const std::array<LocalizedText, 3> NAME_GROUPS = {{
    {"頭文字 A～G", "Initials A-G", "머리글자 A~G", "首字母 A-G", "首字母 A-G"},
    {"頭文字 H～N", "Initials H-N", "머리글자 H~N", "首字母 H-N", "首字母 H-N"},
    {"頭文字 O～Z", "Initials O-Z", "머리글자 O~Z", "首字母 O-Z", "首字母 O-Z"},
}};

// initial must be a capital letter: it is shown as the level-6 name, and its place in the alphabet
// becomes that entry's key.
struct Stem {
    char initial;
    LocalizedText name;
};

// Three initials per name group, in group order.
const std::array<Stem, 9> STEMS = {{
    {'A', {"アンバーリッジ", "Amber Ridge", "앰버 리지", "琥珀岭", "琥珀嶺"}},
    {'B', {"ブルーウォーター", "Bluewater", "블루워터", "蓝水", "藍水"}},
    {'C', {"シーダーホロウ", "Cedar Hollow", "시더 할로", "雪松谷", "雪松谷"}},
    {'H', {"ヘロンベイ", "Heron Bay", "헤론 베이", "苍鹭湾", "蒼鷺灣"}},
    {'K', {"ケストレルダウンズ", "Kestrel Downs", "케스트럴 다운스", "红隼丘", "紅隼丘"}},
    {'M', {"メープルクレスト", "Maple Crest", "메이플 크레스트", "枫冠", "楓冠"}},
    {'P', {"プリムローズフィールズ", "Primrose Fields", "프림로즈 필즈", "樱草原", "櫻草原"}},
    {'S', {"シルバーブルック", "Silverbrook", "실버브룩", "银溪", "銀溪"}},
    {'W', {"ウィローグレン", "Willow Glen", "윌로 글렌", "柳谷", "柳谷"}},
}};
// Stems are found by position alone: group 1 takes stems 3 to 5. STEMS must therefore hold this
// many for each entry of NAME_GROUPS, 9 for 3 groups.
constexpr std::size_t STEMS_PER_GROUP = 3;

const std::array<LocalizedText, 3> COURSE_KINDS = {{
    {"カントリークラブ", "Country Club", "컨트리클럽", "乡村俱乐部", "鄉村俱樂部"},
    {"ゴルフリンクス", "Golf Links", "골프 링크스", "高尔夫林克斯", "高爾夫林克斯"},
    {"ゴルフコース", "Golf Course", "골프 코스", "高尔夫球场", "高爾夫球場"},
}};

// Tells apart the courses of one district that share stem and kind.
const std::array<LocalizedText, 4> COURSE_SUFFIXES = {{
    {"", "", "", "", ""},
    {"東コース", "East Course", "동 코스", "东场", "東場"},
    {"西コース", "West Course", "서 코스", "西场", "西場"},
    {"レイクコース", "Lake Course", "레이크 코스", "湖场", "湖場"},
}};

// English and Korean names are spaced; Japanese and Chinese ones are not.
LocalizedText Compose(std::initializer_list<const LocalizedText*> parts)
{
    LocalizedText out;
    for (int language = 0; language < LANGUAGE_COUNT; ++language) {
        const bool spaced = language == ENGLISH || language == 2;
        std::string& text = out[static_cast<std::size_t>(language)];
        for (const LocalizedText* part : parts) {
            const std::string& piece = InLanguage(*part, language);
            // Skipped before the space is added, so an empty part leaves no doubled or trailing
            // space.
            if (piece.empty()) {
                continue;
            }
            if (spaced && !text.empty()) {
                text += ' ';
            }
            text += piece;
        }
    }
    return out;
}

LocalizedText SameInAll(const std::string& text)
{
    return {text, text, text, text, text};
}

// Six characters of date and four zero-padded digits make the 10 characters of a stamp. For n =
// 0x110 (272) and g = 1000 the digits are 272 * 7 + 1000 = 2904; the remainder by 10000 keeps
// larger sums to four digits.
std::string MakeStamp(std::uint16_t n, std::uint16_t g)
{
    static const std::array<const char*, 3> dates = {"241015", "250120", "250401"};
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%s%04u", dates[g % dates.size()],
                  static_cast<unsigned>((n * 7u + g) % 10000u));
    return stamp;
}

// Derived from g alone, so that flags vary within a list: 1000 gives 0x0002, 1002 gives 0x0001,
// and 1005, divisible by both 3 and 5, gives 0x0003.
std::uint16_t CourseFlags(std::uint16_t g)
{
    std::uint16_t flags = 0;
    if (g % 3 == 0) {
        flags |= FLAG_ZADID_AZER;
    }
    if (g % 5 == 0) {
        flags |= 0x0002;  // a feature the tool does not show
    }
    return flags;
}

}  // namespace

// md must be 6 to 11, as it is turned into an index without a check; the entries of md 12 live in
// m_courses. Order of adding is the order List replies in.
void Catalogue::AddNode(int md, std::uint32_t parent1, std::uint32_t parent2, ListEntry entry)
{
    m_levels[static_cast<std::size_t>(md - FIRST_LIST_MD)].push_back(
        Node{parent1, parent2, std::move(entry)});
}

Catalogue Catalogue::Sample()
{
    Catalogue catalogue;
    const std::vector<Area>& areas = SampleAreas();
    for (std::size_t a = 0; a < areas.size(); ++a) {
        catalogue.AddNode(6, 0, 0,
                          ListEntry{static_cast<std::uint16_t>(a), 0, 0, 0, areas[a].name});
    }

    std::array<int, 256> districtsInArea{};
    for (const DistrictSeed& seed : DistrictSeeds()) {
        const bool single = seed.area == SINGLE_PATH_AREA;
        // The area sets the high byte and a counter per area the low one: area 0 gets 0x110 and
        // 0x111, area 1 gets 0x210 to 0x212. Keys stay distinct while an area has fewer than 241
        // districts.
        const auto n = static_cast<std::uint16_t>(0x100 * (seed.area + 1) + 0x10 +
                                                  districtsInArea[seed.area]++);
        catalogue.AddNode(7, seed.area, 0, ListEntry{n, 0, 0, 0, seed.name});

        // Gathers the section keys of both zones, because the courses made below are spread over
        // all sections of the district.
        std::vector<std::uint8_t> sections;
        const std::size_t zoneCount = single ? 1 : ZONES.size();
        const std::size_t kindCount = single ? 1 : SECTION_KINDS.size();
        for (std::size_t z = 0; z < zoneCount; ++z) {
            const auto r = static_cast<std::uint8_t>(z + 1);
            catalogue.AddNode(8, n, 0, ListEntry{r, 0, 0, 0, ZONES[z]});
            for (std::size_t k = 0; k < kindCount; ++k) {
                // The zone is part of the key: zone 1 has sections 17 and 18, zone 2 has 33 and
                // 34. A course thus needs only s, not r, to be placed.
                const auto s = static_cast<std::uint8_t>(16 * r + k + 1);
                catalogue.AddNode(9, n, r, ListEntry{s, 0, 0, 0, SECTION_KINDS[k]});
                sections.push_back(s);
            }
        }

        const std::size_t groupCount = single ? 1 : NAME_GROUPS.size();
        // Starts again for each district, so g identifies a course only together with n.
        std::uint16_t nextG = 1000;
        for (std::size_t group = 0; group < groupCount; ++group) {
            const auto il = static_cast<std::uint8_t>(group + 1);
            catalogue.AddNode(10, n, 0, ListEntry{il, 0, 0, 0, NAME_GROUPS[group]});
            for (std::size_t k = 0; k < STEMS_PER_GROUP; ++k) {
                const std::size_t stem = group * STEMS_PER_GROUP + k;
                // A becomes 1, H becomes 8 and W becomes 23.
                const auto i = static_cast<std::uint8_t>(STEMS[stem].initial - 'A' + 1);
                catalogue.AddNode(
                    11, n, il,
                    ListEntry{i, 0, 0, 0, SameInAll(std::string(1, STEMS[stem].initial))});
                for (std::size_t si = 0; si < sections.size(); ++si) {
                    // Alternates between 2 and 3 courses from one section to the next. A district
                    // with four sections and nine stems gets 90 courses, g 1000 to 1089; one on
                    // the single path gets 2 + 3 + 2 = 7.
                    const std::size_t count = 2 + (si + stem) % 2;
                    for (std::size_t c = 0; c < count; ++c) {
                        Course course;
                        course.n = n;
                        course.s = sections[si];
                        course.g = nextG++;
                        course.i = i;
                        course.flags = CourseFlags(course.g);
                        // The kind changes with c and the suffix with the section, which keeps
                        // names distinct within a district. Stem 0, section 1, c 0 in the first
                        // district reads "Frostfield Amber Ridge Country Club East Course".
                        course.name = Compose({&seed.name, &STEMS[stem].name,
                                               &COURSE_KINDS[(stem + c) % COURSE_KINDS.size()],
                                               &COURSE_SUFFIXES[si % COURSE_SUFFIXES.size()]});
                        course.stamp = MakeStamp(n, course.g);
                        catalogue.m_courses.push_back(std::move(course));
                    }
                }
            }
        }
    }
    return catalogue;
}

// Only the first level is filtered. Districts and courses of other areas stay in the copy and
// still answer List and FindCourse when asked for by key; an unknown a leaves the first level
// empty.
Catalogue Catalogue::OnlyArea(std::uint8_t a) const
{
    Catalogue narrowed = *this;
    std::vector<Node>& first = narrowed.m_levels[0];
    std::erase_if(first, [a](const Node& node) { return node.entry.n != a; });
    return narrowed;
}

std::vector<ListEntry> Catalogue::List(int md, const ListKeys& keys) const
{
    std::vector<ListEntry> entries;
    // Courses need three keys, more than a Node's two parents can hold, so they are matched on
    // their own fields.
    if (md == LAST_LIST_MD) {
        for (const Course& course : m_courses) {
            if (course.n == keys.n && course.s == keys.s && course.i == keys.i) {
                entries.push_back(
                    ListEntry{course.n, course.s, course.g, course.flags, course.name});
            }
        }
        return entries;
    }
    // A parent that a level does not use stays 0, as Sample stores it; other keys set in the
    // request have no effect.
    std::uint32_t parent1 = 0;
    std::uint32_t parent2 = 0;
    switch (md) {
        case 6:
            break;
        case 7:
            parent1 = keys.a;
            break;
        case 8:
            parent1 = keys.n;
            break;
        case 9:
            parent1 = keys.n;
            parent2 = keys.r;
            break;
        case 10:
            parent1 = keys.n;
            break;
        case 11:
            parent1 = keys.n;
            parent2 = keys.il;
            break;
        default:
            return entries;
    }
    for (const Node& node : m_levels[static_cast<std::size_t>(md - FIRST_LIST_MD)]) {
        if (node.parent1 == parent1 && node.parent2 == parent2) {
            entries.push_back(node.entry);
        }
    }
    return entries;
}

// All three keys must match: a right n and g with the wrong section finds nothing. The result is a
// copy, independent of the catalogue's lifetime.
std::optional<Course> Catalogue::FindCourse(std::uint16_t n, std::uint8_t s, std::uint16_t g) const
{
    const auto it = std::find_if(m_courses.begin(), m_courses.end(), [&](const Course& course) {
        return course.n == n && course.s == s && course.g == g;
    });
    if (it == m_courses.end()) {
        return std::nullopt;
    }
    return *it;
}

}  // namespace kiro::emu
