/*
 * Keeps a package in an unnamed file as it arrives. Start must succeed before Append, which
 * otherwise returns EBADF; Release drops the file and the declared size.
 */
#include "update/package_buffer.h"

#include <cerrno>
#include <utility>

#include "update/package_folder.h"

namespace kiro {

CPackageBuffer::CPackageBuffer(std::filesystem::path folder)
    : m_folder(folder.empty() ? DefaultPackageFolder() : std::move(folder))
{
}

CPackageBuffer::EStart CPackageBuffer::Start(std::uint32_t declaredLength)
{
    Release();
    m_nPackageSize = declaredLength;
    // The earlier package is let go first. Free space that cannot be determined does not stop the
    // start.
    const std::optional<std::uint64_t> free = FreeSpace(m_folder);
    if (free && *free < SpaceNeeded()) {
        return EStart::NoRoom;
    }
    int error = 0;
    m_file = CUnnamedFile::Create(m_folder, error);
    return m_file ? EStart::Ready : EStart::NoFile;
}

int CPackageBuffer::Append(const std::uint8_t* data, std::size_t size)
{
    return m_file ? m_file->Append(data, size) : EBADF;
}

void CPackageBuffer::Release()
{
    m_file.reset();
    m_nPackageSize = 0;
}

}  // namespace kiro
