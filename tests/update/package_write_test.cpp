/*
 * Runs the write stage against an emulated device and compares block addresses, device memory,
 * progress, messages and alerts with what each package calls for. Packages are zip archives built
 * in memory; tests pass them to the fixture's Write, or fill a CPackageBuffer and build the job by
 * hand when they need another clock or device list. An entry's first six bytes are a head that
 * carries its target address, and its data goes out in 4096-byte blocks. Cancels are raised before
 * the stage, from the progress sink or from the clock, so the moment they land is fixed and does
 * not depend on real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "package_builder.h"
#include "update/package_archive.h"
#include "write_fixture.h"

namespace kiro {
namespace {

using test::Bytes;
using test::PackageEntryImage;
using test::STALE;
using test::ZipEntry;
using test::ZipMethod;

constexpr std::uint32_t COURSE_HEADER = 0x3D50000;

// The caller must keep from + count within bytes: the iterators are not checked, and going past
// the end is undefined behaviour.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

Bytes Concat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One entry and what the device should hold after it. The image is made of whole blocks, so its
// size is 4096 times the number of addresses, and both are empty when nothing is written.
struct PlanCase {
    const char* name;
    Bytes entry;
    std::vector<std::uint32_t> addresses;  // of the blocks, in order
    std::uint32_t imageAddress;            // where the written image starts
    Bytes image;                           // what the blocks hold, padding included
};

// Keeps the generated test names free of the case's raw bytes.
void PrintTo(const PlanCase& c, std::ostream* out)
{
    *out << c.name;
}

// A non-zero address keeps the head as part of the image. 10000 bytes need three blocks, 12288
// bytes, so the last one ends in 2288 zeros.
PlanCase CourseHeaderOf10000Bytes()
{
    const Bytes entry = PackageEntryImage(COURSE_HEADER, 10000, 1);
    return {"WholeEntryFromItsAddress",
            entry,
            {COURSE_HEADER, COURSE_HEADER + 0x1000, COURSE_HEADER + 0x2000},
            COURSE_HEADER,
            Concat(entry, Bytes(2288, 0))};
}

// Without the six-byte head 8192 bytes remain, exactly two blocks. A plan that counted blocks from
// the full 8198 would add a third.
PlanCase HeadlessOf8198Bytes()
{
    const Bytes entry = PackageEntryImage(0, 8198, 2);
    return {"AddressZeroDropsTheHead", entry, {0, 0x1000}, 0, Slice(entry, 6, 8192)};
}

PlanCase HeadlessShortTail()
{
    // Read in place, the last block of this headless image would run six bytes past the
    // entry's buffer: the padding must be zeros, not whatever lies beyond it.
    const Bytes entry = PackageEntryImage(0, 4202, 3);
    // 4202 less the head is 4196: one full block, then 100 bytes and 3996 zeros.
    return {"AddressZeroShortTailIsZeroPadded",
            entry,
            {0, 0x1000},
            0,
            Concat(Slice(entry, 6, 4196), Bytes(3996, 0))};
}

// 0xFFFFE000 + 8192 is 2^32, which wraps to 0 in 32 bits. The last block still ends on the last
// address, so a range check on the end must not refuse this entry.
PlanCase EndsAtTheTopOfTheAddressSpace()
{
    const Bytes entry = PackageEntryImage(0xFFFFE000, 8192, 9);
    return {
        "EndsExactlyAtTheTopOfTheAddressSpace", entry, {0xFFFFE000, 0xFFFFF000}, 0xFFFFE000, entry};
}

// All six bytes are head, and address 0 drops it, so no data is left for a block.
PlanCase HeadOnly()
{
    return {"HeadOnlyWritesNothing", PackageEntryImage(0, 6, 0), {}, 0, {}};
}

// For entries shorter than a full head. At address 0 nothing is left to write; at any other
// address the whole entry, head included, fills the start of one block. The entry must not exceed
// 4096 bytes, or the unsigned subtraction for the padding would wrap.
PlanCase ShortHead(const char* name, Bytes entry, std::uint32_t address)
{
    std::vector<std::uint32_t> addresses;
    Bytes image;
    if (address != 0) {
        addresses.push_back(address);
        image = Concat(entry, Bytes(4096 - entry.size(), 0));
    }
    // The image was copied from entry above; moving entry any earlier would leave that copy
    // without its bytes.
    return {name, std::move(entry), addresses, address, image};
}

class WritePlanTest : public test::PackageWriteFixture,
                      public testing::WithParamInterface<PlanCase> {};

TEST_P(WritePlanTest, WritesTheImageInZeroPaddedBlocks)
{
    const PlanCase& c = GetParam();
    // Stale bytes where the blocks go show that the padding is written, not just left.
    const Bytes stale(c.image.size(), STALE);
    // Cases that write nothing have an empty image and so no range to mark.
    if (!stale.empty()) {
        m_device.WriteMemory(c.imageAddress, stale.data(), stale.size());
    }

    EXPECT_EQ(Write(test::BuildZip({ZipEntry{"image.bin", c.entry}})), WM_WRITE_DONE);

    EXPECT_TRUE(m_alerts.Texts().empty());
    // The addresses catch a block sent outside the image, which the memory comparison alone would
    // miss.
    EXPECT_EQ(WrittenAddresses(), c.addresses);
    EXPECT_EQ(Memory(c.imageAddress, c.image.size()), c.image);
}

// The address is little-endian after the two letters: 00 10 gives 0x1000, and 00 00 20 gives
// 0x200000.
INSTANTIATE_TEST_SUITE_P(
    Cases, WritePlanTest,
    testing::Values(CourseHeaderOf10000Bytes(), HeadlessOf8198Bytes(), HeadlessShortTail(),
                    EndsAtTheTopOfTheAddressSpace(), HeadOnly(),
                    // Heads of 2 to 5 bytes: the missing address bytes read as 0.
                    ShortHead("TwoByteHead", {'Q', 'Z'}, 0),
                    ShortHead("ThreeByteHead", {'Q', 'Z', 0}, 0),
                    ShortHead("FourByteHead", {'Q', 'Z', 0x00, 0x10}, 0x1000),
                    ShortHead("FiveByteHead", {'Q', 'Z', 0x00, 0x00, 0x20}, 0x200000)),
    [](const testing::TestParamInfo<PlanCase>& param) { return param.param.name; });

class PackageWriteTest : public test::PackageWriteFixture {};

TEST_F(PackageWriteTest, DeviceMemoryEndsAsThePackageSays)
{
    // The course entry starts 4096 bytes after COURSE_HEADER, right where the header's single
    // block ends. The header is written last, so an overrun of that block would damage course
    // bytes already in place and show in the comparison. Stored and deflated entries are mixed to
    // take both ways of unpacking.
    const Bytes system = PackageEntryImage(0, 3 * 4096 + 106, 4);
    const Bytes course = PackageEntryImage(0x3D51000, 5 * 4096 + 17, 5);
    const Bytes header = PackageEntryImage(COURSE_HEADER, 4096, 6);
    const Bytes package = test::BuildZip({ZipEntry{"system", system, ZipMethod::Store},
                                          ZipEntry{"course", course, ZipMethod::Deflate},
                                          ZipEntry{"header", header, ZipMethod::Store}});

    ASSERT_EQ(Write(package), WM_WRITE_DONE);

    // Address 0 drops the head, so device memory starts with the entry's seventh byte.
    EXPECT_EQ(Memory(0, system.size() - 6), Slice(system, 6, system.size() - 6));
    EXPECT_EQ(Memory(0x3D51000, course.size()), course);
    EXPECT_EQ(Memory(COURSE_HEADER, header.size()), header);
    // The system entry has 3 * 4096 + 100 bytes after its head, hence 4 blocks; 5 * 4096 + 17
    // takes 6, and the header exactly 1.
    EXPECT_EQ(WrittenAddresses().size(), 4u + 6u + 1u);
    EXPECT_TRUE(m_alerts.Texts().empty());
}

TEST_F(PackageWriteTest, TheServicesCoursePackageChangesTheCourseDataDate)
{
    const std::optional<std::string> package = emu::BuildCoursePackage("A01", "250401", 300 * 1024);
    ASSERT_TRUE(package.has_value());

    ASSERT_EQ(Write(Bytes(package->begin(), package->end())), WM_WRITE_DONE);

    // The date is the six characters from offset 13, so 19 bytes reach just to its end. The offset
    // counts from the entry's start, as the head is written too at a non-zero address.
    const Bytes header = Memory(COURSE_HEADER, 19);
    EXPECT_EQ(std::string(header.begin() + 13, header.end()), "250401");
}

TEST_F(PackageWriteTest, ProgressIsTheShareWrittenBeforeEachBlockThen1000)
{
    const Bytes package = test::BuildZip({ZipEntry{"a", PackageEntryImage(0x100000, 8192, 1)},
                                          ZipEntry{"b", PackageEntryImage(0x200000, 8192, 2)}});

    ASSERT_EQ(Write(package), WM_WRITE_DONE);
    // Two entries of two blocks make four equal shares. Each position is reported before its block
    // goes out, so the blocks give 0, 250, 500 and 750, and 1000 follows the last one.
    EXPECT_EQ(m_progress.Positions(), (std::vector<int>{0, 250, 500, 750, 1000}));
}

TEST_F(PackageWriteTest, SystemDataEndsWithTheUpdateEndCommandAfterTheLastBlock)
{
    const Bytes package = test::BuildZip({ZipEntry{"system", PackageEntryImage(0, 4096 + 6, 1)}});

    ASSERT_EQ(Write(package, SYSTEM_DATA), WM_WRITE_DONE);

    EXPECT_EQ(UpdateEndsSeen(1), 1);
    const std::vector<emu::DeviceCommand> commands = m_device.Commands();
    // Calling back() on an empty vector is undefined, so the test stops here if no command
    // arrived.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().word, emu::WIRE_UPDATE_END);
    // 100 ms after opening and before closing the entry's channel, before the update-end
    // channel, and on each side of the command.
    EXPECT_EQ(m_clock.SleptMilliseconds(), 500);
}

TEST_F(PackageWriteTest, CourseDataAndFavouritesNeverSendTheUpdateEndCommand)
{
    const Bytes package =
        test::BuildZip({ZipEntry{"course", PackageEntryImage(0x3D51000, 4096, 1)}});

    ASSERT_EQ(Write(package, COURSE_DATA), WM_WRITE_DONE);
    ASSERT_EQ(Write(package, FAVORITES), WM_WRITE_DONE);

    // The addresses add up over both writes, one block from each.
    EXPECT_EQ(WrittenAddresses().size(), 2u);
    // Only the entries' waits: the update-end channel would add three more.
    EXPECT_EQ(m_clock.SleptMilliseconds(), 2 * 200);
    EXPECT_EQ(m_device.UpdateEndCount(), 0);
}

TEST_F(PackageWriteTest, AnEmptyPackageWritesNothingAndSucceeds)
{
    const Bytes package = test::BuildZip({});

    ASSERT_EQ(Write(package, COURSE_DATA), WM_WRITE_DONE);
    EXPECT_TRUE(DeviceUntouched());
    // With no blocks there is no share to report, only the final 1000. This is checked before the
    // second write, which runs on the same sink.
    EXPECT_EQ(m_progress.Positions(), std::vector<int>{1000});

    ASSERT_EQ(Write(package, SYSTEM_DATA), WM_WRITE_DONE);
    EXPECT_TRUE(WrittenAddresses().empty());
    // Even without a block, system data still ends with the command, so the device is no longer
    // untouched and only the addresses are checked.
    EXPECT_EQ(UpdateEndsSeen(1), 1);
    EXPECT_TRUE(m_alerts.Texts().empty());
}

TEST_F(PackageWriteTest, AMissedUpdateEndDoesNotFailTheStage)
{
    CHidDeviceList noDevice(m_transport);  // never searched: no path 0
    // With no entry to write, the update-end command is the only step that needs the device. Its
    // failed open shows an alert, but neither the write-failure text nor a failed result.
    const Bytes package = test::BuildZip({});
    CPackageBuffer file(m_folder.Path());
    test::FillPackage(file, package);
    const CPackageWriteJob job{noDevice, m_clock, file, SYSTEM_DATA, 0};

    EXPECT_EQ(PackageWriteThread(job, m_cancel, m_progress, m_alerts, m_messages), WM_WRITE_DONE);
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"USB Open Error"});
}

// Cancels once the write has reported a chosen position.
class CancelAt : public IProgressSink {
public:
    // Fires only on an exact match, so the position must be one the stage really reports: 250 of
    // four equal blocks works, 240 would never cancel. The flag is held by reference and must
    // outlive the sink.
    CancelAt(CancelFlag& cancel, int position) : m_cancel(cancel), m_position(position) {}
    void SetProgress(int position) override
    {
        if (position == m_position) {
            m_cancel.store(1, std::memory_order_release);
        }
    }

private:
    CancelFlag& m_cancel;
    int m_position;
};

TEST_F(PackageWriteTest, CancelBetweenBlocksKeepsWhatWasWrittenAndFails)
{
    const Bytes first = PackageEntryImage(0x100000, 8192, 1);
    const Bytes second = PackageEntryImage(0x200000, 8192, 2);
    const Bytes package = test::BuildZip({ZipEntry{"a", first}, ZipEntry{"b", second}});
    // 250 is reported just before the second block, and that block still goes out. The flag is
    // next seen before the third, so the first entry ends whole and the second is never begun.
    CancelAt progress(m_cancel, 250);  // after the second block

    EXPECT_EQ(Write(package, COURSE_DATA, progress), WM_WRITE_FAILED);

    EXPECT_EQ(WrittenAddresses(), (std::vector<std::uint32_t>{0x100000, 0x101000}));
    EXPECT_EQ(Memory(0x100000, first.size()), first);
    // The emulated memory reads as zeros where nothing was written.
    EXPECT_EQ(Memory(0x200000, 4096), Bytes(4096, 0));
    EXPECT_EQ(m_messages.Of(WM_WRITE_CANCELLED), std::vector<int>{0});
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"Error: HID write"});
}

// Sets the cancel flag once the waits have added up to a chosen time, as a golfer pressing
// Cancel in the middle of one of them would.
class CancelDuringWaits final : public IClock {
public:
    CancelDuringWaits(CancelFlag& cancel, std::int64_t atMilliseconds)
        : m_cancel(cancel), m_at(atMilliseconds)
    {
    }
    std::uint64_t Now() const override { return m_clock.Now(); }
    // The total is compared after each sleep, so the flag rises at the end of the one that reaches
    // m_at. The exact totals expected below hold only while the stage splits its waits into pieces
    // that end on those marks; one single 100 ms sleep would overshoot 150.
    void Sleep(std::chrono::milliseconds duration) override
    {
        m_clock.Sleep(duration);
        if (m_clock.SleptMilliseconds() >= m_at) {
            m_cancel.store(1, std::memory_order_release);
        }
    }
    std::int64_t SleptMilliseconds() const { return m_clock.SleptMilliseconds(); }

private:
    // A clock of its own, starting from nothing slept, so the count covers this job's waits alone.
    test::ManualClock m_clock;
    CancelFlag& m_cancel;
    std::int64_t m_at;
};

struct WaitCancelCase {
    const char* name;
    std::vector<Bytes> entries;
    std::int64_t cancelAt;  // ms of waiting; each entry waits 100 after opening, 100 at its end
    bool cancelled;         // the cancelled path, else the update ends whole
    std::int64_t slept;     // ms waited in all: a cancel cuts the wait it falls in short
    int channels;           // device channels opened
};

void PrintTo(const WaitCancelCase& c, std::ostream* out)
{
    *out << c.name;
}

// Six-byte entries at address 0 lose their head and give no block, so each one costs an opened
// channel and its two waits and nothing else.
std::vector<Bytes> BareHeads(int count)
{
    return std::vector<Bytes>(static_cast<std::size_t>(count), PackageEntryImage(0, 6, 0));
}

class WaitCancelTest : public test::PackageWriteFixture,
                       public testing::WithParamInterface<WaitCancelCase> {};

// Entries that give no block have no block to see the flag before; the waits and the entry
// boundaries must see it instead.
TEST_P(WaitCancelTest, ACancelLandsWithinTheWaitItFallsIn)
{
    const WaitCancelCase& c = GetParam();
    std::vector<ZipEntry> entries;
    for (const Bytes& entry : c.entries) {
        // The size is read before the push, so the names run e0, e1, e2 and stay distinct within
        // the archive.
        entries.push_back(ZipEntry{"e" + std::to_string(entries.size()), entry});
    }
    CPackageBuffer file(m_folder.Path());
    test::FillPackage(file, test::BuildZip(entries));
    CancelDuringWaits clock(m_cancel, c.cancelAt);
    // Built by hand because the fixture's Write is given no clock, and this one has to raise the
    // cancel.
    const CPackageWriteJob job{m_devices, clock, file, COURSE_DATA, 0};

    const EPostedMessage outcome =
        PackageWriteThread(job, m_cancel, m_progress, m_alerts, m_messages);

    if (c.cancelled) {
        EXPECT_EQ(outcome, WM_WRITE_FAILED);
        EXPECT_EQ(m_messages.Of(WM_WRITE_CANCELLED), std::vector<int>{0});
        EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"Error: HID write"});
    } else {
        EXPECT_EQ(outcome, WM_WRITE_DONE);
        EXPECT_TRUE(m_messages.Of(WM_WRITE_CANCELLED).empty());
        EXPECT_TRUE(m_alerts.Texts().empty());
    }
    EXPECT_EQ(clock.SleptMilliseconds(), c.slept);
    // Subtracting the count taken earlier leaves only the channels this job opened.
    EXPECT_EQ(m_server.AcceptedCount() - m_connectionsBefore, c.channels);
}

// Each entry waits 200 ms in all. A cancel at 250 falls in the second entry's opening wait (200 to
// 300), so two channels were opened. At 150 it falls in the first entry's closing wait, and the
// second is never opened. The last case also cancels at 150, but its only block is out and no
// entry follows, so the update succeeds although the wait is still cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitCancelTest,
    testing::Values(WaitCancelCase{"InTheOpeningWaitOfAnEntry", BareHeads(3), 250, true, 250, 2},
                    WaitCancelCase{"InTheClosingWaitLandsBeforeTheNextEntry", BareHeads(3), 150,
                                   true, 150, 1},
                    WaitCancelCase{"AfterTheLastBlockOfTheLastEntryChangesNothing",
                                   {PackageEntryImage(0x100000, 4096, 1)},
                                   150,
                                   false,
                                   150,
                                   1}),
    [](const testing::TestParamInfo<WaitCancelCase>& param) { return param.param.name; });

TEST_F(PackageWriteTest, ACancelBeforeTheStageLeavesTheDeviceUnopened)
{
    const Bytes package = test::BuildZip({ZipEntry{"a", PackageEntryImage(0x100000, 8192, 1)}});
    // The flag is seen before the first entry's channel is opened. The result, message and alert
    // match those of a cancel halfway through.
    m_cancel.store(1);

    EXPECT_EQ(Write(package), WM_WRITE_FAILED);

    EXPECT_TRUE(DeviceUntouched());
    EXPECT_EQ(m_messages.Of(WM_WRITE_CANCELLED), std::vector<int>{0});
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"Error: HID write"});
}

TEST_F(PackageWriteTest, ARefusedBlockShowsTheProtocolTextThenTheWriteFailure)
{
    emu::DeviceFaults faults;
    // Makes the first block's acknowledgement wrong. The device has recorded that block by then,
    // so one address is expected, not none, out of the two blocks in the package.
    faults.firstAckWord = 0x12345678;
    m_device.SetFaults(faults);
    const Bytes package = test::BuildZip({ZipEntry{"a", PackageEntryImage(0x100000, 8192, 1)}});

    EXPECT_EQ(Write(package), WM_WRITE_FAILED);
    EXPECT_EQ(m_alerts.Texts(), (std::vector<std::string>{"ack error", "Error: HID write"}));
    EXPECT_EQ(WrittenAddresses().size(), 1u) << "no block after a refused one";
}

TEST_F(PackageWriteTest, NoDeviceShowsTheOpenErrorThenTheWriteFailure)
{
    // This list was never searched, so it has no device to open. Here an entry needs the channel,
    // so the failed open ends the stage, unlike a missed update-end command.
    CHidDeviceList noDevice(m_transport);
    const Bytes package = test::BuildZip({ZipEntry{"a", PackageEntryImage(0x100000, 8192, 1)}});
    CPackageBuffer file(m_folder.Path());
    test::FillPackage(file, package);
    const CPackageWriteJob job{noDevice, m_clock, file, COURSE_DATA, 0};

    EXPECT_EQ(PackageWriteThread(job, m_cancel, m_progress, m_alerts, m_messages), WM_WRITE_FAILED);
    EXPECT_EQ(m_alerts.Texts(), (std::vector<std::string>{"USB Open Error", "Error: HID write"}));
}

TEST(PackageImageBytes, SumsTheUncompressedEntries)
{
    const Bytes stored = PackageEntryImage(0x100000, 8192, 1);
    const Bytes deflated = PackageEntryImage(0x200000, 10000, 2);
    const test::TempDir folder;
    // Each call fills a new buffer, so no sum carries over from an earlier archive.
    const auto bytes = [&folder](const Bytes& b) {
        CPackageBuffer package(folder.Path());
        test::FillPackage(package, b);
        return PackageImageBytes(package);
    };
    // The deflated entry counts with its full 10000 bytes, not its packed size, which makes 18192
    // in all.
    EXPECT_EQ(bytes(test::BuildZip({ZipEntry{"a", stored, ZipMethod::Store},
                                    ZipEntry{"b", deflated, ZipMethod::Deflate}})),
              stored.size() + deflated.size());
    EXPECT_EQ(bytes(test::BuildZip({})), 0u);
    // Bytes that are no zip archive also give 0, so a caller cannot tell them from an empty
    // package by this value.
    EXPECT_EQ(bytes(Bytes{'Q', 'Z', 0, 1, 2, 3}), 0u);
    EXPECT_EQ(PackageImageBytes(CPackageBuffer(folder.Path())), 0u);  // nothing downloaded
}

}  // namespace
}  // namespace kiro
