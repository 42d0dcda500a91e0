/*
 * Turns the bodies of two kinds of catalogue reply, passed in without their heads, into a stamp
 * with a name or a list of records. Both parsers compare the bytes left with the bytes needed
 * before they read, since a reply can be cut short.
 */
#include "service/catalog_replies.h"

#include <algorithm>
#include <string_view>

namespace kiro {

namespace {

std::string_view AsChars(ReplyBytes bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::optional<CCourseNameBody> ParseCourseNameBody(ReplyBytes body)
{
    if (body.size() < DATA_STAMP_SIZE) {
        return std::nullopt;
    }
    CCourseNameBody out;
    std::copy_n(body.begin(), DATA_STAMP_SIZE, out.stamp.begin());
    out.name = Utf8ToWide(AsChars(body.subspan(DATA_STAMP_SIZE)));
    return out;
}

bool ParseItemRecords(ReplyBytes body, std::vector<CItemList>& items)
{
    if (body.empty()) {
        return false;
    }
    const unsigned count = body[0];
    std::size_t pos = 1;
    for (unsigned i = 0; i < count; ++i) {
        // pos never exceeds body.size(), because each record is checked in full before pos moves
        // past it, so this unsigned subtraction cannot wrap.
        if (body.size() - pos < ITEM_RECORD_HEAD_SIZE) {
            return false;
        }
        const ReplyBytes head = body.subspan(pos, ITEM_RECORD_HEAD_SIZE);
        const std::size_t nameLength = head[9];
        if (body.size() - pos - ITEM_RECORD_HEAD_SIZE < nameLength) {
            return false;
        }
        CItemList item;
        item.m_nN = ReadLe16(head, 0);
        item.m_nS = head[2];
        item.m_nG = ReadLe16(head, 3);
        item.m_nFlags = ReadLe16(head, 5);
        item.m_strName = Utf8ToWide(AsChars(body.subspan(pos + ITEM_RECORD_HEAD_SIZE, nameLength)));
        items.push_back(std::move(item));
        // With a 5-byte name the first record takes 15 bytes and pos goes from 1 to 16.
        pos += ITEM_RECORD_HEAD_SIZE + nameLength;
    }
    return true;
}

}  // namespace kiro
