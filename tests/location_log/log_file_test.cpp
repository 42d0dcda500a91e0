/*
 * Saves a full log buffer into a temporary folder and checks the result code, the bytes on disk
 * and what the folder holds afterwards. The fixture fills the buffer with a known pattern, Save
 * hands it to SaveLogFile, and Log gives the bytes to expect. Write failures come from lowering
 * the process's file size limit, create failures from paths where no file can be made. The failure
 * tests also check that older files keep their contents and that no extra entries appear.
 */
#include "location_log/log_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace kiro {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::WriteBytes;

// Hidden names are listed too, so a leftover temporary file shows up. The order is unspecified,
// which is why tests expecting two entries compare only the count.
std::vector<fs::path> FolderEntries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path().filename());
    }
    return entries;
}

// Files larger than a few bytes cannot be written while it lives, as on a full disk.
class ScopedFileSizeLimit {
public:
    // With the signal ignored, a write past the limit fails with an error the code under test can
    // report. Both settings belong to the whole process, so the object should live only around the
    // save.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // else the process ends
        // Only the soft limit is lowered. The hard limit stays as it was, since an unprivileged
        // process could not raise it again in the destructor.
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

class LogFileTest : public ::testing::Test {
protected:
    LogFileTest()
    {
        // The i * 7 part repeats every 256 bytes, and i / 4096 shifts it by one for each block.
        // Block 0 therefore starts with 0 and block 1 with 1, so swapped or repeated blocks do not
        // compare equal.
        for (std::size_t i = 0; i < LOG_SIZE; ++i) {
            (*m_log)[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
        }
    }

    EFileWriteResult Save(const fs::path& file, EFileReplace replace = EFileReplace::Allow)
    {
        return SaveLogFile(file, *m_log, replace);
    }
    std::vector<std::uint8_t> Log() const { return {m_log->begin(), m_log->end()}; }

    test::TempDir m_dir;
    std::unique_ptr<LogBuffer> m_log = std::make_unique<LogBuffer>();
    // Differs from the log in both length and content, so an old file that was touched even partly
    // is noticed.
    const std::vector<std::uint8_t> m_old = std::vector<std::uint8_t>(100, 0xEE);
};

TEST_F(LogFileTest, NewFileHoldsExactlyTheLog)
{
    const fs::path file = m_dir.Path() / "kiro20190305.kvt";
    ASSERT_EQ(Save(file), EFileWriteResult::Written);
    EXPECT_EQ(ReadBytes(file), Log());
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<fs::path>{"kiro20190305.kvt"});
}

TEST_F(LogFileTest, ReplacesAnExistingFileKeepingItsMode)
{
    const fs::path file = m_dir.Path() / "round.kvt";
    // If the new bytes were laid over the old ones without cutting the file, the last 4464 of the
    // 70000 would remain after the 65536 of the log.
    WriteBytes(file, std::vector<std::uint8_t>(70000, 0x11));  // longer than a log
    // A mode unlike the usual default for new files, so a replacement created without copying the
    // old mode would be caught.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_EQ(Save(file), EFileWriteResult::Written);

    EXPECT_EQ(ReadBytes(file), Log());
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<fs::path>{"round.kvt"});
}

TEST_F(LogFileTest, WriteFailureLeavesTheOldFileAndNoTemporary)
{
    const fs::path file = m_dir.Path() / "round.kvt";
    WriteBytes(file, m_old);

    EFileWriteResult result;
    {
        // The limit is below the log's size but above zero, so the failure can come after part of
        // the data is written. The inner scope lifts it before the checks run.
        const ScopedFileSizeLimit full(4096);
        result = Save(file);
    }

    EXPECT_EQ(result, EFileWriteResult::WriteFailed);
    EXPECT_EQ(LogSaveErrorText(result), u"FileWriteError");
    EXPECT_EQ(ReadBytes(file), m_old);
    EXPECT_EQ(FolderEntries(m_dir.Path()), std::vector<fs::path>{"round.kvt"});
}

TEST_F(LogFileTest, WriteFailureOnANewNameLeavesNothing)
{
    EFileWriteResult result;
    {
        // At zero the file can still be created but takes no byte, so the result is a write
        // failure and not a create failure.
        const ScopedFileSizeLimit full(0);
        result = Save(m_dir.Path() / "round.kvt");
    }
    EXPECT_EQ(result, EFileWriteResult::WriteFailed);
    EXPECT_TRUE(FolderEntries(m_dir.Path()).empty());
}

TEST_F(LogFileTest, CreateFailures)
{
    const fs::path notAFolder = m_dir.Path() / "plain";
    WriteBytes(notAFolder, m_old);
    const fs::path folder = m_dir.Path() / "folder.kvt";
    fs::create_directory(folder);

    // In turn: a parent that is a plain file, a parent that does not exist, a target that is
    // itself a folder, and a plain file's name with a trailing slash.
    for (const fs::path& file : {notAFolder / "round.kvt", m_dir.Path() / "missing" / "round.kvt",
                                 folder, m_dir.Path() / "plain" / ""}) {
        const EFileWriteResult result = Save(file);
        EXPECT_EQ(result, EFileWriteResult::CreateFailed) << file;
        EXPECT_EQ(LogSaveErrorText(result), u"FileCreateError") << file;
    }
    EXPECT_EQ(ReadBytes(notAFolder), m_old);
    EXPECT_TRUE(fs::is_directory(folder));
    // Only the plain file and the folder made above remain; the missing parent was not created on
    // the way.
    EXPECT_EQ(FolderEntries(m_dir.Path()).size(), 2u);
}

TEST_F(LogFileTest, RefusingToReplace)
{
    const fs::path existing = m_dir.Path() / "round.kvt";
    WriteBytes(existing, m_old);

    EXPECT_EQ(Save(existing, EFileReplace::Refuse), EFileWriteResult::AlreadyExists);
    EXPECT_EQ(ReadBytes(existing), m_old);

    const fs::path fresh = m_dir.Path() / "other.kvt";
    EXPECT_EQ(Save(fresh, EFileReplace::Refuse), EFileWriteResult::Written);
    EXPECT_EQ(ReadBytes(fresh), Log());
    EXPECT_EQ(FolderEntries(m_dir.Path()).size(), 2u);
}

TEST_F(LogFileTest, LinkedTargetReplacesTheFileItPointsTo)
{
    const fs::path real = m_dir.Path() / "real.kvt";
    const fs::path link = m_dir.Path() / "link.kvt";
    WriteBytes(real, m_old);
    fs::create_symlink(real, link);

    ASSERT_EQ(Save(link), EFileWriteResult::Written);
    // Renaming a new file over the link itself would have left a regular file here and the old
    // bytes in real.kvt.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), Log());
    // An existing file reached through a link counts as existing, so Refuse applies to it as well.
    EXPECT_EQ(Save(link, EFileReplace::Refuse), EFileWriteResult::AlreadyExists);
    EXPECT_EQ(FolderEntries(m_dir.Path()).size(), 2u);
}

// A refused replacement shares the text of a failed creation, and success gives an empty text.
TEST(LogSaveErrorText, Texts)
{
    EXPECT_EQ(LogSaveErrorText(EFileWriteResult::Written), u"");
    EXPECT_EQ(LogSaveErrorText(EFileWriteResult::CreateFailed), u"FileCreateError");
    EXPECT_EQ(LogSaveErrorText(EFileWriteResult::AlreadyExists), u"FileCreateError");
    EXPECT_EQ(LogSaveErrorText(EFileWriteResult::WriteFailed), u"FileWriteError");
}

}  // namespace
}  // namespace kiro
