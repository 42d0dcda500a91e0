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

    emu::MemoryPages pages;
    pages[0x1000].fill(1);
    ASSERT_TRUE(emu::SaveMemoryImage(Image(), pages, error));
    std::filesystem::resize_file(Image(), 8 + 4 + 4095);
    EXPECT_FALSE(emu::LoadMemoryImage(Image(), error).has_value());  // cut short

    std::ofstream(Image(), std::ios::binary)
        << "KIROIMG1" << std::string("\x01\x00\x00\x00", 4) << std::string(4096, 'x');
    EXPECT_FALSE(emu::LoadMemoryImage(Image(), error).has_value());  // page not aligned
    EXPECT_NE(error.find("4096"), std::string::npos);
}

}  // namespace
}  // namespace kiro
