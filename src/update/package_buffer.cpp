#include "update/package_buffer.h"

#include <new>

namespace kiro {

bool CPackageBuffer::Allocate(std::uint32_t declaredLength)
{
    Release();
    const std::uint64_t capacity = std::uint64_t{declaredLength} + SLACK;
    m_pPackage.reset(new (std::nothrow) std::uint8_t[capacity]);
    if (!m_pPackage) {
        return false;
    }
    m_nPackageSize = declaredLength;
    return true;
}

void CPackageBuffer::Release()
{
    m_pPackage.reset();
    m_nPackageSize = 0;
}

}  // namespace kiro
