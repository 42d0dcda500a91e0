#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace kiro {

// The zero-filled buffer one extracted package entry goes into: the next multiple of 4096
// above the entry's length, so an entry shorter than its 6-byte head reads as zeros past
// its end.
class CEntryBuffer {
public:
    static constexpr std::uint32_t GRANULE = 4096;

    // None when the buffer cannot be had, or the entry is too long for a 32-bit device.
    static std::optional<CEntryBuffer> Allocate(std::uint64_t length);

    std::uint8_t* Data() { return m_data.get(); }
    const std::uint8_t* Data() const { return m_data.get(); }
    std::uint32_t Length() const { return m_nLength; }  // the entry's own bytes

private:
    struct Free {
        void operator()(std::uint8_t* data) const { std::free(data); }
    };
    using Storage = std::unique_ptr<std::uint8_t[], Free>;

    CEntryBuffer(Storage data, std::uint32_t length) : m_data(std::move(data)), m_nLength(length) {}

    Storage m_data;
    std::uint32_t m_nLength;
};

}  // namespace kiro
