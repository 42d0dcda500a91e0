/*
 * Runs PackageDownloadThread against an HTTP service emulated in the test process and checks what
 * a download leaves behind: the message it returns, the alerts, the progress positions and the
 * package buffer. A test loads a raw reply, and perhaps a fault, into the service, then calls the
 * download directly, so the outcome is ready when the call returns. The replies carry a seven-byte
 * head, three of magic and four of declared length, before the package bytes. In the failure tests
 * the buffer must end up released, while a cancel must raise no alert.
 */
#include "update/package_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "package_file.h"
#include "package_reply.h"
#include "service/curl_http_client.h"
#include "service_emulator.h"
#include "support/recording_sinks.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

using test::PackageReply;
using test::PatternBytes;

// Has to match md=4 in the URLs below, since replies are registered under this number.
constexpr int MD_COURSE_PACKAGE = 4;

// Cancels once the download has reported a first position.
class CancelOnFirstProgress : public IProgressSink {
public:
    // Keeps a reference to the caller's flag, which must be the same one handed to the download
    // and must outlive this sink.
    explicit CancelOnFirstProgress(CancelFlag& cancel) : m_cancel(cancel) {}
    void SetProgress(int position) override
    {
        // The position is recorded before the flag is raised, so the list shows the report that
        // triggered the cancel and any that slipped through after it.
        m_positions.push_back(position);
        m_cancel.store(1, std::memory_order_release);
    }
    std::vector<int> m_positions;

private:
    CancelFlag& m_cancel;
};

class PackageDownloadTest : public testing::Test {
protected:
    // The service must be running before Url() is called, as the base address comes from it.
    void SetUp() override { ASSERT_TRUE(m_service.Start(0)); }

    std::string Url() const
    {
        return m_service.BaseUrl() + "/kiro/index2.php?md=4&mdl=STD&ga=01&udate=170401";
    }

    // The job, the flag and the sinks are passed by reference to a function that runs on this
    // thread, so the local job lives long enough.
    EPostedMessage Download(IProgressSink& progress)
    {
        const CPackageDownloadJob job{m_http, Url(), m_package};
        return PackageDownloadThread(job, m_cancel, progress, m_alerts);
    }
    EPostedMessage Download() { return Download(m_progress); }

    EPostedMessage DownloadBody(const std::string& body)
    {
        m_service.SetRawReply(MD_COURSE_PACKAGE, body);
        return Download();
    }

    std::string Package() const { return test::PackageBytes(m_package); }

    emu::ServiceEmulator m_service;
    // Generous: a loaded machine or a sanitizer may take seconds to build or send a package.
    CCurlHttpClient m_http{CHttpTimeouts{std::chrono::seconds(30), std::chrono::seconds(30)}};
    // Declared before m_package, whose initializer takes its path. Members are destroyed in
    // reverse order, so the buffer also goes before the folder it was given.
    test::TempDir m_folder;
    CPackageBuffer m_package{m_folder.Path()};
    // Zero lets the download run and 1 cancels it. It is never reset here, which is enough because
    // GoogleTest builds a new fixture for each test.
    CancelFlag m_cancel{0};
    test::RecordingProgressSink m_progress;
    test::RecordingAlertSink m_alerts;
};

// One reply whose head and body may disagree. The rule under test: sent must equal declared or
// declared + 1, so for 5000 declared, 5000 and 5001 pass while 4999 and 5002 fail.
struct LengthCase {
    const char* name;
    std::uint32_t declared;
    std::size_t sent;  // package bytes after the head
    bool accepted;
};

void PrintTo(const LengthCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackageLengthTest : public PackageDownloadTest,
                          public testing::WithParamInterface<LengthCase> {};

TEST_P(PackageLengthTest, AcceptsTheDeclaredLengthOrOneTrailingByte)
{
    const LengthCase& c = GetParam();
    const std::string sent = PatternBytes(c.sent);

    const EPostedMessage outcome = DownloadBody(PackageReply(c.declared, sent));

    if (c.accepted) {
        EXPECT_EQ(outcome, WM_DOWNLOAD_DONE);
        EXPECT_TRUE(m_alerts.Texts().empty());
        ASSERT_TRUE(m_package.Holds());
        EXPECT_EQ(m_package.Size(), c.declared);
        // The extra byte must not become part of the package: with 5001 sent and 5000 declared,
        // the first 5000 are kept.
        EXPECT_EQ(Package(), sent.substr(0, c.declared));
        // Stops the test here if nothing was reported, because back() on an empty vector is
        // undefined. The rows that declare 0 bytes come this way too, so even an empty package has
        // to finish at 1000.
        ASSERT_FALSE(m_progress.Positions().empty());
        EXPECT_EQ(m_progress.Positions().back(), 1000);
    } else {
        EXPECT_EQ(outcome, WM_DOWNLOAD_FAILED);
        EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"Error: Read size zip"});
        EXPECT_FALSE(m_package.Holds());
        // Matters most for 5000 bytes sent against 100 declared: after one chunk of 1024 an
        // unbounded ratio would give 1024 * 1000 / 100 = 10240.
        for (const int position : m_progress.Positions()) {
            EXPECT_LE(position, 1000) << "a body past its length stays within the bar";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, PackageLengthTest,
    testing::Values(
        LengthCase{"Exact", 5000, 5000, true}, LengthCase{"OneTrailingByte", 5000, 5001, true},
        LengthCase{"OneShort", 5000, 4999, false}, LengthCase{"TwoOver", 5000, 5002, false},
        // The last read finds the end with nothing in it.
        LengthCase{"MultipleOf1024", 3072, 3072, true},
        LengthCase{"MultipleOf1024PlusOne", 3072, 3073, true}, LengthCase{"Empty", 0, 0, true},
        LengthCase{"EmptyWithTrailingByte", 0, 1, true},
        // More than the buffer's slack: the buffer fills, the size test refuses.
        LengthCase{"FarTooLong", 100, 5000, false},
        LengthCase{"NothingOfALongPackage", 70000, 0, false}),
    [](const testing::TestParamInfo<LengthCase>& param) { return param.param.name; });

// Positions are thousandths of the declared length, counted in chunks of 1024 bytes. Of 4096 bytes
// each chunk is 1024 * 1000 / 4096 = 250; of 2000 bytes the first chunk gives 512 and the end of
// the body gives 1000.
TEST_F(PackageDownloadTest, ReportsEachNewPositionAfterFullChunksAndEndsAt1000)
{
    struct Case {
        std::uint32_t length;
        std::vector<int> positions;
    };
    const Case cases[] = {
        // The fifth read finds the end; the 1000 it sets again is not passed on twice.
        {4096, {250, 500, 750, 1000}},
        {2000, {512, 1000}},  // nothing for the partial second chunk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // A sink for each case, since a shared one would still hold the positions of the case
        // before. The package buffer is shared on purpose of the fixture, so the second download
        // starts over the first one's result.
        test::RecordingProgressSink progress;
        m_service.SetRawReply(MD_COURSE_PACKAGE, PackageReply(c.length, PatternBytes(c.length)));

        ASSERT_EQ(Download(progress), WM_DOWNLOAD_DONE);
        EXPECT_EQ(progress.Positions(), c.positions);
    }
}

TEST_F(PackageDownloadTest, CancelBeforeTheDownloadStartsReadsNothing)
{
    // A complete, valid reply is waiting, so a download that ignored the flag would succeed and be
    // noticed.
    m_service.SetRawReply(MD_COURSE_PACKAGE, PackageReply(4096, PatternBytes(4096)));
    m_cancel.store(1);

    EXPECT_EQ(Download(), WM_DOWNLOAD_CANCELLED);
    EXPECT_TRUE(m_progress.Positions().empty());
    EXPECT_TRUE(m_alerts.Texts().empty());
    EXPECT_EQ(m_package.Received(), 0u);
}

TEST_F(PackageDownloadTest, CancelDuringTheBodyCostsAtMostOneChunk)
{
    m_service.SetRawReply(MD_COURSE_PACKAGE, PackageReply(8192, PatternBytes(8192)));
    CancelOnFirstProgress progress(m_cancel);

    EXPECT_EQ(Download(progress), WM_DOWNLOAD_CANCELLED);
    // One chunk of 8192 bytes is 1024 * 1000 / 8192 = 125. A second entry, 250, would mean that
    // another chunk was taken after the cancel.
    EXPECT_EQ(progress.m_positions, std::vector<int>{125});
    EXPECT_TRUE(m_alerts.Texts().empty());
}

struct FailureCase {
    const char* name;
    emu::FaultMode fault;
    // A std::string and not a C string, because replies contain NUL bytes, the first of them in
    // the magic itself.
    std::string body;
    const char* text;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class PackageFailureTest : public PackageDownloadTest,
                           public testing::WithParamInterface<FailureCase> {};

// The buffer is filled beforehand so that its release can be seen even when the download fails
// before it has stored anything of its own.
TEST_P(PackageFailureTest, ShowsItsTextReleasesTheBufferAndFails)
{
    const FailureCase& c = GetParam();
    ASSERT_EQ(m_package.Start(64), CPackageBuffer::EStart::Ready);  // left from an earlier download
    m_service.SetFault(c.fault);
    m_service.SetRawReply(MD_COURSE_PACKAGE, c.body);

    EXPECT_EQ(Download(), WM_DOWNLOAD_FAILED);
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{c.text});
    EXPECT_FALSE(m_package.Holds());
    EXPECT_EQ(m_package.Size(), 0u);
}

// WrongMagic swaps the three magic bytes and keeps the length behind them; HeadOneShort leaves six
// of the seven head bytes. MagicOnly gives its length explicitly, since a string built from the
// bare literal would stop at the NUL. A body that breaks off is reported as a connection failure,
// unlike a reply that arrives but is not a package.
INSTANTIATE_TEST_SUITE_P(
    Failures, PackageFailureTest,
    testing::Values(FailureCase{"HtmlErrorPage", emu::FaultMode::HtmlErrorPage,
                                PackageReply(10, PatternBytes(10)), "Error: Download data"},
                    FailureCase{"WrongMagic", emu::FaultMode::None,
                                "QZ\x01" + PackageReply(10, "").substr(3), "Error: Download data"},
                    FailureCase{"MagicOnly", emu::FaultMode::None, std::string("QZ\0", 3),
                                "Error: Download data"},
                    FailureCase{"HeadOneShort", emu::FaultMode::None,
                                PackageReply(0, "").substr(0, 6), "Error: Download data"},
                    FailureCase{"EmptyBody", emu::FaultMode::None, "", "Error: Download data"},
                    FailureCase{"ConnectionDropsMidBody", emu::FaultMode::DropMidBody,
                                PackageReply(50000, PatternBytes(50000)), "Error: Connect server"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(PackageDownloadTest, AnUnreachableServiceIsAConnectFailure)
{
    // Taken while the service still runs, so the URL is a real one that nobody answers any more.
    const std::string url = Url();
    m_service.Stop();
    ASSERT_EQ(m_package.Start(64), CPackageBuffer::EStart::Ready);
    const CPackageDownloadJob job{m_http, url, m_package};

    EXPECT_EQ(PackageDownloadThread(job, m_cancel, m_progress, m_alerts), WM_DOWNLOAD_FAILED);
    EXPECT_EQ(m_alerts.Texts(), std::vector<std::string>{"Error: Connect server"});
    EXPECT_FALSE(m_package.Holds());
}

// The reply itself is sound, so the failure can come only from the folder. The size in the text is
// 5001 bytes, the 5000 declared and one more, the same extra byte that the length rule allows. A
// folder that does not exist gets the fixed first line alone.
TEST_F(PackageDownloadTest, APackageThatCannotBeStoredFailsWithTheAllocationText)
{
    struct Case {
        const char* folder;
        int language;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // Nothing can ever be written below /proc: no room for even one byte.
        {"/proc",
         1,
         {"Error: malloc zip\nNot enough free space in /proc: the package needs 0.0 MB (5001 "
          "bytes)."}},
        // The fixed text stays; the line under it is in the run's language.
        {"/proc",
         0,
         {"Error: malloc zip\n/proc に空き容量が足りません。パッケージには 0.0 MB (5001 "
          "バイト) が必要です。"}},
        {"/proc",
         4,
         {"Error: malloc zip\n/proc 的可用空間不足：資料包需要 0.0 MB（5001 位元組）。"}},
        {"/nonexistent/kiro", 1, {"Error: malloc zip"}},
    };
    m_service.SetRawReply(MD_COURSE_PACKAGE, PackageReply(5000, PatternBytes(5000)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Takes the place of the fixture's buffer, whose folder is writable.
        CPackageBuffer package{std::filesystem::path(c.folder)};
        test::RecordingAlertSink alerts;
        const CPackageDownloadJob job{m_http, Url(), package, c.language};

        EXPECT_EQ(PackageDownloadThread(job, m_cancel, m_progress, alerts), WM_DOWNLOAD_FAILED);
        EXPECT_EQ(alerts.Texts(), c.texts);
        EXPECT_FALSE(package.Holds());
    }
    // Checked once for all the cases, as they share this sink. The 5000 bytes hold four full
    // chunks, so a report here would mean that progress ran ahead of storage.
    EXPECT_TRUE(m_progress.Positions().empty());
}

// Notes how much of the package had reached its file at each report.
class ReceivedAtProgress : public IProgressSink {
public:
    // Only a reference is kept, so each report reads the buffer's count at that moment; the buffer
    // must outlive the sink.
    explicit ReceivedAtProgress(const CPackageBuffer& package) : m_package(package) {}
    void SetProgress(int) override { m_received.push_back(m_package.Received()); }
    std::vector<std::uint64_t> m_received;

private:
    const CPackageBuffer& m_package;
};

// A head that declares almost 4 GiB reserves nothing: the file holds what arrived.
TEST_F(PackageDownloadTest, AHugeDeclaredLengthTakesOnlyTheBytesThatArrived)
{
    m_service.SetRawReply(MD_COURSE_PACKAGE, PackageReply(0xFFFF00D8, PatternBytes(5000)));
    ReceivedAtProgress progress(m_package);

    EXPECT_EQ(Download(progress), WM_DOWNLOAD_FAILED);

    const std::vector<std::string> texts = m_alerts.Texts();
    // Guards the texts[0] below, and makes sure that the failure is told once.
    ASSERT_EQ(texts.size(), 1u);
    // Which of the two depends on the free space of the machine's disk.
    EXPECT_TRUE(texts[0] == "Error: Read size zip" || texts[0].rfind("Error: malloc zip\n", 0) == 0)
        << texts[0];
    for (const std::uint64_t received : progress.m_received) {
        EXPECT_LE(received, 5000u);
    }
    EXPECT_FALSE(m_package.Holds());
}

struct StallCase {
    const char* name;
    emu::FaultMode fault;
};

void PrintTo(const StallCase& c, std::ostream* out)
{
    *out << c.name;
}

class StalledDownloadTest : public PackageDownloadTest,
                            public testing::WithParamInterface<StallCase> {};

// The stall limit is a minute; a cancel must not wait for it, nor end as a network failure.
TEST_P(StalledDownloadTest, CancelEndsTheWaitForBytesAsACancel)
{
    // These options go in when the emulator is built, so the test needs one of its own beside the
    // fixture's.
    emu::ServiceOptions stalling;
    stalling.slowPieceBytes = 7 + 2000;  // the head and almost two chunks, then nothing
    // Far longer than the client's 60 seconds, so the service cannot end the stall by sending more
    // while the test runs.
    stalling.slowPause = std::chrono::minutes(10);
    emu::ServiceEmulator service(stalling);
    ASSERT_TRUE(service.Start(0));
    service.SetRawReply(MD_COURSE_PACKAGE, PackageReply(8192, PatternBytes(8192)));
    service.SetFault(GetParam().fault);
    // With limits of 60 seconds, a return within a second of the cancel cannot be a time-out.
    CCurlHttpClient http{CHttpTimeouts{std::chrono::seconds(60), std::chrono::seconds(60)}};
    const CPackageDownloadJob job{http, service.BaseUrl() + "/kiro/index2.php?md=4", m_package};

    // Written by the canceller thread and read here only after join(), which orders the two
    // accesses without a lock.
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&] {
        // Gives the download time to connect and settle into its wait, so the cancel meets a
        // stalled transfer and not one that has yet to begin.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancelledAt = std::chrono::steady_clock::now();
        m_cancel.store(1, std::memory_order_release);
    });
    const EPostedMessage outcome = PackageDownloadThread(job, m_cancel, m_progress, m_alerts);
    // Taken before join(), so that the time spent on ending the other thread is not counted as the
    // download's.
    const auto returnedAt = std::chrono::steady_clock::now();
    canceller.join();

    EXPECT_EQ(outcome, WM_DOWNLOAD_CANCELLED);
    EXPECT_TRUE(m_alerts.Texts().empty());
    // Bounded far above the 50 ms the wait is cut into, for a loaded machine.
    EXPECT_LT(returnedAt - cancelledAt, std::chrono::seconds(1));
    service.Stop();
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledDownloadTest,
                         testing::Values(StallCase{"BeforeTheHead", emu::FaultMode::NeverAnswer},
                                         StallCase{"MidBody", emu::FaultMode::SlowBody}),
                         [](const testing::TestParamInfo<StallCase>& param) {
                             return param.param.name;
                         });

}  // namespace
}  // namespace kiro
