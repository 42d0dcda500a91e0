/*
 * Chooses the folder that holds a downloaded package, measures its free space and words the
 * message for a package that doesn't fit. The folder choice falls through from the cache variable
 * to the home folder and then to a temporary folder, moving on whenever a step gives no usable
 * path.
 */
#include "update/package_folder.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "common/fill_text.h"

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
    // Only a folder created here gets owner-only access; an existing one keeps its mode. EEXIST is
    // also reported for a plain file, hence the directory check below.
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
    // f_bavail counts units of f_frsize bytes: 1000 units of 4096 give 4096000.
    return std::uint64_t{info.f_bavail} * info.f_frsize;
}

std::string NoRoomLine(const std::filesystem::path& folder, std::uint64_t needed, int language)
{
    // Per language; {0} the folder, {1} the size in MB, {2} in bytes.
    static constexpr std::array<std::string_view, 5> TEXTS = {
        "{0} に空き容量が足りません。パッケージには {1} ({2} バイト) が必要です。",
        "Not enough free space in {0}: the package needs {1} ({2} bytes).",
        "{0}에 여유 공간이 부족합니다. 패키지에 {1}({2}바이트)가 필요합니다.",
        "{0} 的可用空间不足：数据包需要 {1}（{2} 字节）。",
        "{0} 的可用空間不足：資料包需要 {1}（{2} 位元組）。",
    };
    char size[32];
    // A megabyte is 1048576 bytes here, so 1572864 shows as "1.5 MB".
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(needed) / (1u << 20));
    // An out-of-range language takes the nearest text: 7 uses the last, -1 the first.
    return FillText(TEXTS[static_cast<std::size_t>(std::clamp(language, 0, 4))],
                    {folder.string(), size, std::to_string(needed)});
}

}  // namespace kiro
