// Update packages (md 3, 4, 13): ZIP archives of images for the emulated device's memory map.
#include <cctype>

#include "device_memory_map.h"
#include "package_builder.h"
#include "service_fixture.h"

namespace kiro::emu::test {
namespace {

std::string BlockBytes(const Block& block)
{
    return std::string(block.begin(), block.end());
}

class PackageTest : public ServiceTest {
protected:
    std::vector<ZipEntry> Package(const std::string& query)
    {
        const auto entries = ParsePackage(Get(query));
        EXPECT_TRUE(entries.has_value()) << query;
        return entries.value_or(std::vector<ZipEntry>{});
    }
};

using CoursePackageTest = PackageTest;

TEST_F(CoursePackageTest, CarriesCourseDataThenTheHeaderWithTheNewestDate)
{
    const auto entries = Package("md=4&mdl=STD&ga=A02&udate=161101");
    ASSERT_GE(entries.size(), 3u);

    // Course data: consecutive entries from the course-data address, each a whole number of
    // blocks and written whole from its own head.
    std::uint32_t next = COURSE_DATA_ADDRESS;
    std::size_t total = 0;
    for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(entries[k].HasHead());
        EXPECT_EQ(entries[k].Address(), next);
        EXPECT_EQ(entries[k].data.size() % BLOCK_SIZE, 0u);
        next += static_cast<std::uint32_t>(entries[k].data.size());
        total += entries[k].data.size();
    }
    const ZipEntry& header = entries.back();
    EXPECT_EQ(header.data, BlockBytes(BuildCourseHeader(service.NewestCourseDate())));
    EXPECT_EQ(header.Address(), COURSE_HEADER_ADDRESS);
    EXPECT_EQ(header.data.substr(13, 6), "250401");
    total += header.data.size();

    // About the configured size: at most one block over.
    EXPECT_GE(total, SmallPackages().packageBytes);
    EXPECT_LE(total, SmallPackages().packageBytes + BLOCK_SIZE);
}

TEST_F(CoursePackageTest, DataDependsOnTheAreaAndRepeatsForTheSameRequest)
{
    const std::string first = Get("md=4&mdl=STD&ga=A02&udate=161101");
    EXPECT_EQ(Get("md=4&mdl=STD&ga=A02&udate=161101"), first);
    const auto a02 = ParsePackage(first);
    const auto a03 = Package("md=4&mdl=STD&ga=A03&udate=161101");
    ASSERT_TRUE(a02.has_value());
    ASSERT_EQ(a02->size(), a03.size());
    EXPECT_NE(a02->front().data, a03.front().data);
    EXPECT_EQ(a02->back().data, a03.back().data);  // the same header
}

TEST_F(CoursePackageTest, ASpoiledReplyLeavesTheKeptPackageWhole)
{
    const std::string query = "md=4&mdl=STD&ga=A02&udate=161101";
    const std::string first = Get(query);
    for (const FaultMode fault :
         {FaultMode::WrongMagic, FaultMode::BodyShortByOne, FaultMode::BodyLongByTwo}) {
        service.SetFault(fault);
        EXPECT_NE(Get(query), first);
    }
    service.SetFault(FaultMode::None);
    EXPECT_EQ(Get(query), first);
}

TEST_F(CoursePackageTest, DeviceWithTheNewestDateGetsAnArchiveWithoutEntries)
{
    for (const char* date : {"250401", "991231"}) {
        SCOPED_TRACE(date);
        const std::string reply = Get(std::string("md=4&mdl=STD&ga=A01&udate=") + date);
        const auto entries = ParsePackage(reply);
        ASSERT_TRUE(entries.has_value());  // a readable archive, not an empty body
        EXPECT_TRUE(entries->empty());
        EXPECT_GT(Le32(reply, 3), 0u);
    }
    // A date that is not six digits is taken as out of date.
    EXPECT_FALSE(Package("md=4&mdl=STD&ga=A01&udate=2504").empty());

    service.SetNewestCourseDate("260101");
    const auto newer = Package("md=4&mdl=STD&ga=A01&udate=250401");
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back().data.substr(13, 6), "260101");
}

using SystemPackageTest = PackageTest;

TEST_F(SystemPackageTest, OneEntryFromAddressZeroWithTheNewIdentity)
{
    service.SetNewestSystemVersion("2.11");
    const auto entries = Package("md=3&mdl=EX0&scode=LCQ");
    ASSERT_EQ(entries.size(), 1u);
    const ZipEntry& entry = entries.front();
    ASSERT_TRUE(entry.HasHead());
    EXPECT_EQ(entry.Address(), 0u);
    ASSERT_EQ(entry.data.size(), ENTRY_HEAD_SIZE + SYSTEM_DATA_SIZE);
    // Address 0 drops the head, so the image's offset is the device address.
    EXPECT_EQ(entry.data.substr(ENTRY_HEAD_SIZE + IDENTITY_M_ADDRESS, BLOCK_SIZE),
              BlockBytes(BuildIdentityBlockM("EX0", "LCQ", "2.11")));
}

using FavoritesPackageTest = PackageTest;

TEST_F(FavoritesPackageTest, WritesTheRequestedSlotsWithTheStampsTheServiceReports)
{
    const auto catalogue = service.GetCatalogue();
    const Course& first = catalogue->Courses().front();
    const Course& last = catalogue->Courses().back();
    std::string f(150, '0');
    f.replace(10, 10, UpdateCode(first));  // slot 2
    f.replace(140, 10, UpdateCode(last));  // slot 15
    f.replace(40, 10, "00090a0001");       // slot 5: a course the catalogue does not hold

    const auto entries = Package("md=13&mdl=STD&f=" + f);
    ASSERT_EQ(entries.size(), 6u);
    struct Expected {
        int slot;
        FavoriteRecord record;
    };
    const std::vector<Expected> expected = {
        {2, {first.n, first.s, first.g, first.stamp}},
        {5, {9, 10, 1, "0001010000"}},
        {15, {last.n, last.s, last.g, last.stamp}},
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(expected[k].slot);
        // The slot's course data comes before its record, so a broken write leaves the old one.
        const ZipEntry& course = entries[2 * k];
        const ZipEntry& record = entries[2 * k + 1];
        ASSERT_TRUE(course.HasHead());
        EXPECT_EQ(course.Address(), FavoriteCourseAddress(expected[k].slot));
        EXPECT_GE(course.data.size(), BLOCK_SIZE);
        EXPECT_EQ(record.data,
                  BlockBytes(BuildFavoriteBlock(expected[k].slot, expected[k].record)));
        EXPECT_EQ(record.Address(), FavoriteBlockAddress(expected[k].slot));
    }

    // What the record holds is what md=5 reports, so the slot needs no update afterwards.
    const auto name = ParseCourseName(Get("md=5&l=1&n=" + std::to_string(last.n) + "&s=" +
                                          std::to_string(last.s) + "&g=" + std::to_string(last.g)));
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(entries[5].data.substr(FAVORITE_RECORD_OFFSET + 5, 10), name->stamp);
}

TEST_F(FavoritesPackageTest, LeavesSlotsAloneThatTheDeviceOfTheModelDoesNotHave)
{
    const Course& course = service.GetCatalogue()->Courses().front();
    std::string f(150, '0');
    f.replace(60, 10, UpdateCode(course));  // slot 7: the last one of an "EX0"
    f.replace(70, 10, UpdateCode(course));  // slot 8
    const auto ex0 = Package("md=13&mdl=EX0&f=" + f);
    ASSERT_EQ(ex0.size(), 2u);
    EXPECT_EQ(ex0[1].Address(), FavoriteBlockAddress(7));
    EXPECT_EQ(Package("md=13&mdl=STD&f=" + f).size(), 4u);
}

TEST_F(FavoritesPackageTest, NoCodesGiveAnArchiveWithoutEntries)
{
    const auto entries = ParsePackage(Get("md=13&mdl=STD&f=" + std::string(150, '0')));
    ASSERT_TRUE(entries.has_value());
    EXPECT_TRUE(entries->empty());
    // Upper-case hex is read too; anything else is refused.
    const Course& course = service.GetCatalogue()->Courses().front();
    std::string upper = UpdateCode(course);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(Package("md=13&mdl=STD&f=" + upper + std::string(140, '0')).size(), 2u);
    const auto refused =
        Fetch(service.Port(), Script("md=13&mdl=STD&f=" + std::string(149, '0') + "g"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, 404);
}

}  // namespace
}  // namespace kiro::emu::test
