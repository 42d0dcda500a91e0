#pragma once

#include <filesystem>

namespace kiro {

enum class ELinkTarget {
    Followed,  // no link, or links that may be followed: the path holds where they lead
    Dangling,  // a link that leads to no file, or round in a loop
    Stranger,  // a link of another user in a shared sticky folder, such as /tmp
};

struct CLinkTarget {
    ELinkTarget kind = ELinkTarget::Followed;
    // Followed: the file to write. Stranger: the link that may not be followed.
    std::filesystem::path path;
};

// Follows the links that the target's name leads through, one by one, where the kernel's
// protected-symlinks rule would: a link in a folder that is sticky and writable by everyone
// is followed only when this process's user or the folder's owner owns it. Otherwise another
// user could plant a link there and have the save replace a file of that user's choice.
CLinkTarget FollowTargetLinks(const std::filesystem::path& target);

}  // namespace kiro
