/*
 * Writes device memory pages to a file and checks both its size and the pages read back from it.
 * The sizes pin the layout: eight bytes of magic, then records of a four-byte address and a
 * 4096-byte page. A plain save writes whole images, while the journal starts from given pages and
 * appends records behind them. Loading replays the records in file order, so a later one replaces
 * an earlier one for the same address.
 */
#include "memory_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace kiro {
namespace {

class MemoryImageTest : public ::testing::Test {
protected:
    std::filesystem::path Image() const { return m_dir.Path() / "device.img"; }
    test::TempDir m_dir;
};

TEST_F(MemoryImageTest, KeepsEveryPageThatHoldsData)
{
    emu::MemoryPages pages;
    pages[0].fill(0x11);
    // Byte 4095 of this page is address 0xFFFFFFFF; with the rest zero, a blank test that missed
    // the last byte would drop the page.
    pages[0xFFFFF000][4095] = 0x22;
    pages[0x800000] = emu::Block{};  // blank: left out
    std::string error;
    ASSERT_TRUE(emu::SaveMemoryImage(Image(), pages, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(Image()), 8u + 2u * (4u + 4096u));
    EXPECT_FALSE(std::filesystem::exists(Image().string() + ".tmp"));

    const auto loaded = emu::LoadMemoryImage(Image(), error);
    ASSERT_TRUE(loaded.has_value()) << error;
    pages.erase(0x800000);
    EXPECT_EQ(*loaded, pages);
}

TEST_F(MemoryImageTest, RefusesWhatIsNotAnImage)
{
    std::string error;
    EXPECT_FALSE(emu::LoadMemoryImage(Image(), error).has_value());  // missing

    std::ofstream(Image(), std::ios::binary) << "KIROIMG";
    EXPECT_FALSE(emu::LoadMemoryImage(Image(), error).has_value());  // no whole magic

    // The explicit length keeps the zero bytes. The record is complete, so only its little-endian
    // address, 1, is wrong.
    std::ofstream(Image(), std::ios::binary)
        << "KIROIMG1" << std::string("\x01\x00\x00\x00", 4) << std::string(4096, 'x');
    EXPECT_FALSE(emu::LoadMemoryImage(Image(), error).has_value());  // page not aligned
    EXPECT_NE(error.find("4096"), std::string::npos);
}

TEST_F(MemoryImageTest, JournalAppendsPagesAndTheLastRecordOfAPageWins)
{
    emu::MemoryPages pages;
    pages[0x1000].fill(1);
    std::string error;
    {
        // The inner scope ends the journal before the file is measured and loaded.
        const auto journal = emu::CMemoryImageJournal::Open(Image(), pages, error);
        ASSERT_NE(journal, nullptr) << error;
        emu::Block page{};
        page.fill(2);
        ASSERT_TRUE(journal->Append(0x1000, page, error)) << error;
        page.fill(3);
        ASSERT_TRUE(journal->Append(0x5000, page, error)) << error;
    }
    // Open writes one record and the two appends add theirs: 8 + 3 * 4100 = 12308 bytes.
    EXPECT_EQ(std::filesystem::file_size(Image()), 8u + 3u * (4u + 4096u));
    auto loaded = emu::LoadMemoryImage(Image(), error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->size(), 2u);
    EXPECT_EQ(loaded->at(0x1000)[0], 2);
    EXPECT_EQ(loaded->at(0x5000)[4095], 3);

    // A record cut short by a kill mid-append is left out; what came before stays.
    std::filesystem::resize_file(Image(), 8 + 2 * (4 + 4096) + 100);
    // The third record keeps 100 bytes: its address and 96 bytes of the page.
    loaded = emu::LoadMemoryImage(Image(), error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->at(0x1000)[0], 2);
    EXPECT_EQ(loaded->count(0x5000), 0u);

    // Opening again compacts the file to one record per page.
    ASSERT_NE(emu::CMemoryImageJournal::Open(Image(), *loaded, error), nullptr) << error;
    EXPECT_EQ(std::filesystem::file_size(Image()), 8u + 4u + 4096u);
}

}  // namespace
}  // namespace kiro
