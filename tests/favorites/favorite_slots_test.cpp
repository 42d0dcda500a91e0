/*
 * Tests reading favourite slots from a device and turning chosen courses into the update value.
 * Raw 15-byte records are decoded first, without a device. The fixture then joins a document to an
 * emulated device over a socket: Connect starts and finds the device, a read fills the document's
 * slot table, and the table is compared with the device's own records. The last cases need no
 * device, since SetSlotCourse and GetFavoriteUpdateCodes work on the document's selection and
 * slots.
 */
#include "favorites/favorite_slots.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "device/emulated_transport.h"
#include "device/hid_device_list.h"
#include "device_socket_server.h"
#include "emulated_device.h"
#include "favorites/favorite_record.h"
#include "service/http_exchange.h"
#include "service/tarvo_doc.h"
#include "support/recording_sinks.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

using namespace std::chrono_literals;

// Takes ten characters by length, so NULs inside the stamp take part in comparisons. The eleventh
// byte, the terminator, is left out.
std::string Stamp(const DataStamp& stamp)
{
    return std::string(stamp.data(), 10);
}

// Brings a short stamp to the length Stamp returns: "2410" becomes four digits and six NULs.
std::string Padded(const std::string& text)
{
    std::string padded = text;
    padded.resize(10, '\0');
    return padded;
}

// Stricter than n, s and g being zero: a leftover stamp or name also counts, so data surviving
// from an earlier read is noticed.
bool IsEmpty(const CFavoriteSlot& slot)
{
    const DataStamp none{};
    return slot.m_nN == 0 && slot.m_nS == 0 && slot.m_nG == 0 && slot.m_szDeviceStamp == none &&
           slot.m_szServiceStamp == none && slot.m_strName.empty();
}

// A record is n in two bytes, s in one, g in two and the stamp in ten, with the low byte first.
// Bytes 0x34 0x12 give n = 0x1234, and 0x78 0x9A give g = 0x9A78.
TEST(FavoriteRecord, DecodesTheDeviceRecord)
{
    struct Case {
        const char* what;
        std::array<std::uint8_t, 15> bytes;
        std::uint16_t n;
        std::uint8_t s;
        std::uint16_t g;
        // A std::string rather than a C string, because some stamps contain NULs.
        std::string stamp;
    };
    const Case cases[] = {
        {"all zero", {}, 0, 0, 0, std::string(10, '\0')},
        {"81-13-123",
         {0x51, 0x00, 0x0D, 0x7B, 0x00, '2', '3', '0', '1', '0', '1', '0', '0', '0', '0'},
         81,
         13,
         123,
         "2301010000"},
        {"little-endian parts",
         {0x34, 0x12, 0x56, 0x78, 0x9A, 'a', 'b', 0, 'd', 0, 0, 0, 0, 0, 'z'},
         0x1234,
         0x56,
         0x9A78,
         std::string("ab\0d\0\0\0\0\0z", 10)},
        {"largest",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         65535,
         255,
         65535,
         std::string(10, '\xFF')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFavoriteSlot slot;
        slot.m_szDeviceStamp.fill('#');  // the eleventh byte must end up NUL
        // The record carries no name, so decoding has to leave this one alone.
        slot.m_strName = u"kept";
        DecodeFavoriteRecord(FavoriteRecordBytes(c.bytes), slot);
        EXPECT_EQ(slot.m_nN, c.n);
        EXPECT_EQ(slot.m_nS, c.s);
        EXPECT_EQ(slot.m_nG, c.g);
        EXPECT_EQ(Stamp(slot.m_szDeviceStamp), c.stamp);
        EXPECT_EQ(slot.m_szDeviceStamp[10], '\0');
        EXPECT_EQ(slot.m_strName, u"kept");
    }
}

// Fills the HTTP client's place in the document's links; each Open returns null, as these tests
// read only from the device.
class NoHttp : public IHttpClient {
public:
    std::unique_ptr<IHttpReply> Open(const std::string&) override { return nullptr; }
};

// A document wired to one emulated device on its socket.
class FavoriteSlotsTest : public ::testing::Test {
protected:
    void Connect(const std::string& model)
    {
        emu::DeviceProfile profile;
        profile.model = model;
        m_device = std::make_unique<emu::EmulatedDevice>(profile);
        // The socket lies in the directory m_transport was given and has to be listening before
        // FindDevices looks for it.
        m_server = std::make_unique<emu::DeviceSocketServer>(*m_device, m_dir.Path() / "k.sock");
        ASSERT_TRUE(m_server->IsListening()) << m_server->Error();
        ASSERT_EQ(m_devices.FindDevices(), 1);
        // Set by hand because the model decides how many slots count, and this fixture does not
        // read it from the device.
        m_doc.m_strModel = AsciiToWide(model);
    }
    // Names and service stamps as the catalogue would have left them.
    void FillSlotsWithOldData()
    {
        // Leftovers in every slot let the later comparison notice a field that the read failed to
        // clear.
        for (CFavoriteSlot& slot : m_doc.m_arrFavoriteSlots) {
            slot.m_nN = 7;
            slot.m_szServiceStamp[0] = 'x';
            slot.m_strName = u"old";
        }
    }
    void ExpectSlotsMatchDevice(int records)
    {
        const std::vector<emu::FavoriteRecord> device = m_device->Favorites();
        ASSERT_EQ(device.size(), static_cast<std::size_t>(records));
        for (int k = 0; k < CTarvoDoc::SLOT_COUNT; ++k) {
            SCOPED_TRACE(k);
            const CFavoriteSlot& slot = m_doc.m_arrFavoriteSlots[k];
            // Slots past the device's records have to be cleared, not just left alone; for EX0
            // these are slots 8 to 15.
            if (k >= records) {
                EXPECT_TRUE(IsEmpty(slot));
                continue;
            }
            EXPECT_EQ(slot.m_nN, device[k].n);
            EXPECT_EQ(slot.m_nS, device[k].s);
            EXPECT_EQ(slot.m_nG, device[k].g);
            EXPECT_EQ(Stamp(slot.m_szDeviceStamp), Padded(device[k].stamp));
            // A device record has neither a service stamp nor a name, so both are blank after a
            // read, whatever the slot held before.
            EXPECT_EQ(Stamp(slot.m_szServiceStamp), std::string(10, '\0'));
            EXPECT_TRUE(slot.m_strName.empty());
        }
    }
    WideText ExpectedCodes() const
    {
        WideText codes;
        // Starts at 1 because slot 0 is not part of the update value; 15 slots of ten characters
        // make 150.
        for (int k = 1; k < CTarvoDoc::SLOT_COUNT; ++k) {
            codes += m_doc.m_arrFavoriteSlots[k].GetUpdateCode();
        }
        return codes;
    }

    // Declaration order matters. Later members use earlier ones, and destruction runs in reverse,
    // so the document goes first, the server goes before its device, and the directory goes last.
    test::TempDir m_dir;
    std::unique_ptr<emu::EmulatedDevice> m_device;
    std::unique_ptr<emu::DeviceSocketServer> m_server;
    CEmulatedTransport m_transport{m_dir.Path(), 200ms};
    CHidDeviceList m_devices{m_transport};
    test::RecordingAlertSink m_alerts;
    NoHttp m_http;
    CSettings m_settings = CSettings::Defaults();
    int m_language = 1;
    CTarvoDoc m_doc{CDocLinks{m_devices, m_alerts, m_http, m_settings, m_language}};
};

TEST_F(FavoriteSlotsTest, ReadsSixteenRecords)
{
    Connect("STD");
    m_device->SetFavorite(0, {1, 2, 3, "0000000001"});
    m_device->SetFavorite(3, {81, 13, 123, "2301010000"});
    m_device->SetFavorite(15, {65535, 255, 65535, "2410"});
    FillSlotsWithOldData();

    // Called as a plain function on the test's own thread, so the table can be checked as soon as
    // it returns.
    EXPECT_EQ(FavoriteReadThread(m_doc), WM_FAVORITES_READ);

    ExpectSlotsMatchDevice(16);
    EXPECT_EQ(m_doc.m_arrFavoriteSlots[15].m_nG, 65535);
    EXPECT_TRUE(m_alerts.Texts().empty());
}

TEST_F(FavoriteSlotsTest, ModelEx0HasEightSlots)
{
    Connect("EX0");
    FillSlotsWithOldData();

    ASSERT_TRUE(m_doc.ReadFavoriteSlots());

    ExpectSlotsMatchDevice(8);
    EXPECT_EQ(m_device->DataReportsSent(), 2);
    const WideText codes = m_doc.GetFavoriteUpdateCodes();
    ASSERT_EQ(codes.size(), 150u);
    // Slot k starts at (k - 1) x 10, so slot 8 starts at 70 and the eight slots up to 15 fill the
    // last 80 characters.
    EXPECT_EQ(codes.substr(70), WideText(80, u'0'));  // slots 8 to 15
    EXPECT_EQ(codes, ExpectedCodes());
    EXPECT_NE(codes.substr(0, 70), WideText(70, u'0'));  // the sample has slots to update
}

// The model read from the device decides how much of the table counts, even when the
// device sends more.
TEST_F(FavoriteSlotsTest, ModelEx0IgnoresRecordsPastEight)
{
    Connect("STD");
    // A filled record just past the limit, which would appear in slot 8 if the model were ignored.
    m_device->SetFavorite(8, {81, 13, 123, "2301010000"});
    m_doc.m_strModel = u"EX0";

    ASSERT_TRUE(m_doc.ReadFavoriteSlots());

    for (int k = 8; k < CTarvoDoc::SLOT_COUNT; ++k) {
        EXPECT_TRUE(IsEmpty(m_doc.m_arrFavoriteSlots[k])) << k;
    }
    // Slot 7 is the last one that counts, so this shows the read did not stop too early.
    EXPECT_NE(m_doc.m_arrFavoriteSlots[7].m_nN, 0);
}

TEST_F(FavoriteSlotsTest, AllZeroRecordsAreEmptySlots)
{
    Connect("STD");
    for (int k = 0; k < 16; ++k) {
        m_device->SetFavorite(k, {});
    }

    ASSERT_TRUE(m_doc.ReadFavoriteSlots());

    for (const CFavoriteSlot& slot : m_doc.m_arrFavoriteSlots) {
        EXPECT_TRUE(IsEmpty(slot));
    }
    // Empty slots still contribute ten zeros each, which keeps every slot at a fixed position.
    EXPECT_EQ(m_doc.GetFavoriteUpdateCodes(), WideText(150, u'0'));
}

TEST_F(FavoriteSlotsTest, FailedReadAfterAGoodOneLeavesEverySlotEmpty)
{
    struct Case {
        const char* what;
        emu::DeviceFaults faults;
        const char* text;
    };
    emu::DeviceFaults silent;
    silent.silent = true;
    emu::DeviceFaults shortTable;
    // Two reports carry all eight records of EX0, but not the sixteen of STD, so the read breaks
    // off partway.
    shortTable.stopAfterDataReports = 2;
    emu::DeviceFaults refuses;
    refuses.firstAckWord = 0;
    const Case cases[] = {
        {"no answer", silent, "read: set ack error"},
        {"table cut after two reports", shortTable, "read data error"},
        {"refused", refuses, "ack error"},
    };
    Connect("STD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's fault so that a good read can fill the table again.
        m_device->SetFaults({});
        ASSERT_TRUE(m_doc.ReadFavoriteSlots());
        // Without data in the table, the check for empty slots below would prove nothing.
        ASSERT_NE(m_doc.m_arrFavoriteSlots[1].m_nN, 0);
        // Alerts pile up over the cases, so each one checks that exactly one was added.
        const std::size_t shown = m_alerts.Texts().size();
        m_device->SetFaults(c.faults);

        EXPECT_EQ(FavoriteReadThread(m_doc), WM_FAVORITES_READ_FAILED);

        const std::vector<std::string> texts = m_alerts.Texts();
        ASSERT_EQ(texts.size(), shown + 1);
        EXPECT_EQ(texts.back(), c.text);
        for (const CFavoriteSlot& slot : m_doc.m_arrFavoriteSlots) {
            EXPECT_TRUE(IsEmpty(slot));
        }
    }
}

TEST_F(FavoriteSlotsTest, DeviceGone)
{
    Connect("STD");
    ASSERT_TRUE(m_doc.ReadFavoriteSlots());
    // The device list is not searched again, so the read still tries the device found earlier and
    // fails on opening it.
    m_server.reset();

    EXPECT_EQ(FavoriteReadThread(m_doc), WM_FAVORITES_READ_FAILED);

    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"USB Open Error"});
    for (const CFavoriteSlot& slot : m_doc.m_arrFavoriteSlots) {
        EXPECT_TRUE(IsEmpty(slot));
    }
}

TEST_F(FavoriteSlotsTest, ChosenCourseCountsInTheUpdateValue)
{
    m_doc.m_nSelN = 81;
    m_doc.m_nSelS = 13;
    m_doc.m_nSelG = 123;
    m_doc.m_strSelName = u"Ridge Course";
    // Ten characters per slot from slot 1 on: slot 3 fills characters 21 to 30.
    for (const int slot : {1, 3, 15}) {
        SCOPED_TRACE(slot);
        for (CFavoriteSlot& each : m_doc.m_arrFavoriteSlots) {
            each.Reset();
        }

        m_doc.SetSlotCourse(slot);

        const CFavoriteSlot& chosen = m_doc.m_arrFavoriteSlots[slot];
        EXPECT_EQ(chosen.m_strName, u"Ridge Course");
        // The stamps get different values, "0" and "1", and that difference is what marks the slot
        // for an update.
        EXPECT_EQ(Stamp(chosen.m_szDeviceStamp), Padded("0"));
        EXPECT_EQ(Stamp(chosen.m_szServiceStamp), Padded("1"));
        const auto at = static_cast<std::size_t>(slot - 1) * 10;
        // The code is hexadecimal with fixed widths: 81 is 0051, 13 is 0d and 123 is 007b. For
        // slot 3, 20 zeros come before it and 120 after.
        const WideText expected = WideText(at, u'0') + u"00510d007b" + WideText(140 - at, u'0');
        EXPECT_EQ(m_doc.GetFavoriteUpdateCodes(), expected);
    }
}

TEST_F(FavoriteSlotsTest, ChoosingTheSameCourseStillMarksIt)
{
    CFavoriteSlot& slot = m_doc.m_arrFavoriteSlots[5];
    slot.m_nN = 81;
    slot.m_nS = 13;
    slot.m_nG = 123;
    std::memcpy(slot.m_szDeviceStamp.data(), "2301010000", 10);
    // Equal stamps make the slot current, so only the new choice can mark it.
    slot.m_szServiceStamp = slot.m_szDeviceStamp;
    slot.m_strName = u"Ridge Course";
    ASSERT_FALSE(slot.NeedsUpdate());
    m_doc.m_nSelN = 81;
    m_doc.m_nSelS = 13;
    m_doc.m_nSelG = 123;

    m_doc.SetSlotCourse(5);

    EXPECT_TRUE(slot.NeedsUpdate());
    EXPECT_TRUE(slot.m_strName.empty());  // the selection's name, which is empty here
    EXPECT_EQ(m_doc.GetFavoriteUpdateCodes().substr(40, 10), u"00510d007b");
}

TEST_F(FavoriteSlotsTest, SlotZeroAndOutOfRangeSlotsStayOutOfTheUpdateValue)
{
    m_doc.m_nSelN = 81;
    m_doc.SetSlotCourse(0);
    m_doc.SetSlotCourse(-1);
    m_doc.SetSlotCourse(CTarvoDoc::SLOT_COUNT);

    // Slot 0 does take the course and is marked, but the value begins with slot 1.
    EXPECT_TRUE(m_doc.m_arrFavoriteSlots[0].NeedsUpdate());
    EXPECT_EQ(m_doc.GetFavoriteUpdateCodes(), WideText(150, u'0'));
}

}  // namespace
}  // namespace kiro
