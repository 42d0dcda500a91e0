#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "favorite_codes.h"

// Update packages for the emulated device's memory map: ZIP archives whose entries are
// device images that start with 'Q', 'Z' and their 32-bit target address.
namespace kiro::emu {

// Course data is sent in entries of this size (the last one may be shorter).
inline constexpr std::uint32_t COURSE_ENTRY_BYTES = 64 * 1024;
// Where the course data of favourite slot k (1..15) goes: one window per slot.
inline constexpr std::uint32_t FAVORITE_COURSE_ADDRESS = 0x3000000;
inline constexpr std::uint32_t FAVORITE_COURSE_WINDOW = 0x10000;
inline constexpr std::uint32_t FAVORITE_COURSE_BYTES = 16 * 1024;

constexpr std::uint32_t FavoriteCourseAddress(int slot)
{
    return FAVORITE_COURSE_ADDRESS + static_cast<std::uint32_t>(slot - 1) * FAVORITE_COURSE_WINDOW;
}

// What a favourites package writes into one slot.
struct FavoriteUpdate {
    int slot = 0;  // 1..15
    CourseId course;
    std::string stamp;
};

// md=4: course data of about packageBytes (the header block included) for the area, and the
// course-data header with the new date. The header entry comes last, so that a write that
// breaks off leaves the old date and the device asks again.
std::optional<std::string> BuildCoursePackage(const std::string& areaCode,
                                              const std::string& courseDataDate,
                                              std::size_t packageBytes);
// An archive with no entries: the device is current.
std::optional<std::string> BuildEmptyPackage();
// A hostile package: entries of a bare head aimed at address 0, each of which gives the
// device nothing to write, so only the waits around each entry take time.
std::optional<std::string> BuildBareHeadPackage(std::size_t entries);
// md=3: one entry written from address 0 whose identity block M names model, service code
// and version.
std::optional<std::string> BuildSystemPackage(const std::string& model,
                                              const std::string& serviceCode,
                                              const std::string& systemVersion);
// md=13: per slot its course data, then its favourite block (last, for the same reason as
// the course header).
std::optional<std::string> BuildFavoritesPackage(const std::vector<FavoriteUpdate>& updates);

}  // namespace kiro::emu
