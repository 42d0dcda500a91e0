/*
 * Reads the area list from a reply: a length, a count, then a code and a name per area, each text
 * behind its own length byte. One position moves through the entries from text to text.
 */
#include "service/area_list_reply.h"

#include <algorithm>
#include <string_view>

#include "service/service_results.h"

namespace kiro {

namespace {

constexpr std::size_t LENGTH_OFFSET = 3;
constexpr std::size_t COUNT_OFFSET = 5;
constexpr std::size_t FIRST_ENTRY = 6;

// A length-prefixed UTF-8 text at pos, or false when it does not fit before end.
bool TakeText(ReplyBytes reply, std::size_t end, std::size_t& pos, WideText& text)
{
    if (pos >= end) {
        return false;
    }
    const std::size_t length = reply[pos];
    // pos is below end here, so the subtraction cannot wrap. With end 10 and pos 8, one byte of
    // text fits.
    if (length > end - pos - 1) {
        return false;
    }
    const auto* const start = reinterpret_cast<const char*>(reply.data() + pos + 1);
    text = Utf8ToWide(std::string_view(start, length));
    pos += 1 + length;
    return true;
}

}  // namespace

int ParseAreaListReply(ReplyBytes reply, std::vector<CAreaList>& areas)
{
    // The declared length counts from the count byte: 20 gives an end of 25, cut to the bytes
    // received.
    const std::size_t declaredEnd = COUNT_OFFSET + ReadLe16(reply, LENGTH_OFFSET);
    const std::size_t end = std::min(declaredEnd, reply.size());
    const unsigned count = reply.size() > COUNT_OFFSET ? reply[COUNT_OFFSET] : 0U;
    std::size_t pos = FIRST_ENTRY;
    for (unsigned i = 0; i < count; ++i) {
        CAreaList area;
        if (!TakeText(reply, end, pos, area.m_strCode) ||
            !TakeText(reply, end, pos, area.m_strName)) {
            // Areas read before the bad entry stay in the list.
            return SERVICE_ENTRY_PAST_END;
        }
        areas.push_back(std::move(area));
    }
    return SERVICE_OK;
}

}  // namespace kiro
