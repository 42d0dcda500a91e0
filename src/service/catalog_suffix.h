#pragma once

#include <cstdint>
#include <string>

namespace kiro {

class CTarvoDoc;

// The keys a catalogue level is asked for with: a for the second level, then n, r, il, s, i
// as the course selection has chosen them.
struct CCatalogKeys {
    std::int32_t a = 0;
    std::uint16_t n = 0;
    std::uint8_t r = 0;
    std::uint8_t il = 0;
    std::uint8_t s = 0;
    std::uint8_t i = 0;
};

// The document's course selection: a from m_nAreaIndex, the rest from m_nSel*.
CCatalogKeys CatalogKeysOf(const CTarvoDoc& doc);

// The query suffix of list type 1 to 7 (md = list type + 5), for CTarvoDoc::LoadItemList:
// "&md=6", "&md=7&a=..", "&md=8&n=..", "&md=9&n=..&r=..", "&md=10&n=..",
// "&md=11&n=..&il=..", "&md=12&n=..&s=..&i=..". Empty for any other list type, which has
// no request.
std::string CatalogSuffix(int listType, const CCatalogKeys& keys);

}  // namespace kiro
