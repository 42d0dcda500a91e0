#include "update/entry_buffer.h"

#include <limits>

namespace kiro {

std::optional<CEntryBuffer> CEntryBuffer::Allocate(std::uint64_t length)
{
    // An image longer than the device's address space cannot be written anywhere.
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    const std::uint64_t capacity = (length / GRANULE + 1) * GRANULE;
    // calloc hands out fresh zero pages for a large buffer without touching them, so an
    // entry whose directory claims far more than it holds costs no real memory.
    Storage data(static_cast<std::uint8_t*>(std::calloc(capacity, 1)));
    if (!data) {
        return std::nullopt;
    }
    return CEntryBuffer(std::move(data), static_cast<std::uint32_t>(length));
}

}  // namespace kiro
