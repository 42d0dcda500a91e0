/*
 * Checks how the device list searches a transport: which interfaces count as the device, in what
 * order and how many, what stays after devices go, and what is told about matching interfaces that
 * refuse to open. Most tests serve sockets in a temporary folder; FindDevices lists and probes
 * them, and GetPath, GetCount and Refused show the outcome until the next search. The tests of
 * refusals and listed ids use a scripted transport, where the probe result of each path is set in
 * advance. The last test checks on its own how errno values become probe statuses.
 */
#include "device/hid_device_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/settings.h"
#include "device/device_operation.h"
#include "device/emulated_transport.h"
#include "device/hidapi_transport.h"
#include "device/probe_status.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "support/recording_sinks.h"
#include "support/scripted_transport.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

using namespace std::chrono_literals;

// A folder of emulated devices, found as the program finds them.
class HidDeviceListTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (m_dir.Path() / name).string(); }

    // Serves the one shared m_device under another name, with ids that match unless others are
    // given. The name should be free: a server already stored under it is destroyed only after the
    // new one has been built.
    void Attach(const std::string& name, emu::DeviceIds ids = {})
    {
        m_servers[name] = std::make_unique<emu::DeviceSocketServer>(m_device, Path(name), ids);
        ASSERT_TRUE(m_servers[name]->IsListening()) << m_servers[name]->Error();
    }
    // Erasing the entry destroys the server, which ends the device; m_device lives on and can be
    // served again.
    void Detach(const std::string& name) { m_servers.erase(name); }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // list goes before its transport, and the servers before the device they serve and the folder
    // that holds their sockets.
    test::TempDir m_dir;
    emu::EmulatedDevice m_device;
    std::map<std::string, std::unique_ptr<emu::DeviceSocketServer>> m_servers;
    CEmulatedTransport m_transport{m_dir.Path(), 200ms};
    CHidDeviceList m_devices{m_transport};
};

TEST_F(HidDeviceListTest, StartsEmpty)
{
    EXPECT_EQ(m_devices.GetCount(), 0);
    EXPECT_EQ(m_devices.FindDevices(), 0);
    // Runs from one below the first index to one past the last: an index out of range gives an
    // empty path, not a failure.
    for (int i = -1; i <= CHidDeviceList::MAX_DEVICES; ++i) {
        EXPECT_EQ(m_devices.GetPath(i), "") << i;
    }
}

TEST_F(HidDeviceListTest, CountsOnlyMatchingIds)
{
    // Measured against the pair 1155 and 22352, the first device has a wrong second id, the second
    // a wrong first id, and the third has the two swapped. Both ids must match, each in its own
    // place.
    Attach("a.sock", {1155, 22353});
    Attach("b.sock", {1156, 22352});
    Attach("c.sock", {22352, 1155});
    EXPECT_EQ(m_devices.FindDevices(), 0);
    Attach("d.sock");
    EXPECT_EQ(m_devices.FindDevices(), 1);
    EXPECT_EQ(m_devices.GetPath(0), Path("d.sock"));
}

TEST_F(HidDeviceListTest, ListsDevicesInByteOrderOfTheirNames)
{
    // Attached out of order on purpose. Upper case sorts first, because 'B' is 0x42 and 'a' is
    // 0x61.
    Attach("b.sock");
    Attach("B.sock");
    Attach("a.sock");
    EXPECT_EQ(m_devices.FindDevices(), 3);
    EXPECT_EQ(m_devices.GetCount(), 3);
    EXPECT_EQ(m_devices.GetPath(0), Path("B.sock"));
    EXPECT_EQ(m_devices.GetPath(1), Path("a.sock"));
    EXPECT_EQ(m_devices.GetPath(2), Path("b.sock"));
}

TEST_F(HidDeviceListTest, IgnoresWhatIsNotAnEmulatedDevice)
{
    Attach("device.socket");  // a device, but not named *.sock
    std::ofstream(m_dir.Path() / "file.sock") << "x";
    std::filesystem::create_directory(m_dir.Path() / "folder.sock");
    Attach("z.sock");
    EXPECT_EQ(m_devices.FindDevices(), 1);
    EXPECT_EQ(m_devices.GetPath(0), Path("z.sock"));
}

TEST_F(HidDeviceListTest, KeepsTheFirstTenOfMoreDevices)
{
    std::vector<std::string> names;
    for (int i = 0; i < 13; ++i) {
        // Counting from 10 keeps every number at two digits, so byte order is also number order:
        // of dev10 to dev22 the list keeps dev10 to dev19.
        names.push_back("dev" + std::to_string(10 + i) + ".sock");
        Attach(names.back());
    }
    EXPECT_EQ(m_devices.FindDevices(), CHidDeviceList::MAX_DEVICES);
    for (int i = 0; i < CHidDeviceList::MAX_DEVICES; ++i) {
        EXPECT_EQ(m_devices.GetPath(i), Path(names[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(m_devices.GetPath(CHidDeviceList::MAX_DEVICES), "");
}

TEST_F(HidDeviceListTest, PathsPastTheCountKeepWhatAnEarlierSearchFound)
{
    Attach("a.sock");
    Attach("b.sock");
    Attach("c.sock");
    ASSERT_EQ(m_devices.FindDevices(), 3);
    Detach("a.sock");
    Detach("c.sock");
    EXPECT_EQ(m_devices.FindDevices(), 1);
    EXPECT_EQ(m_devices.GetPath(0), Path("b.sock"));
    // The first search stored a, b, c. The second wrote b over index 0 alone, which leaves b, b,
    // c, so only GetCount tells which paths are current.
    EXPECT_EQ(m_devices.GetPath(1), Path("b.sock"));
    EXPECT_EQ(m_devices.GetPath(2), Path("c.sock"));
}

TEST_F(HidDeviceListTest, RemovedDeviceKeepsPathZeroAndFailsToOpen)
{
    Attach("kiro.sock");
    ASSERT_EQ(m_devices.FindDevices(), 1);
    Detach("kiro.sock");
    EXPECT_EQ(m_devices.FindDevices(), 0);
    EXPECT_EQ(m_devices.GetPath(0), Path("kiro.sock"));

    test::RecordingAlertSink alerts;
    CHidChannel channel(m_devices.Transport());
    // The count is 0 again while path 0 still names the socket that has gone, so the attempt must
    // end in an alert and a closed channel.
    EXPECT_FALSE(OpenDeviceChannel(channel, m_devices, alerts));
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(alerts.Texts(), std::vector<std::string>{"USB Open Error"});
}

// The poll probes every second. A device found before is asked over the connection that
// found it, and a device that stops without its socket leaving the folder (a crash) is noticed
// by its hang-up, while the folder's listing is still the kept one.
TEST_F(HidDeviceListTest, ProbesAKnownDeviceWithoutConnectingAgainUntilItGoes)
{
    // Served from another folder and linked in, so that the device can stop without a change
    // to the folder that is listed.
    const test::TempDir elsewhere;
    // Both names of a hard link lead to the same socket, so connecting through the listed name
    // reaches the server bound in the other folder. The old link has to be removed first, because
    // a link can't be created over an existing name; on the first call there is none and the
    // remove does nothing.
    const auto serveLinked = [&](const std::string& served) {
        auto server = std::make_unique<emu::DeviceSocketServer>(
            m_device, (elsewhere.Path() / served).string());
        EXPECT_TRUE(server->IsListening()) << server->Error();
        std::filesystem::remove(m_dir.Path() / "kiro.sock");
        std::filesystem::create_hard_link(elsewhere.Path() / served, m_dir.Path() / "kiro.sock");
        return server;
    };
    // The poll has been looking since before the device came, so the folder is watched.
    ASSERT_EQ(m_devices.FindDevices(), 0);
    // One search is not enough here: a folder watch is set up only at its second look.
    ASSERT_EQ(m_devices.FindDevices(), 0);
    std::unique_ptr<emu::DeviceSocketServer> server = serveLinked("first.sock");
    ASSERT_EQ(m_devices.FindDevices(), 1);
    for (int poll = 0; poll < 3; ++poll) {
        EXPECT_EQ(m_devices.FindDevices(), 1) << poll;
    }
    // Four searches have found the device by now, all over the one connection.
    EXPECT_EQ(server->AcceptedCount(), 1);

    server.reset();
    EXPECT_EQ(m_devices.FindDevices(), 0);
    // The link is still in the folder but nobody listens behind it, so a fresh attempt to connect
    // must not bring the device back either.
    EXPECT_EQ(m_devices.FindDevices(), 0);

    // The same name served anew: found again through a connection of its own.
    server = serveLinked("second.sock");
    EXPECT_EQ(m_devices.FindDevices(), 1);
    EXPECT_EQ(m_devices.FindDevices(), 1);
    // The new server counts from zero, so 1 means that the two searches shared one new connection.
    EXPECT_EQ(server->AcceptedCount(), 1);
}

TEST_F(HidDeviceListTest, OpenedChannelShowsNothing)
{
    Attach("kiro.sock");
    ASSERT_EQ(m_devices.FindDevices(), 1);
    test::RecordingAlertSink alerts;
    CHidChannel channel(m_devices.Transport());
    EXPECT_TRUE(OpenDeviceChannel(channel, m_devices, alerts));
    EXPECT_TRUE(alerts.Texts().empty());

    // A protocol error ends the operation: the channel is closed and the code turned into its
    // fixed text, here -6 into "read data error".
    FailWithProtocolError(channel, -6, alerts);
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_EQ(alerts.Texts(), std::vector<std::string>{"read data error"});
}

// Whatever real HID interfaces this machine has, and whether or not we may open them,
// listing them must not fail; emulated devices come after them.
TEST_F(HidDeviceListTest, RealInterfacesComeFirstThenEmulatedOnes)
{
    CHidapiTransport real(200ms);
    CHidDeviceList realDevices(real);
    // The number depends on the machine that runs the test, so only its bounds can be checked.
    const int realCount = realDevices.FindDevices();
    EXPECT_GE(realCount, 0);
    EXPECT_LE(realCount, CHidDeviceList::MAX_DEVICES);

    Attach("kiro.sock");
    CSettings settings = CSettings::Defaults();
    // With the default settings nothing is added to the real interfaces, although kiro.sock is
    // already being served.
    EXPECT_EQ(MakeHidTransport(settings)->EnumeratePaths(), real.EnumeratePaths());

    settings.emulatorDir = m_dir.Path().string();
    const std::unique_ptr<IHidTransport> both = MakeHidTransport(settings, 200ms);
    const std::vector<std::string> paths = both->EnumeratePaths();
    ASSERT_FALSE(paths.empty());
    // Looking at the last path works however many real interfaces come before it.
    EXPECT_EQ(paths.back(), Path("kiro.sock"));

    CHidDeviceList devices(*both);
    const int count = devices.FindDevices();
    ASSERT_GE(count, 1);
    // A full list may have been filled by real devices, which come first and can push the emulated
    // one out, so its place is checked only below the limit.
    if (count < CHidDeviceList::MAX_DEVICES) {
        EXPECT_EQ(devices.GetPath(count - 1), Path("kiro.sock"));
    }
    // A path that neither transport lists must not open.
    EXPECT_FALSE(both->Open(Path("never-listed.sock")));
}

TEST(HidDeviceListRefused, ListsMatchingInterfacesThatDidNotOpenWithTheirReason)
{
    test::CScriptedTransport transport;
    // Interfaces with foreign ids are dropped whether they open, as here, or refuse, as hidraw2
    // does.
    transport.Add("/dev/hidraw0", {EProbeStatus::Opened, CHidIds{0x046d, 0xc52b}});
    transport.Add("/dev/hidraw1", {EProbeStatus::PermissionDenied, test::KIRO_IDS});
    transport.Add("/dev/hidraw2", {EProbeStatus::PermissionDenied, CHidIds{0x046d, 0xc52b}});
    // A failure that tells no ids gives no reason to think this is the device, so it is not listed
    // as refused.
    transport.Add("/dev/hidraw3", {EProbeStatus::Failed, std::nullopt});
    transport.Add("/dev/hidraw4", {EProbeStatus::Busy, test::KIRO_IDS});
    transport.Add("/dev/hidraw5", {EProbeStatus::Opened, test::KIRO_IDS});
    // An emulated socket that this user may not connect to tells no ids, yet may be the
    // device; one whose device is gone is no device at all.
    transport.Add("/tmp/devices/locked.sock", {EProbeStatus::PermissionDenied, std::nullopt});
    transport.Add("/tmp/devices/stale.sock", {EProbeStatus::Gone, std::nullopt});
    CHidDeviceList devices(transport);

    // A refused interface never counts as a device.
    EXPECT_EQ(devices.FindDevices(), 1);
    EXPECT_EQ(devices.GetPath(0), "/dev/hidraw5");
    // What remains is the two refusals with matching ids and the locked socket, in the order in
    // which they were added.
    ASSERT_EQ(devices.Refused().size(), 3u);
    EXPECT_EQ(devices.Refused()[0].path, "/dev/hidraw1");
    EXPECT_EQ(devices.Refused()[0].status, EProbeStatus::PermissionDenied);
    EXPECT_EQ(devices.Refused()[1].path, "/dev/hidraw4");
    EXPECT_EQ(devices.Refused()[1].status, EProbeStatus::Busy);
    EXPECT_EQ(devices.Refused()[2].path, "/tmp/devices/locked.sock");
    EXPECT_EQ(devices.Refused()[2].status, EProbeStatus::PermissionDenied);
    // Only the socket tells no ids before it is open.
    EXPECT_FALSE(devices.Refused()[0].emulated);
    EXPECT_FALSE(devices.Refused()[1].emulated);
    EXPECT_TRUE(devices.Refused()[2].emulated);
    // Opening a single interface by its path gives its ids, or nothing if it refuses.
    EXPECT_FALSE(devices.OpenInterface("/dev/hidraw1").has_value());
    EXPECT_EQ(devices.OpenInterface("/dev/hidraw5"), std::optional(test::KIRO_IDS));

    // Each search starts afresh.
    transport.Add("/dev/hidraw1", {EProbeStatus::Opened, test::KIRO_IDS});
    transport.Add("/dev/hidraw4", {EProbeStatus::Opened, test::KIRO_IDS});
    // Now that it opens, this socket shows foreign ids, so it is neither a device nor refused. The
    // three found are hidraw1, hidraw4 and hidraw5.
    transport.Add("/tmp/devices/locked.sock", {EProbeStatus::Opened, CHidIds{0x046d, 0xc52b}});
    EXPECT_EQ(devices.FindDevices(), 3);
    EXPECT_TRUE(devices.Refused().empty());
}

TEST(HidDeviceListSearch, OpensOnlyInterfacesListedWithTheDevicesIds)
{
    constexpr CHidIds mouse{0x046d, 0xc52b};
    constexpr CHidIds keyboard{0x04d9, 0x1702};
    test::CScriptedTransport others;
    for (int k = 0; k < 20; ++k) {
        const CHidIds ids = k % 2 == 0 ? mouse : keyboard;
        // The third argument gives the ids that the listing itself tells, before any probe. Left
        // out, the listing tells none and only a probe can find them.
        others.Add("/dev/hidraw" + std::to_string(k), {EProbeStatus::Opened, ids}, ids);
    }
    CHidDeviceList none(others);
    EXPECT_EQ(none.FindDevices(), 0);
    // All twenty could be opened, but their listed ids already rule them out, so none may be
    // touched.
    EXPECT_TRUE(others.Probed().empty());
    EXPECT_TRUE(none.Refused().empty());

    test::CScriptedTransport mixed;
    mixed.Add("/dev/hidraw0", {EProbeStatus::Opened, mouse}, mouse);
    // A refused interface with matching ids is still probed, since the probe is what yields the
    // reason for the refusal.
    mixed.Add("/dev/hidraw1", {EProbeStatus::PermissionDenied, test::KIRO_IDS}, test::KIRO_IDS);
    mixed.Add("/dev/hidraw2", {EProbeStatus::Opened, keyboard}, keyboard);
    mixed.Add("/dev/hidraw3", {EProbeStatus::Opened, test::KIRO_IDS}, test::KIRO_IDS);
    // A listing that cannot tell (an emulated socket) is probed as before.
    mixed.Add("/tmp/kiro.sock", {EProbeStatus::Opened, test::KIRO_IDS});
    mixed.Add("/tmp/other.sock", {EProbeStatus::Opened, mouse});
    CHidDeviceList devices(mixed);
    EXPECT_EQ(devices.FindDevices(), 2);
    // hidraw0 and hidraw2 are missing because of their listed ids. other.sock had to be probed to
    // learn that it is a mouse, and so it appears here but not among the devices.
    EXPECT_EQ(mixed.Probed(), (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw3",
                                                        "/tmp/kiro.sock", "/tmp/other.sock"}));
    EXPECT_EQ(devices.GetPath(0), "/dev/hidraw3");
    EXPECT_EQ(devices.GetPath(1), "/tmp/kiro.sock");
    ASSERT_EQ(devices.Refused().size(), 1u);
    EXPECT_EQ(devices.Refused()[0].status, EProbeStatus::PermissionDenied);
}

TEST(HidProbeStatus, ErrnoOfARefusedOpenSaysWhy)
{
    // ECONNREFUSED, a socket file with no listener, counts as gone just like a missing file. EIO
    // and 0 show the fallback: a value that gives no clearer reason becomes Failed.
    const std::pair<int, EProbeStatus> cases[] = {
        {EACCES, EProbeStatus::PermissionDenied},
        {EPERM, EProbeStatus::PermissionDenied},
        {EBUSY, EProbeStatus::Busy},
        {ENOENT, EProbeStatus::Gone},
        {ENODEV, EProbeStatus::Gone},
        {ENXIO, EProbeStatus::Gone},
        {ECONNREFUSED, EProbeStatus::Gone},
        {EIO, EProbeStatus::Failed},
        {0, EProbeStatus::Failed},
    };
    for (const auto& [error, status] : cases) {
        EXPECT_EQ(ProbeStatusOf(error), status) << error;
    }
}

}  // namespace
}  // namespace kiro
