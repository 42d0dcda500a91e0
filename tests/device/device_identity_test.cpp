/*
 * Checks how the document takes model, service code, version and course data date from blocks
 * planted in the emulated device's memory. ReadDeviceIdentity fetches the serial block, then the
 * identity block, and changes its strings only when both have arrived. ReadCourseDataDate first
 * resets the date to a default and replaces it only from a valid header. The fixture presets the
 * strings to OLD, so an untouched value can be told from a defaulted one. A failed read returns
 * false and leaves its text among the alerts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/hid_device_list.h"
#include "emulated_device_fixture.h"
#include "support/device_doc.h"

namespace kiro {
namespace {

using namespace std::string_literals;

// Bytes at an offset of a block, given as text so that a NUL can be part of them.
struct Bytes {
    std::size_t offset;
    std::string bytes;
};

class DeviceIdentityTest : public test::EmulatedDeviceTest {
protected:
    DeviceIdentityTest()
    {
        // The document reaches its device through this list, so the search has to come before the
        // first read; with an empty list a read ends in USB Open Error.
        m_devices.FindDevices();
        m_doc.doc.m_strModel = u"OLD";
        m_doc.doc.m_strServiceCode = u"OLD";
        m_doc.doc.m_strDeviceVersion = u"OLD";
        m_doc.doc.m_strCourseDataDate = u"OLD";
    }

    // Replaces a whole device block by zeros with the given bytes in it.
    void PutBlock(std::uint32_t address, const std::vector<Bytes>& parts)
    {
        // The zeros matter: a field that a case does not mention holds characters outside the
        // valid range and so falls back to its default.
        emu::Block block{};
        for (const Bytes& part : parts) {
            std::copy(part.bytes.begin(), part.bytes.end(),
                      block.begin() + static_cast<std::ptrdiff_t>(part.offset));
        }
        m_device->WriteMemory(address, block.data(), block.size());
    }

    void PutSerial(const std::string& serial)
    {
        const emu::Block block = emu::BuildIdentityBlockS(serial);
        m_device->WriteMemory(emu::IDENTITY_S_ADDRESS, block.data(), block.size());
    }

    CTarvoDoc& Doc() { return m_doc.doc; }

    // Declared before m_doc, which is constructed from it; members are built in the order of
    // declaration.
    CHidDeviceList m_devices{m_transport};
    test::DeviceDoc m_doc{m_devices};
};

TEST_F(DeviceIdentityTest, ReadsTheIdentityOfANewDevice)
{
    EXPECT_TRUE(Doc().ReadDeviceIdentity());
    EXPECT_EQ(Doc().m_strModel, u"STD");
    EXPECT_EQ(Doc().m_strServiceCode, u"NML");
    EXPECT_EQ(Doc().m_strDeviceVersion, u"2.05");
    EXPECT_TRUE(Doc().ReadCourseDataDate());
    EXPECT_EQ(Doc().m_strCourseDataDate, u"170401");
    EXPECT_TRUE(m_doc.alerts.Texts().empty());
}

TEST_F(DeviceIdentityTest, TakesModelServiceCodeAndVersionByTheByteRules)
{
    const std::string plainSerial = "KR20170400012345";
    const std::string hlSerial = "KR2017HL00012345";  // characters 7 and 8 are H and L
    // Model at 6 and service code at 9 are three characters each, all from '0' to 'z', and count
    // only behind the mark TARVO; otherwise STD and NML stand. With the mark, HL in the serial
    // makes the code LCQ whatever the block says. The version at 20 needs no mark: it runs for at
    // most five characters from '.' to '9', so "./9:1" ends before the ':' and gives "./9".
    const struct {
        const char* what;
        // Literals with the s suffix keep their zero bytes, where a plain one would end. "\0009"
        // is a zero byte and then the character 9, since an octal escape takes at most three
        // digits.
        std::vector<Bytes> blockM;
        std::string serial;
        std::u16string model, serviceCode, version;
    } cases[] = {
        {"all present",
         {{0, "TARVO"}, {6, "EX0"}, {9, "ABC"}, {20, "2.10"}},
         plainSerial,
         u"EX0",
         u"ABC",
         u"2.10"},
        {"no magic: defaults, version still read",
         {{0, "TARVA"}, {6, "EX0"}, {9, "ABC"}, {20, "1.2.3"}},
         plainSerial,
         u"STD",
         u"NML",
         u"1.2.3"},
        {"model 'E','X',0",
         {{0, "TARVO"}, {6, "EX\0"s}, {9, "ABC"}},
         plainSerial,
         u"STD",
         u"ABC",
         u""},
        {"range ends '0' and 'z'",
         {{0, "TARVO"}, {6, "0z0"}, {9, "z0z"}},
         plainSerial,
         u"0z0",
         u"z0z",
         u""},
        {"just outside the range",
         {{0, "TARVO"}, {6, "/AB"}, {9, "AB{"}},
         plainSerial,
         u"STD",
         u"NML",
         u""},
        {"lower-case model kept as it is",
         {{0, "TARVO"}, {6, "ex0"}},
         plainSerial,
         u"ex0",
         u"NML",
         u""},
        {"serial HL overrides a valid code",
         {{0, "TARVO"}, {6, "STD"}, {9, "ABC"}},
         hlSerial,
         u"STD",
         u"LCQ",
         u""},
        {"serial HL overrides an invalid code",
         {{0, "TARVO"}, {9, "A\0C"s}},
         hlSerial,
         u"STD",
         u"LCQ",
         u""},
        {"serial HL without magic has no effect",
         {{6, "STD"}, {9, "ABC"}},
         hlSerial,
         u"STD",
         u"NML",
         u""},
        {"serial LH is not HL",
         {{0, "TARVO"}, {9, "ABC"}},
         "KR2017LH00012345",
         u"STD",
         u"ABC",
         u""},
        {"version ends at a zero byte",
         {{0, "TARVO"}, {20, "1.2.3\0009"s}},
         plainSerial,
         u"STD",
         u"NML",
         u"1.2.3"},
        {"version ends at a letter",
         {{0, "TARVO"}, {20, "1.2a"}},
         plainSerial,
         u"STD",
         u"NML",
         u"1.2"},
        {"version at most five",
         {{0, "TARVO"}, {20, "123456"}},
         plainSerial,
         u"STD",
         u"NML",
         u"12345"},
        {"version empty", {{0, "TARVO"}, {20, "\0001.2"s}}, plainSerial, u"STD", u"NML", u""},
        {"version takes '.', '/', '9', not ':'",
         {{0, "TARVO"}, {20, "./9:1"}},
         plainSerial,
         u"STD",
         u"NML",
         u"./9"},
        {"version not '-'", {{0, "TARVO"}, {20, "-1.2"}}, plainSerial, u"STD", u"NML", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutBlock(emu::IDENTITY_M_ADDRESS, c.blockM);
        PutSerial(c.serial);
        // Reset for each case, so that a value from the case before cannot pass as a result. An
        // empty version has to be written as well, not just skipped.
        Doc().m_strModel = Doc().m_strServiceCode = Doc().m_strDeviceVersion = u"OLD";
        EXPECT_TRUE(Doc().ReadDeviceIdentity());
        EXPECT_EQ(Doc().m_strModel, c.model);
        EXPECT_EQ(Doc().m_strServiceCode, c.serviceCode);
        EXPECT_EQ(Doc().m_strDeviceVersion, c.version);
    }
    // Falling back to defaults is no failure: the reads returned true and raised no alert.
    EXPECT_TRUE(m_doc.alerts.Texts().empty());
}

TEST_F(DeviceIdentityTest, NotesWhetherTheDeviceCarriesTheIdentityMark)
{
    const struct {
        const char* what;
        std::vector<Bytes> blockM;
        bool marked;
    } cases[] = {
        {"mark", {{0, "TARVO"}}, true},
        {"mark without model", {{0, "TARVO"}, {6, "\0\0\0"s}}, true},
        {"no mark", {{6, "EX0"}}, false},
        {"mark in lower case", {{0, "tarvo"}}, false},
        {"mark cut short", {{0, "TARV"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutBlock(emu::IDENTITY_M_ADDRESS, c.blockM);
        // Starts from the opposite of what is expected, so the read must both set the flag and
        // clear it.
        Doc().m_bIdentityMarked = !c.marked;
        EXPECT_TRUE(Doc().ReadDeviceIdentity());
        EXPECT_EQ(Doc().m_bIdentityMarked, c.marked);
    }
}

TEST_F(DeviceIdentityTest, TakesTheCourseDataDateOnlyFromAValidHeader)
{
    // The date is six digits at offset 13 behind the mark QZ. One bad character drops the whole
    // date for the default 161101; with five digits the sixth byte is zero, which is no digit. The
    // read still returns true, since the block itself arrived.
    const struct {
        const char* what;
        std::vector<Bytes> header;
        std::u16string date;
    } cases[] = {
        {"magic and six digits", {{0, "QZ"}, {13, "240501"}}, u"240501"},
        {"digits at the range ends", {{0, "QZ"}, {13, "090909"}}, u"090909"},
        {"no magic", {{0, "QX"}, {13, "240501"}}, u"161101"},
        {"magic in lower case", {{0, "Qz"}, {13, "240501"}}, u"161101"},
        {"a letter among the digits", {{0, "QZ"}, {13, "2405A1"}}, u"161101"},
        {"a ':' after the digits' range", {{0, "QZ"}, {13, "24050:"}}, u"161101"},
        {"a '/' before it", {{0, "QZ"}, {13, "/40501"}}, u"161101"},
        {"only five digits", {{0, "QZ"}, {13, "24050"}}, u"161101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutBlock(emu::COURSE_HEADER_ADDRESS, c.header);
        Doc().m_strCourseDataDate = u"OLD";
        EXPECT_TRUE(Doc().ReadCourseDataDate());
        EXPECT_EQ(Doc().m_strCourseDataDate, c.date);
    }
}

TEST_F(DeviceIdentityTest, DeviceThatStopsAfterTheSerialBlockLeavesTheIdentityAsItWas)
{
    emu::DeviceFaults answersOnce;
    answersOnce.answerCommands = 1;  // 0xF1000 answered, 0xF0000 not
    SetFaults(answersOnce);
    EXPECT_FALSE(Doc().ReadDeviceIdentity());
    EXPECT_EQ(m_doc.alerts.Texts(), std::vector<std::string>{"read: set ack error"});
    // The serial block did arrive, yet nothing changes: the strings are not filled in part from
    // one block.
    EXPECT_EQ(Doc().m_strModel, u"OLD");
    EXPECT_EQ(Doc().m_strServiceCode, u"OLD");
    EXPECT_EQ(Doc().m_strDeviceVersion, u"OLD");

    const std::vector<emu::DeviceCommand> commands = m_device->Commands();
    // The log holds the unanswered request too, which proves that the second block was asked for,
    // and in this order.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].address, emu::IDENTITY_S_ADDRESS);
    EXPECT_EQ(commands[1].address, emu::IDENTITY_M_ADDRESS);
}

TEST_F(DeviceIdentityTest, FailedReadsShowTheProtocolText)
{
    emu::DeviceFaults stops;
    stops.stopAfterDataReports = 10;
    SetFaults(stops);
    EXPECT_FALSE(Doc().ReadDeviceIdentity());
    EXPECT_EQ(Doc().m_strModel, u"OLD");

    emu::DeviceFaults refuses;
    refuses.firstAckWord = 0x12345678;
    // Replaces the earlier fault, so this read fails one step sooner, at the acknowledgement
    // instead of in the data.
    SetFaults(refuses);
    EXPECT_FALSE(Doc().ReadCourseDataDate());
    EXPECT_EQ(Doc().m_strCourseDataDate, u"161101");  // reset before the read
    EXPECT_EQ(m_doc.alerts.Texts(), (std::vector<std::string>{"read data error", "ack error"}));
}

TEST_F(DeviceIdentityTest, NoDeviceShowsUsbOpenError)
{
    // This directory holds no device socket, so the search finds nothing. A list and document of
    // its own are needed because the fixture's list has already found the emulated device.
    CEmulatedTransport transport(m_dir.Path() / "empty", TIMEOUT);
    CHidDeviceList none(transport);
    ASSERT_EQ(none.FindDevices(), 0);
    test::DeviceDoc doc(none);
    doc.doc.m_strModel = u"OLD";
    doc.doc.m_strCourseDataDate = u"OLD";

    EXPECT_FALSE(doc.doc.ReadDeviceIdentity());
    EXPECT_FALSE(doc.doc.ReadCourseDataDate());
    EXPECT_EQ(doc.doc.m_strModel, u"OLD");
    // The date is reset even before the device is opened, while the model above keeps its old
    // value.
    EXPECT_EQ(doc.doc.m_strCourseDataDate, u"161101");
    EXPECT_EQ(doc.alerts.Texts(), (std::vector<std::string>{"USB Open Error", "USB Open Error"}));
}

}  // namespace
}  // namespace kiro
