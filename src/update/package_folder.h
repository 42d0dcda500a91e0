#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kiro {

// Where the downloaded package waits for the write stage: "kiro" in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), created when missing; the temporary folder ($TMPDIR,
// else /tmp) when there is no usable cache folder. A disk folder comes first because the
// temporary folder is often memory.
std::filesystem::path DefaultPackageFolder();

// Bytes an unprivileged user may still write in folder; none when it cannot be asked.
std::optional<std::uint64_t> FreeSpace(const std::filesystem::path& folder);

// The line that follows the download's failure text when the package does not fit, in
// language 0 to 4 of the text table, as UTF-8.
std::string NoRoomLine(const std::filesystem::path& folder, std::uint64_t needed, int language);

}  // namespace kiro
