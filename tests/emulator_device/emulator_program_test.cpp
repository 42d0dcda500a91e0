#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/settings.h"
#include "device/block_protocol.h"
#include "device/hid_device_list.h"
#include "device_memory_map.h"
#include "support/background_child.h"
#include "support/device_doc.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

using namespace std::chrono_literals;

// The real program, found by the tool through the emulator folder setting.
class EmulatorProgramTest : public ::testing::Test {
protected:
    std::unique_ptr<test::BackgroundChild> Start(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments{KIRO_DEVICE_EMULATOR, "--socket", SocketPath(),
                                           "--image", ImagePath()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        auto process = std::make_unique<test::BackgroundChild>(arguments);
        EXPECT_EQ(process->ReadLine(), "kiro-device-emulator: listening on " + SocketPath());
        return process;
    }

    std::string SocketPath() const { return (m_dir.Path() / "kiro.sock").string(); }
    std::string ImagePath() const { return (m_dir.Path() / "device.img").string(); }

    test::TempDir m_dir;
    CSettings m_settings = [this] {
        CSettings settings = CSettings::Defaults();
        settings.emulatorDir = m_dir.Path().string();
        return settings;
    }();
    std::unique_ptr<IHidTransport> m_transport = MakeHidTransport(m_settings, 2s);
    CHidDeviceList m_devices{*m_transport};
};

TEST_F(EmulatorProgramTest, ServesItsImageAndKeepsWhatIsWritten)
{
    auto emulator = Start({"--model", "EX0", "--service-code", "ABC", "--version", "3.01", "--date",
                           "240101", "--report-delay-us", "50"});
    ASSERT_GE(m_devices.FindDevices(), 1);
    EXPECT_EQ(m_devices.GetPath(m_devices.GetCount() - 1), SocketPath());

    {
        test::DeviceDoc device(m_devices);
        // A real device of this machine, if any, would come first; path 0 must be ours.
        if (m_devices.GetPath(0) != SocketPath()) {
            GTEST_SKIP() << "a real device is attached";
        }
        ASSERT_TRUE(device.doc.ReadDeviceIdentity());
        EXPECT_TRUE(device.doc.m_bIdentityMarked);
        EXPECT_EQ(device.doc.m_strModel, u"EX0");
        EXPECT_EQ(device.doc.m_strServiceCode, u"ABC");
        EXPECT_EQ(device.doc.m_strDeviceVersion, u"3.01");
        ASSERT_TRUE(device.doc.ReadCourseDataDate());
        EXPECT_EQ(device.doc.m_strCourseDataDate, u"240101");

        // What a course-data package would write first: a new header.
        const emu::Block header = emu::BuildCourseHeader("250505");
        CHidChannel channel(m_devices.Transport());
        ASSERT_TRUE(channel.Open(m_devices.GetPath(0)));
        ASSERT_EQ(WriteBlock(channel, emu::COURSE_HEADER_ADDRESS, header.data()), 0);
        // A block off the page grid lands in two pages, both of which must be saved.
        emu::Block straddling{};
        straddling.fill(0x5A);
        ASSERT_EQ(WriteBlock(channel, emu::COURSE_DATA_ADDRESS + 0x800, straddling.data()), 0);
    }
    EXPECT_EQ(emulator->Stop(), 0);
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));

    // The image now rules: the options only shape a new one.
    emulator = Start({"--date", "991231"});
    ASSERT_GE(m_devices.FindDevices(), 1);
    test::DeviceDoc device(m_devices);
    ASSERT_TRUE(device.doc.ReadCourseDataDate());
    EXPECT_EQ(device.doc.m_strCourseDataDate, u"250505");
    ASSERT_TRUE(device.doc.ReadDeviceIdentity());
    EXPECT_EQ(device.doc.m_strModel, u"EX0");
    {
        CHidChannel channel(m_devices.Transport());
        ASSERT_TRUE(channel.Open(m_devices.GetPath(0)));
        ASSERT_EQ(ReadBlock(channel, emu::COURSE_DATA_ADDRESS + 0x800), 0);
        EXPECT_EQ(channel.Block().front(), 0x5A);
        EXPECT_EQ(channel.Block().back(), 0x5A);
        ASSERT_EQ(ReadBlock(channel, emu::COURSE_DATA_ADDRESS), 0);
        EXPECT_EQ(channel.Block()[0x7FF], 0);
        EXPECT_EQ(channel.Block()[0x800], 0x5A);
    }
    EXPECT_EQ(emulator->Stop(), 0);
}

TEST_F(EmulatorProgramTest, MakesADeviceWithoutTheIdentityMarkWhenAsked)
{
    auto emulator = Start({"--no-identity-mark", "--model", "EX0"});
    ASSERT_GE(m_devices.FindDevices(), 1);
    if (m_devices.GetPath(0) != SocketPath()) {
        GTEST_SKIP() << "a real device is attached";
    }
    {
        test::DeviceDoc device(m_devices);
        ASSERT_TRUE(device.doc.ReadDeviceIdentity());
        EXPECT_FALSE(device.doc.m_bIdentityMarked);
        EXPECT_EQ(device.doc.m_strModel, u"STD");  // a block without the mark has no model
        EXPECT_EQ(device.doc.m_strDeviceVersion, u"2.05");
    }
    EXPECT_EQ(emulator->Stop(), 0);
}

// With the option the device restarts after the update-end command: gone from the folder for
// a while, then back.
TEST_F(EmulatorProgramTest, LeavesTheBusAfterTheUpdateEndWhenAsked)
{
    auto emulator = Start({"--leave-after-update", "2"});
    ASSERT_GE(m_devices.FindDevices(), 1);
    if (m_devices.GetPath(0) != SocketPath()) {
        GTEST_SKIP() << "a real device is attached";
    }
    {
        CHidChannel channel(*m_transport);
        ASSERT_TRUE(channel.Open(SocketPath()));
        SendUpdateEnd(channel);
    }
    bool left = false;
    for (int i = 0; i < 150 && !left; ++i) {
        left = !std::filesystem::exists(SocketPath());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(left);
    bool back = false;
    for (int i = 0; i < 300 && !back; ++i) {
        std::this_thread::sleep_for(100ms);
        back = std::filesystem::exists(SocketPath()) && m_devices.FindDevices() >= 1;
    }
    EXPECT_TRUE(back);
    EXPECT_EQ(emulator->Stop(), 0);
}

TEST_F(EmulatorProgramTest, RefusesAnImageItCannotRead)
{
    std::ofstream(ImagePath()) << "not an image";
    test::BackgroundChild emulator(
        {KIRO_DEVICE_EMULATOR, "--socket", SocketPath(), "--image", ImagePath()});
    EXPECT_EQ(emulator.ReadLine(), "");
    EXPECT_NE(emulator.Wait(), 0);
    EXPECT_EQ(m_devices.FindDevices(), 0);
}

}  // namespace
}  // namespace kiro
