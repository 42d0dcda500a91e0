#include "location_log/target_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace kiro {

namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one path before it gives up.
constexpr int MAX_LINKS = 40;

fs::path FolderOf(const fs::path& path)
{
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

bool MayFollow(const struct stat& link, const fs::path& folder)
{
    struct stat shared {};
    if (::stat(folder.c_str(), &shared) != 0) {
        return false;
    }
    const bool stickyForAll = (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0;
    return !stickyForAll || link.st_uid == ::geteuid() || link.st_uid == shared.st_uid;
}

bool ReadLink(const fs::path& link, fs::path& destination)
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return false;
    }
    buffer.resize(static_cast<std::size_t>(length));
    destination = buffer;
    return true;
}

}  // namespace

CLinkTarget FollowTargetLinks(const fs::path& target)
{
    fs::path current = target;
    for (int links = 0; links <= MAX_LINKS; ++links) {
        struct stat entry {};
        if (::lstat(current.c_str(), &entry) != 0) {
            // A name that is not there yet is made; a link to such a name is refused, since
            // whoever planted it chose where the file would appear.
            return {links == 0 ? ELinkTarget::Followed : ELinkTarget::Dangling, current};
        }
        if (!S_ISLNK(entry.st_mode)) {
            return {ELinkTarget::Followed, current};
        }
        const fs::path folder = FolderOf(current);
        if (!MayFollow(entry, folder)) {
            return {ELinkTarget::Stranger, current};
        }
        fs::path destination;
        if (!ReadLink(current, destination)) {
            return {ELinkTarget::Dangling, current};
        }
        current = destination.is_absolute() ? destination : folder / destination;
    }
    return {ELinkTarget::Dangling, target};
}

}  // namespace kiro
