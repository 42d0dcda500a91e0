// What a hostile service or a failing device leaves behind: the device as it was, or every
// block before the fault and none after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "memory_image.h"
#include "package_builder.h"
#include "package_reply.h"
#include "service/curl_http_client.h"
#include "service_emulator.h"
#include "support/background_child.h"
#include "update/entry_image.h"
#include "update/package_archive.h"
#include "update/package_download.h"
#include "write_fixture.h"
#include "zip_bomb.h"

namespace kiro {
namespace {

using test::Bytes;
using test::PackageEntryImage;
using test::STALE;
using test::ZipEntry;
using test::ZipMethod;

constexpr int MD_SYSTEM_PACKAGE = 3;
constexpr std::uint32_t IMAGE_ADDRESS = 0x100000;
constexpr std::uint32_t IMAGE_BLOCKS = 64;

Bytes Block(const Bytes& image, std::uint32_t index)
{
    const auto from = image.begin() + static_cast<std::ptrdiff_t>(index) * 4096;
    return Bytes(from, from + 4096);
}

class PackageFaultTest : public test::PackageWriteFixture {
protected:
    // The image of IMAGE_BLOCKS blocks, over memory that held STALE bytes before.
    Bytes StaleDeviceAndImage()
    {
        const Bytes stale(IMAGE_BLOCKS * 4096, STALE);
        m_device.WriteMemory(IMAGE_ADDRESS, stale.data(), stale.size());
        return PackageEntryImage(IMAGE_ADDRESS, IMAGE_BLOCKS * 4096, 3);
    }

    // After the given number of accepted blocks the device takes ten reports of the next
    // one and then falls silent.
    void StopMidBlockAfter(int blocks)
    {
        // The device calls a copy of its listener, so the count lives here.
        m_device.SetWriteListener([this, blocks](std::uint32_t, const emu::Block&) {
            if (++m_accepted == blocks) {
                emu::DeviceFaults stops;
                stops.stopAfterDataReports = 10;
                m_device.SetFaults(stops);
            }
        });
    }

    std::atomic<int> m_accepted{0};
};

// A megabyte that inflates to a gigabyte, aimed where its blocks would wrap round to address
// 0: refused before the device is opened, with the package never held in memory.
TEST_F(PackageFaultTest, TheServicesBombIsRefusedBeforeAnyBlock)
{
    const Bytes bomb = emu::BuildZipBomb(0xD0000000, std::uint64_t{1} << 30);
    emu::ServiceEmulator service;
    ASSERT_TRUE(service.Start(0));
    service.SetRawReply(MD_SYSTEM_PACKAGE,
                        test::PackageReply(static_cast<std::uint32_t>(bomb.size()),
                                           std::string(bomb.begin(), bomb.end())));
    CCurlHttpClient http;
    CPackageBuffer package(m_folder.Path());
    const CPackageDownloadJob download{http, service.BaseUrl() + "/kiro/index2.php?md=3", package};
    ASSERT_EQ(PackageDownloadThread(download, m_cancel, m_progress, m_alerts), WM_DOWNLOAD_DONE);

    const CPackageWriteJob job{m_devices, m_clock, package, SYSTEM_DATA, 0};
    EXPECT_EQ(PackageWriteThread(job, m_cancel, m_progress, m_alerts, m_messages), WM_WRITE_FAILED);

    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"Error: zip extract"});
    EXPECT_TRUE(DeviceUntouched());
    service.Stop();

    // A sound archive all the same: its one entry reads through to its end and checks out.
    CPackageArchive archive;
    ASSERT_TRUE(archive.Open(package));
    CEntryImage entry;
    ASSERT_EQ(entry.Open(archive, 0), CEntryImage::EOpen::Ready);
    EXPECT_EQ(entry.Length(), 1u << 30);
    EXPECT_TRUE(entry.Verify());
}

// A device that stops answering in the middle of a block: its report time-out ends the
// stage, the blocks before stay written, nothing comes after.
TEST_F(PackageFaultTest, ADeviceThatStopsMidBlockKeepsTheBlocksBefore)
{
    const Bytes image = StaleDeviceAndImage();
    StopMidBlockAfter(2);

    EXPECT_EQ(Write(test::BuildZip({ZipEntry{"image", image, ZipMethod::Store}})), WM_WRITE_FAILED);

    const std::vector<std::string> texts = m_alerts.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Error: HID write");
    EXPECT_EQ(WrittenAddresses(), (std::vector<std::uint32_t>{IMAGE_ADDRESS, IMAGE_ADDRESS + 0x1000,
                                                              IMAGE_ADDRESS + 0x2000}));
    EXPECT_EQ(Memory(IMAGE_ADDRESS, 2 * 4096), Bytes(image.begin(), image.begin() + 2 * 4096));
    EXPECT_EQ(Memory(IMAGE_ADDRESS + 0x2000, 4096), Bytes(4096, STALE));
    EXPECT_EQ(UpdateEndsSeen(0), 0);
}

// Each slot's favourite block comes after its course data, so a write that breaks off in
// the course data leaves every slot's stamp as it was.
TEST_F(PackageFaultTest, AFavouritesWriteThatBreaksOffKeepsTheSlotsStamps)
{
    const emu::FavoriteRecord before{81, 13, 123, "1704010000"};
    m_device.SetFavorite(1, before);
    m_device.SetFavorite(2, before);
    const std::vector<emu::FavoriteRecord> stamps = m_device.Favorites();
    const std::optional<std::string> package = emu::BuildFavoritesPackage(
        {{1, {81, 13, 123}, "2504010000"}, {2, {81, 13, 124}, "2504010000"}});
    ASSERT_TRUE(package.has_value());
    StopMidBlockAfter(1);  // in slot 1's course data

    EXPECT_EQ(Write(Bytes(package->begin(), package->end()), FAVORITES), WM_WRITE_FAILED);

    EXPECT_EQ(m_alerts.Texts().back(), "Error: HID write");
    const std::vector<emu::FavoriteRecord> after = m_device.Favorites();
    ASSERT_EQ(after.size(), stamps.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].stamp, stamps[i].stamp) << "record " << i;
    }
}

// The real emulator program, killed while blocks go out, as a crash or a pulled cable ends
// a device: the stage ends at once with the write's failure.
TEST(DeviceKilledTest, AWriteEndsAtOnceAndKeepsTheBlocksBeforeTheKill)
{
    test::TempDir folder;
    const std::filesystem::path image = folder.Path() / "device.img";
    const std::string socket = (folder.Path() / "kiro.sock").string();
    test::BackgroundChild emulator({KIRO_DEVICE_EMULATOR, "--socket", socket, "--image",
                                    image.string(), "--report-delay-us", "100"});
    ASSERT_EQ(emulator.ReadLine(), "kiro-device-emulator: listening on " + socket);
    CEmulatedTransport transport(folder.Path(), std::chrono::milliseconds(500));
    CHidDeviceList devices(transport);
    ASSERT_EQ(devices.FindDevices(), 1);

    const Bytes entry = PackageEntryImage(IMAGE_ADDRESS, IMAGE_BLOCKS * 4096, 5);
    CPackageBuffer package(folder.Path());
    test::FillPackage(package, test::BuildZip({ZipEntry{"image", entry, ZipMethod::Store}}));
    test::ManualClock clock;
    const CancelFlag cancel{0};
    test::RecordingProgressSink progress;
    test::RecordingAlertSink alerts;
    test::RecordingMessageSink messages;
    const CPackageWriteJob job{devices, clock, package, 0, 0};

    // The emulator appends every page it takes to its image: 4 address bytes and the page.
    const std::uintmax_t start = std::filesystem::file_size(image);
    EPostedMessage outcome = WM_NONE;
    std::thread writer(
        [&] { outcome = PackageWriteThread(job, cancel, progress, alerts, messages); });
    while (std::filesystem::file_size(image) < start + 3 * 4100) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    emulator.Kill();
    const auto killedAt = std::chrono::steady_clock::now();
    writer.join();

    EXPECT_LT(std::chrono::steady_clock::now() - killedAt, std::chrono::seconds(1));
    EXPECT_EQ(outcome, WM_WRITE_FAILED);
    ASSERT_FALSE(alerts.Texts().empty());
    EXPECT_EQ(alerts.Texts().back(), "Error: HID write");
    std::string error;
    const std::optional<emu::MemoryPages> pages = emu::LoadMemoryImage(image, error);
    ASSERT_TRUE(pages.has_value()) << error;
    std::uint32_t kept = 0;
    while (kept < IMAGE_BLOCKS && pages->count(IMAGE_ADDRESS + kept * 4096) == 1) {
        const emu::Block& page = pages->at(IMAGE_ADDRESS + kept * 4096);
        EXPECT_EQ(Bytes(page.begin(), page.end()), Block(entry, kept)) << "block " << kept;
        ++kept;
    }
    EXPECT_GE(kept, 3u);
    EXPECT_LT(kept, IMAGE_BLOCKS);
    for (std::uint32_t i = kept; i < IMAGE_BLOCKS; ++i) {
        EXPECT_EQ(pages->count(IMAGE_ADDRESS + i * 4096), 0u) << "block " << i;
    }
}

}  // namespace
}  // namespace kiro
