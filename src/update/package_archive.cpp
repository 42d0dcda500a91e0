/*
 * Opens a fully received package as a ZIP archive and inflates its entries piece by piece from the
 * package's file. The stream's Open copies an entry's record and locates its data; Read then pulls
 * bytes through ReadData, which refills the input with Fetch and keeps a running CRC-32. Size and
 * checksum are settled only when the end is reached, so a caller must call Verify, or read on to
 * the end, before relying on an entry. The descriptor is borrowed, so the package must keep its
 * file while a stream reads.
 */
#include "update/package_archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

#include "common/byte_order.h"
#include "update/package_buffer.h"

namespace kiro {

namespace {

constexpr std::uint16_t METHOD_STORE = 0;
constexpr std::uint16_t METHOD_DEFLATE = 8;
constexpr std::uint16_t FLAG_ENCRYPTED = 0x0001;
constexpr std::uint32_t LOCAL_SIGNATURE = 0x04034B50;
constexpr std::size_t LOCAL_HEADER_SIZE = 30;
constexpr std::size_t INPUT_BYTES = std::size_t{16} * 1024;

bool IsExtractable(const CEntryRecord& record)
{
    return (record.method == METHOD_STORE || record.method == METHOD_DEFLATE) &&
           (record.flags & FLAG_ENCRYPTED) == 0;
}

}  // namespace

// A raw Deflate stream, released with the entry.
class CPackageEntryStream::CInflater {
public:
    // Negative window bits tell zlib to expect bare Deflate data, as ZIP holds it, with no zlib
    // header or checksum; the entry's CRC-32 is kept in ReadData instead.
    CInflater() { m_bReady = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~CInflater()
    {
        if (m_bReady) {
            inflateEnd(&m_stream);
        }
    }
    CInflater(const CInflater&) = delete;
    CInflater& operator=(const CInflater&) = delete;

    bool Ready() const { return m_bReady; }
    z_stream& Stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_bReady = false;
};

CPackageArchive::CPackageArchive() = default;
CPackageArchive::~CPackageArchive() = default;

bool CPackageArchive::Open(const CPackageBuffer& package)
{
    Close();
    if (!package.Holds() || package.Size() == 0 || package.Received() < package.Size()) {
        return false;
    }
    m_bOpen = m_directory.Open(package.Descriptor(), package.Size());
    m_nDescriptor = m_bOpen ? package.Descriptor() : -1;
    return m_bOpen;
}

// The directory object is left as it was; EntryCount, EntrySize and the stream's Open test m_bOpen
// before they touch it, and new users of it must too.
void CPackageArchive::Close()
{
    m_bOpen = false;
    m_nDescriptor = -1;
}

std::uint64_t CPackageArchive::EntryCount() const
{
    return m_bOpen ? m_directory.Count() : 0;
}

std::optional<std::uint64_t> CPackageArchive::EntrySize(std::uint64_t index) const
{
    if (!m_bOpen) {
        return std::nullopt;
    }
    const std::optional<CEntryRecord> record = m_directory.Record(index);
    if (!record) {
        return std::nullopt;
    }
    return record->size;
}

CPackageEntryStream::CPackageEntryStream() = default;
CPackageEntryStream::~CPackageEntryStream() = default;

bool CPackageEntryStream::Open(const CPackageArchive& archive, std::uint64_t index)
{
    // Closed first, so an Open that fails at any later step leaves a stream that yields no bytes.
    m_bOpen = false;
    m_pInflater.reset();
    m_nLength = 0;
    m_nRead = 0;
    m_nCrc = static_cast<std::uint32_t>(crc32(0, Z_NULL, 0));
    m_nInputAt = 0;
    m_nInputLength = 0;
    m_bEnded = false;
    m_bDamaged = false;
    if (!archive.m_bOpen) {
        return false;
    }
    const std::optional<CEntryRecord> record = archive.m_directory.Record(index);
    if (!record || !IsExtractable(*record)) {
        return false;
    }
    m_record = *record;
    m_nLength = record->size;
    m_nDescriptor = archive.m_nDescriptor;
    // The local header's own name and extra field lengths say where the data starts.
    std::array<std::uint8_t, LOCAL_HEADER_SIZE> local{};
    if (!ReadFileAt(m_nDescriptor, record->localHeaderOffset, local.data(), local.size()) ||
        ReadLe32(local) != LOCAL_SIGNATURE) {
        return false;
    }
    // A header at 1000 with a 9-byte name and 4 extra bytes puts the data at 1043.
    m_nDataOffset =
        record->localHeaderOffset + LOCAL_HEADER_SIZE + ReadLe16(local, 26) + ReadLe16(local, 28);
    const std::uint64_t dataEnd = archive.m_directory.DataEnd();
    // The offset is checked first, so the subtraction cannot go below zero and a huge compressed
    // size cannot wrap a sum: with data at 100 and the end at 500, at most 400 compressed bytes
    // pass.
    if (m_nDataOffset > dataEnd || record->compressedSize > dataEnd - m_nDataOffset) {
        return false;
    }
    m_nDataLeft = record->compressedSize;
    m_arrInput.resize(INPUT_BYTES);
    if (record->method == METHOD_DEFLATE) {
        m_pInflater = std::make_unique<CInflater>();
        if (!m_pInflater->Ready()) {
            return false;
        }
    }
    m_bOpen = true;
    return true;
}

// Overwrites the input buffer from its start, so it may be called only when every byte in it is
// used. 40000 compressed bytes arrive as 16384, 16384 and 7232.
bool CPackageEntryStream::Fetch()
{
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_arrInput.size(), m_nDataLeft));
    if (count == 0 || !ReadFileAt(m_nDescriptor, m_nDataOffset, m_arrInput.data(), count)) {
        return false;
    }
    m_nDataOffset += count;
    m_nDataLeft -= count;
    m_nInputAt = 0;
    m_nInputLength = count;
    return true;
}

bool CPackageEntryStream::Ended()
{
    return m_nCrc == m_record.crc32;
}

std::int64_t CPackageEntryStream::ReadData(std::uint8_t* buffer, std::size_t count)
{
    if (!m_bOpen) {
        return -1;
    }
    // zlib counts in uInt, so a longer request is cut here and Read loops for the rest.
    count = std::min<std::size_t>(count, UINT_MAX);
    std::size_t produced = 0;
    if (!m_pInflater) {
        if (m_nInputAt == m_nInputLength && m_nDataLeft > 0 && !Fetch()) {
            return -1;
        }
        produced = std::min(count, m_nInputLength - m_nInputAt);
        std::copy_n(m_arrInput.data() + m_nInputAt, produced, buffer);
        m_nInputAt += produced;
    } else {
        z_stream& stream = m_pInflater->Stream();
        stream.next_out = buffer;
        stream.avail_out = static_cast<uInt>(count);
        int result = Z_OK;
        while (stream.avail_out > 0 && result != Z_STREAM_END) {
            if (m_nInputAt == m_nInputLength && m_nDataLeft > 0 && !Fetch()) {
                return -1;
            }
            stream.next_in = m_arrInput.data() + m_nInputAt;
            stream.avail_in = static_cast<uInt>(m_nInputLength - m_nInputAt);
            const uInt before = stream.avail_in;
            result = inflate(&stream, Z_NO_FLUSH);
            m_nInputAt += before - stream.avail_in;
            if (result == Z_BUF_ERROR && m_nInputAt == m_nInputLength && m_nDataLeft == 0) {
                return -1;  // the data ends before the Deflate stream does
            }
            // Z_BUF_ERROR only says that no progress was possible this time; with compressed data
            // still to fetch, the loop refills the input and goes on.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                return -1;
            }
        }
        produced = count - stream.avail_out;
    }
    m_nCrc = static_cast<std::uint32_t>(crc32(m_nCrc, buffer, static_cast<uInt>(produced)));
    // Nothing produced for a request of at least one byte means the data is all out, the first
    // point where the CRC-32 can be judged.
    if (produced == 0) {
        return Ended() ? 0 : -1;
    }
    return static_cast<std::int64_t>(produced);
}

// A read that is filled exactly stops before the end is seen: for a 100-byte entry, asking for 100
// returns 100 with the CRC-32 not yet compared, and the next call gives 0 or none.
std::optional<std::size_t> CPackageEntryStream::Read(std::uint8_t* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (!m_bDamaged && !m_bEnded && done < count) {
        // Never more than one byte past the size, so that a lying size is caught after at
        // most that one byte, not after inflating whatever the data really holds.
        const std::uint64_t left = m_nLength - m_nRead + 1;
        const std::uint64_t ask = std::min<std::uint64_t>(count - done, left);
        const std::int64_t n = ReadData(buffer + done, static_cast<std::size_t>(ask));
        if (n < 0) {
            m_bDamaged = true;
        } else if (n == 0) {
            m_bEnded = true;
            m_bDamaged = m_nRead != m_nLength;
        } else {
            done += static_cast<std::size_t>(n);
            m_nRead += static_cast<std::uint64_t>(n);
            m_bDamaged = m_nRead > m_nLength;
        }
    }
    if (m_bDamaged) {
        return std::nullopt;
    }
    return done;
}

bool CPackageEntryStream::Verify()
{
    std::array<std::uint8_t, 4096> scratch{};
    for (;;) {
        const std::optional<std::size_t> n = Read(scratch.data(), scratch.size());
        if (!n) {
            return false;
        }
        // When exactly 4096 bytes were left, the first round comes back full and the second,
        // returning 0, is the one that reaches the checks.
        if (*n < scratch.size()) {
            return true;  // a short read is the end, checked
        }
    }
}

std::optional<std::uint64_t> TotalEntrySize(const CPackageArchive& archive)
{
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < archive.EntryCount(); ++i) {
        const std::optional<std::uint64_t> size = archive.EntrySize(i);
        if (!size) {
            return std::nullopt;
        }
        total += *size;
    }
    return total;
}

std::uint64_t PackageImageBytes(const CPackageBuffer& package)
{
    CPackageArchive archive;
    if (!archive.Open(package)) {
        return 0;
    }
    // A readable package whose entries are all empty gives 0 as well.
    return TotalEntrySize(archive).value_or(0);
}

}  // namespace kiro
