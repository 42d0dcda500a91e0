// Packages written to the emulated device change what the tool reads from it next.
#include "emulated_device.h"
#include "service_fixture.h"

namespace kiro::emu::test {
namespace {

// The tool's write plan: an entry with address A != 0 goes whole to A, one with A == 0
// without its head to 0; in 4096-byte blocks, the last one padded with zeros.
void WritePackage(EmulatedDevice& device, const std::vector<ZipEntry>& entries)
{
    for (const ZipEntry& entry : entries) {
        // A fatal failure here leaves only this helper; the calling test goes on. The check also
        // ensures the six bytes that Address() needs.
        ASSERT_TRUE(entry.HasHead());
        const std::uint32_t address = entry.Address();
        // Without the head, an offset in the image equals the device address it is written to.
        const std::string image = address == 0 ? entry.data.substr(ENTRY_HEAD_SIZE) : entry.data;
        for (std::size_t at = 0; at < image.size(); at += BLOCK_SIZE) {
            // A new zeroed block for each step keeps bytes of the previous one out of the padding.
            // An image of 5000 bytes gives one full block, then 904 bytes and 3192 zeros.
            Block block{};
            const std::size_t count = std::min<std::size_t>(BLOCK_SIZE, image.size() - at);
            std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), count, block.begin());
            device.WriteMemory(address + static_cast<std::uint32_t>(at), block.data(),
                               block.size());
        }
    }
}

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class ServiceDeviceTest : public ServiceTest {
protected:
    // Asks the service for a package and writes it to the device, as the tool would. It returns
    // void because gtest's fatal assertions need that.
    void Apply(const std::string& query)
    {
        const auto entries = ParsePackage(Get(query));
        ASSERT_TRUE(entries.has_value()) << query;
        WritePackage(device, *entries);
    }

    // gtest builds a new fixture for each test, so what one package writes does not reach the next
    // test.
    EmulatedDevice device{DeviceProfile{}};
};

TEST_F(ServiceDeviceTest, CoursePackageMovesTheDeviceToTheNewestDate)
{
    const std::string before = Text(device.ReadMemory(COURSE_HEADER_ADDRESS + 13, 6));
    // If the device already had the newest date, the package would have no entries and the checks
    // below would prove nothing.
    ASSERT_NE(before, service.NewestCourseDate());
    Apply("md=4&mdl=STD&ga=A01&udate=" + before);

    const Block header = device.ReadBlock(COURSE_HEADER_ADDRESS);
    EXPECT_EQ(header[0], 'Q');
    EXPECT_EQ(header[1], 'Z');
    EXPECT_EQ(Text(device.ReadMemory(COURSE_HEADER_ADDRESS + 13, 6)), service.NewestCourseDate());
    // Asked again with the new date, the service has nothing more.
    const auto again = ParsePackage(Get("md=4&mdl=STD&ga=A01&udate=" + service.NewestCourseDate()));
    // Nothing more to send still means a readable archive, so the parse must succeed before
    // emptiness is tested.
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->empty());
}

TEST_F(ServiceDeviceTest, SystemPackageSetsTheVersionAndLeavesTheSerial)
{
    // The whole block is kept, so a change to a single byte of it would show.
    const Block serialBefore = device.ReadBlock(IDENTITY_S_ADDRESS);
    Apply("md=3&mdl=STD&scode=NML");

    EXPECT_EQ(Text(device.ReadMemory(IDENTITY_M_ADDRESS, 5)), "TARVO");
    EXPECT_EQ(device.Model(), "STD");
    // The scode of the request comes back at offset 9 of the block, and the service's newest
    // version at offset 20.
    EXPECT_EQ(Text(device.ReadMemory(IDENTITY_M_ADDRESS + 9, 3)), "NML");
    EXPECT_EQ(Text(device.ReadMemory(IDENTITY_M_ADDRESS + 20, 4)), "2.10");
    EXPECT_EQ(device.ReadBlock(IDENTITY_S_ADDRESS), serialBefore);
}

TEST_F(ServiceDeviceTest, FavoritesPackageLeavesNoSlotNeedingAnUpdate)
{
    const std::vector<FavoriteRecord> before = device.Favorites();
    const Course& course = service.GetCatalogue()->Courses()[42];
    // Fifteen slots of ten digits each, where zeros ask for nothing. The code of slot k starts at
    // (k - 1) * 10, so slot 3 is at 20, while the device's list is indexed by the slot number
    // itself.
    std::string f(150, '0');
    f.replace(20, 10, UpdateCode(course));  // slot 3
    Apply("md=13&mdl=STD&f=" + f);

    const std::vector<FavoriteRecord> after = device.Favorites();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[3].n, course.n);
    EXPECT_EQ(after[3].s, course.s);
    EXPECT_EQ(after[3].g, course.g);
    // The stamp on the device must equal the one the service reports for the course, or the slot
    // would count as outdated again.
    EXPECT_EQ(after[3].stamp, service.CourseStamp(course.n, course.s, course.g));
    for (std::size_t slot = 0; slot < after.size(); ++slot) {
        if (slot != 3) {
            EXPECT_EQ(after[slot].n, before[slot].n) << slot;
            EXPECT_EQ(after[slot].stamp, before[slot].stamp) << slot;
        }
    }
}

}  // namespace
}  // namespace kiro::emu::test
