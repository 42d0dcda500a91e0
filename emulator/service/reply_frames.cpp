/*
 * Assembles the binary replies of the update script. Most functions build the body first and then
 * put the magic and a length taken from the finished body before it, so the two agree. Numbers are
 * written low byte first, texts are cut to what a length byte can hold, and lists end early at
 * their limits instead of failing.
 */
#include "reply_frames.h"

#include <cstdint>

namespace kiro::emu {

namespace {

constexpr std::size_t MAX_BYTE_FIELD = 255;
constexpr std::size_t MAX_LIST_RECORDS = 255;
constexpr std::size_t MAX_LIST_BYTES = 0xFFFF;
constexpr std::size_t STAMP_SIZE = 10;

std::string Magic()
{
    // The explicit length keeps the zero byte; a string made from the literal alone would end
    // before it.
    return std::string("QZ\0", 3);
}

void PutByte(std::string& out, std::size_t value)
{
    // The mask lets callers pass a shifted value whole: PutLe16 of 0x1234 writes 0x34, then 0x12.
    out.push_back(static_cast<char>(value & 0xFF));
}

void PutLe16(std::string& out, std::size_t value)
{
    PutByte(out, value);
    PutByte(out, value >> 8);
}

void PutLe32(std::string& out, std::size_t value)
{
    for (int i = 0; i < 4; ++i) {
        PutByte(out, value >> (8 * i));
    }
}

// At most maxBytes of a UTF-8 text, without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return text;
    }
    // text[end] is the first byte left out. With a limit of 255 and a character in bytes 254 to
    // 256, end steps back to 254 and the whole character goes.
    std::size_t end = maxBytes;
    // Step back over continuation bytes so the cut lands before a lead byte.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

void PutShortText(std::string& out, const std::string& text)
{
    const std::string cut = CutUtf8(text, MAX_BYTE_FIELD);
    PutByte(out, cut.size());
    out += cut;
}

std::string ListRecord(const ListEntry& entry, int language)
{
    std::string record;
    PutLe16(record, entry.n);
    PutByte(record, entry.s);
    PutLe16(record, entry.g);
    PutLe16(record, entry.flags);
    PutLe16(record, 0);  // unused by the tool
    PutShortText(record, InLanguage(entry.name, language));
    return record;
}

}  // namespace

std::string VersionReply(const std::string& newestTool, const std::string& newestSystem)
{
    return Magic() + newestTool + ":" + newestSystem + "\r\n";
}

std::string AreaListReply(const std::vector<Area>& areas, int language)
{
    std::string entries;
    std::size_t count = 0;
    for (const Area& area : areas) {
        if (count == MAX_BYTE_FIELD) {
            break;
        }
        PutShortText(entries, area.code);
        PutShortText(entries, InLanguage(area.name, language));
        ++count;
    }
    std::string reply = Magic();
    // The length covers the count byte as well: 20 bytes of entries are sent as 21.
    PutLe16(reply, entries.size() + 1);
    PutByte(reply, count);
    return reply + entries;
}

std::string CourseNameReply(const std::string& stamp, const std::string& name)
{
    std::string body = stamp.substr(0, STAMP_SIZE);
    // A short stamp is filled with zero bytes, so the name starts at the same offset in every
    // reply.
    body.resize(STAMP_SIZE, '\0');
    // The stamp takes 10 of the 255 bytes, which leaves 245 for the name.
    body += CutUtf8(name, MAX_BYTE_FIELD - STAMP_SIZE);
    std::string reply = Magic();
    PutByte(reply, body.size());
    return reply + body;
}

std::string ListReply(const std::vector<ListEntry>& entries, int language)
{
    std::string records;
    std::size_t count = 0;
    for (const ListEntry& entry : entries) {
        std::string record = ListRecord(entry, language);
        // A record can reach 265 bytes, and 255 of those exceed 0xFFFF, so either limit may come
        // first. The first record that does not fit ends the list.
        if (count == MAX_LIST_RECORDS || records.size() + record.size() > MAX_LIST_BYTES) {
            break;
        }
        records += record;
        ++count;
    }
    std::string reply = Magic();
    PutLe16(reply, records.size());
    PutByte(reply, count);
    return reply + records;
}

std::string PackageReply(const std::string& archive)
{
    std::string reply = Magic();
    PutLe32(reply, archive.size());
    return reply + archive;
}

}  // namespace kiro::emu
