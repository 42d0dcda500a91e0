/*
 * Locates a ZIP archive's central directory and hands out its entry records one at a time. Open
 * must come first: it sizes the window, has FindEnd set the directory's start, size and count, and
 * walks all records as a check. Record then serves lookups by continuing from the last record
 * found. Both go through ParseRecord, which gets its bytes from Window, so no record is read from
 * outside the directory bounds.
 */
#include "update/package_directory.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

#include "common/byte_order.h"

namespace kiro {

namespace {

constexpr std::uint32_t END_SIGNATURE = 0x06054B50;
constexpr std::uint32_t ZIP64_LOCATOR_SIGNATURE = 0x07064B50;
constexpr std::uint32_t ZIP64_END_SIGNATURE = 0x06064B50;
constexpr std::uint32_t RECORD_SIGNATURE = 0x02014B50;
constexpr std::size_t END_SIZE = 22;
constexpr std::size_t ZIP64_LOCATOR_SIZE = 20;
constexpr std::size_t ZIP64_END_SIZE = 56;
constexpr std::size_t RECORD_SIZE = 46;
constexpr std::size_t MAX_COMMENT = 0xFFFF;
constexpr std::uint16_t ZIP64_EXTRA_ID = 0x0001;
constexpr std::uint32_t ZIP64_MARK = 0xFFFFFFFF;
// A record is at most its fixed part and three fields of up to 64 KiB each; the window holds
// the fixed part and the extra field, the only variable part that is read.
constexpr std::size_t WINDOW_BYTES = std::size_t{128} * 1024;

// The ZIP64 extra field holds, in this order, each of the three values whose 32-bit field is
// marked; false when it is missing or too short for them.
bool ApplyZip64(std::span<const std::uint8_t> extra, CEntryRecord& record, bool sizeMarked,
                bool compressedMarked, bool offsetMarked)
{
    const std::size_t length = extra.size();
    std::size_t at = 0;
    // Each block is a 2-byte id, a 2-byte size and that many bytes; one to three stray bytes at
    // the end are ignored.
    while (at + 4 <= length) {
        const std::uint16_t id = ReadLe16(extra, at);
        const std::size_t size = ReadLe16(extra, at + 2);
        if (at + 4 + size > length) {
            return false;
        }
        if (id == ZIP64_EXTRA_ID) {
            std::size_t used = 0;
            for (auto [marked, value] : {std::pair{sizeMarked, &record.size},
                                         std::pair{compressedMarked, &record.compressedSize},
                                         std::pair{offsetMarked, &record.localHeaderOffset}}) {
                if (!marked) {
                    continue;
                }
                // Unmarked values take no room: with only size and offset marked, they are read at
                // at + 4 and at + 12, and the block must hold 16 bytes.
                if (used + 8 > size) {
                    return false;
                }
                *value = ReadLe64(extra, at + 4 + used);
                used += 8;
            }
            return true;
        }
        at += 4 + size;
    }
    return false;
}

}  // namespace

// pread may return fewer bytes than asked, so the loop continues from what has arrived. A return
// of 0 is the end of the file and counts as failure; the buffer may then be partly filled. The
// descriptor's own file position is neither used nor moved.
bool ReadFileAt(int descriptor, std::uint64_t offset, std::uint8_t* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool CPackageDirectory::Open(int descriptor, std::uint64_t fileSize)
{
    m_nDescriptor = descriptor;
    m_nCount = 0;
    m_arrWindow.assign(WINDOW_BYTES, 0);
    // Forgets bytes cached from an earlier file, so the first Window call has to read.
    m_nWindowLength = 0;
    Rewind();
    if (descriptor < 0 || !FindEnd(fileSize)) {
        return false;
    }
    // Every record is checked once here, so that a damaged directory is no archive at all.
    std::uint64_t offset = m_nStart;
    for (std::uint64_t i = 0; i < m_nCount; ++i) {
        CEntryRecord record;
        // offset goes in by value and comes back through next, which is written only on success.
        if (!ParseRecord(offset, record, offset)) {
            return false;
        }
    }
    Rewind();
    return true;
}

bool CPackageDirectory::FindEnd(std::uint64_t fileSize)
{
    if (fileSize < END_SIZE) {
        return false;
    }
    // The end record is 22 bytes plus a comment of up to 65535, so the last 65557 bytes are enough
    // to search.
    const std::size_t tailLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, END_SIZE + MAX_COMMENT));
    const std::uint64_t tailStart = fileSize - tailLength;
    std::vector<std::uint8_t> tail(tailLength);
    if (!ReadFileAt(m_nDescriptor, tailStart, tail.data(), tail.size())) {
        return false;
    }
    // From the end backwards: the comment may hold the signature's bytes too.
    for (std::size_t at = tailLength - END_SIZE + 1; at-- > 0;) {
        const std::span<const std::uint8_t> end(tail.data() + at, END_SIZE);
        // The comment must fit in what follows the record; extra bytes after it are accepted. In a
        // 100-byte tail, a record at 78 fits only with an empty comment.
        if (ReadLe32(end) != END_SIGNATURE || at + END_SIZE + ReadLe16(end, 20) > tailLength) {
            continue;
        }
        const std::uint64_t endOffset = tailStart + at;
        m_nCount = ReadLe16(end, 10);
        m_nSize = ReadLe32(end, 12);
        m_nStart = ReadLe32(end, 16);
        std::uint64_t limit = endOffset;
        // One marked value is enough to take all three from the ZIP64 record. If that record can't
        // be read, the search goes on with earlier candidates.
        if (m_nCount == 0xFFFF || m_nSize == ZIP64_MARK || m_nStart == ZIP64_MARK) {
            if (!ReadZip64End(endOffset)) {
                continue;
            }
            // The locator sits directly before the end record, so the directory must finish before
            // it.
            limit = endOffset - ZIP64_LOCATOR_SIZE;
        }
        // Subtracting instead of adding keeps huge ZIP64 values from wrapping. A record takes at
        // least 46 bytes, so a 460-byte directory can claim at most 10, which also bounds the walk
        // in Open.
        if (m_nStart <= limit && m_nSize <= limit - m_nStart && m_nCount <= m_nSize / RECORD_SIZE) {
            return true;
        }
    }
    return false;
}

bool CPackageDirectory::ReadZip64End(std::uint64_t endOffset)
{
    std::uint8_t locator[ZIP64_LOCATOR_SIZE];
    std::uint8_t record[ZIP64_END_SIZE];
    if (endOffset < ZIP64_LOCATOR_SIZE ||
        !ReadFileAt(m_nDescriptor, endOffset - ZIP64_LOCATOR_SIZE, locator, sizeof locator) ||
        ReadLe32(locator) != ZIP64_LOCATOR_SIGNATURE) {
        return false;
    }
    const std::uint64_t recordOffset = ReadLe64(locator, 8);
    if (recordOffset > endOffset - ZIP64_LOCATOR_SIZE ||
        !ReadFileAt(m_nDescriptor, recordOffset, record, sizeof record) ||
        ReadLe32(record) != ZIP64_END_SIGNATURE) {
        return false;
    }
    m_nCount = ReadLe64(record, 32);
    m_nSize = ReadLe64(record, 40);
    m_nStart = ReadLe64(record, 48);
    return true;
}

// After record 5, asking for 7 parses 6 and 7, while asking for 2 rewinds and parses 0 to 2.
// m_nIndex means something only while m_last is set.
std::optional<CEntryRecord> CPackageDirectory::Record(std::uint64_t index)
{
    if (index >= m_nCount) {
        return std::nullopt;
    }
    if (m_last && index == m_nIndex) {
        return m_last;
    }
    if (!m_last || index < m_nIndex) {
        Rewind();
    }
    // m_nNext is where record m_nIndex + 1 starts (record 0 after a rewind).
    std::uint64_t next = m_last ? m_nIndex + 1 : 0;
    for (; next <= index; ++next) {
        CEntryRecord record;
        if (!ParseRecord(m_nNext, record, m_nNext)) {
            // Drops the position so that a later call starts again from record 0.
            Rewind();
            return std::nullopt;
        }
        m_last = record;
        m_nIndex = next;
    }
    return m_last;
}

bool CPackageDirectory::ParseRecord(std::uint64_t offset, CEntryRecord& record, std::uint64_t& next)
{
    const std::uint8_t* const start = Window(offset, RECORD_SIZE);
    if (start == nullptr) {
        return false;
    }
    const std::span<const std::uint8_t> fixed(start, RECORD_SIZE);
    if (ReadLe32(fixed) != RECORD_SIGNATURE) {
        return false;
    }
    // All fixed fields are copied out before the extra field is requested, because that second
    // Window call may refill the buffer this span points into.
    const std::size_t nameLength = ReadLe16(fixed, 28);
    const std::size_t extraLength = ReadLe16(fixed, 30);
    const std::size_t commentLength = ReadLe16(fixed, 32);
    record.flags = ReadLe16(fixed, 8);
    record.method = ReadLe16(fixed, 10);
    record.crc32 = ReadLe32(fixed, 16);
    record.compressedSize = ReadLe32(fixed, 20);
    record.size = ReadLe32(fixed, 24);
    record.localHeaderOffset = ReadLe32(fixed, 42);
    const bool sizeMarked = record.size == ZIP64_MARK;
    const bool compressedMarked = record.compressedSize == ZIP64_MARK;
    const bool offsetMarked = record.localHeaderOffset == ZIP64_MARK;
    const std::uint64_t end = offset + RECORD_SIZE + nameLength + extraLength + commentLength;
    // Window has only checked the fixed part; this covers the variable fields too. A record at
    // 1000 with a 10-byte name and 20 extra bytes ends at 1076.
    if (end > m_nStart + m_nSize) {
        return false;
    }
    if (sizeMarked || compressedMarked || offsetMarked) {
        const std::uint8_t* extra = Window(offset + RECORD_SIZE + nameLength, extraLength);
        if (extra == nullptr ||
            !ApplyZip64({extra, extraLength}, record, sizeMarked, compressedMarked, offsetMarked)) {
            return false;
        }
    }
    next = end;
    return true;
}

// The returned pointer is good only until the next call, which may overwrite the buffer.
const std::uint8_t* CPackageDirectory::Window(std::uint64_t offset, std::size_t count)
{
    const std::uint64_t directoryEnd = m_nStart + m_nSize;
    if (offset < m_nStart || offset > directoryEnd || count > directoryEnd - offset ||
        count > m_arrWindow.size()) {
        return nullptr;
    }
    if (offset < m_nWindowStart || offset + count > m_nWindowStart + m_nWindowLength) {
        // Reads ahead as far as the buffer or the directory allows, so the records that follow
        // usually need no further disk read.
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>(m_arrWindow.size(), directoryEnd - offset));
        if (!ReadFileAt(m_nDescriptor, offset, m_arrWindow.data(), length)) {
            // A failed read may have overwritten part of the buffer, so its old contents no longer
            // count.
            m_nWindowLength = 0;
            return nullptr;
        }
        m_nWindowStart = offset;
        m_nWindowLength = length;
    }
    return m_arrWindow.data() + (offset - m_nWindowStart);
}

// Needs m_nStart, so Open calls it again once FindEnd has set that. The window is kept, as its
// bytes still match the file.
void CPackageDirectory::Rewind()
{
    m_last.reset();
    m_nIndex = 0;
    m_nNext = m_nStart;
}

}  // namespace kiro
