/*
 * Keeps appended bytes in a file without a directory entry, so the open descriptor is all that
 * holds it. Create makes the file, Append writes at the tracked size, and the destructor closes
 * it. Ownership moves with the object, and -1 marks one that owns nothing.
 */
#include "update/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

namespace kiro {

namespace {

// A file system without O_TMPFILE gets a named file that is unlinked at once; only a crash
// between the two calls could leave it behind.
int CreateAndUnlink(const std::filesystem::path& folder)
{
    std::string name = (folder / "kiro-package-XXXXXX").string();
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        unlink(name.c_str());
    }
    return fd;
}

}  // namespace

std::optional<CUnnamedFile> CUnnamedFile::Create(const std::filesystem::path& folder, int& error)
{
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These values mean that the kernel or the file system lacks O_TMPFILE; others, such as
    // EACCES, go to the caller without a second try.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        fd = CreateAndUnlink(folder);
    }
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    return CUnnamedFile(fd);
}

CUnnamedFile::~CUnnamedFile()
{
    if (m_nFd >= 0) {
        close(m_nFd);
    }
}

CUnnamedFile::CUnnamedFile(CUnnamedFile&& other) noexcept
    : m_nFd(std::exchange(other.m_nFd, -1)), m_nSize(std::exchange(other.m_nSize, 0))
{
}

CUnnamedFile& CUnnamedFile::operator=(CUnnamedFile&& other) noexcept
{
    if (this != &other) {
        if (m_nFd >= 0) {
            close(m_nFd);
        }
        m_nFd = std::exchange(other.m_nFd, -1);
        m_nSize = std::exchange(other.m_nSize, 0);
    }
    return *this;
}

int CUnnamedFile::Append(const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked: after 4096 of 10000, the loop goes on with 5904
        // at an offset 4096 higher. On failure, m_nSize still counts what was written before it.
        const ssize_t n = pwrite(m_nFd, data, size, static_cast<off_t>(m_nSize));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        m_nSize += static_cast<std::uint64_t>(n);
    }
    return 0;
}

}  // namespace kiro
