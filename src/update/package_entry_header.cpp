#include "update/package_entry_header.h"

namespace kiro {

PackageEntryHeader PackageEntryHeader::Parse(const std::uint8_t* entry)
{
    PackageEntryHeader header;
    header.hasMagic = entry[0] == 'Q' && entry[1] == 'Z';
    header.address =
        static_cast<std::uint32_t>(entry[2]) | static_cast<std::uint32_t>(entry[3]) << 8 |
        static_cast<std::uint32_t>(entry[4]) << 16 | static_cast<std::uint32_t>(entry[5]) << 24;
    return header;
}

}  // namespace kiro
