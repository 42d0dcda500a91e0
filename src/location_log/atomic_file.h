#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace kiro {

enum class EFileReplace {
    Allow,   // an existing file of that name is replaced
    Refuse,  // an existing file is left alone and the write reports AlreadyExists
};

enum class EFileWriteResult {
    Written,
    CreateFailed,   // no file could be made under that name (folder missing, not writable, ...)
    WriteFailed,    // the bytes could not all be written and flushed
    AlreadyExists,  // only with EFileReplace::Refuse
    LinkRefused,    // the name is a link that leads nowhere or may not be followed
};

// Puts the bytes under the target's name all at once. They go to a new file in the target's
// folder, are flushed to the medium, and only then take the target's name, so that a failure
// at any step leaves the target as it was and no new file behind. A target that is a
// symbolic link has the file it points to replaced, where FollowTargetLinks follows it; a
// link that leads nowhere is refused. A target that is not a regular file (a folder, a
// device) is never replaced. Refusing to replace is decided by the final rename
// itself, so a file that appears meanwhile is not overwritten either.
EFileWriteResult WriteFileAtomically(const std::filesystem::path& target,
                                     std::span<const std::uint8_t> bytes, EFileReplace replace);

}  // namespace kiro
