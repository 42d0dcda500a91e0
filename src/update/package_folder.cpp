#include "update/package_folder.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace kiro {

namespace {

std::filesystem::path FromEnvironment(const char* name)
{
    const char* const value = std::getenv(name);
    // A relative value is ignored, as the base-directory convention asks.
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

bool EnsureFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

std::filesystem::path DefaultPackageFolder()
{
    std::filesystem::path cache = FromEnvironment("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::filesystem::path home = FromEnvironment("HOME");
        if (!home.empty()) {
            cache = home / ".cache";
        }
    }
    if (!cache.empty() && EnsureFolder(cache / "kiro")) {
        return cache / "kiro";
    }
    const std::filesystem::path temp = FromEnvironment("TMPDIR");
    return temp.empty() ? std::filesystem::path("/tmp") : temp;
}

std::optional<std::uint64_t> FreeSpace(const std::filesystem::path& folder)
{
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return std::uint64_t{info.f_bavail} * info.f_frsize;
}

std::string NoRoomLine(const std::filesystem::path& folder, std::uint64_t needed)
{
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(needed) / (1u << 20));
    return "Not enough free space in " + folder.string() + ": the package needs " + size + " (" +
           std::to_string(needed) + " bytes).";
}

}  // namespace kiro
