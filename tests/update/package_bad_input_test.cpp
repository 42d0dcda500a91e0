/*
 * Feeds the write stage packages that are damaged or break the format's rules, and checks that
 * each fails as a whole before anything reaches the device. BadCases builds a table that pairs a
 * package's bytes with the alert texts it must raise, and one parameterized test sends every row
 * through the fixture's Write. In the rows with two entries the sound one comes first, so a stage
 * that checked entries only as it wrote them would already have changed the device.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "write_fixture.h"

namespace kiro {
namespace {

using test::Bytes;
using test::PackageEntryImage;
using test::ZipCipher;
using test::ZipEntry;
using test::ZipMethod;

// Written over the method id of a deflated entry, to name a method that is neither of the two the
// format allows.
constexpr std::uint16_t ZIP_LZMA = 14;

// Both alerts, in this order: the test compares whole lists, so a missing, extra or swapped text
// fails the row.
const std::vector<std::string> FORMAT_ERROR{"Data format error", "Error: HID write"};

// A good entry first: a damaged package must not get even that far onto the device.
ZipEntry GoodEntry()
{
    // Three full blocks, 0x100000 to 0x102FFF, clear of the second entries placed at 0x200000.
    return ZipEntry{"good", PackageEntryImage(0x100000, 3 * 4096, 7)};
}

Bytes WithBadSecond(ZipEntry bad)
{
    return test::BuildZip({GoodEntry(), std::move(bad)});
}

// A good entry, then a second one whose archive bytes are damaged by patch.
Bytes PatchedSecond(ZipMethod method, const std::function<void(Bytes&)>& patch)
{
    // The patches name this entry by index 1, counted from zero. It holds 10000 bytes, so the
    // claims of 10001 and 9999 miss by a single byte each way.
    Bytes zip = test::BuildZip(
        {GoodEntry(), ZipEntry{"bad", PackageEntryImage(0x200000, 10000, 8), method}});
    patch(zip);
    return zip;
}

struct BadCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    Bytes package;
    std::vector<std::string> texts;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing row;
// without it the struct would be dumped as raw bytes.
void PrintTo(const BadCase& c, std::ostream* out)
{
    *out << c.name;
}

// Two rows turn on address arithmetic. 4097 bytes at 0xFFFFF000 fill the last block up to
// 0xFFFFFFFF and leave one byte for a block at 2^32, which is 0 in 32 bits. 100 bytes at
// 0xFFFFF800 would fit by themselves, but padded to a block of 4096 they end at 0x1000007FF.
std::vector<BadCase> BadCases()
{
    const Bytes good = test::BuildZip({GoodEntry()});
    // A ZIP reader starts from the end record in the archive's last bytes, so losing ten of them
    // hides a directory that is itself whole.
    Bytes truncated(good.begin(), good.end() - 10);
    return {
        {"NotAZip",
         Bytes{'P', 'K', 'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'},
         {"Error: zip init"}},
        {"NoBytesAtAll", Bytes{}, {"Error: zip init"}},
        {"CutShort", truncated, {"Error: zip init"}},
        {"DirectoryEntry",
         WithBadSecond(ZipEntry{"folder/", {}, ZipMethod::Store, ZipCipher::None, true}),
         FORMAT_ERROR},
        {"ZeroLengthEntry", WithBadSecond(ZipEntry{"empty", {}}), FORMAT_ERROR},
        {"OneByteEntry", WithBadSecond(ZipEntry{"q", {'Q'}}), FORMAT_ERROR},
        {"EntryWithoutHead", WithBadSecond(ZipEntry{"raw", Bytes(5000, 0x41)}), FORMAT_ERROR},
        {"StoredSizeClaimsMore",
         PatchedSecond(ZipMethod::Store,
                       [](Bytes& zip) { test::PatchUncompressedSize(zip, 1, 10001); }),
         {"Error: zip extract"}},
        {"StoredSizeClaimsLess",
         PatchedSecond(ZipMethod::Store,
                       [](Bytes& zip) { test::PatchUncompressedSize(zip, 1, 9999); }),
         {"Error: zip extract"}},
        {"DeflatedSizeClaimsMore",
         PatchedSecond(ZipMethod::Deflate,
                       [](Bytes& zip) { test::PatchUncompressedSize(zip, 1, 20000); }),
         {"Error: zip extract"}},
        {"DeflatedSizeClaimsLess",
         PatchedSecond(ZipMethod::Deflate,
                       [](Bytes& zip) { test::PatchUncompressedSize(zip, 1, 4096); }),
         {"Error: zip extract"}},
        // The entry's buffer is sized by the claim: a claim of a gigabyte must fail as cleanly.
        {"DeflatedSizeClaimsAGigabyte",
         PatchedSecond(ZipMethod::Deflate,
                       [](Bytes& zip) { test::PatchUncompressedSize(zip, 1, 0x40000000u); }),
         {"Error: zip extract"}},
        // The device's addresses are 32 bits: these blocks would wrap round to address 0.
        {"RunsPastTheTopOfTheAddressSpace",
         WithBadSecond(ZipEntry{"top", PackageEntryImage(0xFFFFF000, 4097, 8)}),
         {"Error: zip extract"}},
        {"PaddingOfTheLastBlockRunsPastTheTop",
         WithBadSecond(ZipEntry{"pad", PackageEntryImage(0xFFFFF800, 100, 8)}),
         {"Error: zip extract"}},
        {"StoredDataDamaged",
         PatchedSecond(ZipMethod::Store, [](Bytes& zip) { test::FlipDataByte(zip, 1, 5000); }),
         {"Error: zip extract"}},
        {"DeflatedDataDamaged",
         PatchedSecond(ZipMethod::Deflate, [](Bytes& zip) { test::FlipDataByte(zip, 1, 20); }),
         {"Error: zip extract"}},
        {"UnsupportedMethodId",
         PatchedSecond(ZipMethod::Deflate, [](Bytes& zip) { test::PatchMethod(zip, 1, ZIP_LZMA); }),
         {"Error: zip extract"}},
        // libzip could read this one; the package format allows only stored and Deflate.
        {"Bzip2Entry",
         WithBadSecond(ZipEntry{"bz", PackageEntryImage(0x200000, 10000, 8), ZipMethod::Bzip2}),
         {"Error: zip extract"}},
        {"AesEncryptedEntry",
         WithBadSecond(ZipEntry{"aes", PackageEntryImage(0x200000, 10000, 8), ZipMethod::Deflate,
                                ZipCipher::Aes256}),
         {"Error: zip extract"}},
        {"PkwareEncryptedEntry",
         WithBadSecond(ZipEntry{"pk", PackageEntryImage(0x200000, 10000, 8), ZipMethod::Store,
                                ZipCipher::TraditionalPkware}),
         {"Error: zip extract"}},
    };
}

class BadPackageTest : public test::PackageWriteFixture,
                       public testing::WithParamInterface<BadCase> {};

TEST_P(BadPackageTest, FailsWithItsTextBeforeAnyBlockIsWritten)
{
    const BadCase& c = GetParam();

    EXPECT_EQ(Write(c.package, SYSTEM_DATA), WM_WRITE_FAILED);

    EXPECT_EQ(m_alerts.Texts(), c.texts);
    EXPECT_TRUE(DeviceUntouched());
    EXPECT_TRUE(m_messages.All().empty());
    // Positions short of the end are let through; only 1000, the full bar, must not appear for a
    // write that failed.
    for (const int position : m_progress.Positions()) {
        EXPECT_NE(position, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, BadPackageTest, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace kiro
