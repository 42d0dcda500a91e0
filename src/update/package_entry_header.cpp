/*
 * Decodes an extracted entry's head; the address is filled in even when the magic is missing.
 */
#include "update/package_entry_header.h"

#include "common/byte_order.h"

namespace kiro {

PackageEntryHeader PackageEntryHeader::Parse(const std::uint8_t* entry)
{
    PackageEntryHeader header;
    header.hasMagic = entry[0] == 'Q' && entry[1] == 'Z';
    header.address = ReadLe32({entry, SIZE}, 2);
    return header;
}

}  // namespace kiro
