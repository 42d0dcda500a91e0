#include "location_log/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "location_log/target_link.h"

namespace kiro {

namespace {

namespace fs = std::filesystem;

// A new file beside the target. It is closed and removed on destruction unless it has been
// committed under the target's name.
class CTempFile {
public:
    CTempFile() = default;
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    ~CTempFile()
    {
        if (m_nFd >= 0) {
            ::close(m_nFd);
        }
        if (!m_path.empty() && !m_bCommitted) {
            ::unlink(m_path.c_str());
        }
    }

    bool Create(const fs::path& folder, const std::string& name);
    int Fd() const { return m_nFd; }
    const fs::path& Path() const { return m_path; }
    // Closing can be where a delayed write error shows up, so it is checked.
    bool Close()
    {
        const int fd = m_nFd;
        m_nFd = -1;
        return ::close(fd) == 0;
    }
    void Commit() { m_bCommitted = true; }

private:
    int m_nFd = -1;
    fs::path m_path;
    bool m_bCommitted = false;
};

bool CTempFile::Create(const fs::path& folder, const std::string& name)
{
    // Hidden, and short enough to stay within a file name's length limit.
    const std::string stem = "." + name.substr(0, 200) + ".";
    // Names need not be unpredictable: O_EXCL never opens a file that is already there.
    std::minstd_rand random(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", static_cast<unsigned>(random()));
        const fs::path path = folder / (stem + suffix);
        // 0666 so that the process's umask gives the file the mode any new file gets.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_nFd = fd;
            m_path = path;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Gives the temporary file the target's name unless that name exists. A file system that
// lacks the rename flag gets a hard link instead, which fails just as atomically on an
// existing name; the temporary name then stays for its owner to remove.
EFileWriteResult CommitNoReplace(CTempFile& temp, const fs::path& target)
{
    if (::renameat2(AT_FDCWD, temp.Path().c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
        0) {
        temp.Commit();
        return EFileWriteResult::Written;
    }
    if ((errno == EINVAL || errno == ENOSYS) && ::link(temp.Path().c_str(), target.c_str()) == 0) {
        return EFileWriteResult::Written;
    }
    return errno == EEXIST ? EFileWriteResult::AlreadyExists : EFileWriteResult::CreateFailed;
}

EFileWriteResult CommitReplace(CTempFile& temp, const fs::path& target)
{
    if (::rename(temp.Path().c_str(), target.c_str()) != 0) {
        return EFileWriteResult::CreateFailed;
    }
    temp.Commit();
    return EFileWriteResult::Written;
}

// Makes the new name itself survive a power loss. The file is already in place, so a
// failure here changes nothing the caller could act on.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

EFileWriteResult WriteFileAtomically(const fs::path& target, std::span<const std::uint8_t> bytes,
                                     EFileReplace replace)
{
    // The file a link points to is what the user meant to replace, where it may be followed.
    const CLinkTarget link = FollowTargetLinks(target);
    if (link.kind != ELinkTarget::Followed) {
        return EFileWriteResult::LinkRefused;
    }
    const fs::path& resolved = link.path;
    const std::string name = resolved.filename().string();
    if (name.empty() || name == "." || name == "..") {
        return EFileWriteResult::CreateFailed;
    }
    const fs::path folder = resolved.has_parent_path() ? resolved.parent_path() : fs::path(".");

    struct stat existing {};
    const bool exists = ::stat(resolved.c_str(), &existing) == 0;
    if (exists && replace == EFileReplace::Refuse) {
        return EFileWriteResult::AlreadyExists;  // saves the work; the rename decides anyway
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        return EFileWriteResult::CreateFailed;
    }

    CTempFile temp;
    if (!temp.Create(folder, name)) {
        return EFileWriteResult::CreateFailed;
    }
    if (exists) {
        // A replaced file keeps its permissions; failing to copy them is no reason to fail.
        ::fchmod(temp.Fd(), existing.st_mode & 07777);
    }
    if (!WriteAll(temp.Fd(), bytes) || ::fsync(temp.Fd()) != 0 || !temp.Close()) {
        return EFileWriteResult::WriteFailed;
    }

    const EFileWriteResult result = replace == EFileReplace::Allow
                                        ? CommitReplace(temp, resolved)
                                        : CommitNoReplace(temp, resolved);
    if (result == EFileWriteResult::Written) {
        SyncFolder(folder);
    }
    return result;
}

}  // namespace kiro
