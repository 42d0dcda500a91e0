#pragma once

#include <cstdint>
#include <memory>

namespace kiro {

// The downloaded update package, owned by whoever runs the update (the update form, the
// command-line tool). It outlives the download that fills it and is released when the next
// download starts, or when a download fails; a released buffer leaves nothing to point at.
class CPackageBuffer {
public:
    static constexpr std::uint32_t SLACK = 1024;  // room for one chunk past the declared length

    // Room for declaredLength + 1024 bytes, contents undefined. False when it cannot be had
    // (then the buffer is released).
    bool Allocate(std::uint32_t declaredLength);
    void Release();

    bool Holds() const { return m_pPackage != nullptr; }
    std::uint8_t* Data() { return m_pPackage.get(); }
    const std::uint8_t* Data() const { return m_pPackage.get(); }
    // L, the declared package length: the package is the first Size() bytes.
    std::uint32_t Size() const { return m_nPackageSize; }
    std::uint64_t Capacity() const { return Holds() ? std::uint64_t{m_nPackageSize} + SLACK : 0; }

private:
    std::unique_ptr<std::uint8_t[]> m_pPackage;
    std::uint32_t m_nPackageSize = 0;
};

}  // namespace kiro
