/*
 * Drives the block protocol against an emulated device and compares both ends: result codes and
 * the channel's buffer on the host, memory, report counts and the command log on the device. A
 * transfer starts with a request of command, address and checksum, waits for an acknowledgement
 * and then moves 4096 bytes as 64 reports; a write ends with a second acknowledgement. The device
 * serves a connection in order, so some tests use a later read to prove that everything before it
 * was dealt with. Faults set on the device decide at which step a transfer breaks off.
 */
#include "device/block_protocol.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <numeric>
#include <thread>
#include <vector>

#include "device/request_payload.h"
#include "emulated_device_fixture.h"

namespace kiro {
namespace {

using test::EmulatedDeviceTest;

// Fills a block from a function of the byte index. A plain function pointer is enough as long as
// the lambdas passed in capture nothing.
emu::Block Pattern(std::uint8_t (*byteAt)(std::size_t))
{
    emu::Block block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = byteAt(i);
    }
    return block;
}

emu::Block Zeros()
{
    return Pattern([](std::size_t) -> std::uint8_t { return 0; });
}
emu::Block AllFF()
{
    return Pattern([](std::size_t) -> std::uint8_t { return 0xFF; });
}
emu::Block Counting()
{
    return Pattern([](std::size_t i) { return static_cast<std::uint8_t>(i % 256); });
}
// Each 64-byte report starts 64 * 7 + 1 = 449, or 193 modulo 256, above the one before. The step
// is odd, so all 64 reports differ and a swapped or repeated one shows. Counting repeats every 256
// bytes and would hide a swap of reports 0 and 4.
emu::Block Scrambled()
{
    return Pattern(
        [](std::size_t i) { return static_cast<std::uint8_t>((i * 7 + i / 64) & 0xFF); });
}

TEST(BlockChecksumTest, SumsEveryByteUnsigned)
{
    emu::Block lastOnly{};
    lastOnly[4095] = 0x80;  // counted, and as 128, not -128
    // The sums follow from 4096 bytes: 4096 * 255 = 1044480, and 0..255 adds up to 32640, which
    // occurs 16 times and gives 522240.
    const struct {
        const char* what;
        emu::Block block;
        std::uint32_t sum;
    } cases[] = {
        {"zeros", Zeros(), 0},
        {"all 0xFF", AllFF(), 1044480},
        {"0..255 repeated", Counting(), 522240},
        {"last byte only", lastOnly, 128},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockChecksum(c.block.data()), c.sum) << c.what;
    }
}

TEST(RequestPayloadTest, LaysOutWordsLittleEndianAndZeroesTheRest)
{
    // Command, address and checksum lie at offsets 0, 4 and 8, low byte first. The checksum 522240
    // is 0x0007F800 and so goes out as 00 F8 07 00.
    const struct {
        std::uint32_t command, address, checksum;
        std::vector<std::uint8_t> head;  // bytes 0..11
    } cases[] = {
        {CMD_UPDATE_END, 0, 0, {0x00, 0x55, 0xAA, 0x55, 0, 0, 0, 0, 0, 0, 0, 0}},
        {CMD_WRITE_BLOCK,
         0x3D50000,
         522240,
         {0x01, 0x55, 0xAA, 0x55, 0x00, 0x00, 0xD5, 0x03, 0x00, 0xF8, 0x07, 0x00}},
        {CMD_READ_BLOCK, 0xF1000, 0, {0x02, 0x55, 0xAA, 0x55, 0x00, 0x10, 0x0F, 0x00, 0, 0, 0, 0}},
        {CMD_READ_FAVORITES, 0, 0, {0x05, 0x55, 0xAA, 0x55, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Payload request = BuildRequest(c.command, c.address, c.checksum);
        EXPECT_EQ(std::vector<std::uint8_t>(request.begin(), request.begin() + 12), c.head);
        EXPECT_TRUE(
            std::all_of(request.begin() + 12, request.end(), [](auto b) { return b == 0; }));
    }
    Payload reply{};
    reply.fill(0x11);
    reply[0] = reply[1] = reply[2] = reply[3] = 0xAA;
    EXPECT_TRUE(IsAck(reply));  // the bytes after the word are not looked at
    // One wrong bit in the last byte of the word is enough to make it no acknowledgement.
    reply[3] = 0xAB;
    EXPECT_FALSE(IsAck(reply));
}

TEST(ProtocolErrorTextTest, GivesTheFixedTextOfEveryCode)
{
    // Codes -1 to -7 have a text, and -6 and -7 share one. The values tried on either side get the
    // unknown text; INT_MIN is among them because negating it to index a table would overflow.
    const struct {
        int code;
        const char16_t* text;
    } cases[] = {
        {-1, u"write: set addr error"}, {-2, u"read: set ack error"},  {-3, u"ack error"},
        {-4, u"write data error"},      {-5, u"read: set addr error"}, {-6, u"read data error"},
        {-7, u"read data error"},       {0, u"unknown error"},         {1, u"unknown error"},
        {-8, u"unknown error"},         {-100, u"unknown error"},      {INT_MIN, u"unknown error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProtocolErrorText(c.code), c.text) << c.code;
    }
}

class BlockProtocolTest : public EmulatedDeviceTest {};

// The device checks the checksum itself: a write that it accepts carried the right one.
TEST_F(BlockProtocolTest, WrittenBlocksComeBackUnchanged)
{
    auto channel = OpenChannel();
    // From 0xFFFFF800 only 2048 bytes remain in the 32-bit range, so the other 2048 land at 0 to
    // 0x7FF. They overwrite part of the block at 0x123, which is why each case is checked before
    // the next is written.
    const struct {
        std::uint32_t address;
        emu::Block block;
    } cases[] = {
        {0x3D50000, Zeros()},      {0x3D51000, AllFF()}, {0x3D52000, Counting()},
        {0x123, Scrambled()},       // addresses are used as they stand, aligned or not
        {0xFFFFF800, Scrambled()},  // wraps round to address 0
    };
    for (const auto& c : cases) {
        ASSERT_EQ(WriteBlock(*channel, c.address, c.block.data()), 0) << std::hex << c.address;
        // This looks into the emulator's memory without using the channel, so an error in writing
        // and a matching one in reading cannot cancel out.
        EXPECT_EQ(m_device->ReadBlock(c.address), c.block);
        // Puts other content into the channel's buffer, so that the comparison below cannot pass
        // on bytes left from before.
        SoilBlockBuffer(*channel);
        ASSERT_EQ(ReadBlock(*channel, c.address), 0);
        EXPECT_EQ(channel->Block(), c.block);
    }
    EXPECT_EQ(m_device->DataReportsReceived(), 5 * 64);
    EXPECT_EQ(m_device->DataReportsSent(), 2 * 5 * 64);  // each block and the filler before it
}

TEST_F(BlockProtocolTest, ReadsTheLogAreaBlockByBlockOnOneChannel)
{
    auto channel = OpenChannel();
    std::vector<std::uint8_t> log;
    for (std::uint32_t i = 0; i < 16; ++i) {
        ASSERT_EQ(ReadBlock(*channel, emu::LOG_ADDRESS + i * BLOCK_SIZE), 0);
        // The next read overwrites the channel's buffer, so each block is copied out first.
        // Sixteen of them make up the 65536 bytes of the log.
        log.insert(log.end(), channel->Block().begin(), channel->Block().end());
    }
    EXPECT_EQ(log, emu::SampleLogArea());
}

TEST_F(BlockProtocolTest, ReadFailsWithTheCodeOfTheStepThatFailed)
{
    emu::DeviceFaults stopsAfterTen;
    stopsAfterTen.stopAfterDataReports = 10;
    emu::DeviceFaults silent;
    silent.silent = true;
    emu::DeviceFaults wrongAck;
    wrongAck.firstAckWord = 0xAAAAAAAB;
    emu::DeviceFaults cutAck;  // the ack word cut after two bytes reads as AA AA 00 00
    cutAck.reportLength = 3;
    const struct {
        const char* what;
        emu::DeviceFaults faults;
        int result;
        // Counts what the device sent, not what the host took: with the short reports the device
        // sends all 64 while the host has already given up at the acknowledgement.
        int dataSent;
    } cases[] = {
        {"stops after 10 data reports", stopsAfterTen, ERR_READ_DATA, 10},
        {"never answers", silent, ERR_READ_SET_ACK, 0},
        {"wrong acknowledgement", wrongAck, ERR_ACK, 0},
        {"acknowledgement cut short", cutAck, ERR_ACK, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_device->ResetCounters();
        SetFaults(c.faults);
        // Each fault gets a new channel, because a read that broke off can leave reports behind
        // that the next read would take for its answer.
        auto channel = OpenChannel();
        EXPECT_EQ(ReadBlock(*channel, emu::LOG_ADDRESS), c.result);
        EXPECT_EQ(m_device->DataReportsSent(), c.dataSent);
    }
}

TEST_F(BlockProtocolTest, RefusedWriteRequestSendsNoData)
{
    emu::DeviceFaults refuses;
    refuses.firstAckWord = 0x00000000;
    SetFaults(refuses);
    const emu::Block before = m_device->ReadBlock(emu::COURSE_HEADER_ADDRESS);
    auto channel = OpenChannel();
    EXPECT_EQ(WriteBlock(*channel, emu::COURSE_HEADER_ADDRESS, AllFF().data()), ERR_ACK);

    // A read on the same connection is answered only after everything sent before it was
    // taken, so any data report would show among the commands by now.
    SetFaults({});
    ASSERT_EQ(ReadBlock(*channel, emu::COURSE_HEADER_ADDRESS), 0);
    const std::vector<emu::DeviceCommand> commands = m_device->Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].word, CMD_WRITE_BLOCK);
    EXPECT_EQ(commands[1].word, CMD_READ_BLOCK);
    EXPECT_EQ(m_device->DataReportsReceived(), 0);
    EXPECT_EQ(m_device->ReadBlock(emu::COURSE_HEADER_ADDRESS), before);
}

TEST_F(BlockProtocolTest, WriteWithoutSecondAcknowledgementFails)
{
    emu::DeviceFaults stops;
    stops.stopAfterDataReports = 10;
    SetFaults(stops);
    auto channel = OpenChannel();
    // The host gets all its data out, but the device takes 10 reports and falls silent. A missing
    // second acknowledgement has the same code as a missing first one.
    EXPECT_EQ(WriteBlock(*channel, 0x3D60000, Counting().data()), ERR_READ_SET_ACK);
    EXPECT_EQ(m_device->DataReportsReceived(), 10);
    // The 640 bytes that did arrive are not stored, so the address still reads as zeros.
    EXPECT_EQ(m_device->ReadBlock(0x3D60000), Zeros());
}

TEST_F(BlockProtocolTest, DeviceRefusesDataThatDoesNotMatchTheChecksum)
{
    auto channel = OpenChannel();
    const emu::Block data = Counting();
    // WriteBlock works out the checksum itself and cannot be given a wrong one, so the steps of a
    // write are played by hand here with a sum that is one too high.
    const Payload request =
        BuildRequest(CMD_WRITE_BLOCK, 0x3D60000, BlockChecksum(data.data()) + 1);
    ASSERT_TRUE(channel->SendReport(request.data()));
    Payload reply{};
    ASSERT_TRUE(channel->ReadReport(reply.data()));
    ASSERT_TRUE(IsAck(reply));
    for (std::size_t offset = 0; offset < data.size(); offset += 64) {
        ASSERT_TRUE(channel->SendReport(data.data() + offset));
    }
    // The device can judge the sum only once all 64 reports are in, so the request was
    // acknowledged and the refusal comes here.
    ASSERT_TRUE(channel->ReadReport(reply.data()));
    EXPECT_FALSE(IsAck(reply));
    EXPECT_EQ(m_device->ReadBlock(0x3D60000), Zeros());

    // The device is ready for the next command.
    EXPECT_EQ(WriteBlock(*channel, 0x3D60000, data.data()), 0);
    EXPECT_EQ(m_device->ReadBlock(0x3D60000), data);
}

TEST_F(BlockProtocolTest, WriteOnAClosedConnectionFailsAtTheRequest)
{
    auto channel = OpenChannel();
    // Takes the connection away under the open channel. The request itself then fails to go out,
    // which gives the code of the first step and not that of a missing acknowledgement.
    m_server.reset();
    EXPECT_EQ(WriteBlock(*channel, 0x3D60000, Counting().data()), ERR_WRITE_SET_ADDR);
}

TEST_F(BlockProtocolTest, UpdateEndIsSentWithoutWaitingForAnAnswer)
{
    // The device never answers it: waiting for an answer would show as a 30 s time-out.
    CEmulatedTransport patient(m_dir.Path(), std::chrono::seconds(30));
    CHidChannel channel(patient);
    ASSERT_TRUE(channel.Open(SocketPath()));
    const auto start = std::chrono::steady_clock::now();
    SendUpdateEnd(channel);
    SendUpdateEnd(channel);
    // The device serves a connection in order: once this read is answered it has seen both.
    ASSERT_EQ(ReadBlock(channel, emu::IDENTITY_M_ADDRESS), 0);
    // The limit lies well under the 30 s time-out, so waiting even once for an answer to an
    // update-end would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(channel.Block(), m_device->ReadBlock(emu::IDENTITY_M_ADDRESS));
    EXPECT_EQ(m_device->UpdateEndCount(), 2);

    const std::vector<emu::DeviceCommand> commands = m_device->Commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].word, CMD_UPDATE_END);
    EXPECT_EQ(commands[0].address, 0u);
    EXPECT_EQ(commands[1].word, CMD_UPDATE_END);
    EXPECT_EQ(commands[2].word, CMD_READ_BLOCK);
}

// A device that restarts after the update-end command drops its connection, is not there to
// open while away, and then answers again with what it holds.
TEST_F(BlockProtocolTest, DeviceThatRestartsLeavesForAWhileAndComesBack)
{
    m_device->SetAwayAfterUpdateEnd(std::chrono::milliseconds(3000));
    auto channel = OpenChannel();
    SendUpdateEnd(*channel);
    // Any error code will do, since it depends on the moment of the drop whether sending or
    // waiting for the answer fails.
    EXPECT_NE(ReadBlock(*channel, emu::IDENTITY_M_ADDRESS), 0);  // the connection went with it
    channel.reset();
    // The connection closes a moment before the socket file goes.
    for (int i = 0; i < 100 && std::filesystem::exists(SocketPath()); ++i) {
        // Waits at most 100 * 10 ms, one second, which stays well inside the 3 s away time.
        // Without the wait, the open below could still find the old socket file.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CHidChannel away(m_transport);
    EXPECT_FALSE(away.Open(SocketPath()));

    const auto start = std::chrono::steady_clock::now();
    bool back = false;
    while (!back && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Every attempt gets its own channel. Opening alone does not count as being back: the
        // block must also be read and match the device's memory.
        CHidChannel again(m_transport);
        back = again.Open(SocketPath()) && ReadBlock(again, emu::IDENTITY_M_ADDRESS) == 0 &&
               again.Block() == m_device->ReadBlock(emu::IDENTITY_M_ADDRESS);
    }
    EXPECT_TRUE(back);
    EXPECT_EQ(m_device->UpdateEndCount(), 1);
}

TEST_F(BlockProtocolTest, DeviceThatStaysAnswersRightAfterTheUpdateEnd)
{
    auto channel = OpenChannel();
    SendUpdateEnd(*channel);
    EXPECT_EQ(ReadBlock(*channel, emu::IDENTITY_M_ADDRESS), 0);
}

struct FavoritesCase {
    const char* deviceModel;
    const char16_t* toolModel;
    // The table rounded up to whole 64-byte reports: 120 bytes need 2 and 240 need 4, and the end
    // of the last report is not part of the table.
    int reports;
    std::size_t tableSize;
};

class ReadFavoritesTest : public EmulatedDeviceTest,
                          public ::testing::WithParamInterface<FavoritesCase> {
protected:
    ReadFavoritesTest() : EmulatedDeviceTest(Profile()) {}
    // Static because its result is passed to the base class constructor, before the members of
    // this class exist. GetParam can be called there since it is static too.
    static emu::DeviceProfile Profile()
    {
        emu::DeviceProfile profile;
        profile.model = GetParam().deviceModel;
        return profile;
    }
};

TEST_P(ReadFavoritesTest, ReadsTheReportsOfTheModelsTable)
{
    const FavoritesCase& c = GetParam();
    auto channel = OpenChannel();
    SoilBlockBuffer(*channel);
    // Must come after the filler, whose own data reports would otherwise be counted with those of
    // the table.
    m_device->ResetCounters();
    ASSERT_EQ(ReadFavorites(*channel, c.toolModel), 0);
    EXPECT_EQ(m_device->DataReportsSent(), c.reports);

    const std::vector<std::uint8_t> table = m_device->FavoriteTable();
    ASSERT_EQ(table.size(), c.tableSize);
    EXPECT_TRUE(std::equal(table.begin(), table.end(), channel->Block().begin()));
    // Exactly the reports sent were read: the next command on the channel works.
    ASSERT_EQ(ReadBlock(*channel, emu::IDENTITY_M_ADDRESS), 0);
    EXPECT_EQ(channel->Block(), m_device->ReadBlock(emu::IDENTITY_M_ADDRESS));
}

// The model name is matched with its case: EX0 has the short table, while ex0 gets the long one
// like STD. Reading too few reports would leave some for the next command, and too many would run
// into the time-out.
INSTANTIATE_TEST_SUITE_P(Models, ReadFavoritesTest,
                         ::testing::Values(FavoritesCase{"EX0", u"EX0", 2, 120},
                                           FavoritesCase{"STD", u"STD", 4, 240},
                                           FavoritesCase{"ex0", u"ex0", 4, 240}));

TEST_F(BlockProtocolTest, FavoritesReadFailsWhenTheDeviceStopsMidTable)
{
    emu::DeviceFaults stops;
    // The STD table takes four reports, so three leave just the last one missing, and the read as
    // a whole must still fail.
    stops.stopAfterDataReports = 3;
    SetFaults(stops);
    auto channel = OpenChannel();
    EXPECT_EQ(ReadFavorites(*channel, u"STD"), ERR_READ_DATA);
}

}  // namespace
}  // namespace kiro
