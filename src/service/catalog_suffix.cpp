/*
 * Builds the part of a catalogue query that names the level wanted and the selections it depends
 * on. CatalogKeysOf copies the selection out of the document, so CatalogSuffix works on plain
 * values alone.
 */
#include "service/catalog_suffix.h"

#include "service/tarvo_doc.h"

namespace kiro {

namespace {

std::string Key(const char* name, long long value)
{
    return std::string("&") + name + "=" + std::to_string(value);
}

}  // namespace

CCatalogKeys CatalogKeysOf(const CTarvoDoc& doc)
{
    // The values are matched by position, so their order must stay that of the fields in
    // CCatalogKeys.
    return CCatalogKeys{doc.m_nAreaIndex, doc.m_nSelN, doc.m_nSelR,
                        doc.m_nSelIl,     doc.m_nSelS, doc.m_nSelI};
}

std::string CatalogSuffix(int listType, const CCatalogKeys& keys)
{
    if (listType < 1 || listType > 7) {
        return {};
    }
    // List type 4 with n=12 and r=3 gives "&md=9&n=12&r=3".
    std::string md = Key("md", listType + 5);  // not const: returned alone, it moves
    switch (listType) {
        case 1:
            return md;
        case 2:
            return md + Key("a", keys.a);
        case 3:
        case 5:
            return md + Key("n", keys.n);
        case 4:
            return md + Key("n", keys.n) + Key("r", keys.r);
        case 6:
            return md + Key("n", keys.n) + Key("il", keys.il);
        case 7:
            return md + Key("n", keys.n) + Key("s", keys.s) + Key("i", keys.i);
        default:
            return {};
    }
}

}  // namespace kiro
