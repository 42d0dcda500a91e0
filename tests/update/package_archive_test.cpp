// The package read as an archive: its directory walked record by record, whatever the order
// entries are asked for in and however many there are.
#include "update/package_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package_file.h"
#include "support/temp_dir.h"
#include "update/entry_image.h"
#include "update/package_buffer.h"
#include "zip_builder.h"

namespace kiro {
namespace {

using test::Bytes;
using test::PackageEntryImage;
using test::ZipEntry;
using test::ZipMethod;

class PackageArchiveTest : public testing::Test {
protected:
    bool Open(const Bytes& zip)
    {
        test::FillPackage(m_package, zip);
        return m_archive.Open(m_package);
    }

    test::TempDir m_folder;
    CPackageBuffer m_package{m_folder.Path()};
    CPackageArchive m_archive;
};

// More entries than the classic end record can count: the ZIP64 end record gives them.
TEST_F(PackageArchiveTest, ReadsEveryEntryOfAnArchiveTooBigForTheClassicEndRecord)
{
    constexpr std::size_t COUNT = 70'000;
    // A few deflated among them: libzip gives each deflated entry a compressor of its own,
    // a quarter of a megabyte that a sanitizer's allocator never hands out twice. Every other
    // entry looked at below is a deflated one.
    constexpr std::size_t LOOK_EVERY = 499;
    constexpr std::size_t DEFLATE_EVERY = 2 * LOOK_EVERY;
    std::vector<ZipEntry> entries;
    entries.reserve(COUNT);
    for (std::size_t i = 0; i < COUNT; ++i) {
        entries.push_back(ZipEntry{"e" + std::to_string(i),
                                   PackageEntryImage(static_cast<std::uint32_t>(i) << 12, 6 + i % 7,
                                                     static_cast<std::uint8_t>(i)),
                                   i % DEFLATE_EVERY == 0 ? ZipMethod::Deflate : ZipMethod::Store});
    }
    ASSERT_TRUE(Open(test::BuildZip(entries)));
    ASSERT_EQ(m_archive.EntryCount(), COUNT);

    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < COUNT; ++i) {
        expected += 6 + i % 7;
    }
    EXPECT_EQ(TotalEntrySize(m_archive), expected);
    for (std::uint64_t i = 0; i < COUNT; i += LOOK_EVERY) {
        CEntryImage entry;
        ASSERT_EQ(entry.Open(m_archive, i), CEntryImage::EOpen::Ready) << i;
        EXPECT_EQ(entry.Head().address, static_cast<std::uint32_t>(i) << 12) << i;
        EXPECT_TRUE(entry.Verify()) << i;
    }
    EXPECT_FALSE(m_archive.EntrySize(COUNT).has_value());
}

// Entries asked for backwards, again and out of order find the same records.
TEST_F(PackageArchiveTest, AnyOrderOfAskingFindsTheSameEntries)
{
    const std::vector<std::size_t> lengths = {4096, 10, 8198, 6, 300};
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        entries.push_back(
            ZipEntry{std::string(i * 40, 'n') + "x", PackageEntryImage(0x1000, lengths[i], 1)});
    }
    ASSERT_TRUE(Open(test::BuildZip(entries)));
    for (const std::uint64_t i : {4, 0, 0, 3, 1, 4, 2}) {
        EXPECT_EQ(m_archive.EntrySize(i), lengths[i]) << i;
        CPackageEntryStream stream;
        ASSERT_TRUE(stream.Open(m_archive, i)) << i;
        EXPECT_EQ(stream.Length(), lengths[i]);
        EXPECT_TRUE(stream.Verify()) << i;
    }
}

// A directory record that is not one makes the whole package no archive, as a reader that
// took the directory in at once would find.
TEST_F(PackageArchiveTest, ADamagedDirectoryRecordIsNoArchive)
{
    Bytes zip = test::BuildZip({ZipEntry{"a", PackageEntryImage(0x1000, 100, 1)},
                                ZipEntry{"b", PackageEntryImage(0x2000, 100, 2)}});
    const std::uint8_t record[] = {0x50, 0x4B, 0x01, 0x02};
    std::size_t last = 0;
    for (std::size_t at = 0; at + 4 <= zip.size(); ++at) {
        if (std::equal(record, record + 4, zip.begin() + static_cast<std::ptrdiff_t>(at))) {
            last = at;
        }
    }
    ASSERT_NE(last, 0u);
    zip[last + 2] = 0x09;
    EXPECT_FALSE(Open(zip));
    EXPECT_EQ(m_archive.EntryCount(), 0u);
}

}  // namespace
}  // namespace kiro
