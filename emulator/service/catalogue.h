#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "localized_text.h"

namespace kiro::emu {

inline constexpr int FIRST_LIST_MD = 6;  // level 1
inline constexpr int LAST_LIST_MD = 12;  // level 7, the courses
inline constexpr std::uint16_t FLAG_ZADID_AZER = 0x0001;

// One record of a list reply. Levels with an 8-bit key carry it in n.
struct ListEntry {
    std::uint16_t n = 0;
    std::uint8_t s = 0;
    std::uint16_t g = 0;
    std::uint16_t flags = 0;
    LocalizedText name;
};

struct Course {
    std::uint16_t n = 0;
    std::uint8_t s = 0;
    std::uint16_t g = 0;
    std::uint8_t i = 0;  // key of the level-6 entry that lists it
    std::uint16_t flags = 0;
    LocalizedText name;
    std::string stamp;  // 10 ASCII characters
};

// The keys a list request names; keys it does not name stay 0.
struct ListKeys {
    std::uint8_t a = 0;
    std::uint16_t n = 0;
    std::uint8_t r = 0;
    std::uint8_t s = 0;
    std::uint8_t il = 0;
    std::uint8_t i = 0;
};

// The course catalogue, walked level by level with the list requests md 6 to 12:
// areas (a) -> districts (n) -> zones (r) -> sections (s); districts (n) -> name groups (il)
// -> initials (i); courses by (n, s, i).
class Catalogue {
public:
    // Invented courses over all areas of SampleAreas(): several entries per level on most
    // paths, single entries at levels 2 to 5 under SINGLE_PATH_AREA, nothing under EMPTY_AREA.
    static Catalogue Sample();

    // The same catalogue whose first level holds area a alone.
    Catalogue OnlyArea(std::uint8_t a) const;

    // Entries of list request md (6 to 12) in reply order; none for any other md.
    std::vector<ListEntry> List(int md, const ListKeys& keys) const;

    std::optional<Course> FindCourse(std::uint16_t n, std::uint8_t s, std::uint16_t g) const;
    const std::vector<Course>& Courses() const { return m_courses; }

private:
    // A level-1 to level-6 entry under the keys of the levels above it.
    struct Node {
        std::uint32_t parent1 = 0;
        std::uint32_t parent2 = 0;
        ListEntry entry;
    };
    static constexpr std::size_t NODE_LEVELS = 6;

    void AddNode(int md, std::uint32_t parent1, std::uint32_t parent2, ListEntry entry);

    std::array<std::vector<Node>, NODE_LEVELS> m_levels;
    std::vector<Course> m_courses;
};

}  // namespace kiro::emu
